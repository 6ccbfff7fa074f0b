// The applications list (newest first), kept in local storage and in the store's app data
// "Bewerbungen"; every change goes through save(), which writes both at once. A record is
// changed or removed by the object the screen shows, not by its id: old or hand-made lists
// can hold two records with one id, and a click on one must leave the other alone.

import { keys } from "../../lib/keys";
import { storageReadJson } from "../../lib/storage";
import { saves } from "../frame/saves.svelte";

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

class ApplicationsState {
  list = $state<Application[]>(storageReadJson<Application[]>(keys.applications, [], isApplicationList));

  save(list: Application[]): void {
    this.list = list;
    saves.changed("Bewerbungen", JSON.stringify(list));
  }

  // A new record goes to the front: the list is newest first.
  add(record: Application): void {
    this.save([record, ...this.list]);
  }

  // Replaces the record's fields; a field it did not have yet is appended at the end of
  // the object, so the stored key order stays that of the record's creation.
  update(target: Application, change: Partial<Application>): void {
    this.save(this.list.map((record) => (record === target ? { ...record, ...change } : record)));
  }

  // Puts a whole record in the place of the one shown.
  replace(target: Application, record: Application): void {
    this.save(this.list.map((entry) => (entry === target ? record : entry)));
  }

  remove(target: Application): void {
    this.save(this.list.filter((record) => record !== target));
  }
}

export const applications = new ApplicationsState();
