import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { installFakeShell, fails } from "../../lib/fakeShell";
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

function stored(): Application[] {
  return JSON.parse(window.localStorage.getItem("merovant_bewerbungen") ?? "null");
}

describe("logView", () => {
  let start: ReturnType<typeof vi.spyOn>;
  beforeEach(() => {
    window.localStorage.clear();
    applications.save([record("2"), record("1", { firma: "Hotel Adler" })]);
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
    logView.changeStatus("1", status, () => random);
    expect(stored()[1].status).toBe(status);
    expect(popup.shown).toEqual(title === null ? null : { title, text, party });
    expect(start).toHaveBeenCalledTimes(celebrations);
  });

  it("celebrates every new Zusage", () => {
    logView.changeStatus("1", "Zusage", () => 0);
    logView.changeStatus("1", "Absage", () => 0);
    logView.changeStatus("1", "Zusage", () => 0.5);
    expect(start).toHaveBeenCalledTimes(2);
    expect(popup.shown?.text).toBe(celebrationTexts[7]);
  });

  it("appends edited details at the end of the record and keeps them untrimmed", () => {
    logView.setDetail("2", "plzort", " 3000 Bern");
    logView.setDetail("2", "firma", "Adler ");
    expect(JSON.stringify(stored()[0])).toBe(
      '{"id":"2","titel":"Koch","datum":"4.1.2026","job":"","status":"beworben","art":"Brieflich","anschreiben":"","cv_optimiert":"","plzort":" 3000 Bern","firma":"Adler "}',
    );
  });

  it("opens one card's details at a time and closes them when the card goes", () => {
    logView.toggleDetails("1");
    logView.toggleDetails("2");
    expect(logView.detailsId).toBe("2");
    logView.toggleDetails("2");
    expect(logView.detailsId).toBeNull();
    logView.openDetails("1");
    logView.remove("1");
    expect(logView.detailsId).toBeNull();
    expect(stored().map((entry) => entry.id)).toEqual(["2"]);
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
        say("Export fehlgeschlagen: Datei nicht erstellbar: Permission denied");
      },
      now: () => new Date(2026, 0, 4),
    } as unknown as ExportDeps;
    logView.message = "alt";
    await logView.export(deps);
    expect(logView.message).toBe("Export fehlgeschlagen: Datei nicht erstellbar: Permission denied");
    expect(logView.exporting).toBe(false);
  });

  it("shows a failed overview export of the page in its message line", async () => {
    const shell = installFakeShell({
      "plugin:dialog|message": () => "Nein, eigene Liste",
      "plugin:dialog|save": () => "/tmp/Meine-Bewerbungen.pdf",
      export_pdf: fails("Datei nicht erstellbar: Permission denied"),
    });
    exportConfirmation.confirmed = true;
    try {
      await logView.export(pageExportDeps);
      await vi.waitFor(() => expect(logView.message).toBe("Export fehlgeschlagen: Datei nicht erstellbar: Permission denied"));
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
