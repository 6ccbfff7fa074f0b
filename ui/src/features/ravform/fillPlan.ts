// What goes where on the official form: which applications, the month, and every field's
// value. Pure, so the whole plan is tested without a PDF.

import type { Application } from "../applications/applications.svelte";
import { codePointLength, recordCompany } from "../applications/display";
import { readEmployer, type EmployerOf } from "../applications/employers.svelte";
import { FORM_ROWS, LIMITS, rowField } from "./formFields";
import { withoutInvisibles } from "./formCharacters";
import { resultOf, wayOf, workloadOf } from "./mappings";

export type ProfileRecord = Record<string, unknown>;

const MONTHS = [
  "Januar", "Februar", "März", "April", "Mai", "Juni", "Juli", "August", "September", "Oktober", "November", "Dezember",
];

// Like parseInt: leading white space, then the leading digits; NaN without digits.
function leadingNumber(text: string | undefined): number {
  const match = /^\s*([+-]?\d+)/.exec(text ?? "");
  return match ? Number(match[1]) : NaN;
}

export interface Month {
  month: number;
  year: number;
}

// The month of a date typed as day.month.year; a two-digit year is no year ("13.01.26").
export function monthOfDatum(datum: string | undefined): Month | null {
  const parts = (datum ?? "").split(".");
  if (parts.length < 3) return null;
  const month = leadingNumber(parts[1]);
  const year = leadingNumber(parts[2]);
  if (!(month >= 1 && month <= 12) || !(year >= 1000 && year <= 9999)) return null;
  return { month, year };
}

// Each record's month as read from its date, read again only when the date changed: the
// print view follows the list at every change, which at thousands of records is felt.
const recordMonths = new WeakMap<Application, { datum: string | undefined; month: Month | null }>();

function monthOfRecord(record: Application): Month | null {
  const known = recordMonths.get(record);
  if (known !== undefined && known.datum === record.datum) return known.month;
  const month = monthOfDatum(record.datum);
  recordMonths.set(record, { datum: record.datum, month });
  return month;
}

function inMonth(record: Application, month: Month): boolean {
  const own = monthOfRecord(record);
  return own !== null && own.month === month.month && own.year === month.year;
}

function currentMonth(now: Date): Month {
  return { month: now.getMonth() + 1, year: now.getFullYear() };
}

function previousMonth(month: Month): Month {
  return month.month === 1 ? { month: 12, year: month.year - 1 } : { month: month.month - 1, year: month.year };
}

export function monthName(month: Month): string {
  return MONTHS[month.month - 1];
}

export function monthLabel(month: Month): string {
  return `${monthName(month)} ${month.year}`;
}

// The current month and the one before when both hold applications, else null: early in a
// month the previous month's form is still due (by the 5th), so the user picks which.
export function formMonthChoice(apps: readonly Application[], now: Date): [Month, Month] | null {
  const current = currentMonth(now);
  const previous = previousMonth(current);
  const holds = (month: Month) => apps.some((record) => inMonth(record, month));
  return holds(current) && holds(previous) ? [current, previous] : null;
}

// The overview's applications: those of the current month, else all of them.
export function overviewSelection(apps: readonly Application[], now: Date): Application[] {
  const month = currentMonth(now);
  const selected = apps.filter((record) => inMonth(record, month));
  return selected.length > 0 ? selected : [...apps];
}

// The form's applications and month: the month the user chose, else the current month;
// without an application in it, the latest month that has dated applications, so the sheet
// never names a month that holds none of its rows; the whole list only when no date can be
// read at all.
export function formSelection(
  apps: readonly Application[],
  now: Date,
  chosen: Month | null = null,
): { month: Month; selection: Application[] } {
  if (chosen) return { month: chosen, selection: apps.filter((record) => inMonth(record, chosen)) };
  const month = currentMonth(now);
  const selected = apps.filter((record) => inMonth(record, month));
  if (selected.length > 0) return { month, selection: selected };
  let latest: Month | null = null;
  for (const record of apps) {
    const own = monthOfRecord(record);
    if (own && (latest === null || own.year * 12 + own.month > latest.year * 12 + latest.month)) latest = own;
  }
  if (latest === null) return { month, selection: [...apps] };
  const found = latest;
  return { month: found, selection: apps.filter((record) => inMonth(record, found)) };
}

// Day and month as the field's mask wants them: "4.1.2026" → "0 4  0 1" (8 characters).
export function dayMonthText(datum: string | undefined): string {
  const parts = (datum ?? "").split(".");
  if (parts.length < 2) return "";
  const day = leadingNumber(parts[0]);
  const month = leadingNumber(parts[1]);
  if (!(day >= 1 && day <= 31) || !(month >= 1 && month <= 12)) return "";
  const [d1, d2] = String(day).padStart(2, "0");
  const [m1, m2] = String(month).padStart(2, "0");
  return `${d1} ${d2}  ${m1} ${m2}`;
}

function text(value: unknown): string {
  return typeof value === "string" ? value.trim() : "";
}

function present(values: unknown[]): string[] {
  return values.map(text).filter((value) => value !== "");
}

export function profileName(profile: ProfileRecord, order: "last-first" | "first-last"): string {
  const names = order === "last-first" ? [profile.nachname, profile.vorname] : [profile.vorname, profile.nachname];
  return present(names).join(" ");
}

// Company, then street, postcode and town, contact and telephone; the e-mail stays off the form.
export function companyAddress(record: Application, employerOf: EmployerOf = readEmployer): string {
  return present([recordCompany(record, employerOf), record.adresse, record.plzort, record.kontakt, record.telefon]).join(", ");
}

export function downloadName(label: string): string {
  return "RAV-Nachweis-" + label.replace(/\s+/g, "-") + ".pdf";
}

export interface FillPlan {
  monthLabel: string;
  fileName: string;
  // The month's applications in list order (newest first).
  selection: Application[];
  // The applications on the sheet, row 1 first.
  rows: Application[];
  // Text fields to set, in fill order; empty values are left out.
  texts: [string, string][];
  // Text fields left empty because their value is longer than the field takes.
  tooLong: string[];
  // Check boxes to tick.
  checks: string[];
  // Applications of the month that do not fit on the sheet.
  overflow: number;
}

export function fillPlan(
  apps: readonly Application[],
  profile: ProfileRecord,
  now: Date,
  chosen: Month | null = null,
  employerOf: EmployerOf = readEmployer,
): FillPlan {
  const { month, selection } = formSelection(apps, now, chosen);
  const label = monthLabel(month);
  const texts: [string, string][] = [];
  const tooLong: string[] = [];
  const checks: string[] = [];
  const setText = (name: string, typed: string, limit?: number): void => {
    // One code point for a letter with its accent, as the font draws it, and nothing of
    // what draws nothing (a soft hyphen, a joiner, a zero-width space), which a form field
    // would show as a gap or a box: the text reads the same.
    const value = withoutInvisibles(typed.normalize("NFC"));
    if (value === "") return;
    if (limit !== undefined && codePointLength(value) > limit) tooLong.push(name);
    else texts.push([name, value]);
  };

  setText("Name und Vorname", profileName(profile, "last-first"), LIMITS.name);
  setText("AHVNr", text(profile.ahv));
  setText("Monat und Jahr", label);

  // The newest fourteen, earliest first, so the sheet reads in the order they were sent.
  const rows = selection.slice(0, FORM_ROWS).reverse();
  rows.forEach((record, index) => {
    const row = index + 1;
    setText(rowField.dayMonth(row), dayMonthText(record.datum), LIMITS.dayMonth);
    setText(rowField.companyAddress(row), companyAddress(record, employerOf), LIMITS.companyAddress);
    setText(rowField.position(row), text(record.titel), LIMITS.position);
    if (record.zuweisung === true) checks.push(rowField.assigned(row));
    const workload = workloadOf(record.job);
    if (workload?.kind === "full") checks.push(rowField.fullTime(row));
    if (workload?.kind === "part") checks.push(rowField.partTime(row));
    const way = wayOf(record.art);
    checks.push(way === "Telefonisch" ? rowField.byPhone(row) : way === "Persönlich" ? rowField.inPerson(row) : rowField.written(row));
    const result = resultOf(record.status);
    checks.push(
      result === "Anstellung"
        ? rowField.hired(row)
        : result === "Absage"
          ? rowField.rejected(row)
          : result === "Vorstellungsgespräch"
            ? rowField.interview(row)
            : rowField.open(row),
    );
  });

  return {
    monthLabel: label,
    fileName: downloadName(label),
    selection,
    rows,
    texts,
    tooLong,
    checks,
    overflow: Math.max(0, selection.length - FORM_ROWS),
  };
}
