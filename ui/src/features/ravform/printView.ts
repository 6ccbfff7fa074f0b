// The rows of the RAV print view, the printed stand-in for the official form when filling
// it fails: every application of the form's month, earliest first, with no limit of rows.

import type { Application } from "../applications/applications.svelte";
import { NO_COMPANY, recordCompany } from "../applications/display";
import { readEmployer, type EmployerOf } from "../applications/employers.svelte";
import { formSelection, monthLabel, profileName, type Month, type ProfileRecord } from "./fillPlan";
import { resultOf, wayOf, workloadOf, type Result } from "./mappings";

export type WayColumn = "schriftlich" | "persönlich" | "telefonisch";

export interface PrintRow {
  id: string;
  datum: string;
  company: string;
  details: string;
  titel: string;
  assigned: boolean;
  fullTime: boolean;
  // "80%" for part-time, else "".
  partTime: string;
  way: WayColumn;
  result: Result;
}

export interface PrintSheet {
  name: string;
  ahv: string;
  month: string;
  rows: PrintRow[];
}

function text(value: unknown): string {
  return typeof value === "string" ? value.trim() : "";
}

export function printRow(record: Application, employerOf: EmployerOf = readEmployer): PrintRow {
  const details = [record.adresse, record.plzort, record.kontakt, record.telefon].map(text).filter((part) => part !== "");
  const workload = workloadOf(record.job);
  const way = wayOf(record.art);
  return {
    id: record.id,
    datum: record.datum ?? "",
    company: recordCompany(record, employerOf) || NO_COMPANY,
    details: details.length > 0 ? details.join(" · ") : "Kontaktperson / Tel.: [ergänzen]",
    titel: record.titel ?? "",
    assigned: record.zuweisung === true,
    fullTime: workload?.kind === "full",
    partTime: workload?.kind === "part" ? `${workload.percent}%` : "",
    // One mark, by the same mapping as the form's boxes.
    way: way === "Telefonisch" ? "telefonisch" : way === "Persönlich" ? "persönlich" : "schriftlich",
    result: resultOf(record.status),
  };
}

export function printSheet(
  apps: readonly Application[],
  profile: ProfileRecord,
  now: Date,
  chosen: Month | null = null,
  employerOf: EmployerOf = readEmployer,
): PrintSheet {
  const { month, selection } = formSelection(apps, now, chosen);
  return {
    name: profileName(profile, "last-first"),
    ahv: text(profile.ahv),
    month: monthLabel(month),
    rows: [...selection].reverse().map((record) => printRow(record, employerOf)),
  };
}
