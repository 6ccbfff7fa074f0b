// The update history: at every start the running version is compared with the one that
// ran last, and a change (up or down) is recorded with its release notes.

import { keys } from "../../lib/keys";
import { storageRead, storageRemove, storageWrite } from "../../lib/storage";
import { releaseNotesFor } from "./releaseNotes";

export const HISTORY_LIMIT = 50;

export interface HistoryEntry {
  version: string;
  date: string;
  notes: string;
}

// The calendar date in UTC, "YYYY-MM-DD".
export function utcDate(now: Date): string {
  const pad = (value: number) => String(value).padStart(2, "0");
  return `${String(now.getUTCFullYear()).padStart(4, "0")}-${pad(now.getUTCMonth() + 1)}-${pad(now.getUTCDate())}`;
}

function parse(text: string): unknown {
  try {
    return JSON.parse(text);
  } catch {
    return null;
  }
}

function textOf(value: unknown): string {
  return typeof value === "string" ? value : "";
}

// The stored entries, newest first; entries without a version are skipped.
export function readHistory(): HistoryEntry[] {
  const stored = parse(storageRead(keys.updateLog, "[]"));
  if (!Array.isArray(stored)) return [];
  return stored
    .filter((item): item is Record<string, unknown> => typeof item === "object" && item !== null)
    .filter((item) => typeof item.version === "string" && item.version !== "")
    .map((item) => ({ version: textOf(item.version), date: textOf(item.date), notes: textOf(item.notes) }));
}

// The notes a history entry shows: its own, else the built-in ones of its version.
export function shownNotes(entry: HistoryEntry): string {
  return entry.notes.trim() !== "" ? entry.notes : releaseNotesFor(entry.version);
}

// The notes of the update just installed, when the record names the running version.
function pendingNotes(running: string): string {
  const pending = parse(storageRead(keys.pendingUpdate, ""));
  if (typeof pending !== "object" || pending === null) return "";
  const record = pending as Record<string, unknown>;
  return record.version === running ? textOf(record.notes) : "";
}

export interface VersionRecordDeps {
  version: () => Promise<string>;
  now: () => Date;
}

// Records a changed version once per start. A failed or empty version query writes nothing.
export async function recordVersion(deps: VersionRecordDeps): Promise<void> {
  let running: string;
  try {
    running = String((await deps.version()) ?? "").trim();
  } catch {
    return;
  }
  if (running === "") return;
  const last = storageRead(keys.lastVersion, "");
  if (last !== "" && last !== running) {
    const fromRelease = pendingNotes(running);
    const notes = fromRelease.trim() !== "" ? fromRelease : releaseNotesFor(running);
    const entries = [{ version: running, date: utcDate(deps.now()), notes }, ...readHistory()].slice(0, HISTORY_LIMIT);
    storageWrite(keys.updateLog, JSON.stringify(entries));
    storageRemove(keys.pendingUpdate);
  }
  storageWrite(keys.lastVersion, running);
}
