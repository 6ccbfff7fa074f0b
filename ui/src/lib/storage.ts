// Local storage as every screen uses it: a missing key or any storage error gives the
// default, and a failed write is dropped, so a full or blocked storage never stops the page.

export function storageRead(key: string, fallback: string): string {
  try {
    const value = window.localStorage.getItem(key);
    return value === null ? fallback : value;
  } catch {
    return fallback;
  }
}

export function storageWrite(key: string, text: string): void {
  try {
    window.localStorage.setItem(key, text);
  } catch {
    // The in-memory value stays; the next write tries again.
  }
}

// A stored JSON value that does not parse counts as missing.
export function storageReadJson<T>(key: string, fallback: T): T {
  const text = storageRead(key, "");
  if (text === "") return fallback;
  try {
    return JSON.parse(text) as T;
  } catch {
    return fallback;
  }
}
