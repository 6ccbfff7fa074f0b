// The profile record, kept in local storage and in the store's app data "Profil"; every
// change is written to both at once.

import { keys } from "../../lib/keys";
import { storageReadJson } from "../../lib/storage";
import { saves } from "../frame/saves.svelte";

// Every field is text and may be missing; a missing field counts as "".
export type Profile = Record<string, string>;

// A record with a field that is not text (null, a list, a number) counts as unreadable.
export function isProfile(value: unknown): value is Profile {
  if (typeof value !== "object" || value === null || Array.isArray(value)) return false;
  return Object.values(value).every((field) => typeof field === "string");
}

class ProfileState {
  record = $state<Profile>(storageReadJson<Profile>(keys.profile, {}, isProfile));
  // The onboarding filled the profile from a CV; the profile screen asks to check it.
  filledFromCv = $state(false);
  // The qualifications block of the profile screen starts closed and stays as the user left
  // it while other screens are shown.
  qualificationsOpen = $state(false);

  field(name: string): string {
    const value = this.record[name];
    return typeof value === "string" ? value : "";
  }

  save(record: Profile): void {
    this.record = record;
    saves.changed("Profil", JSON.stringify(record));
  }

  setField(name: string, value: string): void {
    this.save({ ...this.record, [name]: value });
  }
}

export const profile = new ProfileState();
