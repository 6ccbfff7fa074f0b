// Local storage as every screen uses it: a missing key or any storage error gives the
// default, and a failed write never stops the page: it is kept here and tried again by
// retryFailedWrites() until it goes in (the frame's saves do that, and show it meanwhile).
//
// A full disk does not make the web view's local storage refuse a write: it takes it, gives
// it back on every read (also after a reload of the page) and silently keeps it off the disk,
// so it is gone after a restart; and writing the same value again later does not write it
// either. What was written while the disk may have been full is therefore written once more
// with rewriteStoredKeys(), which takes each key out and puts it in again, so that the web
// view writes it for sure.
//
// Inside the desktop program the secret settings are held in memory and written through
// to the shell's secret store; reads stay synchronous because loadSecrets() fills the
// memory before the page mounts. Outside the shell they stay in local storage.

import { secretKeys } from "./keys";

export interface SecretStore {
  load(): Promise<Record<string, string>>;
  store(key: string, value: string): Promise<void>;
}

let secrets: Map<string, string> | null = null;
let secretStore: SecretStore | null = null;
// What the shell's store answered when it failed: the load, and the first failed store
// since the settings last asked. Without them the settings would show empty fields for
// secrets that could not be read, and take a save that did not happen for done.
let loadFailure: string | null = null;
let storeFailure: string | null = null;
const pendingStores = new Set<Promise<void>>();

function isSecret(key: string): boolean {
  return secrets !== null && secretKeys.includes(key);
}

// Fills the secrets from the shell's store and moves a value still found in local storage
// over once; the local copy goes only after the store has taken it, so nothing is lost.
export async function loadSecrets(store: SecretStore): Promise<void> {
  secretStore = store;
  let loaded: Record<string, string> = {};
  try {
    loaded = await store.load();
    loadFailure = null;
  } catch (error) {
    loaded = {};
    loadFailure = String(error);
  }
  secrets = knownSecrets(loaded);
  for (const key of secretKeys) {
    let local: string | null = null;
    try {
      local = window.localStorage.getItem(key);
    } catch {
      local = null;
    }
    if (local === null) continue;
    try {
      if (!secrets.has(key) && local !== "") {
        await store.store(key, local);
        secrets.set(key, local);
      }
      window.localStorage.removeItem(key);
    } catch {
      // The value stays in local storage and is moved on the next start.
      if (!secrets.has(key)) secrets.set(key, local);
    }
  }
}

function knownSecrets(loaded: Record<string, string>): Map<string, string> {
  return new Map(Object.entries(loaded).filter(([key, value]) => secretKeys.includes(key) && typeof value === "string"));
}

// Why the stored secrets could not be loaded, or null when they were (or outside the shell).
export function secretLoadFailure(): string | null {
  return loadFailure;
}

// Waits for the secret stores under way and answers the first failure since the last call,
// or null. After a load failure, the load is tried again once the stores went through, so
// the settings show what the store now holds.
export async function settleSecretStores(): Promise<string | null> {
  while (pendingStores.size > 0) await Promise.all(pendingStores);
  const failure = storeFailure;
  storeFailure = null;
  if (failure === null && loadFailure !== null && secretStore !== null) {
    try {
      secrets = knownSecrets(await secretStore.load());
      loadFailure = null;
    } catch (error) {
      loadFailure = String(error);
    }
  }
  return failure;
}

// Forgets the secret store (tests).
export function resetSecretsForTests(): void {
  secrets = null;
  secretStore = null;
  loadFailure = null;
  storeFailure = null;
  pendingStores.clear();
}

function persistSecret(key: string, value: string): void {
  if (secretStore === null) return;
  // The in-memory value stays for this session either way.
  const stored = secretStore.store(key, value).then(
    () => undefined,
    (error: unknown) => {
      storeFailure ??= String(error);
    },
  );
  pendingStores.add(stored);
  void stored.finally(() => pendingStores.delete(stored));
}

// The writes that the storage refused (a removal as null), newest value per key.
const failedWrites = new Map<string, string | null>();
const changeListeners = new Set<() => void>();

// Called after every write or removal of the page, whether it went in or not.
export function onStorageChange(listener: () => void): () => void {
  changeListeners.add(listener);
  return () => changeListeners.delete(listener);
}

function changed(): void {
  for (const listener of changeListeners) listener();
}

function put(key: string, text: string | null): boolean {
  try {
    if (text === null) window.localStorage.removeItem(key);
    else window.localStorage.setItem(key, text);
    failedWrites.delete(key);
    return true;
  } catch {
    failedWrites.set(key, text);
    return false;
  }
}

// The keys whose last write the storage refused.
export function failedStorageKeys(): string[] {
  return [...failedWrites.keys()];
}

// Tries every refused write again with its newest value; true when all went in.
export function retryFailedWrites(): boolean {
  for (const [key, text] of [...failedWrites]) put(key, text);
  return failedWrites.size === 0;
}

// Writes every stored key with the prefix anew (the secrets kept in the shell's store have
// nothing here to write); true when all went in.
export function rewriteStoredKeys(prefix: string): boolean {
  let all = true;
  for (const key of localKeys(prefix)) {
    if (failedWrites.has(key)) continue;
    let text: string | null = null;
    try {
      text = window.localStorage.getItem(key);
      if (text === null) continue;
      window.localStorage.removeItem(key);
    } catch {
      continue;
    }
    if (!put(key, text)) all = false;
  }
  return all;
}

// Tests: a storage that has refused nothing yet.
export function resetFailedWritesForTests(): void {
  failedWrites.clear();
}

export function storageRead(key: string, fallback: string): string {
  if (isSecret(key)) return secrets!.get(key) ?? fallback;
  try {
    const value = window.localStorage.getItem(key);
    return value === null ? fallback : value;
  } catch {
    return fallback;
  }
}

// True when the text is stored; a full or blocked storage gives false, which the callers
// that must not lose a user's text report (the others go on with the in-memory value).
export function storageWrite(key: string, text: string): boolean {
  if (isSecret(key)) {
    if (text === "") secrets!.delete(key);
    else secrets!.set(key, text);
    persistSecret(key, text);
    return true;
  }
  const stored = put(key, text);
  changed();
  return stored;
}

export function storageRemove(key: string): void {
  if (isSecret(key)) {
    secrets!.delete(key);
    persistSecret(key, "");
    return;
  }
  put(key, null);
  changed();
}

function localKeys(prefix: string): string[] {
  const found: string[] = [];
  try {
    for (let index = 0; index < window.localStorage.length; index++) {
      const key = window.localStorage.key(index);
      if (key !== null && key.startsWith(prefix)) found.push(key);
    }
  } catch {
    // An unreadable storage has no keys to list.
  }
  return found;
}

// Every stored key with the prefix, the secrets held in the shell's store among them.
export function storageKeys(prefix: string): string[] {
  const found = new Set(localKeys(prefix));
  if (secrets !== null) for (const key of secrets.keys()) if (key.startsWith(prefix)) found.add(key);
  return [...found];
}

// A stored JSON value that does not parse, or that fails the shape check, counts as missing.
export function storageReadJson<T>(key: string, fallback: T, isShape?: (value: unknown) => value is T): T {
  const text = storageRead(key, "");
  if (text === "") return fallback;
  try {
    const value: unknown = JSON.parse(text);
    if (isShape && !isShape(value)) return fallback;
    return value as T;
  } catch {
    return fallback;
  }
}
