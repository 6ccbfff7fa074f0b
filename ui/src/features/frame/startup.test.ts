import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { fails, installFakeShell, type Answer, type FakeShell } from "../../lib/fakeShell";
import { nearlyFullStorage } from "../../lib/testStorage";
import type { Application } from "../applications/applications.svelte";
import { applyChanges } from "../applications/changes";

let shell: FakeShell;
// The saves of the modules loaded last: their retries must not reach the next case's shell.
let loadedSaves: { reset(): void } | undefined;

// The state modules read local storage when they load, so every case loads them anew.
// `meanwhile` acts while the start-up runs, once its first commands are out.
type Loaded = Awaited<ReturnType<typeof loadModules>>;
async function loadModules() {
  const { app } = await import("./app.svelte");
  const { applications } = await import("../applications/applications.svelte");
  const { profile } = await import("../profile/profile.svelte");
  const { workspace } = await import("../workspace/workspace.svelte");
  const { users } = await import("../users/users.svelte");
  const { cvMaker } = await import("../cvmaker/cvmaker.svelte");
  return { app, applications, profile, workspace, users, cvMaker };
}

async function start(stored: Record<string, string>, answers: Record<string, Answer>, meanwhile?: (loaded: Loaded) => void | Promise<void>) {
  localStorage.clear();
  for (const [key, value] of Object.entries(stored)) localStorage.setItem(key, value);
  vi.resetModules();
  shell = installFakeShell({
    load_app_data: () => "",
    list_documents: () => [],
    list_users: () => [{ slug: "anna", name: "Anna", has_password: false, active: true }],
    documents_text: () => "",
    ...answers,
  });
  const { startUp } = await import("./startup");
  const loaded = await loadModules();
  loadedSaves = (await import("./saves.svelte")).saves;
  const starting = startUp();
  if (meanwhile) {
    await vi.waitFor(() => expect(shell.names()).toContain("load_app_data"));
    await meanwhile(loaded);
  }
  await starting;
  return loaded;
}

const keptNote = (name: string) => `Nicht lesbar, aufbewahrt als „/home/anna/Dokumente/Merovant/Benutzer/anna/${name}.beschädigt-2026-01-04.json“: Keine Berechtigung (os error 13)`;

afterEach(() => {
  loadedSaves?.reset();
  shell.uninstall();
});
beforeEach(() => vi.useRealTimers());

describe("start-up", () => {
  it("asks in order and sends nothing to a blank store when the local copies are empty", async () => {
    const { app } = await start({ merovant_bewerbungen: "[]", merovant_profil: "{}" }, {});
    expect(shell.calls).toEqual([
      ["list_users", {}],
      ["list_documents", {}],
      ["load_app_data", { name: "Bewerbungen" }],
      ["load_app_data", { name: "Profil" }],
      ["load_app_data", { name: "Stellenanzeige" }],
      ["load_app_data", { name: "Lebenslauf" }],
      // The CV from the documents only once the store has no CV text either.
      ["load_app_data", { name: "CvMaker" }],
      ["documents_text", { kinds: ["lebenslauf"] }],
    ]);
    expect(app.startupFinished).toBe(true);
  });

  it("gives a blank store the local copies that hold something, and awaits each", async () => {
    const list = '[{"id":"1","titel":"Koch","datum":"3.1.26"}]';
    await start({ merovant_bewerbungen: list, merovant_profil: '{"vorname":"Anna"}' }, {});
    const changes = JSON.stringify([{ before: null, after: JSON.parse(list)[0] }]);
    expect(shell.calls.filter(([name]) => name.endsWith("app_data"))).toEqual([
      ["load_app_data", { name: "Bewerbungen" }],
      ["load_app_data", { name: "Profil" }],
      ["save_app_data", { name: "Profil", json: '{"vorname":"Anna"}' }],
      ["load_app_data", { name: "Stellenanzeige" }],
      ["load_app_data", { name: "Lebenslauf" }],
      ["load_app_data", { name: "CvMaker" }],
    ]);
    // The records of the whole local copy a page from before kept, as new records, noted
    // beside the store's list before they go, and the note let go with the answer.
    await vi.waitFor(() =>
      expect(shell.calls.filter(([name]) => name === "note_pending_changes" || name === "update_applications")).toEqual([
        ["note_pending_changes", { changes }],
        ["update_applications", { changes }],
        ["note_pending_changes", { changes: "[]" }],
      ]),
    );
    // The store has them: the whole local copy goes.
    await vi.waitFor(() => expect(localStorage.getItem("merovant_bewerbungen")).toBeNull());
  });

  it.each([
    ["null", "{}"],
    ['{"titel":"x"}', '{"vorname":3}'],
    ["[{", "nicht json"],
  ])("never sends an unreadable local copy (%s, %s)", async (list, record) => {
    await start({ merovant_bewerbungen: list, merovant_profil: record }, {});
    expect(shell.names()).not.toContain("save_app_data");
    expect(shell.names()).not.toContain("update_applications");
  });

  it("takes the store's records and keeps the local ones when the store's are unreadable", async () => {
    const fromStore = { load_app_data: (args: Record<string, unknown>) => (args.name === "Bewerbungen" ? '[{"id":"s"}]' : args.name === "Profil" ? '{"vorname":7}' : "") };
    const { applications, profile } = await start({ merovant_profil: '{"vorname":"Lokal"}' }, fromStore);
    expect(applications.list).toEqual([{ id: "s" }]);
    expect(profile.record).toEqual({ vorname: "Lokal" });
    expect(localStorage.getItem("merovant_bewerbungen")).toBeNull();
  });

  it("gives the store the newer local profile after a failed save instead of taking its older copy", async () => {
    const json = '{"vorname":"Anna","ort":"Bern"}';
    const older = { load_app_data: (args: Record<string, unknown>) => (args.name === "Profil" ? '{"vorname":"Alt"}' : "") };
    const { profile } = await start({ merovant_profil: json, merovant_unsaved: '["Profil"]' }, older);
    const appData = shell.calls.filter(([call]) => call.endsWith("app_data")).map(([call, args]) => [call, args.name]);
    expect(shell.calls).toContainEqual(["save_app_data", { name: "Profil", json }]);
    expect(appData).not.toContainEqual(["load_app_data", "Profil"]);
    expect(JSON.stringify(profile.record)).toBe(json);
    expect(localStorage.getItem("merovant_unsaved")).toBeNull();
  });

  it("shows a failed save of the local copy to a blank store, and keeps the copy", async () => {
    const { applications } = await start({ merovant_bewerbungen: '[{"id":"neu"}]' }, { update_applications: fails("Speichern fehlgeschlagen: Disk quota exceeded") });
    const { saves } = await import("./saves.svelte");
    expect(applications.list).toEqual([{ id: "neu" }]);
    await vi.waitFor(() => expect(saves.lines).toEqual(["Speichern der Bewerbungen fehlgeschlagen: Disk quota exceeded"]));
    expect(localStorage.getItem("merovant_bewerbungen")).toBe('[{"id":"neu"}]');
    expect(JSON.parse(localStorage.getItem("merovant_bewerbungen_offen")!)).toEqual([{ before: null, after: { id: "neu" } }]);
  });

  it("keeps the store's list when the store refuses the local records again, and shows the failure", async () => {
    const { applications, app } = await start(
      { merovant_bewerbungen: '[{"id":"neu"}]', merovant_unsaved: '["Bewerbungen"]' },
      { update_applications: fails("Speichern fehlgeschlagen: Kein Speicherplatz mehr frei (os error 28)"), load_app_data: (args) => (args.name === "Bewerbungen" ? '[{"id":"alt"}]' : "") },
    );
    const { saves } = await import("./saves.svelte");
    expect(applications.list).toEqual([{ id: "neu" }, { id: "alt" }]);
    await vi.waitFor(() => expect(saves.lines).toEqual(["Speichern der Bewerbungen fehlgeschlagen: Kein Speicherplatz mehr frei (os error 28)"]));
    expect(localStorage.getItem("merovant_unsaved")).toBe('["Bewerbungen"]');
    expect(app.startupFinished).toBe(true);
  });

  // Typed while the store's copy is on its way: the store's answer is older than the typing,
  // which went to the store after the load asked.
  it("keeps the profile typed while the store's copy was on its way", async () => {
    let answer: (() => void) | null = null;
    const { profile } = await start({ merovant_profil: '{"vorname":"Alt"}' }, {
      load_app_data: (args) =>
        args.name === "Profil" ? new Promise((resolve) => (answer = () => resolve('{"vorname":"Alt"}'))) : "",
    }, async (loaded) => {
      await vi.waitFor(() => expect(answer).not.toBeNull());
      loaded.profile.setField("vorname", "Anna");
      answer!();
    });
    expect(profile.record).toEqual({ vorname: "Anna" });
    expect(shell.argsOf("save_app_data")).toEqual([{ name: "Profil", json: '{"vorname":"Anna"}' }]);
  });

  it("takes the store's copy when the noted local copy is unreadable", async () => {
    const { applications } = await start(
      { merovant_bewerbungen: "[{", merovant_unsaved: '["Bewerbungen"]' },
      { load_app_data: (args) => (args.name === "Bewerbungen" ? '[{"id":"s"}]' : "") },
    );
    expect(applications.list).toEqual([{ id: "s" }]);
    expect(shell.names()).not.toContain("save_app_data");
  });

  it("loads the CV from the documents only when the CV text is empty", async () => {
    const texts = { documents_text: () => "=== CV.pdf ===\nAnna Muster\nKöchin\n\n=== CV2.txt ===\nZweiter Teil" };
    const { workspace, users } = await start({}, texts);
    expect(workspace.cvText).toBe("Anna Muster\nKöchin\n\nZweiter Teil");
    expect(workspace.cvNote).toBe("✓ Lebenslauf automatisch aus deinen Dokumenten geladen.");
    expect(users.activeName).toBe("Anna");
    await start({ merovant_cv: "Mein CV" }, texts);
    expect(shell.names()).not.toContain("documents_text");
  });

  it("marks the load finished also when the store fails", async () => {
    const { app, workspace } = await start({}, { load_app_data: fails("Dokumente-Ordner nicht gefunden"), list_documents: fails("x"), list_users: fails("y") });
    expect(app.startupFinished).toBe(true);
    expect(workspace.cvNote).toBe("");
  });

  // The ad, the CV text and the CV maker's record: local storage first, the store's copy for a lost one.
  const cvMakerJson = '{"vorname":"Anna","nachname":"Muster"}';
  it.each<[string, string, string, Record<string, string>, string | { fail: string }, string, [string, Record<string, unknown>][]]>([
    ["takes the store's ad when local storage has none", "Stellenanzeige", "merovant_jobtext", {}, "Koch EFZ\nHotel Adler", "Koch EFZ\nHotel Adler", []],
    ["keeps an ad the user emptied", "Stellenanzeige", "merovant_jobtext", { merovant_jobtext: "" }, "Koch EFZ\nHotel Adler", "", [["save_app_data", { name: "Stellenanzeige", json: "" }]]],
    ["gives the store a newer local ad", "Stellenanzeige", "merovant_jobtext", { merovant_jobtext: "Neu" }, "Alt", "Neu", [["save_app_data", { name: "Stellenanzeige", json: "Neu" }]]],
    ["sends nothing when both agree", "Stellenanzeige", "merovant_jobtext", { merovant_jobtext: "Gleich" }, "Gleich", "Gleich", []],
    ["goes on when the store fails", "Stellenanzeige", "merovant_jobtext", {}, { fail: "Dokumente-Ordner nicht gefunden" }, "", []],
    ["takes the store's CV text when local storage has none", "Lebenslauf", "merovant_cv", {}, "Anna Muster\nKöchin EFZ", "Anna Muster\nKöchin EFZ", []],
    ["gives the store a newer local CV text", "Lebenslauf", "merovant_cv", { merovant_cv: "Neu" }, "Alt", "Neu", [["save_app_data", { name: "Lebenslauf", json: "Neu" }]]],
    ["keeps a CV text the user emptied", "Lebenslauf", "merovant_cv", { merovant_cv: "" }, "Alt", "", [["save_app_data", { name: "Lebenslauf", json: "" }]]],
    ["takes the store's CV maker record when local storage has none", "CvMaker", "merovant_cvmaker", {}, cvMakerJson, "Anna", []],
    ["gives the store a newer local CV maker record", "CvMaker", "merovant_cvmaker", { merovant_cvmaker: cvMakerJson }, "{}", "Anna", [["save_app_data", { name: "CvMaker", json: cvMakerJson }]]],
    ["keeps the empty form for an unreadable store copy", "CvMaker", "merovant_cvmaker", {}, "[{", "", []],
  ])("%s", async (_name, record, key, stored, answer, shown, sent) => {
    const { workspace, cvMaker, app } = await start(stored, {
      load_app_data: (args) => (args.name !== record ? "" : typeof answer === "string" ? answer : Promise.reject(answer.fail)),
    });
    const now = record === "Stellenanzeige" ? workspace.jobText : record === "Lebenslauf" ? workspace.cvText : cvMaker.record.vorname;
    expect(now).toBe(shown);
    expect(shell.calls.filter(([name]) => name === "save_app_data")).toEqual(sent);
    expect(shell.calls).toContainEqual(["load_app_data", { name: "CvMaker" }]);
    if (shown !== "" && sent.length === 0) expect(localStorage.getItem(key)).not.toBeNull();
    expect(app.startupFinished).toBe(true);
  });

  // A record file the store could not read is kept aside under another name: the load names
  // it in the band and goes on as with none, so the local copy becomes the new record.
  it.each<[string, string, Record<string, string>, string | null, string]>([
    ["Profil", "merovant_profil", { merovant_profil: '{"vorname":"Anna"}' }, '{"vorname":"Anna"}', "Profil"],
    ["Lebenslauf", "merovant_cv", { merovant_cv: "Anna Muster" }, "Anna Muster", "Lebenslauf"],
    ["Stellenanzeige", "merovant_jobtext", { merovant_jobtext: "Koch EFZ" }, "Koch EFZ", "Stellenanzeige"],
    ["CvMaker", "merovant_cvmaker", {}, null, "CV-Formular"],
  ])("names a kept %s file in the band and gives the store the local copy", async (record, _key, stored, sent, label) => {
    const { app, profile } = await start({ merovant_profil: '{"vorname":"Anna"}', ...stored }, {
      load_app_data: (args) => (args.name === record ? Promise.reject(keptNote(record)) : ""),
    });
    const { saves } = await import("./saves.svelte");
    expect(saves.kept).toEqual([`⚠️ ${label}: ${keptNote(record)}`]);
    expect(saves.lines).toEqual([]);
    const saved = shell.calls.filter(([name, args]) => name === "save_app_data" && args.name === record);
    expect(saved).toEqual(sent === null ? [] : [["save_app_data", { name: record, json: sent }]]);
    // The rest of the load goes on.
    expect(shell.calls).toContainEqual(["load_app_data", { name: "CvMaker" }]);
    expect(profile.record).toEqual({ vorname: "Anna" });
    expect(app.startupFinished).toBe(true);
    saves.dismissKept();
    expect(saves.kept).toEqual([]);
  });

  it("names a kept Bewerbungen file in the band and gives the store the local records", async () => {
    await start({ merovant_bewerbungen: '[{"id":"1"}]' }, {
      load_app_data: (args) => (args.name === "Bewerbungen" ? Promise.reject(keptNote("Bewerbungen")) : ""),
    });
    const { saves } = await import("./saves.svelte");
    expect(saves.kept).toEqual([`⚠️ Bewerbungen: ${keptNote("Bewerbungen")}`]);
    expect(shell.argsOf("update_applications")).toEqual([{ changes: JSON.stringify([{ before: null, after: { id: "1" } }]) }]);
    expect(shell.calls).toContainEqual(["load_app_data", { name: "CvMaker" }]);
  });

  it("names a list that the store found unreadable when the changes came and kept aside", async () => {
    await start({ merovant_bewerbungen_offen: JSON.stringify([{ before: null, after: { id: "neu" } }]) }, {
      update_applications: () => keptNote("Bewerbungen"),
    });
    const { saves } = await import("./saves.svelte");
    await vi.waitFor(() => expect(saves.kept).toEqual([`⚠️ Bewerbungen: ${keptNote("Bewerbungen")}`]));
    expect(saves.allSaved).toBe(true);
    expect(localStorage.getItem("merovant_bewerbungen_offen")).toBeNull();
  });

  it("loads no CV from the documents when the store had the CV text", async () => {
    const { workspace } = await start({}, {
      load_app_data: (args) => (args.name === "Lebenslauf" ? "Aus dem Speicher" : ""),
      documents_text: () => "=== CV.pdf ===\nAus den Dokumenten",
    });
    expect(workspace.cvText).toBe("Aus dem Speicher");
    expect(shell.names()).not.toContain("documents_text");
  });

  it("shows a failed save of a newer local CV text in the band", async () => {
    await start({ merovant_cv: "Neu" }, { load_app_data: () => "Alt", save_app_data: fails("Speichern fehlgeschlagen: Kein Speicherplatz mehr frei (os error 28)") });
    const { saves } = await import("./saves.svelte");
    expect(saves.lines).toEqual(["Speichern des Lebenslaufs fehlgeschlagen: Kein Speicherplatz mehr frei (os error 28)"]);
  });

  it("sends the CV text to the store 1200 ms after the last change, only once the load finished", async () => {
    const { app, workspace } = await start({}, {});
    const saves = () => shell.calls.filter(([name]) => name === "save_app_data");
    app.startupFinished = false;
    vi.useFakeTimers();
    workspace.cvText = "vorher";
    vi.advanceTimersByTime(5000);
    expect(saves()).toEqual([]);
    app.startupFinished = true;
    workspace.cvText = "a";
    vi.advanceTimersByTime(1000);
    workspace.cvText = "ab";
    vi.advanceTimersByTime(1199);
    expect(saves()).toEqual([]);
    vi.advanceTimersByTime(1);
    expect(saves()).toEqual([["save_app_data", { name: "Lebenslauf", json: "ab" }]]);
    expect(localStorage.getItem("merovant_cv")).toBe("ab");
  });
});

describe("the job ad's store copy", () => {
  it("goes out 1200 ms after the last change of the ad, only once the load finished", async () => {
    const { app, workspace } = await start({}, {});
    const saves = () => shell.calls.filter(([name]) => name === "save_app_data");
    app.startupFinished = false;
    vi.useFakeTimers();
    workspace.jobText = "vorher";
    vi.advanceTimersByTime(5000);
    expect(saves()).toEqual([]);
    app.startupFinished = true;
    workspace.jobText = "Koch";
    vi.advanceTimersByTime(1000);
    workspace.jobText = "Koch EFZ";
    vi.advanceTimersByTime(1199);
    expect(saves()).toEqual([]);
    vi.advanceTimersByTime(1);
    expect(saves()).toEqual([["save_app_data", { name: "Stellenanzeige", json: "Koch EFZ" }]]);
    expect(localStorage.getItem("merovant_jobtext")).toBe("Koch EFZ");
  });
});

// A store as the program keeps it: one list, changed by update_applications as the program
// changes it; `refusing` makes it fail as a full disk does.
function fakeStore(list: Record<string, unknown>[]) {
  const store = {
    list: list as unknown as Application[],
    refusing: false,
    answers: {
      load_app_data: (args: Record<string, unknown>) => (args.name === "Bewerbungen" ? JSON.stringify(store.list) : ""),
      update_applications: (args: Record<string, unknown>) => {
        if (store.refusing) return Promise.reject("Speichern fehlgeschlagen: Kein Speicherplatz mehr frei (os error 28)");
        store.list = applyChanges(store.list, JSON.parse(String(args.changes)));
        return null;
      },
    } as Record<string, Answer>,
  };
  return store;
}

// The store as the program keeps a list it cannot read: the first update_applications keeps
// the file aside, answers the note and starts the list anew. A file the load cannot even
// read (no UTF-8, no access) the load keeps aside.
const KEPT_AT_LOAD = "kept at load";
function damagedStore(text: string) {
  const store = {
    text: text as string | null,
    kept: [] as string[],
    list: [] as Application[],
    answers: {
      load_app_data: (args: Record<string, unknown>): unknown => {
        if (args.name !== "Bewerbungen") return "";
        if (store.text !== KEPT_AT_LOAD) return store.text ?? JSON.stringify(store.list);
        store.text = null;
        return Promise.reject(keptNote("Bewerbungen"));
      },
      update_applications: (args: Record<string, unknown>): unknown => {
        let note = null;
        if (store.text !== null) {
          store.kept.push(store.text);
          store.text = null;
          store.list = [];
          note = keptNote("Bewerbungen");
        }
        store.list = applyChanges(store.list, JSON.parse(String(args.changes)));
        return note;
      },
    } as Record<string, Answer>,
  };
  return store;
}

const A = { id: "1", titel: "Köchin", datum: "4.1.2026", job: "", status: "beworben", art: "Brieflich", anschreiben: "", cv_optimiert: "" };
const A2 = { ...A, kontakt: "Frau Meier" };
const A3 = { ...A2, status: "Absage" };
const B = { ...A, id: "2", titel: "Koch" };
const N = { ...A, id: "3", titel: "Neu" };
const pending = (...changes: [object | null, object | null][]) => JSON.stringify(changes.map(([before, after]) => ({ before, after })));
const ids = (list: readonly { id: string }[]) => list.map((record) => record.id);

describe("a start after a crash", () => {
  it.each<[string, Record<string, string>, Record<string, unknown>[], Record<string, unknown>[]]>([
    ["a new record not answered", { merovant_bewerbungen_offen: pending([null, N]) }, [A], [N, A]],
    ["an edit not answered", { merovant_bewerbungen_offen: pending([A, A2]) }, [B, A], [B, A2]],
    ["a removal not answered", { merovant_bewerbungen_offen: pending([A, null]) }, [B, A], [B]],
    ["a new record the store took, its answer lost", { merovant_bewerbungen_offen: pending([null, N]) }, [N, A], [N, A]],
    ["two edits, the first taken, the answer lost", { merovant_bewerbungen_offen: pending([A, A2], [A2, A3]) }, [A2], [A3]],
    ["changes older than the store's list", { merovant_bewerbungen_offen: pending([A, A2], [null, B]) }, [A3, B], [A3, B]],
    ["a local copy older than the store, its last save not answered", { merovant_bewerbungen: JSON.stringify([A]), merovant_unsaved: '["Bewerbungen"]' }, [B, A2], [B, A2]],
    ["a local copy older than the store with a record the store lacks", { merovant_bewerbungen: JSON.stringify([N, A]), merovant_unsaved: '["Bewerbungen"]' }, [B, A2], [N, B, A2]],
    ["a local copy older than the store, answered", { merovant_bewerbungen: JSON.stringify([N, A]) }, [B, A2], [B, A2]],
    ["a local copy and a change not answered beside it", { merovant_bewerbungen: JSON.stringify([A]), merovant_bewerbungen_offen: pending([A2, A3]) }, [B, A2], [B, A3]],
  ])("with %s ends with every saved application in the store, each once", async (_, local, held, expected) => {
    const store = fakeStore(held);
    const { applications } = await start(local, store.answers);
    await vi.waitFor(() => expect(localStorage.getItem("merovant_bewerbungen_offen")).toBeNull());
    expect(store.list).toEqual(expected);
    expect(applications.list).toEqual(expected);
    expect(localStorage.getItem("merovant_bewerbungen")).toBeNull();
    // And the next start shows the same.
    const again = await start({}, store.answers);
    expect(again.applications.list).toEqual(expected);
    expect(shell.names()).not.toContain("update_applications");
  });

  // A list the store cannot read it keeps aside with the next change and starts anew: what
  // the user changed in it before the crash stays, as records of the new list, and the band
  // names the kept file at the start, not only at the first change after it.
  it.each<[string, string, string, Record<string, unknown>[]]>([
    ["no change", "", '[{"id":', []],
    ["an edit of a record of the old list", pending([A, A2]), "[{", [A2]],
    ["two edits of it and a new record", pending([A, A2], [null, N], [A2, A3]), '{"id":"1"}', [N, A3]],
    ["a removal and an edit", pending([B, null], [A, A2]), "[1]", [A2]],
    ["a new record removed again", pending([null, N], [N, null], [A, A2]), "\uFEFF[]", [A2]],
    ["an edit, the list kept aside by the load", pending([A, A2]), KEPT_AT_LOAD, [A2]],
  ])("with %s and a list the store cannot read keeps the changed records and names the kept file", async (_, journal, damaged, expected) => {
    const store = damagedStore(damaged);
    const { applications } = await start(journal === "" ? {} : { merovant_bewerbungen_offen: journal }, store.answers);
    const { saves } = await import("./saves.svelte");
    await vi.waitFor(() => expect(saves.kept).toEqual([`⚠️ Bewerbungen: ${keptNote("Bewerbungen")}`]));
    await vi.waitFor(() => expect(localStorage.getItem("merovant_bewerbungen_offen")).toBeNull());
    expect(store.kept).toEqual(damaged === KEPT_AT_LOAD ? [] : [damaged]);
    expect(store.list).toEqual(expected);
    expect(applications.list).toEqual(expected);
    expect(saves.lines).toEqual([]);
  });

  // A list the store found damaged at the load it keeps aside and mends from the records that
  // still read, which the next load gives: the page shows them, the band names the kept file
  // with the count, and a record the damage took that the page changed comes back whole.
  it("shows the records the store read from a damaged list and gives back a changed record the damage took", async () => {
    const note = `${keptNote("Bewerbungen")}; 1 Bewerbung übernommen, 1 nicht lesbar`;
    let loads = 0;
    const store = fakeStore([B]);
    const { applications } = await start({ merovant_bewerbungen_offen: pending([A, A2], [B, { ...B, kontakt: "Herr Roth" }]) }, {
      ...store.answers,
      load_app_data: (args) => (args.name !== "Bewerbungen" ? "" : ++loads === 1 ? Promise.reject(note) : JSON.stringify(store.list)),
    });
    const { saves } = await import("./saves.svelte");
    expect(saves.kept).toEqual([`⚠️ Bewerbungen: ${note}`]);
    await vi.waitFor(() => expect(localStorage.getItem("merovant_bewerbungen_offen")).toBeNull());
    expect(ids(store.list)).toEqual(["1", "2"]);
    expect(store.list).toEqual([A2, { ...B, kontakt: "Herr Roth" }]);
    expect(applications.list).toEqual(store.list);
    expect(saves.lines).toEqual([]);
  });

  // A change made while the start still waits for the store's list (a long list takes a
  // moment to read) must not push out what the page before left unanswered.
  it("keeps the changes left unanswered when the user changes the list before the store's answer", async () => {
    const store = fakeStore([B, A]);
    let answer = () => {};
    const load = store.answers.load_app_data;
    const { applications } = await start({ merovant_bewerbungen_offen: pending([A, A2]) }, {
      ...store.answers,
      load_app_data: (args) =>
        args.name === "Bewerbungen" ? new Promise((resolve) => (answer = () => resolve(load(args)))) : load(args),
    }, (loaded) => {
      loaded.applications.add(N);
      expect(JSON.parse(localStorage.getItem("merovant_bewerbungen_offen")!)).toEqual([{ before: A, after: A2 }, { before: null, after: N }]);
      answer();
    });
    await vi.waitFor(() => expect(localStorage.getItem("merovant_bewerbungen_offen")).toBeNull());
    expect(store.list).toEqual([N, B, A2]);
    expect(applications.list).toEqual([N, B, A2]);
  });

  // Damaged behind the program's back while it runs (a sync tool's copy): the store keeps
  // the file aside at the next change and starts anew, and the page gives it back every
  // record it shows, so the next start shows them all again.
  it("gives the store every record again when it kept its list aside during the session", async () => {
    const store = damagedStore("");
    store.text = null;
    store.list = [B, A] as Application[];
    const { applications } = await start({}, store.answers);
    const { saves } = await import("./saves.svelte");
    expect(applications.list).toEqual([B, A]);
    store.text = '[{"id":"2",';
    applications.update(applications.list[1], { status: "Absage" });
    await vi.waitFor(() => expect(saves.kept).toEqual([`⚠️ Bewerbungen: ${keptNote("Bewerbungen")}`]));
    await vi.waitFor(() => expect(localStorage.getItem("merovant_bewerbungen_offen")).toBeNull());
    expect(store.kept).toEqual(['[{"id":"2",']);
    expect(store.list).toEqual([B, { ...A, status: "Absage" }]);
    expect((await start({}, store.answers)).applications.list).toEqual([B, { ...A, status: "Absage" }]);
  });

  it("keeps every change with a full local storage and says nothing failed that the store took", async () => {
    const store = fakeStore([A]);
    const { applications } = await start({}, store.answers);
    const { saves } = await import("./saves.svelte");
    const full = nearlyFullStorage(0);
    try {
      applications.add(N);
      applications.update(applications.list[1], { kontakt: "Frau Meier" }, true);
      applications.flushTyping();
      await vi.waitFor(() => expect(ids(store.list)).toEqual(["3", "1"]));
      await vi.waitFor(() => expect(store.list[1]).toEqual(A2));
      expect(saves.lines).toEqual([]);
      // With the store refusing too, what is held only in the window is named.
      store.refusing = true;
      applications.remove(applications.list[0]);
      await vi.waitFor(() => expect(saves.lines).toContain("Speichern der Bewerbungen fehlgeschlagen: Kein Speicherplatz mehr frei (os error 28)"));
      store.refusing = false;
      saves.retry();
      await vi.waitFor(() => expect(store.list).toEqual([A2]));
    } finally {
      full.mockRestore();
    }
    // The page's own marks go in again once there is room.
    saves.retry();
    await vi.waitFor(() => expect(saves.lines).toEqual([]));
    expect(store.list).toEqual([A2]);
    expect((await start({}, store.answers)).applications.list).toEqual([A2]);
  });
});
