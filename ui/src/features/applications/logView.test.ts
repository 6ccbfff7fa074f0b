import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { installFakeShell, fails, type FakeShell } from "../../lib/fakeShell";
import { exportConfirmation } from "../frame/exportConfirmation.svelte";
import { popup } from "../frame/popup.svelte";
import { pageExportDeps } from "../ravform/exportDeps";
import type { ExportDeps } from "../ravform/exportFlow";
import { applications, type Application } from "./applications.svelte";
import { celebration } from "./celebration";
import { logView } from "./logView.svelte";
import { celebrationTexts, consolationTexts } from "./texts";

function record(id: string, fields: Partial<Application> = {}): Application {
  return { id, titel: "Koch", datum: "4.1.2026", job: "", status: "beworben", art: "Brieflich", anschreiben: "", cv_optimiert: "", ...fields };
}

// The list as the log holds it after a change (what goes to the store is the journal's).
function stored(): Application[] {
  return applications.list;
}

describe("logView", () => {
  let start: ReturnType<typeof vi.spyOn>;
  beforeEach(() => {
    window.localStorage.clear();
    applications.list = [record("2"), record("1", { firma: "Hotel Adler" })];
    popup.close();
    start = vi.spyOn(celebration, "start").mockImplementation(() => {});
  });
  afterEach(() => {
    vi.restoreAllMocks();
  });

  it.each([
    ["Absage", 0, "Kestrune ist für dich da", consolationTexts[0], false, 0],
    ["Zusage", 0.999, "🎉 Zusage! 🎉", celebrationTexts[14], true, 1],
    ["Vorstellungsgespräch", 0, null, null, false, 0],
  ])("status %s opens %s", (status, random, title, text, party, celebrations) => {
    logView.changeStatus(applications.list[1], status, () => random);
    expect(stored()[1].status).toBe(status);
    expect(popup.shown).toEqual(title === null ? null : { title, text, party });
    expect(start).toHaveBeenCalledTimes(celebrations);
  });

  it("celebrates every new Zusage", () => {
    logView.changeStatus(applications.list[1], "Zusage", () => 0);
    logView.changeStatus(applications.list[1], "Absage", () => 0);
    logView.changeStatus(applications.list[1], "Zusage", () => 0.5);
    expect(start).toHaveBeenCalledTimes(2);
    expect(popup.shown?.text).toBe(celebrationTexts[7]);
  });

  it("silences the celebration when its popup closes, by its button, Escape or a new popup", () => {
    const stop = vi.spyOn(celebration, "stop").mockImplementation(() => {});
    logView.changeStatus(applications.list[1], "Zusage", () => 0);
    expect(stop).not.toHaveBeenCalled();
    popup.close();
    expect(stop).toHaveBeenCalledTimes(1);
    popup.close();
    expect(stop).toHaveBeenCalledTimes(1);
    logView.changeStatus(applications.list[1], "Zusage", () => 0);
    logView.changeStatus(applications.list[1], "Absage", () => 0);
    expect(stop).toHaveBeenCalledTimes(2);
    // A consolation has no sounds to stop.
    popup.close();
    expect(stop).toHaveBeenCalledTimes(2);
  });

  it("appends edited details at the end of the record and keeps them untrimmed", () => {
    logView.setDetail(applications.list[0], "plzort", " 3000 Bern");
    logView.setDetail(applications.list[0], "firma", "Adler ");
    expect(JSON.stringify(stored()[0])).toBe(
      '{"id":"2","titel":"Koch","datum":"4.1.2026","job":"","status":"beworben","art":"Brieflich","anschreiben":"","cv_optimiert":"","plzort":" 3000 Bern","firma":"Adler "}',
    );
  });

  it("opens one card's details at a time", () => {
    logView.toggleDetails("1");
    logView.toggleDetails("2");
    expect(logView.detailsId).toBe("2");
    logView.toggleDetails("2");
    expect(logView.detailsId).toBeNull();
  });

  describe("deleting", () => {
    let shell: FakeShell;
    afterEach(() => shell.uninstall());

    it.each([
      ["Ja, löschen", ["2"], null],
      ["Abbrechen", ["2", "1"], "1"],
      [null, ["2", "1"], "1"],
    ])("asks first; the answer %s leaves %j", async (pressed, left, details) => {
      shell = installFakeShell({ "plugin:dialog|message": () => pressed });
      logView.openDetails("1");
      await logView.remove(applications.list[1]);
      expect(shell.calls.filter(([name]) => name === "plugin:dialog|message")).toEqual([
        [
          "plugin:dialog|message",
          {
            message: "Bewerbung „Koch“ (Hotel Adler) aus deiner Liste löschen? Sie fehlt danach auch im RAV-Nachweis.",
            title: "Bewerbung löschen?",
            kind: "warning",
            buttons: { ok: "Ja, löschen", cancel: "Abbrechen" },
          },
        ],
      ]);
      expect(stored().map((entry) => entry.id)).toEqual(left);
      expect(logView.detailsId).toBe(details);
    });

    it("keeps the record when the dialog cannot be shown", async () => {
      shell = installFakeShell({ "plugin:dialog|message": fails("Kein Fenster") });
      await logView.remove(applications.list[0]);
      expect(stored()).toHaveLength(2);
    });
  });

  it("changes and deletes only the clicked one of two records sharing an id", async () => {
    const shell = installFakeShell({ "plugin:dialog|message": () => "Ja, löschen" });
    try {
      applications.list = [record("7", { titel: "Erster" }), record("7", { titel: "Zweiter" }), record("8")];
      logView.changeStatus(applications.list[1], "Absage", () => 0);
      logView.setDetail(applications.list[1], "firma", "Beta AG");
      logView.setAssigned(applications.list[0], true);
      expect(stored().map((entry) => [entry.titel, entry.status, entry.firma, entry.zuweisung])).toEqual([
        ["Erster", "beworben", undefined, true],
        ["Zweiter", "Absage", "Beta AG", undefined],
        ["Koch", "beworben", undefined, undefined],
      ]);
      await logView.remove(applications.list[0]);
      expect(stored().map((entry) => entry.titel)).toEqual(["Zweiter", "Koch"]);
    } finally {
      shell.uninstall();
    }
  });

  it("saves a manual entry at the front and discards an empty one", () => {
    const now = new Date(2026, 0, 4);
    logView.toggleManual(now);
    logView.manual!.firma = "Beispiel AG";
    logView.saveManual(now);
    expect(logView.manual).toBeNull();
    expect(stored()[0]).toMatchObject({ id: String(now.getTime()), titel: "Beispiel AG", firma: "Beispiel AG", zuweisung: false });
    logView.toggleManual(now);
    logView.saveManual(now);
    expect(stored()).toHaveLength(3);
  });

  it("shows a failed overview export in its message line", async () => {
    const deps = {
      confirm: async () => false,
      exportPdf: async (_name: string, _title: string, _text: string, say: (line: string) => void) => {
        say("");
        say("Export fehlgeschlagen: Datei nicht erstellbar: Keine Berechtigung (os error 13)");
      },
      now: () => new Date(2026, 0, 4),
    } as unknown as ExportDeps;
    logView.message = "alt";
    await logView.export(deps);
    expect(logView.message).toBe("Export fehlgeschlagen: Datei nicht erstellbar: Keine Berechtigung (os error 13)");
    expect(logView.exporting).toBe(false);
  });

  it("shows a failed overview export of the page in its message line", async () => {
    const shell = installFakeShell({
      "plugin:dialog|message": () => "Nein, eigene Liste",
      "plugin:dialog|save": () => "/tmp/Meine-Bewerbungen.pdf",
      export_pdf: fails("Datei nicht erstellbar: Keine Berechtigung (os error 13)"),
    });
    exportConfirmation.confirmed = true;
    try {
      await logView.export(pageExportDeps);
      await vi.waitFor(() => expect(logView.message).toBe("Export fehlgeschlagen: Datei nicht erstellbar: Keine Berechtigung (os error 13)"));
      const exported = shell.calls.find(([name]) => name === "export_pdf")![1];
      expect(exported.title).toBe("Meine Bewerbungen");
      expect(String(exported.text).startsWith("MEINE BEWERBUNGEN — ÜBERSICHT\n")).toBe(true);
      expect(logView.exporting).toBe(false);
    } finally {
      shell.uninstall();
      exportConfirmation.confirmed = false;
    }
  });
});
