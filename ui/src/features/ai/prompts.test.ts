import { describe, expect, it } from "vitest";
import {
  answersText,
  applicantBlock,
  cvPrompt,
  cvWithQualifications,
  documentPrompt,
  formInput,
  letterPrompt,
  longDate,
  missingKeywords,
  profilePrompt,
  structurePrompt,
  type LetterInput,
} from "./prompts";

const anna = { vorname: " Anna ", nachname: "Muster", adresse: "Bahnhofstrasse 1", plzort: "8000 Zürich", telefon: "079 123 45 67", email: "anna@example.ch", geburtsdatum: "1.2.1990", nationalitaet: "Italien", aufenthaltsstatus: "C (Niederlassungsbewilligung)", zivilstand: "ledig" };

describe("applicant block", () => {
  it.each([
    [anna, "short", "Anna Muster\nBahnhofstrasse 1\n8000 Zürich\nTel: 079 123 45 67\nE-Mail: anna@example.ch"],
    [anna, "full", "Anna Muster\nBahnhofstrasse 1\n8000 Zürich\nTel: 079 123 45 67\nE-Mail: anna@example.ch\nGeburtsdatum: 1.2.1990\nNationalität: Italien\nAufenthaltsbewilligung: C (Niederlassungsbewilligung)\nZivilstand: ledig"],
    [{ nachname: "Muster", email: "  " }, "short", "Muster"],
    [{ geburtsdatum: "1.2.1990" }, "short", ""],
    [{ geburtsdatum: "1.2.1990" }, "full", "Geburtsdatum: 1.2.1990"],
    [{ vorname: 5, telefon: "  079  " }, "short", "Tel: 079"],
    [null, "full", ""],
  ] as const)("%j (%s)", (profile, form, expected) => {
    expect(applicantBlock(profile, form)).toBe(expected);
  });
});

describe("pieces", () => {
  it("appends the qualifications under their heading", () => {
    expect(cvWithQualifications("CV", "")).toBe("CV");
    expect(cvWithQualifications("CV", "CZV (Chauffeurausweis / obligatorische Weiterbildung): vorhanden, gültig")).toBe(
      "CV\n\n--- Führerausweis & Qualifikationen (aus meinem Profil) ---\nCZV (Chauffeurausweis / obligatorische Weiterbildung): vorhanden, gültig",
    );
  });

  it.each([
    [{ 1: " 80 % " }, "frage", "- Pensum?: 80 %"],
    [{ 0: "Ja", 2: "B2" }, "frage", "- Führerausweis C?: Ja\n- Englisch?: B2"],
    [{ 0: "  ", 1: "" }, "frage", ""],
    [{ 2: "B2" }, "punkt", "- Sprachniveau: B2"],
  ] as const)("answers %j by %s", (answers, label, expected) => {
    const questions = [
      { frage: "Führerausweis C?", punkt: "Ausweis" },
      { frage: "Pensum?", punkt: "Pensum" },
      { frage: "Englisch?", punkt: "Sprachniveau" },
    ];
    expect(answersText(questions, answers, label)).toBe(expected);
  });

  it.each([
    [new Date(2026, 11, 14), "14. Dezember 2026"],
    [new Date(2026, 0, 4), "4. Januar 2026"],
    [new Date(2027, 2, 1), "1. März 2027"],
  ])("long date %s", (date, expected) => {
    expect(longDate(date)).toBe(expected);
  });

  it("takes missing then implicit terms", () => {
    expect(missingKeywords({ missing: [{ term: "SAP" }, { term: "Excel" }], implicit: [{ term: "Teamfähigkeit" }] })).toEqual(["SAP", "Excel", "Teamfähigkeit"]);
    expect(missingKeywords(null)).toEqual([]);
  });

  it.each([
    [{}, ""],
    [{ berufserfahrung: " Chauffeur ", sprachen: "Deutsch" }, "BERUFSERFAHRUNG:\nChauffeur\n\nSPRACHEN:\nDeutsch"],
    [{ ausbildung: "EFZ", kenntnisse: "  " }, "AUSBILDUNG:\nEFZ"],
  ])("form %j", (fields, expected) => {
    expect(formInput(fields)).toBe(expected);
  });

  it("writes the short prompts", () => {
    expect(profilePrompt("")).toBe("LEBENSLAUF:\n(leer)");
    expect(profilePrompt("CV")).toBe("LEBENSLAUF:\nCV");
    expect(documentPrompt("Text")).toBe("Hier ist der eingelesene Text eines Dokuments:\n\nText\n\nBereite ihn nach den Regeln auf.");
    expect(structurePrompt("")).toBe("Wandle diesen Lebenslauf in die JSON-Struktur um:\n\n(leer)");
  });
});

describe("letter prompt", () => {
  const base: LetterInput = { cv: "MEIN CV", job: "Chauffeur C gesucht", missing: [], tone: "sachlich-professionell", certificates: "", profile: {}, date: "14. Dezember 2026", answers: "" };

  it("carries the placeholders and (keine erkannt) when nothing is known", () => {
    const prompt = letterPrompt(base);
    expect(prompt.startsWith("Hier sind die Unterlagen.\n\n=== LEBENSLAUF (IST-ZUSTAND) ===\nMEIN CV\n\n=== STELLENANZEIGE ===\nChauffeur C gesucht\n\n")).toBe(true);
    expect(prompt).toContain(
      "\n\n=== FEHLENDE SCHLAGWÖRTER (laut ATS-Check) ===\n(keine erkannt)\n\n=== BEWERBER (für den Briefkopf — NUR diese Angaben verwenden, nichts erfinden) ===\n(keine persönlichen Angaben hinterlegt — verwende Platzhalter in [eckigen Klammern])\nHeutiges Datum: 14. Dezember 2026\n\nAUFGABE:\n1. ",
    );
    expect(prompt).not.toContain("ZEUGNISSE");
    expect(prompt).not.toContain("ANTWORTEN");
    expect(prompt).toContain("(Tonalität: sachlich-professionell)");
    expect(prompt.endsWith("\n\nErfinde nichts. Nutze nur Informationen aus dem Lebenslauf. Bei Unklarheiten: nachfragen.")).toBe(true);
    expect(prompt.match(/^\d\. /gm)).toHaveLength(7);
  });

  it("adds certificates, keywords, the applicant and the answers", () => {
    const prompt = letterPrompt({ ...base, missing: ["SAP", "ADR"], certificates: "=== zeugnis.pdf ===\nsehr gut", profile: anna, date: "", answers: "- Pensum?: 80 %" });
    expect(prompt).toContain(
      "MEIN CV\n\n=== ZEUGNISSE / BELEGTE QUALIFIKATIONEN (echt — du DARFST dich darauf stützen) ===\n=== zeugnis.pdf ===\nsehr gut\n\n=== STELLENANZEIGE ===",
    );
    expect(prompt).toContain("=== FEHLENDE SCHLAGWÖRTER (laut ATS-Check) ===\nSAP, ADR\n");
    expect(prompt).toContain("nichts erfinden) ===\nAnna Muster\nBahnhofstrasse 1\n8000 Zürich\nTel: 079 123 45 67\nE-Mail: anna@example.ch\nHeutiges Datum: (unbekannt — [Datum] als Platzhalter setzen)\n\n");
    expect(prompt).toContain(
      "\n\n=== ANTWORTEN DES BEWERBERS AUF OFFENE RÜCKFRAGEN ===\nArbeite diese Antworten verbindlich in Anschreiben UND cv_optimiert ein (ersetze die zugehörigen Platzhalter/Lücken). Nichts dazuerfinden. Bereits geklärte Punkte NICHT erneut als Rückfrage stellen.\n- Pensum?: 80 %\n\nAUFGABE:",
    );
    expect(prompt).not.toContain("Geburtsdatum");
  });
});

describe("CV prompt", () => {
  it.each([
    // The full form still finds data where the short form would not.
    [{ geburtsdatum: "1.2.1990" }, "=== BEWERBERDATEN (für den Kopf — nur diese verwenden) ===\nGeburtsdatum: 1.2.1990\n\n"],
    [{}, "=== BEWERBERDATEN (für den Kopf — nur diese verwenden) ===\n(keine Profil-Angaben hinterlegt — Platzhalter in [eckigen Klammern] verwenden)\n\n"],
  ])("applicant %j", (profile, expected) => {
    expect(cvPrompt({ mode: "verbessern", input: "CV", profile, certificates: "", answers: "" })).toContain(expected);
  });

  it("improves", () => {
    expect(cvPrompt({ mode: "verbessern", input: "CV", profile: {}, certificates: "Z", answers: "- Ausweis: C" })).toBe(
      [
        "VERBESSERE den folgenden Lebenslauf (Struktur, Formulierung, ATS-Tauglichkeit, Schweizer Standard). Inhalte WAHR lassen, nichts erfinden.",
        "",
        "=== BEWERBERDATEN (für den Kopf — nur diese verwenden) ===",
        "(keine Profil-Angaben hinterlegt — Platzhalter in [eckigen Klammern] verwenden)",
        "",
        "=== ZEUGNISSE / BELEGE (echt, du DARFST dich darauf stützen) ===",
        "Z",
        "",
        "=== ANTWORTEN DES BEWERBERS AUF OFFENE PUNKTE ===",
        "Arbeite diese Antworten verbindlich in den Lebenslauf ein (ersetze die zugehörigen Platzhalter/Lücken). Nichts dazuerfinden. Bereits geklärte Punkte NICHT erneut als Rückfrage stellen.",
        "- Ausweis: C",
        "",
        "=== BESTEHENDER LEBENSLAUF ===",
        "CV",
      ].join("\n"),
    );
  });

  it("creates from an empty input", () => {
    const prompt = cvPrompt({ mode: "erstellen", input: "", profile: anna, certificates: " ", answers: "" });
    expect(prompt.startsWith("ERSTELLE aus den folgenden Angaben einen vollständigen, sauberen Lebenslauf.\n\n")).toBe(true);
    expect(prompt.endsWith("\n\n=== ANGABEN / STICHWORTE ===\n(leer)")).toBe(true);
    expect(prompt).not.toContain("ZEUGNISSE");
  });

  it("asks for cuts with a page target", () => {
    const prompt = cvPrompt({ mode: "verbessern", input: "CV", profile: {}, certificates: "", answers: "", pageTarget: 3 });
    expect(prompt.startsWith("Der folgende Lebenslauf ist ZU LANG für den Schweizer Standard (max 3 Seiten, ideal 2).")).toBe(true);
    expect(prompt).toContain("etwa 3 A4-Seiten");
    expect(prompt.endsWith("=== BESTEHENDER LEBENSLAUF ===\nCV")).toBe(true);
  });
});
