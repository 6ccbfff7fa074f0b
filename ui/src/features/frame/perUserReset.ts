// Changing the active account: the per-user working copies are removed and the page
// reloads as the new account. Most of them exist only in local storage (the CV text, the
// edited letter and CV, the CV maker, …), so before they go the leaving account's copies
// are kept under "merovant_u_<slug>_…" and the target account's are put back; switching
// back and forth then loses nothing. The applications list and the profile are kept too
// while the store holds only an older version of them (a save failed), so the next start
// as that account can still hand the newer copy to the store. Deleting an account drops
// what was kept for it.
//
// A copy counts only once it reads back as written: a nearly full storage refuses a long
// CV, and then nothing may be removed.

import { KEY_PREFIX, keys, localOnlyUserKeys, perUserKeys } from "../../lib/keys";
import { storageRead, storageRemove, storageWrite } from "../../lib/storage";
import { unsavedAppData, type AppDataName } from "./saves.svelte";

const MISSING = "\u0000";

const appDataKeys: readonly [string, AppDataName][] = [
  [keys.applications, "Bewerbungen"],
  [keys.profile, "Profil"],
];

export function stashKey(slug: string, key: string): string {
  return `${KEY_PREFIX}u_${slug}_${key.slice(KEY_PREFIX.length)}`;
}

export function isStashKey(key: string): boolean {
  return key.startsWith(`${KEY_PREFIX}u_`);
}

// True when `to` now holds what `from` holds (nothing, when `from` holds nothing).
function copy(from: string, to: string): boolean {
  const value = storageRead(from, MISSING);
  if (value === MISSING) {
    storageRemove(to);
    return storageRead(to, MISSING) === MISSING;
  }
  return storageWrite(to, value) && storageRead(to, MISSING) === value;
}

// The keys kept for a leaving account: the local-only copies, and the app data whose store
// copy is older.
function keysToKeep(): string[] {
  const unsaved = unsavedAppData();
  return [...localOnlyUserKeys, ...appDataKeys.filter(([, name]) => unsaved.includes(name)).map(([key]) => key)];
}

// The keys copied now, or null, with none of them kept, when the storage refused a copy;
// the account's own keys are untouched either way. A copy kept from before that did not go
// back in (its key is still empty) stays as it is.
export function stashAccount(slug: string): string[] | null {
  const kept = keysToKeep();
  const copied: string[] = [];
  for (const key of perUserKeys) {
    const stash = stashKey(slug, key);
    if (storageRead(key, MISSING) === MISSING && storageRead(stash, MISSING) !== MISSING) continue;
    if (!kept.includes(key)) storageRemove(stash);
    else if (copy(key, stash)) copied.push(key);
    else {
      dropStashed(slug, [...copied, key]);
      return null;
    }
  }
  return copied;
}

export function dropStashed(slug: string, stashed: readonly string[]): void {
  for (const key of stashed) storageRemove(stashKey(slug, key));
}

// A kept copy that does not go back in stays kept, so a later switch can still bring it.
export function restoreAccount(slug: string): void {
  for (const key of perUserKeys) {
    const kept = stashKey(slug, key);
    if (copy(kept, key)) storageRemove(kept);
  }
}

export function dropAccountStash(slug: string): void {
  dropStashed(slug, perUserKeys);
}

export function clearPerUserKeys(): void {
  for (const key of perUserKeys) storageRemove(key);
}

export function reloadPage(): void {
  window.location.reload();
}

// Runs after stashAccount() kept the leaving account's copies and the store has switched
// (or deleted) the account. A slug that is not known (the users list never arrived)
// restores nothing.
export function perUserReset(target: string | null, reload: () => void = reloadPage): void {
  clearPerUserKeys();
  if (target) restoreAccount(target);
  reload();
}
