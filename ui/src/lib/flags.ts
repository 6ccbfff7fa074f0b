// The two ways the page stores a yes/no setting: switches that are on unless the user
// turned them off ("0"), and marks that count only when set to "1".

import { storageRead } from "./storage";

export function onUnlessZero(text: string): boolean {
  return text !== "0";
}

export function setToOne(text: string): boolean {
  return text === "1";
}

// The guided start and the phrase highlighting: on unless stored as "0".
export function storedSwitch(key: string): boolean {
  return onUnlessZero(storageRead(key, "1"));
}

// The onboarding mark, the collapsed sidebar, the optional modules: only "1" counts.
export function storedMark(key: string): boolean {
  return setToOne(storageRead(key, ""));
}
