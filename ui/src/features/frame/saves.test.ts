import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { fails, installFakeShell, type FakeShell } from "../../lib/fakeShell";
import { resetFailedWritesForTests, storageWrite } from "../../lib/storage";
import { nearlyFullStorage, storedEntries } from "../../lib/testStorage";
import { applications } from "../applications/applications.svelte";
import { journal } from "../applications/journal.svelte";
import { cvMaker } from "../cvmaker/cvmaker.svelte";
import { profile } from "../profile/profile.svelte";
import { workspace } from "../workspace/workspace.svelte";
import { app } from "./app.svelte";
import type { Timers } from "../../lib/clock";
import { DELAYED_SAVE_MS, OTHER_INPUTS_PREFIX, RETRY_MS, saves, STORAGE_FULL, UNKEPT_CHANGES_PREFIX } from "./saves.svelte";

const DISK_FULL = "Speichern fehlgeschlagen: Kein Speicherplatz mehr frei (os error 28)";
// The line names the step once: the store's own "Speichern fehlgeschlagen: " gives way to it.
const DISK_FULL_REASON = "Kein Speicherplatz mehr frei (os error 28)";

let shell: FakeShell;

beforeEach(() => {
  localStorage.clear();
  resetFailedWritesForTests();
  saves.reset();
  journal.reset();
  applications.list = [];
});
afterEach(() => {
  shell?.uninstall();
  vi.restoreAllMocks();
});

// The fake shell answers within the current task; this lets those answers arrive.
function answered(): Promise<void> {
  return new Promise((resolve) => setTimeout(resolve, 0));
}

describe("a failed save of the app data", () => {
  it.each([
    ["the profile", () => profile.setField("vorname", "Anna"), "Profil", "Speichern des Profils fehlgeschlagen: "],
  ])("of %s shows one line, notes the store's copy as older, and both go with the next good save", async (_, change, name, prefix) => {
    shell = installFakeShell({ save_app_data: fails(DISK_FULL) });
    change();
    await answered();
    expect(saves.lines).toEqual([prefix + DISK_FULL_REASON]);
    expect(localStorage.getItem("merovant_unsaved")).toBe(JSON.stringify([name]));
    const shown = saves.failures;
    change();
    await answered();
    // The same failure again leaves the line as it was: nothing new is announced.
    expect(saves.failures).toBe(shown);
    shell.answer("save_app_data", () => null);
    change();
    await vi.waitFor(() => expect(saves.lines).toEqual([]));
    expect(localStorage.getItem("merovant_unsaved")).toBeNull();
  });

  it("goes by the answer to the latest save when answers come late", async () => {
    const answers: ((failure: string | null) => void)[] = [];
    shell = installFakeShell({
      save_app_data: () => new Promise((resolve, reject) => answers.push((failure) => (failure === null ? resolve(null) : reject(failure)))),
    });
    profile.setField("vorname", "A");
    profile.setField("vorname", "An");
    await vi.waitFor(() => expect(answers).toHaveLength(2));
    answers[1](DISK_FULL);
    answers[0](null);
    await vi.waitFor(() => expect(saves.lines).toEqual(["Speichern des Profils fehlgeschlagen: " + DISK_FULL_REASON]));
    expect(localStorage.getItem("merovant_unsaved")).toBe('["Profil"]');
  });
});

describe("a failed local save", () => {
  it.each([
    ["the CV text", () => (workspace.cvText = "Mein CV " + Math.random()), "Speichern des Lebenslaufs fehlgeschlagen: "],
    ["the CV maker", () => cvMaker.patch({ vorname: "Anna " + Math.random() }), "Speichern des CV-Formulars fehlgeschlagen: "],
  ])("of %s shows one line until a write goes in", (_, change, prefix) => {
    const full = nearlyFullStorage(0);
    change();
    const shown = saves.failures;
    expect(saves.lines).toEqual([prefix + STORAGE_FULL]);
    change();
    expect(saves.failures).toBe(shown);
    full.mockRestore();
    change();
    expect(saves.lines).toEqual([]);
  });
});

// A clock that moves only when told: the retries' timers run in order of their time.
function manualClock() {
  let now = 0;
  let next = 1;
  const timers = new Map<number, { at: number; run: () => void }>();
  const clock: Timers & { advance(milliseconds: number): Promise<void>; waiting(): number } = {
    setTimeout(run, milliseconds) {
      timers.set(next, { at: now + milliseconds, run });
      return next++;
    },
    clearTimeout(handle) {
      timers.delete(handle as number);
    },
    async advance(milliseconds) {
      const end = now + milliseconds;
      for (;;) {
        const due = [...timers].filter(([, timer]) => timer.at <= end).sort((a, b) => a[1].at - b[1].at)[0];
        if (!due) break;
        timers.delete(due[0]);
        now = due[1].at;
        due[1].run();
        await answered();
      }
      now = end;
      await answered();
    },
    waiting: () => timers.size,
  };
  return clock;
}

// The store as the disk lets it: full until `room()`; every save it was sent, by name and text.
function diskStore() {
  let full = true;
  const sent: [string, string][] = [];
  const changes = (args: Record<string, unknown>) => {
    sent.push(["Bewerbungen", String(args.changes)]);
    return full ? Promise.reject(DISK_FULL) : null;
  };
  shell = installFakeShell({
    update_applications: changes,
    save_app_data: (args) => {
      sent.push([String(args.name), String(args.json)]);
      return full ? Promise.reject(DISK_FULL) : null;
    },
  });
  return { sent, room: () => (full = false), fill: () => (full = true) };
}

const application = (titel: string) => ({ id: titel, titel, datum: "", job: "", status: "", art: "", anschreiben: "", cv_optimiert: "" });

describe("saves that failed on a full disk", () => {
  const changes: [string, () => void, string, string][] = [
    ["the applications", () => applications.add(application("Koch")), "Bewerbungen", "Speichern der Bewerbungen fehlgeschlagen: "],
    ["the profile", () => profile.setField("vorname", "Anna"), "Profil", "Speichern des Profils fehlgeschlagen: "],
    ["the CV text", () => (workspace.cvText = "Anna Muster"), "Lebenslauf", "Speichern des Lebenslaufs fehlgeschlagen: "],
    ["the job ad", () => (workspace.jobText = "Koch EFZ"), "Stellenanzeige", "Speichern der Stellenanzeige fehlgeschlagen: "],
    ["the CV maker", () => cvMaker.patch({ vorname: "Anna" }), "CvMaker", "Speichern des CV-Formulars fehlgeschlagen: "],
  ];

  it.each(changes)("of %s are tried again every few seconds while the band shows, and the band goes once one goes through", async (_, change, name, prefix) => {
    const clock = manualClock();
    saves.reset(clock);
    journal.reset(clock);
    app.startupFinished = true;
    const store = diskStore();
    change();
    await clock.advance(DELAYED_SAVE_MS);
    expect(saves.lines).toEqual([prefix + DISK_FULL_REASON]);
    const tries = store.sent.length;
    await clock.advance(RETRY_MS);
    expect(store.sent.length).toBeGreaterThan(tries);
    expect(store.sent.at(-1)?.[0]).toBe(name);
    store.room();
    await clock.advance(RETRY_MS);
    expect(saves.lines).toEqual([]);
    expect(clock.waiting()).toBe(0);
  });

  it.each<[string, () => void]>([
    ["a change of another record", () => profile.setField("ort", "Bern")],
    ["a change the saves do not own", () => storageWrite("merovant_edit_letter", "Sehr geehrte Damen und Herren")],
  ])("are tried again at %s, with the newest text", async (_, other) => {
    const clock = manualClock();
    saves.reset(clock);
    journal.reset(clock);
    app.startupFinished = true;
    const store = diskStore();
    workspace.cvText = "Erste Fassung";
    await clock.advance(DELAYED_SAVE_MS);
    workspace.cvText = "Zweite Fassung";
    store.room();
    other();
    await answered();
    expect(store.sent).toContainEqual(["Lebenslauf", "Zweite Fassung"]);
    expect(saves.lines).toEqual([]);
  });

  it("leave the band up until every one of them went through", async () => {
    const clock = manualClock();
    saves.reset(clock);
    journal.reset(clock);
    app.startupFinished = true;
    let refused = new Set(["Bewerbungen", "Lebenslauf"]);
    const refuse = (name: string) => (refused.has(name) ? Promise.reject(DISK_FULL) : null);
    shell = installFakeShell({ save_app_data: (args) => refuse(String(args.name)), update_applications: () => refuse("Bewerbungen") });
    applications.add(application("Koch"));
    workspace.cvText = "Anna Muster";
    await clock.advance(DELAYED_SAVE_MS);
    expect(saves.lines).toHaveLength(2);
    refused = new Set(["Lebenslauf"]);
    await clock.advance(RETRY_MS);
    expect(saves.lines).toEqual(["Speichern des Lebenslaufs fehlgeschlagen: " + DISK_FULL_REASON]);
    refused = new Set();
    await clock.advance(RETRY_MS);
    expect(saves.lines).toEqual([]);
  });

  it("send no second save of a record while one is under way", async () => {
    const clock = manualClock();
    saves.reset(clock);
    journal.reset(clock);
    const answers: ((failure: string | null) => void)[] = [];
    shell = installFakeShell({
      save_app_data: () => new Promise((resolve, reject) => answers.push((failure) => (failure === null ? resolve(null) : reject(failure)))),
    });
    profile.setField("vorname", "A");
    await answered();
    answers[0](DISK_FULL);
    await answered();
    expect(answers).toHaveLength(2);
    for (let round = 0; round < 3; round++) await clock.advance(RETRY_MS);
    storageWrite("merovant_edit_cv", "Lebenslauf");
    await answered();
    expect(answers).toHaveLength(2);
    answers[1](null);
    await answered();
    expect(saves.lines).toEqual([]);
  });
});

describe("local storage after a full disk", () => {
  // The web view's storage takes a write on a full disk without a word and keeps it off the
  // disk: once the store takes a save again, each key goes in anew (out and in again, which
  // makes the web view write it even where its value did not change).
  it("is written anew once the store takes a save, and the mark of the doubt goes", async () => {
    const clock = manualClock();
    saves.reset(clock);
    journal.reset(clock);
    app.startupFinished = true;
    const store = diskStore();
    storageWrite("merovant_edit_letter", "Brief");
    workspace.cvText = "Anna Muster";
    await clock.advance(DELAYED_SAVE_MS);
    expect(localStorage.getItem("merovant_saves_in_doubt")).toBe("1");
    const removed = vi.spyOn(Storage.prototype, "removeItem");
    const set = vi.spyOn(Storage.prototype, "setItem");
    store.room();
    await clock.advance(RETRY_MS);
    const rewritten = (spy: typeof set | typeof removed) => spy.mock.calls.map(([key]) => key);
    for (const key of ["merovant_edit_letter", "merovant_cv"]) {
      expect(rewritten(removed)).toContain(key);
      expect(rewritten(set)).toContain(key);
    }
    expect(storedEntries()).toMatchObject({ merovant_edit_letter: "Brief", merovant_cv: "Anna Muster" });
    expect(localStorage.getItem("merovant_saves_in_doubt")).toBeNull();
    expect(saves.lines).toEqual([]);
  });

  it("is written anew also by a page reloaded meanwhile, which finds the mark", async () => {
    localStorage.setItem("merovant_saves_in_doubt", "1");
    localStorage.setItem("merovant_job_favs", '["https://jobs.example/1"]');
    saves.reset(manualClock());
    diskStore().room();
    const removed = vi.spyOn(Storage.prototype, "removeItem");
    profile.setField("vorname", "Anna");
    await answered();
    expect(removed.mock.calls.map(([key]) => key)).toContain("merovant_job_favs");
    expect(localStorage.getItem("merovant_job_favs")).toBe('["https://jobs.example/1"]');
    expect(localStorage.getItem("merovant_saves_in_doubt")).toBeNull();
  });

  it("is left alone while no save failed", async () => {
    saves.reset(manualClock());
    diskStore().room();
    storageWrite("merovant_edit_letter", "Brief");
    const removed = vi.spyOn(Storage.prototype, "removeItem");
    profile.setField("vorname", "Anna");
    await answered();
    expect(removed.mock.calls.map(([key]) => key)).not.toContain("merovant_edit_letter");
  });

  it("shows a refused write of any other key and tries it again until it goes in", async () => {
    const clock = manualClock();
    saves.reset(clock);
    journal.reset(clock);
    const full = nearlyFullStorage(10, (key) => key === "merovant_edit_letter");
    storageWrite("merovant_edit_letter", "Ein Brief, der nicht mehr hineinpasst");
    expect(saves.lines).toEqual([OTHER_INPUTS_PREFIX + STORAGE_FULL]);
    await clock.advance(RETRY_MS);
    expect(saves.lines).toEqual([OTHER_INPUTS_PREFIX + STORAGE_FULL]);
    full.mockRestore();
    await clock.advance(RETRY_MS);
    expect(localStorage.getItem("merovant_edit_letter")).toBe("Ein Brief, der nicht mehr hineinpasst");
    expect(saves.lines).toEqual([]);
    expect(clock.waiting()).toBe(0);
  });
});

// A change on its way to the store is noted in local storage and beside the store's list;
// where neither keeps it, only the window holds it until the store answers, and the band
// says so at once.
describe("a change that nothing else keeps", () => {
  it.each<[string, boolean, string[]]>([
    ["local storage keeps it", false, []],
    ["local storage is full too", true, [UNKEPT_CHANGES_PREFIX + DISK_FULL_REASON]],
  ])("while the store has not answered, when the note fails and %s, is named at once", async (_, storageFull, shown) => {
    let answer: (failure: string | null) => void = () => {};
    shell = installFakeShell({
      note_pending_changes: fails(DISK_FULL),
      update_applications: () => new Promise((resolve, reject) => (answer = (failure) => (failure === null ? resolve(null) : reject(failure)))),
    });
    if (storageFull) nearlyFullStorage(10, (key) => key === "merovant_bewerbungen_offen");
    applications.add(application("Koch"));
    await vi.waitFor(() => expect(shell.names()).toContain("update_applications"));
    expect(saves.lines).toEqual(shown);
    answer(null);
    await journal.settle();
    expect(saves.lines).toEqual([]);
  });

  it("is noted beside the store's list before it is sent, and the note goes with the answer", async () => {
    shell = installFakeShell();
    applications.add(application("Koch"));
    await journal.settle();
    const sent = JSON.stringify([{ before: null, after: application("Koch") }]);
    expect(shell.calls).toEqual([
      ["note_pending_changes", { changes: sent }],
      ["update_applications", { changes: sent }],
      ["note_pending_changes", { changes: "[]" }],
    ]);
  });
});
