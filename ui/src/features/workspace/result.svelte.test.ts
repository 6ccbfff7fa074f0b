import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { applications } from "../applications/applications.svelte";
import { goodLuckTexts } from "../applications/texts";
import { feedback } from "../frame/feedback.svelte";
import { popup } from "../frame/popup.svelte";
import { profile } from "../profile/profile.svelte";
import { allTemplatesSheet } from "../templates/allTemplates.svelte";
import { cvLayout } from "../templates/render";
import { loadApplication } from "../applications/loadApplication";
import { manualResult, updatedApplication } from "./generation";
import { defaultResultDeps, feedbackKeys, resultBlock, type ResultDeps } from "./result.svelte";
import { workspace } from "./workspace.svelte";

type Handler = (args: Record<string, unknown>) => unknown;

function installBridge(handlers: Record<string, Handler>) {
  const invoke = vi.fn(async (name: string, args: Record<string, unknown> = {}) => {
    const handler = handlers[name];
    return handler ? handler(args) : null;
  });
  window.__merovant = { invoke, listen: () => () => {}, channel: () => 0 };
  return invoke;
}

const NOW = new Date(2026, 0, 4, 9, 0).getTime();

function deps(extra: Partial<ResultDeps> = {}): ResultDeps {
  return {
    now: () => NOW,
    random: () => 0,
    confirm: vi.fn(async () => true),
    clipboard: vi.fn(async () => true),
    openLink: vi.fn(async () => {}),
    info: vi.fn(async () => {}),
    ...extra,
  };
}

function pdfCalls(invoke: ReturnType<typeof installBridge>) {
  return invoke.mock.calls.filter((entry) => entry[0] === "save_app_pdf").map((entry) => entry[1]);
}

beforeEach(() => {
  window.localStorage.clear();
  workspace.clearApplication();
  applications.list = [];
  profile.record = {};
  popup.close();
  feedback.key = "";
  resultBlock.savingNote = "";
  resultBlock.aiError = "";
  resultBlock.recheck = null;
  resultBlock.deps = deps();
});
afterEach(() => {
  delete window.__merovant;
  resultBlock.deps = defaultResultDeps;
  vi.unstubAllGlobals();
});

describe("saving the application", () => {
  it("puts the record first, writes CV then letter and wishes good luck", async () => {
    const invoke = installBridge({ save_app_pdf: (args) => `/x/${String(args.title)}.pdf`, save_app_data: () => null });
    workspace.jobText = "Koch 100%\nText";
    workspace.jobUrl = " https://jobs.example/1 ";
    workspace.aiResult = manualResult("Brief", "CV");
    applications.list = [{ id: "1", titel: "Alt", datum: "1.1.2026", job: "", status: "beworben", art: "", anschreiben: "", cv_optimiert: "" }];
    await resultBlock.saveApplication();
    expect(applications.list.map((record) => record.titel)).toEqual(["Koch 100%", "Alt"]);
    expect(applications.list[0]).toMatchObject({ id: String(NOW), datum: "4.1.2026", url: "https://jobs.example/1", anschreiben: "Brief", cv_optimiert: "CV" });
    expect(pdfCalls(invoke)).toEqual([
      { label: "Koch 100%", title: "Lebenslauf", text: "CV" },
      { label: "Koch 100%", title: "Anschreiben", text: "Brief" },
    ]);
    expect(resultBlock.savingNote).toBe('✓ Gespeichert — 2 PDF(s) im Ordner „Bewerbungen-PDF" abgelegt.');
    expect(feedback.key).toBe(feedbackKeys.saveApplication);
    expect(popup.shown).toEqual({ title: "Viel Glück! 🍀", text: goodLuckTexts[0], party: false });
  });

  it("reports a PDF the store could not write instead of success, and keeps the record", async () => {
    installBridge({
      save_app_pdf: (args) => (args.title === "Anschreiben" ? Promise.reject("Kein Platz") : "/x.pdf"),
      save_app_data: () => null,
    });
    workspace.jobText = "Koch";
    workspace.aiResult = manualResult("Brief", "CV");
    await resultBlock.saveApplication();
    expect(applications.list).toHaveLength(1);
    expect(resultBlock.savingNote).toBe("PDF-Speichern fehlgeschlagen: Kein Platz");
  });

  it("asks on a duplicate and stops on cancel", async () => {
    const confirm = vi.fn(async () => false);
    resultBlock.deps = deps({ confirm });
    const invoke = installBridge({});
    applications.list = [{ id: "1", titel: "Alt", datum: "1.1.2026", job: "", url: "https://jobs.example/1", status: "beworben", art: "", anschreiben: "", cv_optimiert: "" }];
    workspace.jobText = "Köchin EFZ\nHotel Adler";
    workspace.jobUrl = "https://JOBS.example/1";
    workspace.aiResult = manualResult("Brief", "CV");
    await resultBlock.saveApplication();
    expect(confirm).toHaveBeenCalledWith("Auf diese Stelle hast du dich schon am 1.1.2026 beworben (Alt).\n\nTrotzdem nochmal speichern?");
    expect(applications.list).toHaveLength(1);
    expect(invoke).not.toHaveBeenCalled();
    expect(popup.shown).toBeNull();
  });

  it("requests no PDF without letter and CV and keeps the note", async () => {
    const invoke = installBridge({ save_app_data: () => null });
    resultBlock.savingNote = "vorher";
    workspace.jobText = "\n  \nKoch\n";
    workspace.aiResult = manualResult("", "");
    await resultBlock.saveApplication();
    expect(pdfCalls(invoke)).toEqual([]);
    expect(applications.list[0].titel).toBe("Koch");
    expect(resultBlock.savingNote).toBe("vorher");
  });

  // No record named "Bewerbung" without an ad and a company: the ad comes first.
  it.each(["", "  \n\t "])("saves nothing without an ad (%j) and says why", async (ad) => {
    const invoke = installBridge({ save_app_data: () => null });
    workspace.jobText = ad;
    workspace.aiResult = manualResult("Brief", "CV");
    await resultBlock.saveApplication();
    expect(applications.list).toEqual([]);
    expect(invoke).not.toHaveBeenCalled();
    expect(resultBlock.messageAt("block")).toBe(
      "Ohne Stellenanzeige wird keine Bewerbung gespeichert — füg zuerst die Anzeige ins Feld „Stellenanzeige“ ein (oder lade sie über den Link).",
    );
    expect(popup.shown).toBeNull();
    workspace.jobText = "Koch EFZ";
    await resultBlock.saveApplication();
    expect(applications.list).toHaveLength(1);
    expect(resultBlock.messageAt("block")).toBe("");
  });

  it("saves an ad that opens with its company under the analysis's job title", async () => {
    const invoke = installBridge({ save_app_pdf: () => "/x.pdf", save_app_data: () => null });
    workspace.jobText = "Transporte Wälti AG · Galmiz FR\nChauffeur Kat. C/CE (m/w/d) – 100 %\nText";
    workspace.report = { job_title: "Chauffeur Kat. C/CE" };
    workspace.aiResult = manualResult("", "CV");
    applications.list = [{ id: "1", titel: "Transporte Wälti AG · Galmiz FR", datum: "1.1.2026", job: "", status: "beworben", art: "", anschreiben: "", cv_optimiert: "" }];
    await resultBlock.saveApplication();
    expect(resultBlock.deps.confirm).not.toHaveBeenCalled();
    expect(applications.list[0].titel).toBe("Chauffeur Kat. C/CE");
    expect(pdfCalls(invoke)[0]).toEqual({ label: "Chauffeur Kat. C/CE", title: "Lebenslauf", text: "CV" });
  });

  it("cuts a long first line to a title of 80 and a label of 60", async () => {
    const invoke = installBridge({ save_app_pdf: () => "/x.pdf", save_app_data: () => null });
    workspace.jobText = "😀".repeat(100);
    workspace.aiResult = manualResult("", "CV");
    await resultBlock.saveApplication();
    expect(applications.list[0].titel).toBe("😀".repeat(80));
    expect(pdfCalls(invoke)[0]).toEqual({ label: "😀".repeat(60), title: "Lebenslauf", text: "CV" });
  });
});

describe("saving an application that is in the log", () => {
  const saved = {
    id: "1767225600001",
    titel: "Köchin EFZ 100%",
    datum: "5.1.2026",
    job: "Köchin EFZ 100%\nHotel Adler, Zürich\n\nWir suchen eine Köchin mit Erfahrung.",
    url: "https://jobs.example/adler",
    status: "Vorstellungsgespräch",
    art: "Elektronisch (Online/E-Mail)",
    firma: "Hotel Adler AG",
    anschreiben: "Gespeicherter Brief",
    cv_optimiert: "Gespeicherter CV",
  };
  let answer = "";
  let invoke: ReturnType<typeof installBridge>;
  const questions = () => invoke.mock.calls.filter((entry) => entry[0] === "plugin:dialog|message").map((entry) => entry[1]);

  beforeEach(async () => {
    invoke = installBridge({ "plugin:dialog|message": () => answer, save_app_pdf: () => "/x.pdf", save_app_data: () => null });
    applications.list = [{ ...saved }, { ...saved, id: "2", titel: "Servicefachfrau 60%", url: "https://jobs.example/andere", job: "Servicefachfrau 60%\nText" }];
    vi.stubGlobal("scrollTo", vi.fn());
    await loadApplication(applications.list[0]);
    invoke.mockClear();
  });

  it("asks to update or to file it a second time, naming the record", async () => {
    workspace.editLetter = "Gespeicherter Brief, korrigiert";
    answer = "Abbrechen";
    await resultBlock.saveApplication();
    expect(questions()).toEqual([
      {
        message:
          "Du hast die gespeicherte Bewerbung „Köchin EFZ 100%“ vom 5.1.2026 geändert. „Aktualisieren“ übernimmt deine Änderungen in diese Bewerbung (Datum und Status bleiben). „Als neue Bewerbung“ legt eine zweite an, die im RAV-Nachweis doppelt zählt. Wie möchtest du speichern?",
        title: "Bewerbung aktualisieren?",
        kind: "warning",
        buttons: { ok: "Aktualisieren", no: "Als neue Bewerbung", cancel: "Abbrechen" },
      },
    ]);
  });

  it.each<[string, string, () => void]>([
    [
      "Aktualisieren: the record keeps its id, date, status and company and takes the new texts",
      "Aktualisieren",
      () => {
        expect(applications.list).toHaveLength(2);
        expect(applications.list[0]).toEqual({ ...saved, anschreiben: "Gespeicherter Brief, korrigiert" });
        expect(resultBlock.deps.confirm).not.toHaveBeenCalled();
        expect(pdfCalls(invoke).map((entry) => entry?.title)).toEqual(["Lebenslauf", "Anschreiben"]);
        expect(popup.shown?.title).toBe("Viel Glück! 🍀");
      },
    ],
    [
      "Als neue Bewerbung: a second record in front, without asking about the duplicate again",
      "Als neue Bewerbung",
      () => {
        expect(applications.list.map((record) => [record.id, record.anschreiben])).toEqual([
          [String(NOW), "Gespeicherter Brief, korrigiert"],
          [saved.id, "Gespeicherter Brief"],
          ["2", "Gespeicherter Brief"],
        ]);
        expect(resultBlock.deps.confirm).not.toHaveBeenCalled();
        expect(workspace.loadedApplication?.id).toBe(String(NOW));
      },
    ],
    [
      "Abbrechen: nothing is saved and the correction stays in the editor",
      "Abbrechen",
      () => {
        expect(applications.list[0]).toEqual(saved);
        expect(applications.list).toHaveLength(2);
        expect(workspace.editLetter).toBe("Gespeicherter Brief, korrigiert");
        expect(pdfCalls(invoke)).toEqual([]);
        expect(popup.shown).toBeNull();
      },
    ],
  ])("%s", async (_name, pressed, after) => {
    workspace.editLetter = "Gespeicherter Brief, korrigiert";
    answer = pressed;
    await resultBlock.saveApplication();
    expect(questions()).toHaveLength(1);
    after();
  });

  it("asks nothing, files nothing twice and writes no PDF again when the texts are unchanged", async () => {
    await resultBlock.saveApplication();
    expect(questions()).toEqual([]);
    expect(resultBlock.deps.confirm).not.toHaveBeenCalled();
    expect(applications.list).toHaveLength(2);
    expect(applications.list[0]).toEqual(saved);
    expect(pdfCalls(invoke)).toEqual([]);
    expect(resultBlock.savingNote).toBe("✓ Schon gespeichert — an dieser Bewerbung hat sich seither nichts geändert.");
    expect(popup.shown).toBeNull();
  });

  it("a correction after a save as new updates that new record on yes", async () => {
    await resultBlock.clear();
    workspace.clearApplication();
    workspace.jobText = "Koch EFZ 80%\nRestaurant Sonne, Bern";
    workspace.aiResult = manualResult("Brief Sonne", "CV Sonne");
    await resultBlock.saveApplication();
    expect(questions()).toEqual([]);
    workspace.editLetter = "Brief Sonne, Tippfehler behoben";
    answer = "Aktualisieren";
    await resultBlock.saveApplication();
    expect(questions()).toHaveLength(1);
    expect(applications.list.map((record) => [record.titel, record.anschreiben])).toEqual([
      ["Koch EFZ 80%", "Brief Sonne, Tippfehler behoben"],
      [saved.titel, saved.anschreiben],
      ["Servicefachfrau 60%", saved.anschreiben],
    ]);
  });

  it("saves as new without asking to update once the record is gone from the log", async () => {
    applications.remove(applications.list[0]);
    workspace.editLetter = "Gespeicherter Brief, korrigiert";
    await resultBlock.saveApplication();
    expect(questions()).toEqual([]);
    expect(applications.list.map((record) => record.id)).toEqual([String(NOW), "2"]);
  });

  it("another ad pasted over the loaded one is another application: no update question, the duplicate question names the new job", async () => {
    workspace.jobText = "Servicefachfrau 60%\nRestaurant Post, Thun\n\nDu bedienst unsere Gäste freundlich und speditiv.";
    expect([workspace.jobUrl, workspace.loadedApplication]).toEqual(["", null]);
    const confirm = vi.fn(async () => false);
    resultBlock.deps = deps({ confirm });
    await resultBlock.saveApplication();
    expect(questions()).toEqual([]);
    expect(confirm).toHaveBeenCalledWith("Auf diese Stelle hast du dich schon am 5.1.2026 beworben (Servicefachfrau 60%).\n\nTrotzdem nochmal speichern?");
  });
});

describe("the updated record", () => {
  const record = {
    id: "7",
    titel: "Köchin (von Hand korrigiert)",
    datum: "5.1.2026",
    job: "Köchin EFZ\nHotel Adler",
    url: "https://jobs.example/adler",
    status: "Absage",
    art: "Brieflich",
    firma: "Hotel Adler AG",
    anschreiben: "alt",
    cv_optimiert: "alt",
    telefon: "044 000 00 00",
  };
  const fresh = (job: string, url?: string) => ({
    id: "99",
    titel: job.split("\n")[0],
    datum: "9.9.2026",
    job,
    ...(url ? { url } : {}),
    status: "beworben",
    art: "Elektronisch (Online/E-Mail)",
    anschreiben: "neu",
    cv_optimiert: "neu CV",
  });

  it.each<[string, typeof record, ReturnType<typeof fresh>, Partial<typeof record>]>([
    ["a corrected body keeps the title given in the log", record, fresh("Köchin EFZ\nHotel Adler, Zürich", record.url), { job: "Köchin EFZ\nHotel Adler, Zürich" }],
    ["another position gives the ad's title", record, fresh("Köchin EFZ 80%\nHotel Adler", record.url), { titel: "Köchin EFZ 80%", job: "Köchin EFZ 80%\nHotel Adler" }],
    ["a record entered by hand keeps its title", { ...record, job: "" }, fresh("Köchin EFZ 80%\nHotel Adler", record.url), { job: "Köchin EFZ 80%\nHotel Adler" }],
  ])("%s", (_name, before, after, change) => {
    expect(updatedApplication(before, after)).toEqual({ ...before, anschreiben: "neu", cv_optimiert: "neu CV", ...change });
  });

  it("keeps the record's key order, drops a link the workspace cleared and puts a new one last", () => {
    expect(Object.keys(updatedApplication(record, fresh(record.job, "https://x.example")))).toEqual(Object.keys(record));
    expect(updatedApplication(record, fresh(record.job)).url).toBeUndefined();
    expect("url" in updatedApplication(record, fresh(record.job))).toBe(false);
    const { url: _url, ...withoutLink } = record;
    expect(Object.keys(updatedApplication(withoutLink, fresh(record.job, "https://x.example"))).at(-1)).toBe("url");
  });
});

describe("saving one document", () => {
  it.each([
    ["   ", null, "Nichts zu speichern — das Feld ist leer.", ""],
    ["  Brief  ", "/x.pdf", '✓ Anschreiben gespeichert — bleibt erhalten + als PDF im Ordner „Bewerbungen-PDF".', "workspace-save:letter"],
    ["Brief", "fails", "PDF-Speichern fehlgeschlagen: Datei gesperrt", ""],
  ])("letter %j", async (letter, answer, note, key) => {
    const invoke = installBridge({ save_app_pdf: () => (answer === "fails" ? Promise.reject("Datei gesperrt") : answer) });
    workspace.editLetter = letter;
    await resultBlock.saveDocument("letter");
    expect(resultBlock.savingNote).toBe(note);
    expect(feedback.key).toBe(key);
    if (letter.trim() !== "") expect(pdfCalls(invoke)).toEqual([{ label: "Dokumente", title: "Anschreiben", text: "Brief" }]);
  });
});

describe("applying now", () => {
  it("without link and letter", async () => {
    const clipboard = vi.fn(async () => true);
    resultBlock.deps = deps({ clipboard });
    await resultBlock.applyNow();
    expect(clipboard).not.toHaveBeenCalled();
    expect(resultBlock.savingNote).toBe(
      "⚠️ Kein Link hinterlegt — trag die Inserat-URL oben ein. 📎 Diese Unterlagen anhängen: Lebenslauf, Arbeitszeugnisse, Zertifikate.",
    );
  });

  it("copies the result's letter and opens the link through the link opener", async () => {
    const clipboard = vi.fn(async () => true);
    const openLink = vi.fn(async () => {});
    resultBlock.deps = deps({ clipboard, openLink });
    workspace.aiResult = manualResult("  KI-Brief ", "");
    workspace.editLetter = " ";
    workspace.jobUrl = " jobs.example/1 ";
    workspace.report = { requested_documents: ["Lebenslauf", "Foto"] };
    await resultBlock.applyNow();
    expect(clipboard).toHaveBeenCalledWith("KI-Brief");
    expect(openLink).toHaveBeenCalledWith("jobs.example/1");
    expect(resultBlock.savingNote).toBe(
      "✓ Bewerbungs-Link im Browser geöffnet. ✓ Anschreiben kopiert (im Formular mit Strg+V einfügen). 📎 Diese Unterlagen anhängen: Lebenslauf, Foto.",
    );
  });
});

describe("shortenings", () => {
  const proposal = { titel: "Kürzen", vorher: "lange Zeile", nachher: "kurz" };

  it("changes the CV editor and the result's CV, never the letter", () => {
    workspace.aiResult = { ...manualResult("Brief", "A lange Zeile"), kuerzungen: [proposal] };
    workspace.editLetter = "Mein Brief";
    resultBlock.takeShortening(0);
    expect([workspace.editCv, workspace.aiResult?.cv_optimiert, workspace.aiResult?.kuerzungen, workspace.editLetter]).toEqual([
      "A kurz",
      "A kurz",
      [],
      "Mein Brief",
    ]);
  });

  it("says when the passage is gone and leaves everything", () => {
    workspace.aiResult = { ...manualResult("Brief", "A lange Zeile"), kuerzungen: [proposal] };
    workspace.editCv = "Von Hand gekürzt";
    resultBlock.takeShortening(0);
    expect(resultBlock.aiError).toBe("Textstelle für die Kürzung nicht exakt gefunden — bitte manuell anpassen.");
    expect([workspace.editCv, workspace.aiResult?.kuerzungen]).toEqual(["Von Hand gekürzt", [proposal]]);
    workspace.editCv = "B lange Zeile";
    resultBlock.takeShortening(0);
    expect([resultBlock.aiError, workspace.editCv]).toEqual(["", "B kurz"]);
  });
});

describe("keywords", () => {
  it("tells when a keyword is not in the letter", async () => {
    const info = vi.fn(async () => {});
    resultBlock.deps = deps({ info });
    workspace.editLetter = "Ich kenne Excel.";
    await resultBlock.showKeyword("SAP");
    expect(info).toHaveBeenCalledWith(expect.stringContaining('„SAP" steht nicht wörtlich im Anschreiben'), "Schlagwort nicht wörtlich gefunden");
  });

  it("selects the keyword in another letter case", async () => {
    const editor = document.createElement("textarea");
    document.body.append(editor);
    workspace.editLetter = "Zeile\nIch kenne sap gut.";
    editor.value = workspace.editLetter;
    resultBlock.letterEditor = editor;
    await resultBlock.showKeyword(" SAP ");
    expect([editor.selectionStart, editor.selectionEnd]).toEqual([16, 19]);
    editor.remove();
    resultBlock.letterEditor = null;
  });

  it("toggles a keyword's deselection", () => {
    resultBlock.toggleKeyword("SAP");
    expect(workspace.deselected).toEqual(["SAP"]);
    resultBlock.toggleKeyword("SAP");
    expect(workspace.deselected).toEqual([]);
  });
});

describe("re-check", () => {
  it("checks the result's CV while the editor is empty, and shows a failure", async () => {
    const invoke = installBridge({ analyze_text: () => ({ score: 80, required_score: 90, missing: [] }) });
    workspace.includeCertificates = false;
    workspace.jobText = "j".repeat(30);
    workspace.aiResult = manualResult("", "  " + "c".repeat(30) + "  ");
    workspace.editCv = "";
    await resultBlock.runRecheck();
    expect(invoke).toHaveBeenCalledWith("analyze_text", { cv: "c".repeat(30), job: "j".repeat(30) });
    expect(resultBlock.recheck?.score).toBe(80);
    installBridge({ analyze_text: () => Promise.reject("weg") });
    await resultBlock.runRecheck();
    expect(resultBlock.aiError).toBe("Erneuter ATS-Check fehlgeschlagen: weg");
    expect(resultBlock.recheck?.score).toBe(80);
    // The next run clears the old failure when it starts, so a success is not shown beside it.
    installBridge({ analyze_text: () => ({ score: 85, required_score: 90, missing: [] }) });
    await resultBlock.runRecheck();
    expect([resultBlock.aiError, resultBlock.recheck?.score]).toEqual(["", 85]);
  });

  it("does nothing with a short CV", async () => {
    const invoke = installBridge({});
    workspace.jobText = "j".repeat(30);
    workspace.editCv = "c".repeat(29);
    await resultBlock.runRecheck();
    expect(invoke).not.toHaveBeenCalled();
  });
});

describe("manual take-over", () => {
  it("becomes a result with every list and fills the editors", () => {
    resultBlock.aiError = "Kein KI-Schlüssel hinterlegt.";
    resultBlock.manualLetter = "Brief";
    resultBlock.manualCv = "CV";
    resultBlock.takeOver();
    expect(workspace.aiResult).toEqual(manualResult("Brief", "CV"));
    expect([workspace.editLetter, workspace.editCv, resultBlock.aiError]).toEqual(["Brief", "CV", ""]);
  });
});

describe("a new application while the letter call runs", () => {
  const generated = {
    anschreiben: "Brief für die alte Stelle",
    cv_optimiert: "CV für die alte Stelle",
    cv_vorschlaege: [],
    eingebaute_keywords: [],
    hinweise: "",
    rueckfragen: [],
    kuerzungen: [],
  };

  // The relay answers once the test lets it: the user acts while the call runs.
  function heldRelay(answer: { status: number; body: string }) {
    let release = () => {};
    const held = new Promise<void>((resolve) => (release = resolve));
    installBridge({ documents_text: () => "", ai_post: async () => (await held, answer) });
    return release;
  }

  beforeEach(() => {
    window.localStorage.setItem("merovant_ki_endpoint", "http://127.0.0.1:9/ki/v1/messages");
    workspace.cvText = "Anna Muster\nLogistikerin EFZ mit SAP-Erfahrung";
    workspace.jobText = "Logistiker/in EFZ\nBeispiel AG";
    workspace.report = { missing: [], implicit: [] };
  });

  it.each([
    ["an answer", { status: 200, body: JSON.stringify({ content: [{ type: "tool_use", name: "bewerbung", input: generated }] }) }],
    ["a failure", { status: 401, body: "{}" }],
  ])("drops %s that arrives after „➕ Neue Bewerbung“", async (_, answer) => {
    const release = heldRelay(answer);
    const running = resultBlock.create();
    workspace.clearApplication();
    resultBlock.clear();
    release();
    await running;
    expect([workspace.aiResult, workspace.editLetter, workspace.editCv, resultBlock.aiError]).toEqual([null, "", "", ""]);
  });

  it("still takes the answer when no new application began", async () => {
    const release = heldRelay({ status: 200, body: JSON.stringify({ content: [{ type: "tool_use", name: "bewerbung", input: generated }] }) });
    const running = resultBlock.create();
    release();
    await running;
    expect(workspace.editLetter).toBe("Brief für die alte Stelle");
  });

  it("clears the saving note of the previous application", () => {
    resultBlock.savingNote = '✓ Gespeichert — 2 PDF(s) im Ordner „Bewerbungen-PDF" abgelegt.';
    resultBlock.clear();
    expect(resultBlock.savingNote).toBe("");
  });
});

describe("a second „Mit KI erstellen“ after the user edited", () => {
  const generated = manualResult("Neuer Brief", "Neuer CV");
  const relayAnswer = { status: 200, body: JSON.stringify({ content: [{ type: "tool_use", name: "bewerbung", input: generated }] }) };

  beforeEach(() => {
    window.localStorage.setItem("merovant_ki_endpoint", "http://127.0.0.1:9/ki/v1/messages");
    workspace.cvText = "Anna Muster\nLogistikerin EFZ mit SAP-Erfahrung";
    workspace.jobText = "Logistiker/in EFZ\nBeispiel AG";
    workspace.report = { missing: [], implicit: [] };
    workspace.aiResult = manualResult("Erster Brief", "Erster CV");
  });

  it.each([
    ["the letter", () => (workspace.editLetter = "Erster Brief, von mir ergänzt"), "Du hast das Anschreiben seit der letzten Erstellung bearbeitet."],
    ["the CV", () => (workspace.editCv = "Erster CV mit Kurs 2025"), "Du hast den Lebenslauf seit der letzten Erstellung bearbeitet."],
  ])("asks before replacing %s; no keeps it and sends nothing", async (_, edit, question) => {
    const invoke = installBridge({ documents_text: () => "", ai_post: () => relayAnswer, "plugin:dialog|message": () => "Nein, behalten" });
    edit();
    const edited = [workspace.editLetter, workspace.editCv];
    await resultBlock.create();
    const asked = invoke.mock.calls.filter((entry) => entry[0] === "plugin:dialog|message").map((entry) => entry[1]);
    expect(asked).toEqual([
      {
        message: `${question} Ein neuer Entwurf ersetzt deine Änderungen. Trotzdem neu erstellen?`,
        title: "Bearbeiteten Text ersetzen?",
        kind: "warning",
        buttons: { ok: "Ja, neu erstellen", cancel: "Nein, behalten" },
      },
    ]);
    expect(invoke.mock.calls.map((entry) => entry[0])).not.toContain("ai_post");
    expect([workspace.editLetter, workspace.editCv]).toEqual(edited);
  });

  it("replaces the edits on yes", async () => {
    const invoke = installBridge({ documents_text: () => "", ai_post: () => relayAnswer, "plugin:dialog|message": () => "Ja, neu erstellen" });
    workspace.editLetter = "Mein eigener Brief";
    await resultBlock.create();
    expect(invoke.mock.calls.map((entry) => entry[0])).toContain("ai_post");
    expect([workspace.editLetter, workspace.editCv]).toEqual(["Neuer Brief", "Neuer CV"]);
  });

  // The first result was paid for: unsaved, it is asked about even without an edit.
  it.each([
    ["editors as last filled", () => {}, "Du hast das Anschreiben und den Lebenslauf noch nicht gespeichert."],
    ["an emptied letter editor", () => (workspace.editLetter = " "), "Du hast den Lebenslauf noch nicht gespeichert."],
  ])("asks about the unsaved result with %s; no sends nothing", async (_, edit, named) => {
    const invoke = installBridge({ documents_text: () => "", ai_post: () => relayAnswer, "plugin:dialog|message": () => "Nein, behalten" });
    edit();
    await resultBlock.create();
    const asked = invoke.mock.calls.filter((entry) => entry[0] === "plugin:dialog|message").map((entry) => (entry[1] as { message: string }).message);
    expect(asked).toEqual([`${named} Ein neuer Entwurf ersetzt sie. Trotzdem neu erstellen?`]);
    expect(invoke.mock.calls.map((entry) => entry[0])).not.toContain("ai_post");
  });

  it.each([
    ["both editors emptied", () => ((workspace.editLetter = ""), (workspace.editCv = " "))],
    [
      "the result saved in the log",
      () => (applications.list = [{ id: "1", titel: "Logistiker/in EFZ", datum: "4.1.2026", job: "", status: "beworben", art: "", anschreiben: "Erster Brief", cv_optimiert: "Erster CV" }]),
    ],
  ])("asks nothing with %s", async (_, arrange) => {
    const invoke = installBridge({ documents_text: () => "", ai_post: () => relayAnswer, save_app_data: () => null });
    arrange();
    await resultBlock.create();
    expect(invoke.mock.calls.map((entry) => entry[0])).not.toContain("plugin:dialog|message");
    expect(workspace.editLetter).toBe("Neuer Brief");
  });
});

describe("an incomplete answer to „Mit KI erstellen“", () => {
  const saved = manualResult("Gespeicherter Brief", "Gespeicherter CV");
  const cutOff = { status: 200, body: JSON.stringify({ content: [{ type: "tool_use", name: "bewerbung", input: manualResult("Halber Brief", "Halber") }], stop_reason: "max_tokens" }) };
  const withoutCv = { status: 200, body: JSON.stringify({ content: [{ type: "tool_use", name: "bewerbung", input: { anschreiben: "Nur ein Brief" } }] }) };

  it.each([
    ["cut off by the token limit", cutOff],
    ["without the CV", withoutCv],
  ])("%s: says so and leaves the editors and what is kept of them", async (_, answer) => {
    window.localStorage.setItem("merovant_ki_endpoint", "http://127.0.0.1:9/ki/v1/messages");
    workspace.cvText = "Anna Muster\nLogistikerin EFZ mit SAP-Erfahrung";
    workspace.jobText = "Logistiker/in EFZ\nBeispiel AG";
    workspace.report = { missing: [], implicit: [] };
    workspace.aiResult = saved;
    applications.list = [{ id: "1", titel: "Logistiker/in EFZ", datum: "4.1.2026", job: "", status: "beworben", art: "", anschreiben: saved.anschreiben, cv_optimiert: saved.cv_optimiert }];
    const kept = ["merovant_ai_result", "merovant_edit_letter", "merovant_edit_cv"].map((key) => window.localStorage.getItem(key));
    const invoke = installBridge({ documents_text: () => "", ai_post: () => answer });
    await resultBlock.create();
    expect(invoke.mock.calls.filter((entry) => entry[0] === "ai_post")).toHaveLength(2);
    expect(resultBlock.messageAt("block")).toBe("KI-Erstellung fehlgeschlagen: Unvollständige KI-Antwort — bitte nochmals versuchen.");
    expect([workspace.aiResult, workspace.editLetter, workspace.editCv]).toEqual([saved, "Gespeicherter Brief", "Gespeicherter CV"]);
    expect(["merovant_ai_result", "merovant_edit_letter", "merovant_edit_cv"].map((key) => window.localStorage.getItem(key))).toEqual(kept);
    expect(window.localStorage.getItem("merovant_ki_calls")).toBeNull();
  });
});

describe("printing every template", () => {
  it("heads every template with the profile's name, as the sheet stands when the print runs", async () => {
    vi.stubGlobal("requestAnimationFrame", (frame: FrameRequestCallback) => {
      frame(0);
      return 0;
    });
    let header = "";
    installBridge({
      "plugin:print|print": () => {
        const options = allTemplatesSheet.options!;
        header = cvLayout(options.cv, options.profil ?? {}, options.headerFromText ?? false).header.name;
        return "printed";
      },
    });
    profile.record = { vorname: "Lea", nachname: "Profil" };
    workspace.aiResult = manualResult("Brief", "Anna Muster\n\nKURZPROFIL\nKauffrau.");
    await resultBlock.printAll();
    vi.unstubAllGlobals();
    expect(header).toBe("Lea Profil");
    expect(allTemplatesSheet.options).toBeNull();
  });
});
