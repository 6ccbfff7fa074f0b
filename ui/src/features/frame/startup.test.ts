import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { fails, installFakeShell, type Answer, type FakeShell } from "../../lib/fakeShell";

let shell: FakeShell;
// The saves of the modules loaded last: their retries must not reach the next case's shell.
let loadedSaves: { reset(): void } | undefined;

// The state modules read local storage when they load, so every case loads them anew.
async function start(stored: Record<string, string>, answers: Record<string, Answer>) {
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
  const { app } = await import("./app.svelte");
  const { applications } = await import("../applications/applications.svelte");
  const { profile } = await import("../profile/profile.svelte");
  const { workspace } = await import("../workspace/workspace.svelte");
  const { users } = await import("../users/users.svelte");
  const { cvMaker } = await import("../cvmaker/cvmaker.svelte");
  loadedSaves = (await import("./saves.svelte")).saves;
  await startUp();
  return { app, applications, profile, workspace, users, cvMaker };
}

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
    expect(shell.calls.filter(([name]) => name.endsWith("app_data"))).toEqual([
      ["load_app_data", { name: "Bewerbungen" }],
      ["save_app_data", { name: "Bewerbungen", json: list }],
      ["load_app_data", { name: "Profil" }],
      ["save_app_data", { name: "Profil", json: '{"vorname":"Anna"}' }],
      ["load_app_data", { name: "Stellenanzeige" }],
      ["load_app_data", { name: "Lebenslauf" }],
      ["load_app_data", { name: "CvMaker" }],
    ]);
  });

  it.each([
    ["null", "{}"],
    ['{"titel":"x"}', '{"vorname":3}'],
    ["[{", "nicht json"],
  ])("never sends an unreadable local copy (%s, %s)", async (list, record) => {
    await start({ merovant_bewerbungen: list, merovant_profil: record }, {});
    expect(shell.names()).not.toContain("save_app_data");
  });

  it("takes the store's records and keeps the local ones when the store's are unreadable", async () => {
    const fromStore = { load_app_data: (args: Record<string, unknown>) => (args.name === "Bewerbungen" ? '[{"id":"s"}]' : args.name === "Profil" ? '{"vorname":7}' : "") };
    const { applications, profile } = await start({ merovant_profil: '{"vorname":"Lokal"}' }, fromStore);
    expect(applications.list).toEqual([{ id: "s" }]);
    expect(profile.record).toEqual({ vorname: "Lokal" });
    expect(localStorage.getItem("merovant_bewerbungen")).toBeNull();
  });

  it.each([
    ["applications", "Bewerbungen", { merovant_bewerbungen: '[{"id":"neu"},{"id":"alt"}]' }, '[{"id":"neu"},{"id":"alt"}]'],
    ["applications, even when all were removed", "Bewerbungen", { merovant_bewerbungen: "[]" }, "[]"],
    ["profile", "Profil", { merovant_profil: '{"vorname":"Anna","ort":"Bern"}' }, '{"vorname":"Anna","ort":"Bern"}'],
  ])("gives the store the newer local %s after a failed save instead of taking its older copy", async (_, name, stored, json) => {
    const older = { load_app_data: (args: Record<string, unknown>) => (args.name === "Bewerbungen" ? '[{"id":"alt"}]' : args.name === "Profil" ? '{"vorname":"Alt"}' : "") };
    const { applications, profile } = await start({ ...stored, merovant_unsaved: JSON.stringify([name]) }, older);
    const appData = shell.calls.filter(([call]) => call.endsWith("app_data")).map(([call, args]) => [call, args.name]);
    expect(shell.calls).toContainEqual(["save_app_data", { name, json }]);
    expect(appData).not.toContainEqual(["load_app_data", name]);
    expect(name === "Bewerbungen" ? JSON.stringify(applications.list) : JSON.stringify(profile.record)).toBe(json);
    expect(localStorage.getItem("merovant_unsaved")).toBeNull();
  });

  it("shows a failed save of the local copy to a blank store, and notes the store's copy as older", async () => {
    const { applications } = await start({ merovant_bewerbungen: '[{"id":"neu"}]' }, { save_app_data: fails("Speichern fehlgeschlagen: Disk quota exceeded") });
    const { saves } = await import("./saves.svelte");
    expect(applications.list).toEqual([{ id: "neu" }]);
    expect(saves.lines).toEqual(["Speichern der Bewerbungen fehlgeschlagen: Disk quota exceeded"]);
    expect(localStorage.getItem("merovant_unsaved")).toBe('["Bewerbungen"]');
  });

  it("shows the failure when the store refuses the newer copy again, and keeps the note", async () => {
    const { applications, app } = await start(
      { merovant_bewerbungen: '[{"id":"neu"}]', merovant_unsaved: '["Bewerbungen"]' },
      { save_app_data: fails("Speichern fehlgeschlagen: Kein Speicherplatz mehr frei (os error 28)"), load_app_data: () => '[{"id":"alt"}]' },
    );
    const { saves } = await import("./saves.svelte");
    expect(applications.list).toEqual([{ id: "neu" }]);
    expect(saves.lines).toEqual(["Speichern der Bewerbungen fehlgeschlagen: Kein Speicherplatz mehr frei (os error 28)"]);
    expect(localStorage.getItem("merovant_unsaved")).toBe('["Bewerbungen"]');
    expect(app.startupFinished).toBe(true);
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
  const keptNote = (name: string) => `Nicht lesbar, aufbewahrt als „/home/anna/Dokumente/Merovant/Benutzer/anna/${name}.beschädigt-2026-01-04.json“: Keine Berechtigung (os error 13)`;
  it.each<[string, string, Record<string, string>, string | null, string]>([
    ["Bewerbungen", "merovant_bewerbungen", { merovant_bewerbungen: '[{"id":"1"}]' }, '[{"id":"1"}]', "Bewerbungen"],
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

  it("names a file that a save of the local copy found unreadable and kept aside", async () => {
    await start({ merovant_bewerbungen: '[{"id":"neu"}]', merovant_unsaved: '["Bewerbungen"]' }, {
      save_app_data: (args) => (args.name === "Bewerbungen" ? keptNote("Bewerbungen") : null),
    });
    const { saves } = await import("./saves.svelte");
    expect(saves.kept).toEqual([`⚠️ Bewerbungen: ${keptNote("Bewerbungen")}`]);
    expect(saves.allSaved).toBe(true);
    expect(localStorage.getItem("merovant_unsaved")).toBeNull();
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
