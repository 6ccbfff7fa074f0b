// The automatic saves that must never fail without a word: the applications list and the
// profile (local storage, then the store's app data), the CV text, the job ad and the CV
// maker's record (their store copies are offered without a word on failure). A failed save shows one line until a save of the same record succeeds; a
// failure repeated at every keystroke leaves that line as it is.
//
// The app-data names whose store copy may be older than the local one are noted under
// "merovant_unsaved" from the moment a save goes out until the store takes it, so a start
// after a failed (or unanswered) save gives the store the local copy instead of taking the
// store's older answer.

import { call } from "../../lib/bridge";
import { errorText } from "../../lib/errors";
import { keys } from "../../lib/keys";
import { storageReadJson, storageRemove, storageWrite } from "../../lib/storage";

export type AppDataName = "Bewerbungen" | "Profil";
export type SavedRecord = AppDataName | "Lebenslauf" | "Stellenanzeige" | "CvMaker";

const RECORDS: readonly SavedRecord[] = ["Bewerbungen", "Profil", "Lebenslauf", "Stellenanzeige", "CvMaker"];

export const saveFailedPrefixes: Readonly<Record<SavedRecord, string>> = {
  Bewerbungen: "Speichern der Bewerbungen fehlgeschlagen: ",
  Profil: "Speichern des Profils fehlgeschlagen: ",
  Lebenslauf: "Speichern des Lebenslaufs fehlgeschlagen: ",
  Stellenanzeige: "Speichern der Stellenanzeige fehlgeschlagen: ",
  CvMaker: "Speichern des CV-Formulars fehlgeschlagen: ",
};

export const STORAGE_FULL = "Der lokale Speicher ist voll.";
const STORE_SAVE_FAILED = "Speichern fehlgeschlagen: ";

function isNameList(value: unknown): value is string[] {
  return Array.isArray(value) && value.every((entry) => typeof entry === "string");
}

// The app-data names whose local copy is newer than the store's.
export function unsavedAppData(): string[] {
  return storageReadJson<string[]>(keys.unsaved, [], isNameList);
}

function noteUnsaved(name: AppDataName, unsaved: boolean): void {
  const names = unsavedAppData();
  if (names.includes(name) === unsaved) return;
  const next = unsaved ? [...names, name] : names.filter((entry) => entry !== name);
  if (next.length === 0) storageRemove(keys.unsaved);
  else storageWrite(keys.unsaved, JSON.stringify(next));
}

class Saves {
  // The line of each record whose last save failed.
  failures = $state<Partial<Record<SavedRecord, string>>>({});
  // Counts the saves sent per name: only the answer to the latest one tells whether the
  // store holds what the page holds now.
  #sent: Record<AppDataName, number> = { Bewerbungen: 0, Profil: 0 };

  get lines(): string[] {
    return RECORDS.flatMap((record) => this.failures[record] ?? []);
  }

  // No save failed: only then may a screen say that its data is saved.
  get allSaved(): boolean {
    return this.lines.length === 0;
  }

  // The local copy first, then the store, without waiting for it.
  saveAppData(name: AppDataName, key: string, json: string): void {
    storageWrite(key, json);
    void this.sendAppData(name, json);
  }

  // Resolves with true once the store took the text; never rejects.
  async sendAppData(name: AppDataName, json: string): Promise<boolean> {
    const sent = ++this.#sent[name];
    noteUnsaved(name, true);
    try {
      await call("save_app_data", { name, json });
    } catch (error) {
      if (sent === this.#sent[name]) this.#settle(name, errorText(error));
      return false;
    }
    if (sent === this.#sent[name]) {
      noteUnsaved(name, false);
      this.#settle(name, null);
    }
    return true;
  }

  // A record that lives in local storage only: whether its write went in.
  storedLocally(record: "Lebenslauf" | "Stellenanzeige" | "CvMaker", stored: boolean): void {
    this.#settle(record, stored ? null : STORAGE_FULL);
  }

  #settle(record: SavedRecord, cause: string | null): void {
    // The store's own text begins with the step the line names already.
    const reason = cause?.startsWith(STORE_SAVE_FAILED) ? cause.slice(STORE_SAVE_FAILED.length) : cause;
    const line = reason === null || reason === undefined ? undefined : saveFailedPrefixes[record] + reason;
    if (this.failures[record] === line) return;
    const next = { ...this.failures };
    if (line === undefined) delete next[record];
    else next[record] = line;
    this.failures = next;
  }

  // Tests: a page that has not saved anything yet.
  reset(): void {
    this.failures = {};
    this.#sent = { Bewerbungen: 0, Profil: 0 };
  }
}

export const saves = new Saves();
