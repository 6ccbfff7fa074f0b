// What the page does when it starts (after every reload): the users list in the
// background, the documents and, when the CV text is empty, the CV from the documents;
// beside it the app data, which brings the applications list and the profile from the
// store, or offers the local copy to a store that has none. The changes of the applications
// that the store did not answer before are put into its list and sent again; a profile that
// a failed save left newer than the store's goes to the store instead of being replaced. The
// job ad, the CV text and the CV maker's record come from the store only where local
// storage has lost them; the CV from the documents is looked for only after that. A record
// file the store could not read it keeps aside, and the page goes on as with none. Once the
// app data is through, the delayed saves of the CV text, the ad and the CV maker are
// enabled.

import { call, inShell } from "../../lib/bridge";
import { errorText } from "../../lib/errors";
import { keys } from "../../lib/keys";
import { storageRead, storageReadJson, storageRemove } from "../../lib/storage";
import { applications, isApplicationList, type Application } from "../applications/applications.svelte";
import { applyChanges, asNewRecords, rescued, type RecordChange } from "../applications/changes";
import { journal } from "../applications/journal.svelte";
import { cvMaker } from "../cvmaker/cvmaker.svelte";
import { documents } from "../documents/documents.svelte";
import { isProfile, profile } from "../profile/profile.svelte";
import { users } from "../users/users.svelte";
import { workspace } from "../workspace/workspace.svelte";
import { app } from "./app.svelte";
import { loadCvFromDocuments } from "./cvFromDocuments";
import { isKeptRecordNote, noteUnsaved, recordKeys, saves, unsavedAppData, type AppDataName, type SavedRecord } from "./saves.svelte";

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

// The store's copy of a record, "" when it has none. A file it could not read it has kept
// aside (the band names it), so it has none now; any other failure is passed on.
async function storedRecord(name: SavedRecord): Promise<{ text: string; kept: boolean }> {
  try {
    const answer = await call<unknown>("load_app_data", { name });
    return { text: typeof answer === "string" ? answer : "", kept: false };
  } catch (error) {
    const text = errorText(error);
    if (!isKeptRecordNote(text)) throw error;
    saves.noteKept(name, text);
    return { text: "", kept: true };
  }
}

async function storedText(name: SavedRecord): Promise<string> {
  return (await storedRecord(name)).text;
}

// A failure shows in the frame's save line and, like any failure here, ends the load.
async function give(name: AppDataName, json: string): Promise<void> {
  if (!(await saves.send(name, json))) throw new Error(`${name} nicht gespeichert`);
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
  const held = storageRead(key, "");
  const text = await storedText(name);
  if (text.trim() !== "") {
    // An unreadable file keeps the local copy; local storage changes with the next edit. So
    // does a change made while the store's copy was on its way, which the store has now.
    const value = parsed(text);
    if (isShape(value) && storageRead(key, "") === held) take(value);
    return;
  }
  const local = localCopy(key, empty, isShape);
  if (local !== null) await give(name, local);
}

const MISSING = "\u0000";

// A page from before kept the whole list in local storage. An empty store gets its records,
// and when its last save was not answered, the records the store lacks are added; the whole
// copy goes once the store has them. An older copy never stands in for the store's list.
function legacyChanges(stored: readonly Application[], storeEmpty: boolean): RecordChange[] {
  const legacy = storageReadJson<Application[] | null>(keys.applications, null, isApplicationList);
  if (legacy === null) return [];
  const known = new Set(stored.map((record) => record.id));
  const wanted = storeEmpty || unsavedAppData().includes("Bewerbungen");
  const missing = wanted ? legacy.filter((record) => !known.has(record.id)) : [];
  // Added from the oldest on, so that the newest ends at the front.
  return missing.reverse().map((record) => ({ before: null, after: record }));
}

function dropLegacyCopy(): void {
  storageRemove(keys.applications);
  noteUnsaved("Bewerbungen", false);
}

// The store's list with the changes it has not answered put in, which are sent again. A
// stored list that did not read the store keeps aside at the load (the band names the kept
// file) and mends from the records that still read, which the next load gives: the changes
// of records the damage took come back as new records. A text that does not read as a list
// (a store of another version) the store keeps aside at the next send, which goes at once,
// and the list starts anew with the records the changes touched, as new ones.
async function loadApplications(): Promise<void> {
  const first = await storedRecord("Bewerbungen");
  const { kept } = first;
  const { text } = kept ? await storedRecord("Bewerbungen") : first;
  const value = text.trim() === "" ? [] : parsed(text);
  const readable = isApplicationList(value);
  const stored = readable ? value : [];
  const earlier = [...legacyChanges(stored, stored.length === 0), ...journal.stored()];
  journal.adopt(!readable ? asNewRecords(earlier) : kept ? rescued(stored, earlier) : earlier);
  applications.list = applyChanges(stored, journal.pending());
  if (!readable) journal.renew();
  if (storageRead(keys.applications, MISSING) === MISSING) {
    journal.flush();
    return;
  }
  void journal.settle().then(() => {
    if (journal.pending().length === 0) dropLegacyCopy();
  });
}

// The job ad, the CV text and the CV maker's record live in local storage and in the store.
// Local storage is written first, so its copy is the newer one: the store gets it when it
// holds another. Only a local copy that is missing altogether (a lost storage, another
// account's first start) is taken from the store; a text the user emptied stays empty. A
// failed save shows in the frame's band and is tried again.
async function loadLocalFirst(record: SavedRecord, restore: (stored: string) => void): Promise<void> {
  const local = storageRead(recordKeys[record], MISSING);
  const stored = await storedText(record);
  if (local === MISSING) restore(stored);
  else if (local !== stored) await saves.send(record, local);
}

// Settles once the CV text is as the store leaves it, so that the CV from the documents
// fills only a CV that is empty after all.
let cvFromStore: Promise<void> = Promise.resolve();

export async function loadAppData(): Promise<void> {
  let cvLoaded = () => {};
  cvFromStore = new Promise((resolve) => (cvLoaded = resolve));
  try {
    if (inShell()) await loadApplications();
    await loadRecord("Profil", keys.profile, "{}", isProfile, (value) => {
      profile.record = value as typeof profile.record;
    });
    for (const [record, restore] of [
      ["Stellenanzeige", (text: string) => workspace.restoreJobText(text)],
      ["Lebenslauf", (text: string) => workspace.restoreCvText(text)],
      ["CvMaker", (text: string) => cvMaker.restore(text)],
    ] as const) {
      try {
        await loadLocalFirst(record, restore);
      } catch {
        // The next change of the record offers it again.
      } finally {
        if (record === "Lebenslauf") cvLoaded();
      }
    }
  } catch {
    // Any failure of the applications or the profile ends the load silently.
  } finally {
    cvLoaded();
    app.startupFinished = true;
  }
}

async function loadUsersAndDocuments(): Promise<void> {
  void users.refresh();
  await documents.refresh();
  await cvFromStore;
  if (workspace.cvText === "") await loadCvFromDocuments(true);
}

// The window asks before it closes: what waits for a pause or a delay goes to the store
// now, and the window closes once the store has answered.
declare global {
  interface Window {
    __merovantFlush?: () => Promise<void>;
  }
}

export function saveBeforeClose(): void {
  window.__merovantFlush = () => saves.flushAll();
}

export async function startUp(): Promise<void> {
  saveBeforeClose();
  await Promise.all([loadUsersAndDocuments(), loadAppData()]);
}
