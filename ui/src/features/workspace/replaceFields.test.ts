// Every button that puts another text into a field the user filled asks first, with one
// question form; "Nein, behalten" keeps the field. Nothing is asked when nothing would be
// lost: the field is blank, already holds the new text, or (a CV field) holds what a load
// put there. An ad is asked about wherever it came from.
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { installFakeShell, type FakeShell } from "../../lib/fakeShell";
import { replaceDoors, replaceQuestion, type ReplacedText } from "../ai/flows";
import { applications, type Application } from "../applications/applications.svelte";
import { loadApplication } from "../applications/loadApplication";
import { cvMaker } from "../cvmaker/cvmaker.svelte";
import { mergeRecord } from "../cvmaker/record";
import { app } from "../frame/app.svelte";
import { loadCvFromDocuments } from "../frame/cvFromDocuments";
import { jobSearch } from "../jobsearch/jobSearch.svelte";
import { profile } from "../profile/profile.svelte";
import { onboarding } from "../start/onboarding.svelte";
import { studio } from "../studio/studio.svelte";
import { workspaceScreen } from "./screen.svelte";
import { workspace } from "./workspace.svelte";

vi.mock("../profile/photo", () => ({ shrinkPhoto: async (source: string) => source }));

// A CV pasted and extended by hand, and an ad with a note typed under it.
const OWN_CV = "Anna Muster\nLogistikerin EFZ\n\nBERUFSERFAHRUNG\n2018 – heute  Logistikerin, Lager AG\n• von Hand ergänzt: Staplerkurs 2025";
const OWN_AD = "Logistiker/in EFZ 80–100%\nLager AG, Bern\n\nNotiz: Frau Keller anrufen, Bewerbung bis 30.1.";

// What each door brings.
const DOCUMENT_CV = "Anna Muster\nLebenslauf aus den Dokumenten";
const PDF_TEXT = "Lebenslauf von Berta Beispiel\nKöchin EFZ";
const PHOTO_TEXT = "Aushang: Verkäufer/in 60% gesucht, Bäckerei Sonne";
const LINK_AD = "Disponent/in 100%\nTransport AG, Thun\n\nDu planst die Touren.";
const SAVED_AD = "Köchin EFZ\nHotel Adler\n\nWir suchen eine Köchin.";
const PASTED_CV = "Anna Muster, Bahnhofstrasse 1, Zürich — Logistikerin mit sechs Jahren Erfahrung";

const saved: Application = {
  id: "7",
  titel: "Köchin EFZ",
  datum: "4.1.2026",
  job: SAVED_AD,
  status: "beworben",
  art: "Elektronisch (Online/E-Mail)",
  anschreiben: "",
  cv_optimiert: "",
};

let shell: FakeShell;
let answer = "Nein, behalten";
let readPdfKind = "lebenslauf";
// What the next PDF, photo and link bring.
let pdfText = PDF_TEXT;
let photoText = PHOTO_TEXT;
let linkAd = LINK_AD;

function asked(): Record<string, unknown>[] {
  return shell.argsOf("plugin:dialog|message");
}

beforeEach(() => {
  vi.spyOn(window, "scrollTo").mockImplementation(() => {});
  localStorage.clear();
  localStorage.setItem("merovant_ki_endpoint", "http://127.0.0.1:9/ki/v1/messages");
  applications.list = [];
  profile.record = {};
  workspace.clearApplication();
  workspace.cvText = "";
  studio.input = "";
  cvMaker.record = mergeRecord({ vorname: "Anna", nachname: "Muster", kenntnisse: "SAP, Stapler" });
  onboarding.step = "cv";
  onboarding.cvText = PASTED_CV;
  readPdfKind = "lebenslauf";
  [pdfText, photoText, linkAd] = [PDF_TEXT, PHOTO_TEXT, LINK_AD];
  answer = "Nein, behalten";
  app.view = "bewerbung";
  shell = installFakeShell({
    "plugin:dialog|message": () => answer,
    "plugin:dialog|open": () => "/tmp/datei",
    documents_text: () => `=== Lebenslauf.pdf ===\n${DOCUMENT_CV}`,
    read_pdf: () => ({ text: pdfText, pages: 1, has_text: true, kind: readPdfKind }),
    ocr_image: () => photoText,
    fetch_job_url: () => linkAd,
    analyze_text: () => ({ job_title: "" }),
    save_app_data: () => null,
  });
});
afterEach(() => {
  shell.uninstall();
  vi.restoreAllMocks();
});

interface Door {
  // The button, and the door of the table it asks at.
  label: string;
  door: keyof typeof replaceDoors;
  // What the question names, and what the field holds before and after the door's text came.
  named: ReplacedText[];
  fill(text: string): void;
  field(): string;
  act(): Promise<void>;
  brings: string;
  own: string;
}

const cvField = { fill: (text: string) => (workspace.cvText = text), field: () => workspace.cvText, own: OWN_CV };
const adField = { fill: (text: string) => (workspace.jobText = text), field: () => workspace.jobText, own: OWN_AD };

const doors: Door[] = [
  { label: "📥 In Lebenslauf übernehmen (✨ CV erstellen)", door: "cvFromMaker", named: ["cvText"], ...cvField, act: () => cvMaker.takeIntoStudio(), brings: "Anna Muster\n\nKENNTNISSE\nSAP, Stapler" },
  {
    label: "📥 In Lebenslauf übernehmen, into the studio's field",
    door: "cvFromMaker",
    named: ["studioInput"],
    fill: (text) => (studio.input = text),
    field: () => studio.input,
    own: OWN_CV,
    act: () => cvMaker.takeIntoStudio(),
    brings: "Anna Muster\n\nKENNTNISSE\nSAP, Stapler",
  },
  { label: "📄 Aus Dokumenten (🎯 Bewerbung)", door: "cvFromDocuments", named: ["cvText"], ...cvField, act: () => loadCvFromDocuments(false).then(() => {}), brings: DOCUMENT_CV },
  {
    label: "📄 Aus Dokumenten (Lebenslauf-Studio)",
    door: "cvFromDocuments",
    named: ["studioInput"],
    fill: (text) => (studio.input = text),
    field: () => studio.input,
    own: OWN_CV,
    act: () => studio.loadFromDocuments(),
    brings: DOCUMENT_CV,
  },
  { label: "PDF importieren (Lebenslauf)", door: "pdfImport", named: ["cvText"], ...cvField, act: () => workspaceScreen.importPdf("cv"), brings: PDF_TEXT },
  {
    label: "PDF importieren (Stellenanzeige)",
    door: "pdfImport",
    named: ["ad"],
    ...adField,
    act: () => ((readPdfKind = "stellenanzeige"), workspaceScreen.importPdf("job")),
    brings: PDF_TEXT,
  },
  {
    label: "Trotzdem laden (a certificate into the CV pane)",
    door: "pdfImport",
    named: ["cvText"],
    ...cvField,
    act: async () => {
      readPdfKind = "arbeitszeugnis";
      await workspaceScreen.importPdf("cv");
      await workspaceScreen.loadPendingAnyway();
    },
    brings: PDF_TEXT,
  },
  { label: "📷 Foto lesen", door: "photo", named: ["ad"], ...adField, act: () => workspaceScreen.readPhoto(), brings: PHOTO_TEXT },
  {
    label: "📥 Anzeige laden",
    door: "adFromLink",
    named: ["ad"],
    ...adField,
    act: () => ((workspace.jobUrl = "https://jobs.example/disponent"), workspaceScreen.loadLink()),
    brings: LINK_AD,
  },
  {
    label: "In App laden → (Jobsuche)",
    door: "adFromJobSearch",
    named: ["ad"],
    ...adField,
    act: () => jobSearch.loadIntoApp({ title: "Koch", company: "Hotel", location: "Bern", url: "", description: "Wir suchen.", source: "Jooble" }),
    brings: "Koch\nHotel — Bern\n\nWir suchen.",
  },
  {
    label: "Laden → of a saved application",
    door: "adFromApplication",
    named: ["ad"],
    ...adField,
    // Beside what the log holds already.
    act: () => ((applications.list = [saved, ...applications.list.filter((record) => record.id !== saved.id)]), loadApplication(saved)),
    brings: SAVED_AD,
  },
  {
    label: "📄 Lebenslauf-PDF wählen (onboarding), over the CV typed there",
    door: "pdfImport",
    named: ["onboardingCv"],
    fill: (text) => (onboarding.cvText = text),
    field: () => onboarding.cvText,
    own: OWN_CV,
    act: () => onboarding.fromPdf(null),
    brings: PDF_TEXT,
  },
  {
    label: "✨ Angaben automatisch übernehmen → (onboarding)",
    door: "cvFromOnboarding",
    named: ["cvText"],
    ...cvField,
    act: () => onboarding.fromText(async () => ({ vorname: "Anna" })),
    brings: PASTED_CV,
  },
];

describe("buttons that put another text into a filled field", () => {
  it.each(doors)("$label asks first; no keeps the field", async ({ door, named, fill, field, act, own }) => {
    fill(own);
    answer = "Nein, behalten";
    await act();
    expect(asked()).toEqual([
      {
        message: replaceQuestion(named, replaceDoors[door]),
        title: "Text ersetzen?",
        kind: "warning",
        buttons: { ok: "Ja, ersetzen", cancel: "Nein, behalten" },
      },
    ]);
    expect(field()).toBe(own);
  });

  it.each(doors)("$label: yes puts the new text in", async ({ fill, field, act, brings, own }) => {
    fill(own);
    answer = "Ja, ersetzen";
    await act();
    expect(asked()).toHaveLength(1);
    expect(field()).toBe(brings);
  });

  it.each(doors)("$label asks nothing over a blank field", async ({ fill, field, act, brings }) => {
    fill(" \n ");
    await act();
    expect(asked()).toEqual([]);
    expect(field()).toBe(brings);
  });

  it.each(doors)("$label asks nothing when the field holds the new text already", async ({ fill, field, act, brings }) => {
    fill(`${brings}\n`);
    await act();
    expect(asked()).toEqual([]);
    expect(field().trim()).toBe(brings);
  });
});

describe("the onboarding's PDF over a CV typed there", () => {
  it("no takes nothing of the PDF", async () => {
    onboarding.cvText = OWN_CV;
    await onboarding.fromPdf(null);
    expect(asked()).toHaveLength(1);
    expect(shell.names()).not.toContain("add_document");
    expect([onboarding.cvText, onboarding.step, workspace.cvText]).toEqual([OWN_CV, "cv", ""]);
  });
});

describe("a CV that a load put there has its source", () => {
  it("the CV from the documents, replaced by a PDF: nothing asked", async () => {
    await loadCvFromDocuments(false);
    await workspaceScreen.importPdf("cv");
    expect(asked()).toEqual([]);
    expect(workspace.cvText).toBe(PDF_TEXT);
  });

  it("a loaded text the user edited since is the user's own again", async () => {
    await loadCvFromDocuments(false);
    workspace.cvText = `${DOCUMENT_CV}\nvon Hand ergänzt`;
    await workspaceScreen.importPdf("cv");
    expect(asked()).toHaveLength(1);
    expect(workspace.cvText).toBe(`${DOCUMENT_CV}\nvon Hand ergänzt`);
  });
});

// The ad the field holds is the one the next save files, so every door that brings another
// ad asks over it, whichever way it came in.
describe("an ad, wherever it came from", () => {
  const SOURCE_AD = "Lagerist/in 100%\nLager Nord AG, Olten\n\nDu kommissionierst und verlädst.";
  const fromLog: Application = { ...saved, id: "8", titel: "Lagerist/in 100%", job: SOURCE_AD, anschreiben: "Brief", cv_optimiert: "CV" };
  const sources: [string, () => Promise<unknown> | void][] = [
    ["typed", () => void (workspace.jobText = SOURCE_AD)],
    ["loaded from the log", () => ((applications.list = [fromLog]), loadApplication(fromLog))],
    [
      "from the job search",
      () => jobSearch.loadIntoApp({ title: "Lagerist/in", company: "Lager Nord AG", location: "Olten", url: "", description: "Du kommissionierst.", source: "Jooble" }),
    ],
    ["from a link", () => ((linkAd = SOURCE_AD), (workspace.jobUrl = "https://jobs.example/lager"), workspaceScreen.loadLink())],
    ["from a PDF", () => ((pdfText = SOURCE_AD), (readPdfKind = "stellenanzeige"), workspaceScreen.importPdf("job"))],
    ["from a photo", () => ((photoText = SOURCE_AD), workspaceScreen.readPhoto())],
  ];
  const adDoors = doors.filter((door) => door.named.length === 1 && door.named[0] === "ad");
  const cases = sources.flatMap(([source, bring]) => adDoors.map((door) => ({ source, bring, ...door })));

  it("covers every door that brings an ad", () => {
    expect(adDoors.map((door) => door.door).sort()).toEqual(["adFromApplication", "adFromJobSearch", "adFromLink", "pdfImport", "photo"]);
  });

  it.each(cases)("$label over an ad $source asks first; no keeps it", async ({ bring, door, act }) => {
    await bring();
    const ad = workspace.jobText;
    expect(ad.trim()).not.toBe("");
    expect(asked()).toEqual([]);
    [pdfText, photoText, linkAd] = [PDF_TEXT, PHOTO_TEXT, LINK_AD];
    await act();
    expect(asked().map((entry) => entry.message)).toEqual([replaceQuestion(["ad"], replaceDoors[door])]);
    expect(workspace.jobText).toBe(ad);
  });

  it.each(cases)("$label over an ad $source: yes puts the new ad in", async ({ bring, act, brings }) => {
    await bring();
    [pdfText, photoText, linkAd] = [PDF_TEXT, PHOTO_TEXT, LINK_AD];
    answer = "Ja, ersetzen";
    await act();
    expect(asked()).toHaveLength(1);
    expect(workspace.jobText).toBe(brings);
  });

  it("an ad a saved application holds is asked about too, and no keeps the tie to that application", async () => {
    applications.list = [fromLog];
    await loadApplication(fromLog);
    await workspaceScreen.readPhoto();
    expect(asked()).toHaveLength(1);
    expect([workspace.jobText, workspace.loadedApplication?.id]).toEqual([SOURCE_AD, "8"]);
  });
});

describe("both CV fields at once, and the CV maker's form", () => {
  it("📥 In Lebenslauf übernehmen names both filled fields; no changes neither of them nor the screen", async () => {
    workspace.cvText = OWN_CV;
    studio.input = "Mein eigener Entwurf im Studio";
    app.view = "cvmaker";
    await cvMaker.takeIntoStudio();
    expect(asked().map((entry) => entry.message)).toEqual([
      "Du hast das Feld „Dein Lebenslauf“ unter 🎯 Bewerbung und das Feld „Dein Lebenslauf“ im Lebenslauf-Studio schon ausgefüllt. Der Lebenslauf aus „✨ CV erstellen“ ersetzt, was darin steht. Trotzdem ersetzen?",
    ]);
    expect([workspace.cvText, studio.input, app.view]).toEqual([OWN_CV, "Mein eigener Entwurf im Studio", "cvmaker"]);
  });

  it.each([
    ["asks about the fields filled otherwise; no keeps the form", "Nein, behalten", { vorname: "Anna", tel: "079 111 22 33", email: "" }],
    ["yes takes the profile's values", "Ja, ersetzen", { vorname: "Anna-Lena", tel: "044 000 00 00", email: "anna@example.ch" }],
  ])("📋 Aus Profil übernehmen %s", async (_name, pressed, after) => {
    cvMaker.record = mergeRecord({ vorname: "Anna", tel: "079 111 22 33", nachname: "Muster" });
    profile.record = { vorname: "Anna-Lena", nachname: "Muster", telefon: "044 000 00 00", email: "anna@example.ch" };
    answer = pressed;
    await cvMaker.takeOverProfile();
    expect(asked().map((entry) => entry.message)).toEqual([
      "Du hast das Feld „Vorname“ und das Feld „Telefon“ anders ausgefüllt als dein Profil. Die Angaben aus deinem Profil ersetzen, was darin steht. Trotzdem ersetzen?",
    ]);
    expect({ vorname: cvMaker.record.vorname, tel: cvMaker.record.tel, email: cvMaker.record.email }).toEqual(after);
  });

  it("📋 Aus Profil übernehmen asks nothing when it only fills empty fields", async () => {
    cvMaker.record = mergeRecord({ vorname: "Anna" });
    profile.record = { vorname: "Anna", telefon: "044 000 00 00" };
    await cvMaker.takeOverProfile();
    expect(asked()).toEqual([]);
    expect(cvMaker.record.tel).toBe("044 000 00 00");
  });
});

describe("the question", () => {
  it.each([
    [["cvText"], "cvFromDocuments", "Du hast das Feld „Dein Lebenslauf“ unter 🎯 Bewerbung schon ausgefüllt. Der Lebenslauf aus deinen Dokumenten ersetzt, was darin steht. Trotzdem ersetzen?"],
    [["ad"], "photo", "Du hast das Feld „Stellenanzeige“ schon ausgefüllt. Der Text vom Foto ersetzt, was darin steht. Trotzdem ersetzen?"],
    [[{ field: "Vorname" }, { field: "E-Mail" }, { field: "Foto" }], "profileIntoMaker", "Du hast das Feld „Vorname“, das Feld „E-Mail“ und das Feld „Foto“ anders ausgefüllt als dein Profil. Die Angaben aus deinem Profil ersetzen, was darin steht. Trotzdem ersetzen?"],
  ] as const)("names %j at %s", (named, door, question) => {
    expect(replaceQuestion(named, replaceDoors[door])).toBe(question);
  });
});
