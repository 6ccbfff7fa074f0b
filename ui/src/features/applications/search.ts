// The log's search: a record is found by its company, its title, its contact person and its
// status, as the card shows them, whatever the case; every word typed must occur.

import { statusOf } from "../../lib/statusColors";
import type { Application } from "./applications.svelte";
import { displayTitle, recordCompany } from "./display";
import type { EmployerOf } from "./employers.svelte";

// How long the typing must pause before the number of records found is said: the count of
// every key would queue up in a screen reader, each one stale by the time it is read.
export const COUNT_PAUSE_MS = 700;

export function searchWords(query: string): string[] {
  return query.toLocaleLowerCase("de-CH").split(/\s+/).filter((word) => word !== "");
}

// What the search looks through for one record, and whether that is final: while the ad's
// employer is not read yet, the text goes without it.
export function searchText(record: Application, employerOf: EmployerOf): { text: string; final: boolean } {
  let final = true;
  const company = recordCompany(record, (job) => {
    const employer = employerOf(job);
    if (employer === undefined) final = false;
    return employer;
  });
  const text = [company, displayTitle(record.titel ?? ""), record.kontakt ?? "", statusOf(record.status)].join("\n");
  return { text: text.toLocaleLowerCase("de-CH"), final };
}

export function matches(text: string, words: readonly string[]): boolean {
  return words.every((word) => text.includes(word));
}

// The search over a whole list; a record's text is worked out once and kept while the record
// (which is never changed in place) and its company stay as they are.
export class LogSearch {
  #texts = new WeakMap<Application, string>();

  constructor(private readonly employerOf: EmployerOf) {}

  filter<T>(entries: readonly T[], record: (entry: T) => Application, query: string): T[] {
    const words = searchWords(query);
    if (words.length === 0) return [...entries];
    return entries.filter((entry) => matches(this.#text(record(entry)), words));
  }

  #text(record: Application): string {
    const kept = this.#texts.get(record);
    if (kept !== undefined) return kept;
    const { text, final } = searchText(record, this.employerOf);
    if (final) this.#texts.set(record, text);
    return text;
  }
}
