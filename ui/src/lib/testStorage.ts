// For tests: local storage as a whole, and a storage that is nearly full.

import { vi } from "vitest";

export function storedEntries(): Record<string, string> {
  const all: Record<string, string> = {};
  for (let index = 0; index < localStorage.length; index++) {
    const key = localStorage.key(index)!;
    all[key] = localStorage.getItem(key)!;
  }
  return all;
}

// From now on until the mocks are restored, a write of a value longer than `room` (to a key
// `refuses` picks) throws as a full storage does; shorter writes go in.
export function nearlyFullStorage(room = 100_000, refuses: (key: string) => boolean = () => true) {
  const setItem = Storage.prototype.setItem;
  return vi.spyOn(Storage.prototype, "setItem").mockImplementation(function (this: Storage, key: string, value: string) {
    if (value.length > room && refuses(key)) throw new DOMException("The quota has been exceeded.", "QuotaExceededError");
    setItem.call(this, key, value);
  });
}
