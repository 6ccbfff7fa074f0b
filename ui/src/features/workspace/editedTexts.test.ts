// Every action that would replace or hide the letter and CV the user edited asks first, with
// one question form; "Nein, behalten" leaves the texts in view and savable.
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { installFakeShell, type FakeShell } from "../../lib/fakeShell";
import { replaceDoors, replaceQuestion, unsavedQuestion, updateQuestion, type ReplaceDoor } from "../ai/flows";
import { applications, type Application } from "../applications/applications.svelte";
import { loadApplication } from "../applications/loadApplication";
import { app } from "../frame/app.svelte";
import { jobSearch } from "../jobsearch/jobSearch.svelte";
import { profile } from "../profile/profile.svelte";
import { manualResult } from "./generation";
import { resultBlock } from "./result.svelte";
import { workspaceScreen } from "./screen.svelte";
import { workspace } from "./workspace.svelte";

const CV = "Anna Muster, Logistikerin EFZ mit sechs Jahren Erfahrung";
const AD = "Logistiker/in EFZ 100%\nBeispiel Transport AG, Bern\nStaplerausweis erforderlich";
const EDITED = "Brief der KI\n\nMit meinem eigenen Absatz über den Staplerkurs.";
const REPORT = { score: 61, required_score: 50, present: [], implicit: [], missing: [], job_title: "Logistiker/in EFZ" };

const saved: Application = {
  id: "1",
  titel: "Köchin EFZ",
  datum: "4.1.2026",
  job: "Köchin EFZ\nHotel Adler",
  status: "beworben",
  art: "Elektronisch (Online/E-Mail)",
  anschreiben: "Gespeicherter Brief",
  cv_optimiert: "Gespeicherter CV",
};

let shell: FakeShell;
let answer = "Nein, behalten";

function asked(): Record<string, unknown>[] {
  return shell.argsOf("plugin:dialog|message");
}

beforeEach(() => {
  vi.spyOn(window, "scrollTo").mockImplementation(() => {});
  localStorage.clear();
  applications.list = [];
  profile.record = {};
  workspace.clearApplication();
  workspace.includeCertificates = false;
  workspace.cvText = CV;
  workspace.jobText = AD;
  workspace.report = REPORT;
  workspace.aiResult = manualResult("Brief der KI", "CV der KI");
  workspace.editLetter = EDITED;
  resultBlock.manualLetter = "Eingefügter Brief";
  resultBlock.manualCv = "Eingefügter CV";
  app.view = "bewerbung";
  shell = installFakeShell({ "plugin:dialog|message": () => answer, analyze_text: () => ({ ...REPORT, score: 77 }) });
});
afterEach(() => {
  shell.uninstall();
  vi.restoreAllMocks();
});

type Door = keyof typeof replaceDoors;

// Each door: the screen it is taken from, how, and what stands after the yes.
const doors: [string, Door, string, () => Promise<void>, () => void][] = [
  [
    "➕ Neue Bewerbung",
    "newApplication",
    "bewerbung",
    () => workspaceScreen.newApplication(),
    () => expect([workspace.jobText, workspace.aiResult, workspace.editLetter, workspace.editCv, workspace.cvText]).toEqual(["", null, "", "", CV]),
  ],
  [
    "Laden → (also „Gespeicherte Bewerbung öffnen“)",
    "loadApplication",
    "bewerbungen",
    () => loadApplication(saved),
    () => expect([workspace.jobText, workspace.editLetter, workspace.editCv, app.view]).toEqual([saved.job, "Gespeicherter Brief", "Gespeicherter CV", "bewerbung"]),
  ],
  [
    "→ Übernehmen (Vorschau & Export)",
    "takeOver",
    "bewerbung",
    () => resultBlock.takeOver(),
    () => expect([workspace.editLetter, workspace.editCv]).toEqual(["Eingefügter Brief", "Eingefügter CV"]),
  ],
  [
    "a second ATS-Check starten",
    "analysis",
    "bewerbung",
    () => workspaceScreen.analyse(),
    () => expect([workspace.report?.score, workspace.aiResult, workspace.editLetter]).toEqual([77, null, EDITED]),
  ],
  [
    "In App laden → of the job search",
    "jobSearch",
    "jobsuche",
    () => jobSearch.loadIntoApp({ title: "Koch", company: "Hotel", location: "Bern", url: "", description: "Wir suchen.", source: "Jooble" }),
    () => expect([workspace.jobText, workspace.aiResult, app.view]).toEqual(["Koch\nHotel — Bern\n\nWir suchen.", null, "bewerbung"]),
  ],
];

describe("actions that would replace or hide edited texts", () => {
  it.each(doors)("%s asks first; no keeps the edited letter in view and savable", async (_label, door, view, act) => {
    app.view = view as typeof app.view;
    answer = "Nein, behalten";
    await act();
    expect(asked()).toEqual([
      {
        message: replaceQuestion(["letter"], replaceDoors[door]),
        title: replaceDoors[door].title,
        kind: "warning",
        buttons: { ok: replaceDoors[door].yes, cancel: "Nein, behalten" },
      },
    ]);
    expect([workspace.editLetter, workspace.aiResult?.anschreiben]).toEqual([EDITED, "Brief der KI"]);
    if (door === "analysis") expect(workspace.report?.score).toBe(77);
    else expect([workspace.jobText, workspace.report?.score, app.view]).toEqual([AD, 61, view]);
  });

  it.each(doors)("%s: yes gives the new state", async (_label, door, view, act, after) => {
    app.view = view as typeof app.view;
    answer = replaceDoors[door].yes;
    await act();
    expect(asked()).toHaveLength(1);
    after();
  });

  it.each([
    ["the result as it came is saved in the log", () => ((workspace.editLetter = "Brief der KI"), (applications.list = [{ ...saved, anschreiben: "Brief der KI", cv_optimiert: "CV der KI" }]))],
    ["the edited letter is saved in the log with the CV", () => (applications.list = [{ ...saved, anschreiben: EDITED, cv_optimiert: "CV der KI" }])],
    ["no result shows the editors", () => (workspace.aiResult = null)],
  ])("asks nothing when %s", async (_name, arrange) => {
    arrange();
    await workspaceScreen.newApplication();
    expect(asked()).toEqual([]);
    expect(workspace.jobText).toBe("");
  });

  // The editors were last filled from this very record: the yes must still put its texts back.
  it("a yes to loading the record the edits came from puts its texts back", async () => {
    answer = "Ja, laden";
    await loadApplication(saved);
    workspace.editLetter = "Gespeicherter Brief, bearbeitet";
    await loadApplication(saved);
    expect(asked()).toHaveLength(2);
    expect([workspace.editLetter, workspace.editCv]).toEqual(["Gespeicherter Brief", "Gespeicherter CV"]);
  });

  it("a failed dialog keeps the edits", async () => {
    shell.answer("plugin:dialog|message", () => Promise.reject("kein Dialog"));
    await workspaceScreen.newApplication();
    expect([workspace.editLetter, workspace.jobText]).toEqual([EDITED, AD]);
  });
});

describe("the question", () => {
  it.each([
    [["letter", "cv"], "newApplication", "Du hast das Anschreiben und den Lebenslauf bearbeitet und noch nicht gespeichert. Eine neue Bewerbung leert Anschreiben und Lebenslauf, deine Änderungen gehen verloren. Trotzdem neu beginnen?"],
    [["cv"], "loadApplication", "Du hast den Lebenslauf bearbeitet und noch nicht gespeichert. Die gespeicherte Bewerbung ersetzt deine Änderungen. Trotzdem laden?"],
    [["letter"], "takeOver", "Du hast das Anschreiben bearbeitet und noch nicht gespeichert. Die eingefügten Texte ersetzen deine Änderungen. Trotzdem übernehmen?"],
  ] as const)("names %j for %s", (edited, door, question) => {
    expect(replaceQuestion(edited, replaceDoors[door])).toBe(question);
  });

  it("every door asks „… Trotzdem …?“ with „Ja, …“ and keeps on „Nein, behalten“", () => {
    for (const door of Object.values(replaceDoors).filter((entry) => !("other" in entry))) {
      expect(door.question).toMatch(/^Trotzdem .+\?$/);
      expect(door.yes).toMatch(/^Ja, /);
    }
  });

  it("the door with two ways names both and leaves everything on „Abbrechen“", () => {
    const door = replaceDoors.updateApplication;
    expect([door.title, door.yes, door.other, door.keep]).toEqual(["Bewerbung aktualisieren?", "Aktualisieren", "Als neue Bewerbung", "Abbrechen"]);
    expect(updateQuestion({ titel: "Koch EFZ", datum: "3.1.2026" })).toBe(
      "Du hast die gespeicherte Bewerbung „Koch EFZ“ vom 3.1.2026 geändert. „Aktualisieren“ übernimmt deine Änderungen in diese Bewerbung (Datum und Status bleiben). „Als neue Bewerbung“ legt eine zweite an, die im RAV-Nachweis doppelt zählt. Wie möchtest du speichern?",
    );
  });
});

// A result nobody edited or saved was still paid for (or pasted): every door asks about it
// as about an edit, naming what is not saved.
describe("an unsaved result", () => {
  beforeEach(() => {
    workspace.editLetter = "Brief der KI";
  });

  it.each(doors)("%s asks about it; no keeps it in view", async (_label, door, view, act) => {
    app.view = view as typeof app.view;
    answer = "Nein, behalten";
    await act();
    const entry: ReplaceDoor = replaceDoors[door];
    expect(asked()).toEqual([
      {
        message: unsavedQuestion(["letter", "cv"], { ...entry, unsaved: entry.unsaved! }),
        title: entry.title,
        kind: "warning",
        buttons: { ok: entry.yes, cancel: "Nein, behalten" },
      },
    ]);
    expect([workspace.editLetter, workspace.editCv, workspace.aiResult?.anschreiben]).toEqual(["Brief der KI", "CV der KI", "Brief der KI"]);
  });

  it.each(doors)("%s: yes lets the result go", async (_label, door, view, act) => {
    app.view = view as typeof app.view;
    answer = replaceDoors[door].yes;
    await act();
    expect(asked()).toHaveLength(1);
    expect(workspace.aiResult?.anschreiben).not.toBe("Brief der KI");
  });

  it("a second „Mit KI erstellen“ asks too, before anything is sent", async () => {
    localStorage.setItem("merovant_ki_endpoint", "http://127.0.0.1:9/ki/v1/messages");
    await resultBlock.create();
    expect(asked().map((entry) => entry.message)).toEqual([
      "Du hast das Anschreiben und den Lebenslauf noch nicht gespeichert. Ein neuer Entwurf ersetzt sie. Trotzdem neu erstellen?",
    ]);
    expect(shell.names()).not.toContain("ai_post");
  });

  // The answers are meant to go into this very result: only edits are asked about there.
  it("working the answers in asks nothing about it", async () => {
    localStorage.setItem("merovant_ki_endpoint", "http://127.0.0.1:9/ki/v1/messages");
    workspace.aiResult = { ...manualResult("Brief der KI", "CV der KI"), rueckfragen: [{ frage: "Pensum?", optionen: [] }] };
    resultBlock.setAnswer(0, "80 %");
    await resultBlock.recreate();
    expect(asked()).toEqual([]);
    expect(shell.names()).toContain("ai_post");
  });

  it.each([
    ["once it is saved", () => (applications.list = [{ ...saved, anschreiben: "Brief der KI", cv_optimiert: "CV der KI" }])],
    [
      "once it was loaded from the log",
      () => {
        const record = { ...saved, anschreiben: "Gespeicherter Brief", cv_optimiert: "Gespeicherter CV" };
        applications.list = [record];
        return loadApplication(record);
      },
    ],
  ])("asks nothing %s", async (_name, arrange) => {
    answer = "Ja, laden";
    await arrange();
    shell.calls.length = 0;
    await workspaceScreen.newApplication();
    expect(asked()).toEqual([]);
    expect(workspace.aiResult).toBeNull();
  });
});
