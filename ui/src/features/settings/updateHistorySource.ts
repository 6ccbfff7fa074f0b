// Where the settings screen gets the update history from. The update module resolves each
// entry's notes (its own, else the built-in release notes); until it offers that list,
// the stored entries are shown with their own notes.

import { keys } from "../../lib/keys";
import { storageReadJson } from "../../lib/storage";

export interface HistoryEntry {
  version: string;
  date: string;
  notes: string;
}

function isHistory(value: unknown): value is HistoryEntry[] {
  return (
    Array.isArray(value) &&
    value.every((entry) => typeof entry === "object" && entry !== null && typeof (entry as HistoryEntry).version === "string")
  );
}

export function updateHistoryEntries(): HistoryEntry[] {
  return storageReadJson<HistoryEntry[]>(keys.updateLog, [], isHistory).map((entry) => ({
    version: entry.version,
    date: typeof entry.date === "string" ? entry.date : "",
    notes: typeof entry.notes === "string" ? entry.notes.trim() : "",
  }));
}
