// The applications list (newest first). Inside the desktop program the store's file is its
// one copy: every change goes there as the change of one record (journal.svelte.ts), and
// local storage holds only the changes the store has not answered. In a plain browser,
// without a store, local storage keeps the whole list. A record is changed or removed by
// the object the screen shows, not by its id: old or hand-made lists can hold two records
// with one id, and a click on one must leave the other alone. Records are never changed in
// place: a change puts a new object in the old one's place, so what was drawn or worked out
// for an unchanged record stays valid.

import { inShell } from "../../lib/bridge";
import { keys } from "../../lib/keys";
import { storageReadJson } from "../../lib/storage";
import { saves } from "../frame/saves.svelte";
import type { RecordChange } from "./changes";
import { journal } from "./journal.svelte";

export interface Application {
  id: string;
  titel: string;
  datum: string;
  job: string;
  url?: string;
  status: string;
  art: string;
  zuweisung?: boolean;
  firma?: string;
  adresse?: string;
  plzort?: string;
  kontakt?: string;
  email?: string;
  telefon?: string;
  anschreiben: string;
  cv_optimiert: string;
}

// The fields of the details form, in the order of its inputs: the position, which corrects
// a title taken from the ad, and the contact fields.
export type DetailField = "titel" | "firma" | "adresse" | "plzort" | "kontakt" | "email" | "telefon";

export function isApplicationList(value: unknown): value is Application[] {
  return Array.isArray(value) && value.every((entry) => typeof entry === "object" && entry !== null && !Array.isArray(entry));
}

// Two records made within the same millisecond get ids one apart.
function uniqueId(record: Application, list: readonly Application[]): Application {
  const ids = new Set(list.map((entry) => String(entry.id)));
  if (!ids.has(record.id) || !/^\d+$/.test(record.id)) return record;
  let id = Number(record.id);
  while (ids.has(String(id))) id += 1;
  return { ...record, id: String(id) };
}

class ApplicationsState {
  // Replaced whole on every change, never watched deeply: a list of thousands stays cheap.
  list = $state.raw<Application[]>(inShell() ? [] : storageReadJson<Application[]>(keys.applications, [], isApplicationList));

  constructor() {
    journal.shows(() => this.list);
  }

  #change(list: Application[], change: RecordChange, typing = false): void {
    this.list = list;
    if (inShell()) journal.record(change, typing);
    else saves.changed("Bewerbungen", JSON.stringify(list));
  }

  #replaceAt(target: Application, record: Application | null, typing = false): void {
    const index = this.list.indexOf(target);
    if (index < 0) return;
    const list = [...this.list];
    if (record === null) list.splice(index, 1);
    else list[index] = record;
    this.#change(list, { before: target, after: record }, typing);
  }

  // A new record goes to the front: the list is newest first. Its id is new to the list
  // (the store files a record whose id it holds already only once).
  add(record: Application): Application {
    const fresh = uniqueId(record, this.list);
    this.#change([fresh, ...this.list], { before: null, after: fresh });
    return fresh;
  }

  // Replaces the record's fields; a field it did not have yet is appended at the end of
  // the object, so the stored key order stays that of the record's creation. A change
  // typed key by key goes to the store once the user pauses.
  update(target: Application, change: Partial<Application>, typing = false): void {
    this.#replaceAt(target, { ...target, ...change }, typing);
  }

  // Puts a whole record in the place of the one shown.
  replace(target: Application, record: Application): void {
    this.#replaceAt(target, record);
  }

  remove(target: Application): void {
    this.#replaceAt(target, null);
  }

  // What was typed goes to the store now (a field was left).
  flushTyping(): void {
    journal.flush();
  }
}

export const applications = new ApplicationsState();
