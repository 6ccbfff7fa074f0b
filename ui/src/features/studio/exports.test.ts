import { beforeEach, describe, expect, it, vi } from "vitest";
import type { CvStruktur } from "../ai";

const calls: [string, Record<string, unknown>][] = [];
let savePath: string | null = "/home/anna/Lebenslauf.docx";
let failing: Record<string, string> = {};

vi.mock("../../lib/bridge", () => ({
  call: vi.fn(async (name: string, args: Record<string, unknown>) => {
    calls.push([name, args]);
    if (failing[name]) throw failing[name];
    return null;
  }),
  saveDialog: vi.fn(async (options: Record<string, unknown>) => {
    calls.push(["save-dialog", options]);
    if (failing["save-dialog"]) throw failing["save-dialog"];
    return savePath;
  }),
}));

const { exportConfirmation } = await import("../frame/exportConfirmation.svelte");
const { feedback } = await import("../frame/feedback.svelte");
const { exportLayoutPdf, exportPdf, exportWord } = await import("./exports");

function line() {
  const said: string[] = [];
  return { said, say: (text: string) => said.push(text) };
}

beforeEach(() => {
  calls.length = 0;
  savePath = "/home/anna/Lebenslauf.docx";
  failing = {};
  feedback.key = "";
  exportConfirmation.withdraw();
  exportConfirmation.cancel();
});

describe("exportWord", () => {
  it("waits for the confirmation, then saves; later exports run without asking until the next AI result", async () => {
    const { said, say } = line();
    const first = exportWord("Lebenslauf.docx", "Anna Muster", say);
    await Promise.resolve();
    expect(calls).toEqual([]);
    expect(exportConfirmation.pending).not.toBeNull();
    exportConfirmation.confirm();
    await first;
    expect(calls).toEqual([
      ["save-dialog", { defaultPath: "Lebenslauf.docx", filters: [{ name: "Word-Dokument", extensions: ["docx"] }] }],
      ["export_docx", { path: "/home/anna/Lebenslauf.docx", text: "Anna Muster" }],
    ]);
    expect(feedback.key).toBe("save:Lebenslauf.docx");
    expect(said).toEqual([""]);

    calls.length = 0;
    await exportWord("Anschreiben.docx", "Brief", say);
    expect(calls.map(([name]) => name)).toEqual(["save-dialog", "export_docx"]);

    exportConfirmation.withdraw();
    calls.length = 0;
    void exportWord("Anschreiben.docx", "Brief", say);
    await Promise.resolve();
    expect(calls).toEqual([]);
  });

  it("ends silently when the dialog is cancelled", async () => {
    exportConfirmation.confirm();
    savePath = null;
    const { said, say } = line();
    await exportWord("Lebenslauf.docx", "Anna", say);
    expect(calls.map(([name]) => name)).toEqual(["save-dialog"]);
    expect(said).toEqual([""]);
    expect(feedback.key).toBe("");
  });

  it("shows a failure on the caller's line", async () => {
    exportConfirmation.confirm();
    failing = { export_docx: "Datei nicht erstellbar: Zugriff verweigert" };
    const { said, say } = line();
    await exportWord("Lebenslauf.docx", "Anna", say);
    expect(said).toEqual(["", "Export fehlgeschlagen: Datei nicht erstellbar: Zugriff verweigert"]);
    expect(feedback.key).toBe("");
  });
});

describe("exportPdf", () => {
  it("saves the titled text as PDF", async () => {
    exportConfirmation.confirm();
    savePath = "/tmp/Anschreiben.pdf";
    await exportPdf("Anschreiben.pdf", "Anschreiben", "Sehr geehrte Damen und Herren", line().say);
    expect(calls).toEqual([
      ["save-dialog", { defaultPath: "Anschreiben.pdf", filters: [{ name: "PDF", extensions: ["pdf"] }] }],
      ["export_pdf", { path: "/tmp/Anschreiben.pdf", title: "Anschreiben", text: "Sehr geehrte Damen und Herren" }],
    ]);
    expect(feedback.key).toBe("save:Anschreiben.pdf");
  });
});

describe("exportLayoutPdf", () => {
  const made = { name: "Anna", kontakt: null, abschnitte: [{ titel: "SPRACHEN", eintraege: null }] } as unknown as CvStruktur;
  const whole: CvStruktur = { name: "Anna", kontakt: [], abschnitte: [{ titel: "SPRACHEN", eintraege: [] }] };

  function studio(cached: CvStruktur | null, answer: CvStruktur | null) {
    const log: string[] = [];
    const state = { cached, cv: "Anna Muster\n\nSPRACHEN\nDeutsch" };
    return {
      log,
      state,
      source: {
        workingCv: () => state.cv,
        cachedStructure: () => state.cached,
        cacheStructure: (cv: string, structure: CvStruktur) => {
          log.push(`cache ${cv === state.cv}`);
          state.cached = structure;
        },
        setAnalysing: (on: boolean) => log.push(`analysing ${on}`),
        structure: async () => {
          log.push("cv_struktur");
          return answer;
        },
      },
    };
  }

  beforeEach(() => {
    exportConfirmation.confirm();
    savePath = "/tmp/Lebenslauf.pdf";
  });

  it("makes, normalises and caches the structure, then writes the layout PDF", async () => {
    const { log, state, source } = studio(null, made);
    await exportLayoutPdf(source, line().say);
    expect(log).toEqual(["analysing true", "cv_struktur", "cache true", "analysing false"]);
    expect(state.cached).toEqual(whole);
    expect(calls.at(-1)).toEqual(["export_cv_pdf", { path: "/tmp/Lebenslauf.pdf", struktur: whole }]);
    expect(calls[0]).toEqual(["save-dialog", { defaultPath: "Lebenslauf.pdf", filters: [{ name: "PDF", extensions: ["pdf"] }] }]);
    expect(feedback.key).toBe("save:Lebenslauf.pdf");
  });

  it("uses a cached structure without asking the AI", async () => {
    const { log, source } = studio(whole, made);
    await exportLayoutPdf(source, line().say);
    expect(log).toEqual([]);
    expect(calls.map(([name]) => name)).toEqual(["save-dialog", "export_cv_pdf"]);
  });

  it("falls back to the plain PDF when the structure call fails", async () => {
    const { log, state, source } = studio(null, null);
    const { said, say } = line();
    await exportLayoutPdf(source, say);
    expect(log).toEqual(["analysing true", "cv_struktur", "analysing false"]);
    expect(calls.at(-1)).toEqual(["export_pdf", { path: "/tmp/Lebenslauf.pdf", title: "Lebenslauf", text: state.cv }]);
    expect(said).toEqual([""]);
    expect(feedback.key).toBe("save:Lebenslauf.pdf");
  });

  it("keeps a made structure when the PDF cannot be written, and reports on the studio's line", async () => {
    failing = { export_cv_pdf: "Datei nicht erstellbar: schreibgeschützt" };
    const { state, source } = studio(null, made);
    const { said, say } = line();
    await exportLayoutPdf(source, say);
    expect(said).toEqual(["", "Export fehlgeschlagen: Datei nicht erstellbar: schreibgeschützt"]);
    expect(state.cached).toEqual(whole);
  });

  it("asks nothing of the AI when the dialog is cancelled", async () => {
    savePath = null;
    const { log, source } = studio(null, made);
    await exportLayoutPdf(source, line().say);
    expect(log).toEqual([]);
    expect(calls.map(([name]) => name)).toEqual(["save-dialog"]);
  });
});
