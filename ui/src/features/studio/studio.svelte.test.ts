import { beforeEach, describe, expect, it, vi } from "vitest";
import type { CvResult } from "../ai";

const answers: Record<string, unknown> = {};
const sent: [string, Record<string, unknown>][] = [];
vi.mock("../../lib/bridge", () => ({
  call: vi.fn(async (name: string, args: Record<string, unknown>) => {
    sent.push([name, args]);
    const answer = answers[name];
    if (answer instanceof Error) throw answer.message;
    return answer;
  }),
  saveDialog: vi.fn(async () => "/tmp/Lebenslauf.pdf"),
  confirm: (...args: unknown[]) => confirmReplace(...args),
  inShell: () => false,
}));

const confirmReplace = vi.fn(async (..._args: unknown[]) => false);

const createCv = vi.fn(async () => {});
let structureReady: (value: unknown) => void = () => {};
vi.mock("../ai", async (original) => ({
  ...(await original<typeof import("../ai")>()),
  createCv: (...args: unknown[]) => createCv(...(args as [])),
  structureForLayout: () => new Promise((resolve) => (structureReady = resolve)),
}));

const { studio } = await import("./studio.svelte");
const { workspace } = await import("../workspace/workspace.svelte");
const { exportConfirmation } = await import("../frame/exportConfirmation.svelte");

function result(fields: Partial<CvResult>): CvResult {
  return { cv: "", aenderungen: [], rueckfragen: [], hinweise: "", kuerzungen: [], ...fields };
}

beforeEach(() => {
  for (const key of Object.keys(answers)) delete answers[key];
  sent.length = 0;
  createCv.mockClear();
  studio.message = "";
  studio.result = null;
  studio.working = "";
  studio.structure = null;
  studio.input = "";
});

describe("studio", () => {
  it("takes a new result as the working CV, dropping the structure and the answers", () => {
    studio.structure = { name: "alt", kontakt: [], abschnitte: [] };
    studio.answers = { 0: "ja" };
    studio.screen.accept(result({ cv: "Neuer CV" }));
    expect([studio.working, studio.structure, studio.answers]).toEqual(["Neuer CV", null, {}]);
  });

  it("drops the structure when the working text changes, not when it is set to the same text", () => {
    studio.working = "CV";
    studio.structure = { name: "Anna", kontakt: [], abschnitte: [] };
    studio.working = "CV";
    expect(studio.structure).not.toBeNull();
    studio.working = "CV geändert";
    expect(studio.structure).toBeNull();
  });

  it("takes a shortening over everywhere and removes the proposal", () => {
    studio.screen.accept(
      result({ cv: "• Kasse\n• Kasse\n• Lager", kuerzungen: [{ titel: "Doppelt", vorher: "• Kasse\n", nachher: "" }, { titel: "B", vorher: "x", nachher: "y" }] }),
    );
    studio.structure = { name: "Anna", kontakt: [], abschnitte: [] };
    studio.message = "Textstelle für die Kürzung nicht exakt gefunden — bitte manuell anpassen.";
    studio.takeShortening(0);
    expect(studio.message).toBe("");
    expect(studio.working).toBe("• Lager");
    expect(studio.structure).toBeNull();
    expect(studio.result?.kuerzungen.map((proposal) => proposal.titel)).toEqual(["B"]);
  });

  it("keeps a proposal whose passage was edited away and says so", () => {
    studio.screen.accept(result({ cv: "• Kasse", kuerzungen: [{ titel: "A", vorher: "• Lager", nachher: "" }] }));
    studio.takeShortening(0);
    expect(studio.message).toBe("Textstelle für die Kürzung nicht exakt gefunden — bitte manuell anpassen.");
    expect(studio.result?.kuerzungen).toHaveLength(1);
    studio.keepPassage(0);
    expect(studio.result?.kuerzungen).toHaveLength(0);
    expect(studio.working).toBe("• Kasse");
  });

  const loads: [string, unknown, string, string][] = [
    ["a found CV", "=== Lebenslauf.pdf ===\nAnna Muster\nKoch\n", "Anna Muster\nKoch", ""],
    ["only header lines", "=== Lebenslauf.pdf ===\n\n", "", "Kein Lebenslauf in deinen Dokumenten gefunden — füge ihn unter Mein Profil → Dokumente hinzu."],
    ["a failing call", new Error("kaputt"), "", "Konnte Dokumente nicht lesen."],
  ];
  it.each(loads)("loads from the documents: %s", async (_label, answer, input, message) => {
    answers.documents_text = answer;
    studio.message = "alt";
    await studio.loadFromDocuments();
    expect(sent).toEqual([["documents_text", { kinds: ["lebenslauf"] }]]);
    expect([studio.input, studio.message]).toEqual([input, message === "" ? "" : message]);
  });

  it("audits the working text, else the input, and reports a failure", async () => {
    studio.input = "Eingabe";
    answers.audit_cv = { score: 70, grade: "gut", words: 300, findings: [] };
    await studio.runAudit();
    expect(sent.at(-1)).toEqual(["audit_cv", { text: "Eingabe" }]);
    expect(studio.audit?.score).toBe(70);
    studio.working = "Arbeitstext";
    answers.audit_cv = new Error("Befehl nicht verfügbar");
    await studio.runAudit();
    expect(sent.at(-1)).toEqual(["audit_cv", { text: "Arbeitstext" }]);
    expect(studio.message).toBe("Prüfung fehlgeschlagen: Befehl nicht verfügbar");
    expect(studio.audit?.score).toBe(70);
    expect(studio.auditing).toBe(false);
  });

  it("sends the create mode's chosen input", async () => {
    studio.mode = "erstellen";
    studio.kind = "form";
    studio.form.sprachen = "Deutsch";
    studio.freeText = "frei";
    await studio.generate();
    expect(createCv).toHaveBeenLastCalledWith(
      expect.objectContaining({ mode: "erstellen", inputText: "frei", source: "form", form: expect.objectContaining({ sprachen: "Deutsch" }) }),
      studio.screen,
    );
    studio.kind = "profil";
    await studio.generate();
    expect(createCv).toHaveBeenLastCalledWith(expect.objectContaining({ source: "documents" }), studio.screen);
    studio.mode = "verbessern";
    studio.input = "Mein CV";
    await studio.generate();
    expect(createCv).toHaveBeenLastCalledWith(expect.objectContaining({ mode: "verbessern", inputText: "Mein CV", source: undefined }), studio.screen);
  });

  it.each([
    ["no result yet", null, "", false, true],
    ["the working text as it came", "CV", "CV", false, true],
    ["an emptied working text", "CV", "  ", false, true],
    ["an edited working text, answered no", "CV", "CV mit Kurs", true, false],
  ])("asks before a new CV only over an edited working text: %s", async (_, cv, working, asks, allowed) => {
    confirmReplace.mockClear();
    if (cv !== null) studio.screen.accept(result({ cv }));
    studio.working = working;
    expect(await studio.screen.mayReplace!()).toBe(allowed);
    expect(confirmReplace.mock.calls.map((call) => call[0])).toEqual(
      asks ? ["Du hast den Lebenslauf seit der letzten Erstellung bearbeitet. Ein neuer Entwurf ersetzt deine Änderungen. Trotzdem neu erstellen?"] : [],
    );
  });

  it("switches the workspace's manual panel on when the AI has no access", () => {
    workspace.manualTakeOver = false;
    studio.screen.manualPanel?.();
    expect(workspace.manualTakeOver).toBe(true);
  });

  it("does not keep a structure made for a text the user changed meanwhile, but exports it", async () => {
    exportConfirmation.confirm();
    studio.working = "Anna Muster\nSPRACHEN\nDeutsch";
    const done = studio.exportLayout();
    await vi.waitFor(() => expect(studio.analysing).toBe(true));
    studio.working = "Anna Muster\nSPRACHEN\nDeutsch, Englisch";
    structureReady({ name: "Anna", kontakt: null, abschnitte: [] });
    await done;
    expect(studio.structure).toBeNull();
    expect(studio.analysing).toBe(false);
    expect(sent.at(-1)).toEqual(["export_cv_pdf", { path: "/tmp/Lebenslauf.pdf", struktur: { name: "Anna", kontakt: [], abschnitte: [] } }]);
  });
});
