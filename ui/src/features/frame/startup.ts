// What the page does when it starts (after every reload): the users list in the
// background, the documents and, when the CV text is empty, the CV from the documents;
// beside it the app data, which brings the applications list and the profile from the
// store, or offers the local copy to a store that has none. A local copy that a failed
// save left newer than the store's goes to the store instead of being replaced by it. Once
// the app data is through, the delayed saves of the CV text and the CV maker are enabled.

import { call } from "../../lib/bridge";
import { keys } from "../../lib/keys";
import { storageRead } from "../../lib/storage";
import { applications, isApplicationList } from "../applications/applications.svelte";
import { documents } from "../documents/documents.svelte";
import { isProfile, profile } from "../profile/profile.svelte";
import { users } from "../users/users.svelte";
import { workspace } from "../workspace/workspace.svelte";
import { app } from "./app.svelte";
import { loadCvFromDocuments } from "./cvFromDocuments";
import { saves, unsavedAppData, type AppDataName } from "./saves.svelte";

function parsed(text: string): unknown {
  try {
    return JSON.parse(text);
  } catch {
    return undefined;
  }
}

// The local copy worth giving to an empty store: readable, of the right shape, not empty.
function localCopy(key: string, empty: string, isShape: (value: unknown) => boolean): string | null {
  const text = storageRead(key, "").trim();
  if (text === "" || text === empty || !isShape(parsed(text))) return null;
  return text;
}

// A failure shows in the frame's save line and, like any failure here, ends the load.
async function give(name: AppDataName, json: string): Promise<void> {
  if (!(await saves.sendAppData(name, json))) throw new Error(`${name} nicht gespeichert`);
}

async function loadRecord(
  name: AppDataName,
  key: string,
  empty: string,
  isShape: (value: unknown) => boolean,
  take: (value: unknown) => void,
): Promise<void> {
  if (unsavedAppData().includes(name)) {
    // Even an empty list stands: the user may have removed every record.
    const local = storageRead(key, "");
    if (isShape(parsed(local))) {
      await give(name, local);
      return;
    }
  }
  const answer = await call<string>("load_app_data", { name });
  const text = typeof answer === "string" ? answer : "";
  if (text.trim() !== "") {
    // An unreadable file keeps the local copy; local storage changes with the next edit.
    const value = parsed(text);
    if (isShape(value)) take(value);
    return;
  }
  const local = localCopy(key, empty, isShape);
  if (local !== null) await give(name, local);
}

const MISSING = "\u0000";

// The job ad lives in local storage and, as "Stellenanzeige", in the store. Local storage is
// written first, so its copy is the newer one: the store gets it when it holds another. Only
// a local copy that is missing altogether (a lost storage, another account's first start)
// is taken from the store; an ad the user emptied stays empty. A failure changes nothing.
async function loadJobAd(): Promise<void> {
  try {
    const local = storageRead(keys.jobText, MISSING);
    const answer = await call<unknown>("load_app_data", { name: "Stellenanzeige" });
    const stored = typeof answer === "string" ? answer : "";
    if (local === MISSING) workspace.restoreJobText(stored);
    else if (local !== stored) await call("save_app_data", { name: "Stellenanzeige", json: local });
  } catch {
    // The next change of the ad offers it again.
  }
}

export async function loadAppData(): Promise<void> {
  try {
    await loadRecord("Bewerbungen", keys.applications, "[]", isApplicationList, (value) => {
      applications.list = value as typeof applications.list;
    });
    await loadRecord("Profil", keys.profile, "{}", isProfile, (value) => {
      profile.record = value as typeof profile.record;
    });
    await loadJobAd();
    // The store keeps no CV text; its refusal ends the load.
    await call("load_app_data", { name: "Lebenslauf" });
  } catch {
    // Any failure ends the load silently.
  } finally {
    app.startupFinished = true;
  }
}

async function loadUsersAndDocuments(): Promise<void> {
  void users.refresh();
  await documents.refresh();
  if (workspace.cvText === "") await loadCvFromDocuments(true);
}

export async function startUp(): Promise<void> {
  await Promise.all([loadUsersAndDocuments(), loadAppData()]);
}
