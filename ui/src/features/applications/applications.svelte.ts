// The applications list (newest first), kept in local storage and in the store's app data
// "Bewerbungen"; every change goes through save().

import { call } from "../../lib/bridge";
import { keys } from "../../lib/keys";
import { storageReadJson, storageWrite } from "../../lib/storage";

export interface Application {
  id: string;
  titel: string;
  datum: string;
  job: string;
  url?: string;
  status: string;
  art: string;
  zuweisung?: boolean;
  firma?: string;
  adresse?: string;
  plzort?: string;
  kontakt?: string;
  email?: string;
  telefon?: string;
  anschreiben: string;
  cv_optimiert: string;
}

export function isApplicationList(value: unknown): value is Application[] {
  return Array.isArray(value) && value.every((entry) => typeof entry === "object" && entry !== null && !Array.isArray(entry));
}

class ApplicationsState {
  list = $state<Application[]>(storageReadJson<Application[]>(keys.applications, [], isApplicationList));

  save(list: Application[]): void {
    this.list = list;
    const text = JSON.stringify(list);
    storageWrite(keys.applications, text);
    call("save_app_data", { name: "Bewerbungen", json: text }).catch(() => {});
  }
}

export const applications = new ApplicationsState();
