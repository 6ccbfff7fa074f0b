// Changing the active account: the ten per-user working copies are removed and the page
// reloads as the new account. Eight of them exist only in local storage (the CV text, the
// edited letter and CV, the CV maker, …), so before they go the leaving account's copies
// are kept under "merovant_u_<slug>_…" and the target account's are put back; switching
// back and forth then loses nothing. Deleting an account drops what was kept for it.

import { KEY_PREFIX, localOnlyUserKeys, perUserKeys } from "../../lib/keys";
import { storageRead, storageRemove, storageWrite } from "../../lib/storage";

const MISSING = "\u0000";

export function stashKey(slug: string, key: string): string {
  return `${KEY_PREFIX}u_${slug}_${key.slice(KEY_PREFIX.length)}`;
}

export function isStashKey(key: string): boolean {
  return key.startsWith(`${KEY_PREFIX}u_`);
}

function copy(from: string, to: string): void {
  const value = storageRead(from, MISSING);
  if (value === MISSING) storageRemove(to);
  else storageWrite(to, value);
}

export function stashAccount(slug: string): void {
  for (const key of localOnlyUserKeys) copy(key, stashKey(slug, key));
}

export function restoreAccount(slug: string): void {
  for (const key of localOnlyUserKeys) {
    const kept = stashKey(slug, key);
    copy(kept, key);
    storageRemove(kept);
  }
}

export function dropAccountStash(slug: string): void {
  for (const key of localOnlyUserKeys) storageRemove(stashKey(slug, key));
}

export function clearPerUserKeys(): void {
  for (const key of perUserKeys) storageRemove(key);
}

export function reloadPage(): void {
  window.location.reload();
}

// Runs only after the store has switched (or deleted) the account. A slug that is not
// known (the users list never arrived) keeps or restores nothing.
export function perUserReset(
  leaving: string | null,
  target: string | null,
  reload: () => void = reloadPage,
): void {
  if (leaving) stashAccount(leaving);
  clearPerUserKeys();
  if (target) restoreAccount(target);
  reload();
}
