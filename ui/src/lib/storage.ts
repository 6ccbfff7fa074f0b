// Local storage as every screen uses it: a missing key or any storage error gives the
// default, and a failed write is dropped, so a full or blocked storage never stops the page.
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
  } catch {
    loaded = {};
  }
  secrets = new Map(Object.entries(loaded).filter(([key, value]) => secretKeys.includes(key) && typeof value === "string"));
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

// Forgets the secret store (tests).
export function resetSecretsForTests(): void {
  secrets = null;
  secretStore = null;
}

function persistSecret(key: string, value: string): void {
  secretStore?.store(key, value).catch(() => {
    // The in-memory value stays for this session.
  });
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
  try {
    window.localStorage.setItem(key, text);
    return true;
  } catch {
    // The in-memory value stays; the next write tries again.
    return false;
  }
}

export function storageRemove(key: string): void {
  if (isSecret(key)) {
    secrets!.delete(key);
    persistSecret(key, "");
    return;
  }
  try {
    window.localStorage.removeItem(key);
  } catch {
    // A key that cannot be removed is read again on the next start.
  }
}

// Every stored key with the prefix, the secrets held in the shell's store among them.
export function storageKeys(prefix: string): string[] {
  const found = new Set<string>();
  try {
    for (let index = 0; index < window.localStorage.length; index++) {
      const key = window.localStorage.key(index);
      if (key !== null && key.startsWith(prefix)) found.add(key);
    }
  } catch {
    // An unreadable storage has no keys to list.
  }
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
