// How the log shows a record's title and company. The company of a record saved from a job
// ad is the employer the ad names (employers.svelte.ts) when the user has not entered one.

import { STATUSES, statusOf } from "../../lib/statusColors";
import type { Application } from "./applications.svelte";
import { readEmployer, type EmployerOf, type EmployerReading } from "./employers.svelte";

export const NO_COMPANY = "[Firma ergänzen]";

const lowerCaseWords = new Set([
  "und", "oder", "der", "die", "das", "den", "dem", "mit", "für", "fuer", "von", "vom", "im", "am", "in", "an",
  "zu", "zur", "zum", "bei", "auf", "aus", "als", "pro", "per", "gem", "gemäss", "gemaess", "ein", "eine",
  "the", "and", "of",
]);

function collapse(text: string): string {
  return text.replace(/\s+/g, " ").trim();
}

// First n characters counted in code points, so an emoji is never split in half.
export function cutCodePoints(text: string, length: number): string {
  return Array.from(text).slice(0, length).join("");
}

export function codePointLength(text: string): number {
  return Array.from(text).length;
}

// Small words after the first are written in lower case ("Mitarbeiter im Verkauf und Service");
// the first word and every other word stay as typed.
export function displayTitle(title: string): string {
  const words = collapse(title).split(" ");
  return words.map((word, index) => (index > 0 && lowerCaseWords.has(word.toLowerCase()) ? word.toLowerCase() : word)).join(" ");
}

// The company the ad names: its employer as the program reads it, "[Firma ergänzen]" when
// it names none (or has not been read yet). A sentence of the ad is never a company.
export function companyGuess(employer: EmployerReading): string {
  const name = collapse(employer ?? "");
  return name !== "" ? name : NO_COMPANY;
}

// Drops a final bracketed part and keeps at most 60 characters.
export function shortenCompany(text: string): string {
  const shortened = collapse(text).replace(/\s*\([^)]*\)\s*$/, "").trim();
  if (codePointLength(shortened) <= 60) return shortened;
  return cutCodePoints(shortened, 60).trim() + "…";
}

// A guess that only repeats the title (or found nothing) is no company.
function isRealGuess(guess: string, title: string): boolean {
  return guess !== NO_COMPANY && guess.toLowerCase() !== title.trim().toLowerCase();
}

// The company line of a card; "" when the card offers "🏢 Firma erfassen" instead, and
// undefined while the ad's employer is still being read.
export function companyLine(record: Application, employerOf: EmployerOf = readEmployer): string | undefined {
  const firma = (record.firma ?? "").trim();
  if (firma !== "") return firma;
  const employer = employerOf(record.job ?? "");
  if (employer === undefined) return undefined;
  const guess = companyGuess(employer);
  return isRealGuess(guess, record.titel ?? "") ? shortenCompany(guess) : "";
}

// The company for the official form, the print view and job-room: the entered company,
// else the ad's employer; "" when there is none.
export function recordCompany(record: Application, employerOf: EmployerOf = readEmployer): string {
  const firma = (record.firma ?? "").trim();
  if (firma !== "") return firma;
  const guess = companyGuess(employerOf(record.job ?? ""));
  return isRealGuess(guess, record.titel ?? "") ? guess : "";
}

// The guess shown as the placeholder of the details form's company field.
export function companyPlaceholder(record: Application, employerOf: EmployerOf = readEmployer): string {
  return "Firma (Inserat: " + companyGuess(employerOf(record.job ?? "")) + ")";
}

// The question before "Löschen" removes a card's record.
export function deleteQuestion(record: Application, employerOf: EmployerOf = readEmployer): string {
  const title = displayTitle(record.titel ?? "") || "Bewerbung";
  const company = companyLine(record, employerOf);
  return `Bewerbung „${title}“${company ? ` (${company})` : ""} aus deiner Liste löschen? Sie fehlt danach auch im RAV-Nachweis.`;
}

// The counts line: each status in selector order that occurs, with its number of records.
export function statusCounts(list: readonly Application[]): { status: string; count: number }[] {
  return STATUSES.map((status) => ({ status, count: list.filter((record) => statusOf(record.status) === status).length })).filter(
    (entry) => entry.count > 0,
  );
}

// One key per card: the record's id, with "#" and a count for a repeated id, so a stored
// list in which two records share an id still shows, and the keys stay put as records
// come and go.
export function cardKeys(list: readonly Pick<Application, "id">[]): string[] {
  const seen = new Map<string, number>();
  return list.map((record) => {
    const id = String(record.id);
    const count = (seen.get(id) ?? 0) + 1;
    seen.set(id, count);
    return count === 1 ? id : `${id}#${count}`;
  });
}
