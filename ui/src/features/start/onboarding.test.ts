import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { fails, installFakeShell, type Answer, type FakeShell } from "../../lib/fakeShell";
import { app } from "../frame/app.svelte";
import { profile } from "../profile/profile.svelte";
import { workspace } from "../workspace/workspace.svelte";
import { mergedProfile, missingBasicFields, NO_AI_CV_TAKEN, onboarding } from "./onboarding.svelte";

vi.mock("../profile/photo", () => ({ shrinkPhoto: async (source: string) => `klein:${source.length}` }));

let shell: FakeShell;
const cv = "Anna Muster, Bahnhofstrasse 1, 8000 Zürich, Köchin mit zehn Jahren Erfahrung";

beforeEach(() => {
  localStorage.clear();
  profile.record = {};
  profile.filledFromCv = false;
  onboarding.step = "cv";
  onboarding.error = "";
  onboarding.notice = "";
  onboarding.cvTaken = false;
  onboarding.cvText = "";
  workspace.cvText = "";
});
afterEach(() => {
  shell?.uninstall();
});

describe("mergedProfile", () => {
  beforeEach(() => {
    shell = installFakeShell();
  });
  it("takes the non-blank extracted texts, trimmed, and normalises the nationality", () => {
    expect(
      mergedProfile(
        { vorname: "Anna", telefon: "079", ahv: "756" },
        { vorname: " ", nachname: " Muster ", nationalitaet: "it", telefon: "", email: "a@example.ch" },
        "data:image/jpeg;base64,AA",
      ),
    ).toEqual({ vorname: "Anna", nachname: "Muster", telefon: "079", ahv: "756", nationalitaet: "Italien", email: "a@example.ch", foto: "data:image/jpeg;base64,AA" });
  });
});

describe("missingBasicFields", () => {
  beforeEach(() => {
    shell = installFakeShell();
  });
  it("lists the blank basic fields in order", () => {
    expect(missingBasicFields({ vorname: "Anna", adresse: " ", email: "a@b.ch" }).map((field) => field.label)).toEqual([
      "Nachname",
      "Adresse",
      "PLZ / Ort",
      "Telefon",
      "Geburtsdatum",
      "Nationalität",
    ]);
  });
});

describe("from pasted text", () => {
  // Without the AI the profile is not filled, but the pasted CV becomes the workspace's CV.
  // A CV taken without the AI is a success; the way on then says „weiter →“.
  it.each([
    ["kurz", "sk", "Bitte füg deinen Lebenslauf ein — oder wähle ein CV-PDF.", "", ""],
    [cv, "", "", NO_AI_CV_TAKEN, cv],
    [`\n  ${cv}  \n`, "", "", NO_AI_CV_TAKEN, cv],
  ])("refuses %j with key %j", async (text, key, error, notice, workspaceCv) => {
    shell = installFakeShell();
    if (key) localStorage.setItem("merovant_anthropic_key", key);
    onboarding.cvText = text;
    await onboarding.fromText(async () => ({}));
    expect([onboarding.error, onboarding.notice, onboarding.cvTaken]).toEqual([error, notice, notice !== ""]);
    expect([workspace.cvText, localStorage.getItem("merovant_cv") ?? ""]).toEqual([workspaceCv, workspaceCv]);
    expect([profile.filledFromCv, onboarding.step]).toEqual([false, "cv"]);
  });

  it("behaves as without AI access while no extraction is wired", async () => {
    shell = installFakeShell();
    localStorage.setItem("merovant_anthropic_key", "sk");
    onboarding.cvText = cv;
    await onboarding.fromText(null);
    expect(onboarding.notice).toBe(NO_AI_CV_TAKEN);
    expect(workspace.cvText).toBe(cv);
  });

  it.each([
    ["a CV the AI never read", `  ${cv} `, "", cv],
    ["nothing pasted", "  ", "Mein CV von vorher", "Mein CV von vorher"],
  ])("„ohne Lebenslauf weiter“ keeps %s as the workspace's CV", (_name, pasted, before, after) => {
    shell = installFakeShell();
    workspace.cvText = before;
    onboarding.cvText = pasted;
    onboarding.withoutCv();
    expect([workspace.cvText, onboarding.step, profile.filledFromCv]).toEqual([after, "foto", false]);
  });

  it("fills the profile, takes the CV text, renames the account and goes on to the photo", async () => {
    shell = installFakeShell({ list_users: () => [{ slug: "mein-profil", name: "Mein Profil", has_password: false, active: true }] });
    localStorage.setItem("merovant_ki_endpoint", "https://ki.example.ch/ki/v1/messages");
    onboarding.cvText = `  ${cv}  `;
    await onboarding.fromText(async () => ({ vorname: "Anna", nachname: "Muster", nationalitaet: "CH" }));
    expect(profile.record).toEqual({ vorname: "Anna", nachname: "Muster", nationalitaet: "Schweiz" });
    expect(workspace.cvText).toBe(cv);
    expect(localStorage.getItem("merovant_cv")).toBe(cv);
    expect(profile.filledFromCv).toBe(true);
    expect(onboarding.step).toBe("foto");
    await vi.waitFor(() => expect(shell.calls).toContainEqual(["rename_user", { slug: "mein-profil", newName: "Anna Muster" }]));
  });

  it("fills the profile but stays on a later step the user went on to while the CV was read", async () => {
    shell = installFakeShell();
    localStorage.setItem("merovant_anthropic_key", "sk");
    onboarding.cvText = cv;
    let answer: (fields: Record<string, string>) => void = () => {};
    const reading = onboarding.fromText(() => new Promise((resolve) => (answer = resolve)));
    onboarding.withoutCv();
    onboarding.toMissingFields();
    answer({ vorname: "Anna", nachname: "Muster" });
    await reading;
    expect(onboarding.step).toBe("fehlt");
    expect(profile.record).toEqual({ vorname: "Anna", nachname: "Muster" });
    expect(profile.filledFromCv).toBe(true);
  });

  it("shows a failed extraction behind its prefix", async () => {
    shell = installFakeShell();
    localStorage.setItem("merovant_anthropic_key", "sk");
    onboarding.cvText = cv;
    await onboarding.fromText(async () => Promise.reject(new Error("HTTP 401 (Schlüssel ungültig?)")));
    expect(onboarding.error).toBe("Konnte den Lebenslauf nicht lesen: HTTP 401 (Schlüssel ungültig?)");
    expect(onboarding.busy).toBe(false);
  });
});

describe("from a CV PDF", () => {
  const pdfShell = (text: string) =>
    installFakeShell({
      "plugin:dialog|open": () => "/home/anna/CV.pdf",
      add_document: () => ({ name: "CV.pdf", size: 10, kind: "lebenslauf" }),
      list_documents: () => [],
      extract_cv_photo: () => "data:image/jpeg;base64,GROSS",
      read_pdf: () => ({ text, pages: 1, has_text: true, kind: "lebenslauf" }),
      documents_text: () => `=== CV.pdf ===\n${text}`,
    });

  it("stores the PDF, takes its photo shrunk, loads the stored CV into the workspace, and asks in order", async () => {
    shell = pdfShell(cv);
    await onboarding.fromPdf(null);
    expect(shell.names()).toEqual([
      "plugin:dialog|open",
      "add_document",
      "list_documents",
      "extract_cv_photo",
      "save_app_data",
      "documents_text",
      "read_pdf",
    ]);
    expect(shell.calls[0][1]).toEqual({ multiple: false, filters: [{ name: "PDF", extensions: ["pdf"] }] });
    expect(shell.calls[3][1]).toEqual({ name: "CV.pdf" });
    expect(shell.calls[5][1]).toEqual({ kinds: ["lebenslauf"] });
    expect(shell.calls[6][1]).toEqual({ path: "/home/anna/CV.pdf" });
    expect(profile.field("foto")).toBe("klein:28");
    expect(onboarding.cvText).toBe(cv);
    // Without AI access the profile stays unfilled, but the workspace has the CV at once.
    expect([workspace.cvText, workspace.cvNote]).toEqual([cv, "✓ Lebenslauf automatisch aus deinen Dokumenten geladen."]);
    expect([onboarding.error, onboarding.notice, onboarding.cvTaken]).toEqual([
      "",
      "Foto übernommen — für die restlichen Angaben fehlt der KI-Zugang. Ergänze sie im Profil.",
      true,
    ]);
  });

  it.each<[string, Answer]>([
    ["holds no photo", () => null],
    ["cannot be searched for one", fails("Foto-Suche fehlgeschlagen: kaputt")],
  ])("says so when the PDF %s, and still takes the CV", async (_case, answer) => {
    shell = pdfShell(cv);
    shell.answer("extract_cv_photo", answer);
    await onboarding.fromPdf(null);
    expect(profile.field("foto")).toBe("");
    expect(workspace.cvText).toBe(cv);
    expect([onboarding.error, onboarding.notice, onboarding.cvTaken]).toEqual([
      "",
      "Kein Foto im PDF gefunden — für die restlichen Angaben fehlt der KI-Zugang. Ergänze sie im Profil.",
      true,
    ]);
  });

  it("keeps a CV text that the workspace already holds", async () => {
    shell = pdfShell(cv);
    workspace.cvText = "Mein eigener CV";
    await onboarding.fromPdf(null);
    expect(shell.names()).not.toContain("documents_text");
    expect(workspace.cvText).toBe("Mein eigener CV");
  });

  it("asks for text when the PDF holds hardly any", async () => {
    shell = pdfShell("  Seite 1 ");
    await onboarding.fromPdf(null);
    expect(onboarding.error).toBe("Aus dem PDF liess sich kaum Text lesen (Bild-/Scan-PDF?). Bitte Text einfügen.");
    expect(onboarding.cvText).toBe("Seite 1");
  });

  it("shows a failing read behind its prefix and does nothing when cancelled", async () => {
    shell = pdfShell(cv);
    shell.answer("read_pdf", fails("PDF-Text-Extraktion fehlgeschlagen: kaputt"));
    await onboarding.fromPdf(null);
    expect(onboarding.error).toBe("PDF konnte nicht gelesen werden: PDF-Text-Extraktion fehlgeschlagen: kaputt");
    shell.answer("plugin:dialog|open", () => null);
    onboarding.error = "";
    await onboarding.fromPdf(null);
    expect(onboarding.error).toBe("");
  });
});

describe("photo step", () => {
  it.each<[Record<string, Answer>, string]>([
    [{ add_document: fails("Kopieren fehlgeschlagen: x") }, "Konnte das PDF nicht öffnen."],
    [{ extract_cv_photo: () => null }, "In diesem PDF wurde kein eingebettetes Foto gefunden — du kannst unten ein Bild hochladen."],
    [{ extract_cv_photo: fails("Datei nicht gefunden.") }, "Foto-Extraktion fehlgeschlagen: Datei nicht gefunden."],
  ])("%#", async (answers, error) => {
    shell = installFakeShell({
      "plugin:dialog|open": () => "/h/CV.pdf",
      add_document: () => ({ name: "CV.pdf", size: 1, kind: "lebenslauf" }),
      ...answers,
    });
    await onboarding.photoFromPdf();
    expect(onboarding.error).toBe(error);
  });

  it("finishes into the profile screen and never shows again", () => {
    shell = installFakeShell();
    onboarding.finish();
    expect(localStorage.getItem("merovant_onboarded")).toBe("1");
    expect(app.view).toBe("profil");
    expect(onboarding.onboarded).toBe(true);
  });
});
