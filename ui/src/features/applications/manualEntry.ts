// The form for an application entered by hand, and the record it becomes.

import type { Application } from "./applications.svelte";

export const WAYS = ["Elektronisch (Online/E-Mail)", "Brieflich", "Persönlich", "Telefonisch"] as const;

export interface ManualEntry {
  datum: string;
  firma: string;
  stelle: string;
  art: string;
  status: string;
  zuweisung: boolean;
  url: string;
}

// Day, month and year without leading zeros, as the Swiss locale writes them ("4.1.2026").
export function swissDate(date: Date): string {
  return `${date.getDate()}.${date.getMonth() + 1}.${date.getFullYear()}`;
}

export function newManualEntry(now: Date): ManualEntry {
  return { datum: swissDate(now), firma: "", stelle: "", art: WAYS[0], status: "beworben", zuweisung: false, url: "" };
}

// The record for the front of the list, or null when neither company nor position was given
// (the form then closes without saving). Keys are in the order of a stored record.
export function manualRecord(entry: ManualEntry, now: Date): Application | null {
  const firma = entry.firma.trim();
  const stelle = entry.stelle.trim();
  if (firma === "" && stelle === "") return null;
  const url = entry.url.trim();
  const record: Application = {
    id: String(now.getTime()),
    titel: stelle || firma || "Bewerbung",
    datum: entry.datum.trim() || swissDate(now),
    job: "",
    ...(url !== "" ? { url } : {}),
    status: entry.status || "beworben",
    art: entry.art || WAYS[0],
    zuweisung: entry.zuweisung,
    ...(firma !== "" ? { firma } : {}),
    anschreiben: "",
    cv_optimiert: "",
  };
  return record;
}
