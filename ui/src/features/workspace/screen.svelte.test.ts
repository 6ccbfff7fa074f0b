import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { keys } from "../../lib/keys";
import { applications, type Application } from "../applications/applications.svelte";
import { app } from "../frame/app.svelte";
import { profile } from "../profile/profile.svelte";
import { manualResult } from "./generation";
import { SCAN_WITHOUT_TEXT } from "./panes";
import { resultBlock } from "./result.svelte";
import { screenMessages, workspaceScreen } from "./screen.svelte";
import { workspace } from "./workspace.svelte";

type Handler = (args: Record<string, unknown>) => unknown;

function installBridge(handlers: Record<string, Handler>) {
  const invoke = vi.fn(async (name: string, args: Record<string, unknown> = {}) => {
    const handler = handlers[name];
    if (!handler) return null;
    return handler(args);
  });
  window.__merovant = { invoke, listen: () => () => {}, channel: () => 0 };
  return invoke;
}

const CV = "Anna Muster, Logistikerin EFZ mit Erfahrung";
const AD = "Logistiker/in EFZ gesucht, Staplerausweis";
// The result below is in the log, so the actions that drop it have nothing to ask.
const SAVED: Application = { id: "1", titel: "Logistiker/in EFZ", datum: "4.1.2026", job: AD, status: "beworben", art: "", anschreiben: "Brief", cv_optimiert: "CV" };

beforeEach(() => {
  vi.spyOn(window, "scrollTo").mockImplementation(() => {});
  window.localStorage.clear();
  workspace.clearApplication();
  applications.list = [];
  workspace.cvText = "";
  workspace.includeCertificates = true;
  workspaceScreen.newApplication();
  workspaceScreen.sourcesNote = "";
  profile.record = {};
  resultBlock.recheck = null;
});
afterEach(() => {
  delete window.__merovant;
  vi.restoreAllMocks();
});

describe("PDF import", () => {
  it("asks before loading a certificate into the CV pane, then loads it anyway", async () => {
    const invoke = installBridge({
      "plugin:dialog|open": () => "/tmp/zeugnis.pdf",
      read_pdf: () => ({ text: "Arbeitszeugnis Text", pages: 1, has_text: true, kind: "arbeitszeugnis" }),
      "plugin:dialog|message": () => "Ja, ersetzen",
    });
    workspace.cvText = "alt";
    await workspaceScreen.importPdf("cv");
    expect(invoke).toHaveBeenCalledWith("plugin:dialog|open", {
      multiple: false,
      directory: false,
      filters: [{ name: "PDF", extensions: ["pdf"] }],
    });
    expect(workspace.cvText).toBe("alt");
    expect(workspaceScreen.notice).toEqual({ msg: '⚠️ Das ist ein „Arbeitszeugnis", kein Lebenslauf. Was soll ich tun?', warn: true });
    await workspaceScreen.loadPendingAnyway();
    expect([workspace.cvText, workspaceScreen.notice, workspaceScreen.pending]).toEqual([
      "Arbeitszeugnis Text",
      { msg: "Trotzdem geladen.", warn: false },
      null,
    ]);
  });

  it("adds a pending PDF to the documents and opens the profile", async () => {
    const invoke = installBridge({
      "plugin:dialog|open": () => "/tmp/cv.pdf",
      read_pdf: () => ({ text: "CV", pages: 1, has_text: true, kind: "lebenslauf" }),
      add_document: () => ({ name: "cv.pdf", size: 1, kind: "lebenslauf" }),
      list_documents: () => [],
    });
    await workspaceScreen.importPdf("job");
    await workspaceScreen.addPendingToDocuments();
    expect(invoke).toHaveBeenCalledWith("add_document", { src: "/tmp/cv.pdf" });
    expect(invoke).toHaveBeenCalledWith("list_documents", {});
    expect([workspaceScreen.notice?.msg, workspaceScreen.pending, app.view]).toEqual([screenMessages.addedToDocuments, null, "profil"]);
  });

  it("keeps the job pane's ad when a scanned PDF yields no text, and says so", async () => {
    installBridge({ "plugin:dialog|open": () => "/tmp/scan.pdf", read_pdf: () => ({ text: "\f\f", pages: 2, has_text: false, kind: "unbekannt" }) });
    workspace.jobText = AD;
    await workspaceScreen.importPdf("job");
    expect([workspace.jobText, workspaceScreen.notice, workspaceScreen.pending]).toEqual([AD, { msg: SCAN_WITHOUT_TEXT, warn: true }, null]);
  });

  it("shows a failed read and a cancelled dialog changes nothing", async () => {
    installBridge({ "plugin:dialog|open": () => "/tmp/x.pdf", read_pdf: () => Promise.reject("Datei kaputt") });
    await workspaceScreen.importPdf("cv");
    expect(workspaceScreen.error).toBe("PDF konnte nicht gelesen werden: Datei kaputt");
    installBridge({ "plugin:dialog|open": () => null });
    workspaceScreen.notice = { msg: "bleibt", warn: false };
    await workspaceScreen.importPdf("cv");
    expect([workspaceScreen.error, workspaceScreen.notice?.msg]).toEqual(["", "bleibt"]);
  });
});

describe("photo import", () => {
  it.each([
    ["  " + "x".repeat(14) + "  ", "", screenMessages.photoTooLittle],
    ["x".repeat(15), "x".repeat(15), screenMessages.photoRead],
  ])("text %j", async (text, jobText, notice) => {
    const invoke = installBridge({ "plugin:dialog|open": () => "/tmp/a.heic", ocr_image: () => text });
    await workspaceScreen.readPhoto();
    expect(invoke.mock.calls[0][1]).toEqual({
      multiple: false,
      directory: false,
      filters: [{ name: "Bild / Foto", extensions: ["jpg", "jpeg", "png", "webp", "bmp", "tiff", "tif", "heic"] }],
    });
    expect([workspace.jobText, workspaceScreen.notice?.msg, workspaceScreen.photoReading]).toEqual([jobText, notice, false]);
  });
});

describe("link load", () => {
  it("completes a link without scheme and rewrites the field", async () => {
    const invoke = installBridge({ fetch_job_url: () => "Die Anzeige" });
    workspace.jobUrl = "  jobs.example/1 ";
    await workspaceScreen.loadLink();
    expect(invoke).toHaveBeenCalledWith("fetch_job_url", { url: "https://jobs.example/1" });
    expect([workspace.jobUrl, workspace.jobText, workspace.adLoading]).toEqual(["https://jobs.example/1", "Die Anzeige", false]);
  });

  it("keeps an http link as typed and shows a failure", async () => {
    const invoke = installBridge({ fetch_job_url: () => Promise.reject("Seite nicht erreichbar") });
    workspace.jobUrl = "HTTP://127.0.0.1:9/ad";
    await workspaceScreen.loadLink();
    expect(invoke).toHaveBeenCalledWith("fetch_job_url", { url: "HTTP://127.0.0.1:9/ad" });
    expect(workspaceScreen.error).toBe("Konnte die Anzeige nicht laden: Seite nicht erreichbar");
  });

  it("refuses an empty link", async () => {
    workspace.jobUrl = "  ";
    await workspaceScreen.loadLink();
    expect(workspaceScreen.error).toBe(screenMessages.noLink);
  });
});

describe("company check", () => {
  it("uses the detected name and the stored login", async () => {
    window.localStorage.setItem(keys.zefixUser, "demo");
    const invoke = installBridge({ check_company: () => [{ name: "Muster AG", uid: "", seat: "Bern", canton: "BE", status: "ACTIVE" }] });
    workspace.jobText = "Die Muster AG sucht";
    await workspaceScreen.checkCompany();
    expect(invoke).toHaveBeenCalledWith("check_company", expect.objectContaining({ name: "Muster AG" }));
    expect(workspaceScreen.companyHits).toHaveLength(1);
  });

  it("reads the login at each use, so one saved in the settings counts without a restart", async () => {
    const invoke = installBridge({ check_company: () => [] });
    workspace.jobText = "Die Muster AG sucht";
    expect(workspaceScreen.hasZefixUser()).toBe(false);
    window.localStorage.setItem(keys.zefixUser, "neu");
    window.localStorage.setItem(keys.zefixPass, "geheim");
    expect(workspaceScreen.hasZefixUser()).toBe(true);
    await workspaceScreen.checkCompany();
    expect(invoke).toHaveBeenCalledWith("check_company", { name: "Muster AG", user: "neu", pass: "geheim" });
  });

  it("asks for a name when none is found", async () => {
    workspace.jobText = "keine firma";
    await workspaceScreen.checkCompany();
    expect([workspaceScreen.companyMessage, workspaceScreen.companyHits]).toEqual([screenMessages.noCompany, null]);
  });
});

describe("analysis run", () => {
  it("refuses a CV of 29 characters", async () => {
    const invoke = installBridge({});
    workspace.cvText = "x".repeat(29);
    workspace.jobText = AD;
    await workspaceScreen.analyse();
    expect(workspaceScreen.error).toBe(screenMessages.noInput);
    expect(invoke).not.toHaveBeenCalled();
  });

  it("sends the assembled input and clears the old result", async () => {
    const invoke = installBridge({
      documents_text: () => "=== Z1.pdf ===\nText\n=== Z2.pdf ===\nText",
      analyze_text: () => ({ score: 70, required_score: 60, missing: [] }),
    });
    profile.record = { fuehrerausweis: "B" };
    workspace.cvText = CV + "\n";
    workspace.jobText = AD;
    workspace.aiResult = manualResult("Brief", "CV");
    applications.list = [SAVED];
    resultBlock.recheck = workspace.report;
    await workspaceScreen.analyse();
    expect(invoke).toHaveBeenCalledWith("documents_text", { kinds: ["arbeitszeugnis", "weiterbildung", "zeugnis"] });
    expect(invoke).toHaveBeenCalledWith("analyze_text", {
      cv:
        CV +
        "\n\n\n--- Führerausweis & Qualifikationen (aus meinem Profil) ---\nFührerausweis Kategorien: B" +
        "\n\n--- Belegte Qualifikationen aus meinen Zeugnissen ---\n=== Z1.pdf ===\nText\n=== Z2.pdf ===\nText",
      job: AD,
    });
    expect(workspaceScreen.sourcesNote).toBe("Profil-Qualifikationen (Führerausweis/CZV) + 2 Zeugnis(se) automatisch einbezogen");
    expect(workspace.report?.score).toBe(70);
    expect([workspace.aiResult, resultBlock.recheck]).toEqual([null, null]);
    expect(workspace.editLetter).toBe("Brief");
  });

  it("runs without the certificates when their read fails or the toggle is off", async () => {
    const invoke = installBridge({ documents_text: () => Promise.reject("weg"), analyze_text: () => ({ score: 1 }) });
    workspace.cvText = CV;
    workspace.jobText = AD;
    await workspaceScreen.analyse();
    expect(invoke).toHaveBeenLastCalledWith("analyze_text", { cv: CV, job: AD });
    workspace.includeCertificates = false;
    invoke.mockClear();
    await workspaceScreen.analyse();
    expect(invoke.mock.calls.map((entry) => entry[0])).toEqual(["analyze_text"]);
    expect(workspaceScreen.sourcesNote).toBe("");
  });

  it("shows a failed analysis", async () => {
    installBridge({ analyze_text: () => Promise.reject("kaputt") });
    workspace.cvText = CV;
    workspace.jobText = AD;
    workspace.includeCertificates = false;
    await workspaceScreen.analyse();
    expect([workspaceScreen.error, workspaceScreen.analysing]).toEqual(["Analyse fehlgeschlagen: kaputt", false]);
  });
});

describe("new application", () => {
  it("clears the job, the result and the notices and keeps the CV", () => {
    workspace.cvText = CV;
    workspace.jobText = AD;
    workspace.jobUrl = "https://x";
    workspace.aiResult = manualResult("Brief", "CV");
    applications.list = [SAVED];
    workspace.deselected = ["SAP"];
    resultBlock.aiError = "Fehler";
    workspaceScreen.error = "e";
    workspaceScreen.notice = { msg: "n", warn: false };
    workspaceScreen.companyName = "X";
    workspaceScreen.companyMessage = "m";
    workspaceScreen.newApplication();
    expect([workspace.cvText, workspace.jobText, workspace.jobUrl, workspace.aiResult, workspace.editLetter, workspace.deselected]).toEqual([
      CV,
      "",
      "",
      null,
      "",
      [],
    ]);
    expect([resultBlock.aiError, workspaceScreen.error, workspaceScreen.notice, workspaceScreen.companyName, workspaceScreen.companyMessage]).toEqual([
      "",
      "",
      null,
      "",
      "",
    ]);
  });
});
