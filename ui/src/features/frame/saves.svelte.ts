// The automatic saves of the user's records: the applications list, the profile, the CV
// text, the job ad and the CV maker's record. Each change is written to local storage at
// once and to the store under the record's name: the applications and the profile at once,
// the others 1200 ms after the last change once the start-up load has finished.
//
// Nothing typed may be lost while a save fails (a full disk, a store that cannot write):
// the page keeps the newest text of each record, and every save that failed is tried again
// at the next change of any kind and every few seconds while the frame's band shows the
// failures. The band goes only when all of them went through.
//
// A full disk fails the store's saves, but local storage takes its writes without a word
// and keeps them off the disk (see lib/storage.ts). So from the first failed save of the
// store until the store takes a save again, every local key is in doubt: once the store
// takes one, local storage is written anew. The mark of that doubt is itself a local key, so
// a reload of the page in between (after the view's process ended) keeps it.
//
// A record file that the store could not read (a file of mode 000, a byte that is no UTF-8, a
// list cut off) is never written over: the store keeps it under another name and says so,
// at the start-up load or at the save that finds it. The band names that file until the
// user has read it.
//
// Once the page begins to leave its account (a user switch, deleting it, the reset of all
// data), nothing more goes to the store, whose active account may be the next one already;
// the working copies stay in local storage for the account's next start.
//
// The profile is noted under "merovant_unsaved" from the moment a save goes out until the
// store takes it, so a start after a failed (or unanswered) save gives the store the local
// copy instead of taking the store's older answer. The applications list goes to the store
// change by change (applications/journal.svelte.ts), which reports its answers here; local
// storage holds only the changes the store has not answered, and a change the store took is
// saved even where local storage refused to note it.

import { call, inShell } from "../../lib/bridge";
import { pageClock, type Timers } from "../../lib/clock";
import { errorText } from "../../lib/errors";
import { KEY_PREFIX, keys } from "../../lib/keys";
import {
  failedStorageKeys,
  onStorageChange,
  retryFailedWrites,
  rewriteStoredKeys,
  storageRead,
  storageReadJson,
  storageRemove,
  storageWrite,
} from "../../lib/storage";
import { app } from "./app.svelte";

export type AppDataName = "Bewerbungen" | "Profil";
export type SavedRecord = AppDataName | "Lebenslauf" | "Stellenanzeige" | "CvMaker";

const RECORDS: readonly SavedRecord[] = ["Bewerbungen", "Profil", "Lebenslauf", "Stellenanzeige", "CvMaker"];

export const recordKeys: Readonly<Record<SavedRecord, string>> = {
  Bewerbungen: keys.applications,
  Profil: keys.profile,
  Lebenslauf: keys.cv,
  Stellenanzeige: keys.jobText,
  CvMaker: keys.cvMaker,
};

export const saveFailedPrefixes: Readonly<Record<SavedRecord, string>> = {
  Bewerbungen: "Speichern der Bewerbungen fehlgeschlagen: ",
  Profil: "Speichern des Profils fehlgeschlagen: ",
  Lebenslauf: "Speichern des Lebenslaufs fehlgeschlagen: ",
  Stellenanzeige: "Speichern der Stellenanzeige fehlgeschlagen: ",
  CvMaker: "Speichern des CV-Formulars fehlgeschlagen: ",
};
// Any other key of the page that local storage refused (the letter, the templates, …).
export const OTHER_INPUTS_PREFIX = "Speichern weiterer Eingaben fehlgeschlagen: ";
// Changes of the applications on their way to the store that neither local storage nor the
// note beside the store's list could keep: until the store answers, only the window holds them.
export const UNKEPT_CHANGES_PREFIX = "Sicherungskopie der Bewerbungen fehlgeschlagen: ";

// How the store begins its note on a record file it kept aside: "Nicht lesbar, aufbewahrt
// als „<path>“: <cause>".
export const KEPT_RECORD = "Nicht lesbar, aufbewahrt als „";

export function isKeptRecordNote(text: unknown): text is string {
  return typeof text === "string" && text.startsWith(KEPT_RECORD);
}

// The files the store may keep aside: the records, and the documents' own files (their kinds
// and the cleaned-up texts), named as one.
export type KeptFile = SavedRecord | "Dokumente";

const recordLabels: Readonly<Record<KeptFile, string>> = {
  Bewerbungen: "Bewerbungen",
  Profil: "Profil",
  Lebenslauf: "Lebenslauf",
  Stellenanzeige: "Stellenanzeige",
  CvMaker: "CV-Formular",
  Dokumente: "Dokumente",
};

export function keptRecordLine(record: KeptFile, note: string): string {
  return `⚠️ ${recordLabels[record]}: ${note}`;
}

export const STORAGE_FULL = "Der lokale Speicher ist voll.";
const STORE_SAVE_FAILED = "Speichern fehlgeschlagen: ";

export const DELAYED_SAVE_MS = 1200;
export const RETRY_MS = 5000;

// The records whose store copy follows 1200 ms after the last change.
const DELAYED: ReadonlySet<SavedRecord> = new Set(["Lebenslauf", "Stellenanzeige", "CvMaker"]);

function isNameList(value: unknown): value is string[] {
  return Array.isArray(value) && value.every((entry) => typeof entry === "string");
}

// The app-data names whose local copy is newer than the store's: the profile, and the
// applications of a page from before their changes were sent one by one.
export function unsavedAppData(): string[] {
  return storageReadJson<string[]>(keys.unsaved, [], isNameList);
}

export function noteUnsaved(name: AppDataName, unsaved: boolean): void {
  const names = unsavedAppData();
  if (names.includes(name) === unsaved) return;
  const next = unsaved ? [...names, name] : names.filter((entry) => entry !== name);
  if (next.length === 0) storageRemove(keys.unsaved);
  else storageWrite(keys.unsaved, JSON.stringify(next));
}

// Keys whose refusal by local storage loses nothing the store does not hold: the changes of
// the applications that wait for the store's answer.
const SAFETY_COPIES: readonly string[] = [keys.applicationChanges];

class Saves {
  // The store's failure of each record whose latest save failed.
  failures = $state<Partial<Record<SavedRecord, string>>>({});
  // The keys whose last write local storage refused.
  refusedKeys = $state<string[]>([]);
  // The record files the store kept aside, one line each, until the user has read them.
  kept = $state<string[]>([]);
  // Why the changes on their way to the store could be kept nowhere else, while they are.
  unkept = $state<string | null>(null);
  #clock: Timers = pageClock;
  // The newest text of each record, which every retry sends.
  #texts: Partial<Record<SavedRecord, string>> = {};
  // Saves sent and answered per record: only the answer to the latest one tells whether the
  // store holds what the page holds now, and a record with a save under way is not sent again.
  #sent: Record<SavedRecord, number> = { Bewerbungen: 0, Profil: 0, Lebenslauf: 0, Stellenanzeige: 0, CvMaker: 0 };
  #answered: Record<SavedRecord, number> = { Bewerbungen: 0, Profil: 0, Lebenslauf: 0, Stellenanzeige: 0, CvMaker: 0 };
  #delayed: Partial<Record<SavedRecord, unknown>> = {};
  #retryTimer: unknown = null;
  #retryQueued = false;
  #inDoubt = storageRead(keys.savesInDoubt, "") === "1";
  // Records that are sent by a channel of their own, which retry() asks to send again.
  #routes: Partial<Record<SavedRecord, () => void>> = {};
  // Saves under way, for the flush before the window closes.
  #underWay = new Set<Promise<unknown>>();
  #flushes = new Set<() => Promise<void>>();
  // While the page leaves its account (a switch, deleting it, a reset), the store may answer
  // for the next account already: nothing is sent, and the records that would have been sent
  // wait in case the account stays.
  #held = false;
  #heldBack = new Set<SavedRecord>();
  #leaving: Promise<unknown> | null = null;

  constructor() {
    onStorageChange(() => {
      this.#noteRefused();
      if (!this.allSaved) this.#queueRetry();
    });
  }

  get lines(): string[] {
    const lines = RECORDS.flatMap((record) => {
      const failure = this.failures[record];
      if (failure !== undefined) return [failure];
      return this.refusedKeys.includes(recordKeys[record]) ? [saveFailedPrefixes[record] + STORAGE_FULL] : [];
    });
    if (this.unkept !== null && this.failures.Bewerbungen === undefined) {
      const reason = this.unkept.startsWith(STORE_SAVE_FAILED) ? this.unkept.slice(STORE_SAVE_FAILED.length) : this.unkept;
      lines.push(UNKEPT_CHANGES_PREFIX + reason);
    }
    const own = [...Object.values(recordKeys), ...SAFETY_COPIES];
    if (this.refusedKeys.some((key) => !own.includes(key))) lines.push(OTHER_INPUTS_PREFIX + STORAGE_FULL);
    return lines;
  }

  // No save failed: only then may a screen say that its data is saved.
  get allSaved(): boolean {
    return this.lines.length === 0;
  }

  // A record changed: local storage at once, the store at once or after the delay.
  changed(record: SavedRecord, text: string): void {
    this.#texts[record] = text;
    storageWrite(recordKeys[record], text);
    if (!DELAYED.has(record)) {
      void this.send(record, text);
      return;
    }
    if (!app.startupFinished) return;
    this.#clock.clearTimeout(this.#delayed[record]);
    this.#delayed[record] = this.#clock.setTimeout(() => {
      delete this.#delayed[record];
      void this.send(record, this.#texts[record] ?? text);
    }, DELAYED_SAVE_MS);
  }

  // The store kept a file it could not read under another name; a note of several kept
  // files names each on a line of its own.
  noteKept(record: KeptFile, note: string): void {
    const notes = note.split("\n" + KEPT_RECORD).map((part, index) => (index === 0 ? part : KEPT_RECORD + part));
    const kept = [...this.kept];
    for (const line of notes.map((part) => keptRecordLine(record, part))) if (!kept.includes(line)) kept.push(line);
    if (kept.length > this.kept.length) this.kept = kept;
  }

  dismissKept(): void {
    this.kept = [];
  }

  // The changes on their way to the store: kept nowhere but in the window (the cause), or
  // kept again (null).
  noteUnkept(cause: string | null): void {
    if (this.unkept !== cause) this.unkept = cause;
  }

  // A record that came from the store: kept in local storage, not sent back.
  keepLocally(record: SavedRecord, text: string): void {
    this.#texts[record] = text;
    storageWrite(recordKeys[record], text);
  }

  // Resolves with true once the store took the text; never rejects. Outside the desktop
  // program there is no store: local storage is the only copy.
  async send(record: SavedRecord, text: string): Promise<boolean> {
    if (!inShell()) return true;
    this.#texts[record] = text;
    if (this.#held) {
      this.#heldBack.add(record);
      return false;
    }
    const sent = ++this.#sent[record];
    if (record === "Profil") noteUnsaved(record, true);
    let failure: string | null = null;
    const saving = call("save_app_data", { name: record, json: text });
    try {
      const note = await this.underWay(saving);
      if (isKeptRecordNote(note)) this.noteKept(record, note);
    } catch (error) {
      failure = errorText(error);
    }
    this.#answered[record] = Math.max(this.#answered[record], sent);
    if (sent !== this.#sent[record]) {
      if (failure === null) this.#storeTookASave();
      return failure === null;
    }
    if (failure === null && record === "Profil") noteUnsaved(record, false);
    this.answered(record, failure);
    return failure === null;
  }

  // The store's answer to the latest save of a record: the band, the doubt about local
  // storage and the retries follow it.
  answered(record: SavedRecord, failure: string | null): void {
    if (failure === null) this.#storeTookASave();
    this.#settle(record, failure);
    if (failure !== null) this.#doubtLocalStorage();
    else this.#leaveDoubtWhenAllSaved();
    this.#armRetry();
  }

  // A record whose saves go their own way: retry() asks `again` to send it anew.
  route(record: SavedRecord, again: () => void, flush: () => Promise<void>): void {
    this.#routes[record] = again;
    this.#flushes.add(flush);
  }

  // Waits for a save that is under way, and lets a flush wait for it too.
  async underWay<T>(saving: Promise<T>): Promise<T> {
    this.#underWay.add(saving);
    try {
      return await saving;
    } finally {
      this.#underWay.delete(saving);
    }
  }

  // Everything the user did goes to the store now, without the delays: before the window
  // closes. Resolves once every save under way is answered.
  async flushAll(): Promise<void> {
    // A change of account under way ends first: the copies then belong to the account
    // that the store holds active.
    await this.#leaving?.catch(() => {});
    for (const record of RECORDS) {
      if (this.#delayed[record] === undefined) continue;
      this.#clock.clearTimeout(this.#delayed[record]);
      delete this.#delayed[record];
      void this.send(record, this.#texts[record] ?? storageRead(recordKeys[record], ""));
    }
    await Promise.all([...this.#flushes].map((flush) => flush()));
    while (this.#underWay.size > 0) await Promise.allSettled([...this.#underWay]);
  }

  // The page leaves its account (a switch, deleting it, a reset): while `leave` runs (the
  // store's change of account and the page's reset of its copies), nothing is sent, since
  // the store may answer for the next account already, and a close of the window waits for
  // it. When `leave` fails or gives false the account stays, and what was held back goes to
  // its store.
  async leave(leave: () => Promise<boolean>): Promise<boolean> {
    this.#held = true;
    const leaving = leave();
    this.#leaving = leaving;
    try {
      const left = await leaving;
      if (!left) this.#stay();
      return left;
    } catch (error) {
      this.#stay();
      throw error;
    } finally {
      this.#leaving = null;
    }
  }

  #stay(): void {
    this.#held = false;
    for (const again of Object.values(this.#routes)) again();
    const heldBack = [...this.#heldBack];
    this.#heldBack.clear();
    for (const record of heldBack) {
      if (!this.#routes[record]) void this.send(record, this.#texts[record] ?? storageRead(recordKeys[record], ""));
    }
    this.retry();
  }

  get held(): boolean {
    return this.#held;
  }

  // Every save that failed, once more: the refused local writes and the store's saves.
  retry(): void {
    if (this.#held) return;
    retryFailedWrites();
    this.#noteRefused();
    for (const record of RECORDS) {
      if (this.failures[record] === undefined) continue;
      const again = this.#routes[record];
      if (again) again();
      else if (this.#answered[record] >= this.#sent[record])
        void this.send(record, this.#texts[record] ?? storageRead(recordKeys[record], ""));
    }
    this.#armRetry();
  }

  #queueRetry(): void {
    if (this.#retryQueued) return;
    this.#retryQueued = true;
    queueMicrotask(() => {
      this.#retryQueued = false;
      this.retry();
    });
  }

  // While the band shows, a retry follows every few seconds.
  #armRetry(): void {
    if (this.allSaved) {
      if (this.#retryTimer !== null) this.#clock.clearTimeout(this.#retryTimer);
      this.#retryTimer = null;
      return;
    }
    if (this.#retryTimer !== null) return;
    this.#retryTimer = this.#clock.setTimeout(() => {
      this.#retryTimer = null;
      this.retry();
    }, RETRY_MS);
  }

  #doubtLocalStorage(): void {
    if (this.#inDoubt) return;
    this.#inDoubt = true;
    storageWrite(keys.savesInDoubt, "1");
  }

  // The disk takes writes again: what local storage kept off it goes onto it now.
  #storeTookASave(): void {
    if (!this.#inDoubt) return;
    rewriteStoredKeys(KEY_PREFIX);
    this.#noteRefused();
  }

  #leaveDoubtWhenAllSaved(): void {
    if (!this.#inDoubt || RECORDS.some((record) => this.failures[record] !== undefined)) return;
    this.#inDoubt = false;
    storageRemove(keys.savesInDoubt);
  }

  #noteRefused(): void {
    const refused = failedStorageKeys();
    if (refused.length === this.refusedKeys.length && refused.every((key) => this.refusedKeys.includes(key))) return;
    this.refusedKeys = refused;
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

  // Tests: a page that has not saved anything yet, on the given clock.
  reset(clock: Timers = pageClock): void {
    for (const handle of Object.values(this.#delayed)) this.#clock.clearTimeout(handle);
    if (this.#retryTimer !== null) this.#clock.clearTimeout(this.#retryTimer);
    this.#clock = clock;
    this.failures = {};
    this.refusedKeys = [];
    this.kept = [];
    this.unkept = null;
    this.#texts = {};
    this.#delayed = {};
    this.#retryTimer = null;
    this.#retryQueued = false;
    this.#held = false;
    this.#heldBack.clear();
    this.#leaving = null;
    this.#inDoubt = storageRead(keys.savesInDoubt, "") === "1";
    for (const record of RECORDS) {
      this.#sent[record] = 0;
      this.#answered[record] = 0;
    }
  }
}

export const saves = new Saves();
