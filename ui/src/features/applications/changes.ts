// A change of the applications list as the store takes it: the record before (null for a
// new one) and after (null for a removed one). The page sends changes, never the whole list,
// and keeps the ones the store has not answered yet in local storage, so that a crash loses
// none of them; at the next start they are put into the store's list as the store puts them
// (the desktop program's update_applications does the same):
// - a new record goes to the front unless a record with its id is there already;
// - a changed or removed record is found as it was before (the first record equal to it);
//   when none is, the change is left out, so one sent twice or older than the list never
//   files a record twice or undoes later work.

import type { Application } from "./applications.svelte";

export interface RecordChange {
  before: Application | null;
  after: Application | null;
}

function isRecordOrNull(value: unknown): boolean {
  return value === null || (typeof value === "object" && !Array.isArray(value));
}

export function isChangeList(value: unknown): value is RecordChange[] {
  return (
    Array.isArray(value) &&
    value.every(
      (entry) =>
        typeof entry === "object" && entry !== null && isRecordOrNull(entry.before ?? null) && isRecordOrNull(entry.after ?? null),
    )
  );
}

// Records are compared by what they hold, as the store compares them.
function same(a: Application, b: Application): boolean {
  return a === b || (a.id === b.id && JSON.stringify(a) === JSON.stringify(b));
}

function applyOne(list: Application[], change: RecordChange): Application[] {
  const { before, after } = change;
  if (before === null) {
    if (after === null || list.some((record) => record.id === after.id)) return list;
    return [after, ...list];
  }
  const index = list.findIndex((record) => same(record, before));
  if (index < 0) return list;
  const next = [...list];
  if (after === null) next.splice(index, 1);
  else next[index] = after;
  return next;
}

export function applyChanges(list: readonly Application[], changes: readonly RecordChange[]): Application[] {
  return changes.reduce(applyOne, [...list]);
}

// A change folded into the changes not sent yet: a record changed again (typing, a status
// after an edit) keeps one change from what the store holds to what the page holds now,
// and a record added and removed before it was sent leaves nothing.
export function queueChange(queued: readonly RecordChange[], change: RecordChange): RecordChange[] {
  const { before } = change;
  let index = -1;
  if (before !== null) for (let at = queued.length - 1; at >= 0 && index < 0; at--) if (queued[at].after === before) index = at;
  if (index < 0) return [...queued, change];
  const next = [...queued];
  const merged = { before: queued[index].before, after: change.after };
  if (merged.before === null && merged.after === null) next.splice(index, 1);
  else next[index] = merged;
  return next;
}

// The changes as records of a list that starts anew, when the stored one did not read (the
// store keeps it aside with the next send and begins an empty list): every record the
// changes leave behind is a new one, so an edit of a record of the old list keeps the
// edited record, and a removal leaves nothing to remove. Oldest first, as the store puts
// new records in front.
export function asNewRecords(changes: readonly RecordChange[]): RecordChange[] {
  const records: Application[] = [];
  for (const { before, after } of changes) {
    const index = before === null ? -1 : records.findIndex((record) => same(record, before));
    if (index >= 0) {
      if (after === null) records.splice(index, 1);
      else records[index] = after;
    } else if (after !== null && !(before === null && records.some((record) => record.id === after.id))) {
      records.unshift(after);
    }
  }
  return records.reverse().map((after) => ({ before: null, after }));
}

// The changes as they go into a list the store mended from a damaged file (the records that
// still read): a change of a record the damage took has nothing to change there, so the
// record as the page holds it comes back as a new one; every other change stays as it is.
export function rescued(list: readonly Application[], changes: readonly RecordChange[]): RecordChange[] {
  let current: Application[] = [...list];
  const out: RecordChange[] = [];
  for (const change of changes) {
    const { before, after } = change;
    const lost = before !== null && after !== null && !current.some((record) => same(record, before)) && !current.some((record) => record.id === after.id);
    const taken = lost ? { before: null, after } : change;
    out.push(taken);
    current = applyOne(current, taken);
  }
  return out;
}
