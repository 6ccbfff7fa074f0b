import { describe, expect, it } from "vitest";
import {
  analysisInput,
  companyHitDetails,
  companyPlaceholder,
  detectCompany,
  duplicateOf,
  duplicateQuestion,
  duplicateWarning,
  importOutcome,
  loadableLink,
  paneWarnings,
  SCAN_WARNING,
  SCAN_WITHOUT_TEXT,
} from "./panes";

const LETTER = "Sehr geehrte Damen und Herren, ich bewerbe mich hiermit auf die ausgeschriebene Stelle als Koch.";

describe("pane warnings", () => {
  it.each([
    [LETTER, ["coverLetter"]],
    [LETTER + " Mein Lebenslauf liegt bei.", []],
    ["Sehr geehrte Frau Muster, danke.", []],
    ["Wir suchen eine Köchin (m/w/d) für unser Team. Deine Aufgaben: kochen, planen und einkaufen im Betrieb.", ["jobAd"]],
    ["Wir suchen eine Köchin für unser Team in der schönen Stadt Bern, die gerne kocht und plant.", []],
    ["★ SAP ★ Excel ★ Word", ["resultKeywords"]],
    ["★ SAP ★ Excel", []],
    ["Fehlende Schlagwörter: SAP", ["resultKeywords"]],
    [LETTER + " Wir bieten viel. Dein Profil passt. ★★★", ["coverLetter", "jobAd", "resultKeywords"]],
  ])("%j", (cv, expected) => {
    expect(paneWarnings(cv)).toEqual(expected);
  });

  it("needs 60 characters after trimming for the first two", () => {
    const short = "Sehr geehrte Damen und Herren, ich bewerbe mich hier.";
    expect(paneWarnings(`   ${short}   `)).toEqual([]);
    expect(paneWarnings(short + " " + "x".repeat(60 - short.length - 1))).toEqual(["coverLetter"]);
  });
});

describe("duplicate warning", () => {
  const list = [
    { titel: "Koch", datum: "1.2.2026", url: "https://jobs.example/koch" },
    { titel: "Mitarbeiter Logistik", datum: "3.2.2026" },
    { titel: "Mitarbeiter Logistik", datum: "4.2.2026", url: "https://x" },
  ];

  it.each([
    [" HTTPS://JOBS.EXAMPLE/KOCH ", "Irgendwas", "1.2.2026"],
    ["", "Koch\nBeschreibung", null],
    ["", "\n  \n  mitarbeiter logistik  \nText", "3.2.2026"],
    ["https://other", "Mitarbeiter Logistik", "3.2.2026"],
    ["https://x", "Mitarbeiter Logistik", "3.2.2026"],
    ["", "", null],
  ])("%j / %j", (link, ad, datum) => {
    expect(duplicateOf(link, ad, list)?.datum ?? null).toBe(datum);
  });

  it("compares the position an application would be saved under", () => {
    const saved = [{ titel: "Chauffeur Kat. C/CE", datum: "5.2.2026" }, { titel: "Transporte Wälti AG", datum: "6.2.2026" }];
    const otherJob = "Transporte Wälti AG\nDisponent Strasse\nText";
    expect(duplicateOf("", otherJob, saved, "Disponent Strasse")).toBeNull();
    expect(duplicateOf("", "Transporte Wälti AG\nChauffeur Kat. C/CE\nText", saved, "Chauffeur Kat. C/CE")?.datum).toBe("5.2.2026");
    expect(duplicateOf("", otherJob, saved)?.datum).toBe("6.2.2026");
  });

  it("words the warning and the question", () => {
    expect(duplicateWarning(list[1])).toEqual([
      { text: "⚠️ Auf diese Stelle hast du dich schon am " },
      { text: "3.2.2026", bold: true },
      { text: ' beworben („Mitarbeiter Logistik").' },
    ]);
    expect(duplicateQuestion(list[0])).toBe("Auf diese Stelle hast du dich schon am 1.2.2026 beworben (Koch).\n\nTrotzdem nochmal speichern?");
  });
});

describe("company detection", () => {
  it.each([
    ["Wir suchen für die Muster Holding AG eine Köchin", "Muster Holding AG"],
    ["Die Muster AG sucht", "Muster AG"],
    ["DIE Muster AG sucht", "Muster AG"],
    ["Bei Muster & Co. AG", "Co. AG"],
    ["Für Brot-Bäcker GmbH in Bern", "Brot-Bäcker GmbH"],
    ["The Example Ltd is hiring", "Example Ltd"],
    ["Arbeiten bei Alpen Sàrl", "Alpen Sàrl"],
    ["Nestlé SA, Vevey", "Nestlé SA"],
    ["Eins Zwei Drei Vier Fünf Sechs AG", "Zwei Drei Vier Fünf Sechs AG"],
    ["Muster 24 AG", "Muster 24 AG"],
    ["Muster AGB gelten", ""],
    ["muster ag", ""],
    ["Muster SAP Team", ""],
    ["", ""],
  ])("%j → %j", (ad, name) => {
    expect(detectCompany(ad)).toBe(name);
  });

  it("writes a hit's details", () => {
    expect(companyHitDetails({ name: "Muster AG", uid: "CHE-1", seat: "Bern", canton: "BE", status: "ACTIVE" })).toBe(
      " · Bern (BE) · aktiv · CHE-1",
    );
    expect(companyHitDetails({ name: "X", uid: "", seat: "", canton: "", status: "DELETED" })).toBe(" · DELETED");
    expect(companyHitDetails({ name: "X", uid: "", seat: "", canton: "", status: "" })).toBe("");
    expect(companyPlaceholder("Muster AG")).toBe("Firma prüfen (erkannt: Muster AG)");
    expect(companyPlaceholder("")).toBe("Firmenname für Handelsregister-Check (Zefix)");
  });
});

describe("link load", () => {
  it.each([
    ["  jobs.example/1 ", "https://jobs.example/1"],
    ["HTTP://127.0.0.1:8080/ad", "HTTP://127.0.0.1:8080/ad"],
    ["Https://x.ch", "Https://x.ch"],
    ["ftp://x.ch", "https://ftp://x.ch"],
    ["   ", ""],
  ])("%j → %j", (link, expected) => {
    expect(loadableLink(link)).toBe(expected);
  });
});

describe("PDF import", () => {
  it.each([
    [{ text: "T", has_text: true, kind: "arbeitszeugnis" }, "cv", false, '⚠️ Das ist ein „Arbeitszeugnis", kein Lebenslauf. Was soll ich tun?', true],
    [{ text: "T", has_text: true, kind: "lebenslauf" }, "job", false, '⚠️ Das ist ein „Lebenslauf", kein Stellenanzeige. Was soll ich tun?', true],
    [{ text: "T", has_text: true, kind: "sonstiges" }, "job", false, '⚠️ Das ist ein „Dokument", kein Stellenanzeige. Was soll ich tun?', true],
    [{ text: "T", has_text: true, kind: "unbekannt" }, "cv", true, '✓ Erkannt als „unklar" und geladen.', false],
    [{ text: "T", has_text: true, kind: "lebenslauf" }, "cv", true, '✓ Erkannt als „Lebenslauf" und geladen.', false],
    [{ text: "Seite 1", has_text: false, kind: "arbeitszeugnis" }, "cv", true, SCAN_WARNING, true],
    [{ text: " \n\f ", has_text: false, kind: "unbekannt" }, "job", false, SCAN_WITHOUT_TEXT, true],
    [{ text: "", has_text: false, kind: "unbekannt" }, "cv", false, SCAN_WITHOUT_TEXT, true],
  ] as const)("%j into %s", (result, target, load, msg, warn) => {
    const outcome = importOutcome(result, target);
    expect([outcome.load, outcome.notice]).toEqual([load, { msg, warn }]);
  });
});

describe("analysis input", () => {
  const certificates = "=== Zeugnis A.pdf ===\nText A\n=== Zeugnis B.pdf ===\nText B";

  it("appends the blocks byte for byte and names them in the note", () => {
    expect(analysisInput("  Mein CV \n", "Führerausweis Kategorien: B", certificates)).toEqual({
      cv:
        "  Mein CV \n\n\n--- Führerausweis & Qualifikationen (aus meinem Profil) ---\nFührerausweis Kategorien: B" +
        "\n\n--- Belegte Qualifikationen aus meinen Zeugnissen ---\n" +
        certificates,
      note: "Profil-Qualifikationen (Führerausweis/CZV) + 2 Zeugnis(se) automatisch einbezogen",
    });
  });

  it.each([
    ["", null, { cv: "CV", note: "" }],
    ["", "  \n ", { cv: "CV", note: "" }],
    ["", "Text ohne Kopf", { cv: "CV\n\n--- Belegte Qualifikationen aus meinen Zeugnissen ---\nText ohne Kopf", note: "" }],
    ["", "x === y\n=== A ===", { cv: "CV\n\n--- Belegte Qualifikationen aus meinen Zeugnissen ---\nx === y\n=== A ===", note: "1 Zeugnis(se) automatisch einbezogen" }],
    ["Q", null, { cv: "CV\n\n--- Führerausweis & Qualifikationen (aus meinem Profil) ---\nQ", note: "Profil-Qualifikationen (Führerausweis/CZV) automatisch einbezogen" }],
  ])("qualifications %j, certificates %j", (qualifications, certs, expected) => {
    expect(analysisInput("CV", qualifications, certs)).toEqual(expected);
  });
});
