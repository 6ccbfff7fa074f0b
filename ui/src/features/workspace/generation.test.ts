import { describe, expect, it } from "vitest";
import { loadedResult } from "../applications/loadApplication";
import {
  applicationRecord,
  applicationSavedNote,
  applicationTitle,
  applyNowNote,
  captionAt,
  documentSavedNote,
  findKeyword,
  manualResult,
  normaliseGeneration,
  notFoundText,
  parseStoredGeneration,
  pdfLabel,
  recheckLine,
  refillsEditors,
  scrollPosition,
  takeShortening,
  withoutShortening,
  type GenerationResult,
} from "./generation";

const EMPTY: GenerationResult = manualResult("", "");

describe("normalising a generation result", () => {
  it.each([
    ["not an object", "Brief", null],
    ["a list", [], null],
    ["null", null, null],
    ["an empty object", {}, EMPTY],
    [
      "wrong types",
      { anschreiben: 5, cv_optimiert: null, cv_vorschlaege: "x", eingebaute_keywords: ["SAP", 3], hinweise: ["h"], rueckfragen: {} },
      { ...EMPTY, eingebaute_keywords: ["SAP"] },
    ],
    [
      "entries of the wrong kind",
      {
        anschreiben: "Brief",
        cv_vorschlaege: [{ bereich: "Kenntnisse", vorschlag: 1 }, "frei"],
        rueckfragen: [{ frage: "Pensum?" }, { frage: "Ab wann?", optionen: ["Sofort", 2] }],
        kuerzungen: [{ titel: "T", vorher: "a" }],
      },
      {
        ...EMPTY,
        anschreiben: "Brief",
        cv_vorschlaege: [{ bereich: "Kenntnisse", vorschlag: "" }],
        rueckfragen: [
          { frage: "Pensum?", optionen: [] },
          { frage: "Ab wann?", optionen: ["Sofort"] },
        ],
        kuerzungen: [{ titel: "T", vorher: "a", nachher: "" }],
      },
    ],
  ])("%s", (_name, value, expected) => {
    expect(normaliseGeneration(value)).toEqual(expected);
  });

  it("gives a loaded application and the manual take-over every list", () => {
    const loaded = normaliseGeneration(loadedResult({ id: "1", titel: "T", datum: "", job: "", status: "", art: "", anschreiben: "B", cv_optimiert: "C" }));
    expect(loaded).toEqual(manualResult("B", "C"));
    expect(normaliseGeneration({ anschreiben: "B", cv_optimiert: "C", cv_vorschlaege: [], eingebaute_keywords: [], hinweise: "", rueckfragen: [] })).toEqual(
      manualResult("B", "C"),
    );
  });

  it("reads the stored copy", () => {
    expect(parseStoredGeneration("")).toBeNull();
    expect(parseStoredGeneration("{kaputt")).toBeNull();
    expect(parseStoredGeneration('"Brief"')).toBeNull();
    expect(parseStoredGeneration('{"anschreiben":"B"}')).toEqual({ ...EMPTY, anschreiben: "B" });
  });
});

describe("editor refill", () => {
  it.each([
    [null, true],
    [{ letter: "B", cv: "C" }, false],
    [{ letter: "B", cv: "C2" }, true],
    [{ letter: "B2", cv: "C" }, true],
  ])("after %j: %s", (pair, refills) => {
    expect(refillsEditors(manualResult("B", "C"), pair)).toBe(refills);
  });
});

describe("shortening", () => {
  const result: GenerationResult = {
    ...manualResult("Brief", "A lange Zeile B lange Zeile"),
    kuerzungen: [
      { titel: "Kürzen", vorher: "lange Zeile", nachher: "kurz $& $1" },
      { titel: "Leer", vorher: "", nachher: "x" },
      { titel: "Fehlt", vorher: "gibt es nicht", nachher: "x" },
    ],
  };

  it("replaces every occurrence literally and takes the proposal off the list", () => {
    const step = takeShortening("", result, 0);
    expect(step).toEqual({
      ok: true,
      cv: "A kurz $& $1 B kurz $& $1",
      result: { ...result, cv_optimiert: "A kurz $& $1 B kurz $& $1", kuerzungen: result.kuerzungen.slice(1) },
    });
  });

  it("works on the CV editor when it holds text, and never touches the letter", () => {
    const step = takeShortening("Eigene lange Zeile", result, 0);
    expect(step.ok && [step.cv, step.result.anschreiben]).toEqual(["Eigene kurz $& $1", "Brief"]);
  });

  it("refuses an empty passage, a missing one and the same proposal twice", () => {
    const message = "Textstelle für die Kürzung nicht exakt gefunden — bitte manuell anpassen.";
    expect(takeShortening("", result, 1)).toEqual({ ok: false, message });
    expect(takeShortening("", result, 2)).toEqual({ ok: false, message });
    const once = takeShortening("", { ...result, kuerzungen: [result.kuerzungen[0], result.kuerzungen[0]] }, 0);
    expect(once.ok).toBe(true);
    if (once.ok) expect(takeShortening(once.cv, once.result, 0)).toEqual({ ok: false, message });
    expect(takeShortening("", result, 9)).toEqual({ ok: false, message });
  });

  it("keeps the text when a proposal is declined", () => {
    expect(withoutShortening(result, 1)).toEqual({ ...result, kuerzungen: [result.kuerzungen[0], result.kuerzungen[2]] });
  });
});

describe("keyword in the letter", () => {
  it.each([
    ["Ich kenne SAP gut.", " sap ", { start: 10, end: 13, line: 0 }],
    ["Zeile 1\nZeile 2 mit Excel\nx", "EXCEL", { start: 20, end: 25, line: 1 }],
    ["Kenntnisse in (C++) und $&", "(c++)", { start: 14, end: 19, line: 0 }],
    ["Ohne Treffer", "SAP", null],
    ["Text", "   ", null],
  ])("%j / %j", (letter, keyword, place) => {
    expect(findKeyword(letter, keyword)).toEqual(place);
  });

  it("centres the line", () => {
    expect(scrollPosition(10, 22, 200)).toBe(120);
    expect(scrollPosition(1, Number.NaN, 200)).toBe(0);
    expect(scrollPosition(20, 0, 100)).toBe(350);
  });

  it("says when the keyword is not there", () => {
    expect(notFoundText("SAP")).toBe(
      '„SAP" steht nicht wörtlich im Anschreiben — Kestrune hat es vielleicht sinngemäss eingebaut (Synonym/Umschreibung) oder es gehört in den Lebenslauf. Wenn es nicht passt, wähle es ab.',
    );
  });
});

describe("application record", () => {
  const now = new Date(2026, 0, 4, 10, 30).getTime();

  it("builds the record with a fixed clock", () => {
    const record = applicationRecord({
      now,
      jobText: "\n  \n  Koch (m/w) 100%\nBeschreibung",
      jobUrl: "  https://jobs.example/1  ",
      editLetter: "  ",
      editCv: "Mein CV",
      result: manualResult("KI-Brief", "KI-CV"),
    });
    expect(record).toEqual({
      id: String(now),
      titel: "  Koch (m/w) 100%",
      datum: "4.1.2026",
      job: "\n  \n  Koch (m/w) 100%\nBeschreibung",
      url: "https://jobs.example/1",
      status: "beworben",
      art: "Elektronisch (Online/E-Mail)",
      anschreiben: "KI-Brief",
      cv_optimiert: "Mein CV",
    });
    expect(Object.keys(record)).toEqual(["id", "titel", "datum", "job", "url", "status", "art", "anschreiben", "cv_optimiert"]);
  });

  it("leaves the link out when there is none", () => {
    const record = applicationRecord({ now, jobText: "", jobUrl: " ", editLetter: "", editCv: "", result: null });
    expect(record.titel).toBe("Bewerbung");
    expect("url" in record).toBe(false);
    expect([record.anschreiben, record.cv_optimiert]).toEqual(["", ""]);
  });

  it.each([
    // The company or a label line first: the analysis's title names the position.
    ["Transporte Wälti AG · Galmiz FR\nChauffeur Kat. C/CE (m/w/d) – 100 %", "Chauffeur Kat. C/CE", "Chauffeur Kat. C/CE"],
    ["Vertragsart: Festanstellung\n- Koch EFZ", "Koch EFZ", "Koch EFZ"],
    // The title found inside the line that leads to it.
    ["Muster AG\nZur Verstärkung suchen wir eine/n Elektroplaner/in (80 %)", "Elektroplaner/in", "Elektroplaner/in"],
    // A title-first ad keeps its first line as written.
    ["  Koch (m/w) 100%\nBeschreibung", "Koch", "  Koch (m/w) 100%"],
    ["# • Koch EFZ – 100 %", "Koch EFZ", "# • Koch EFZ – 100 %"],
    ["Lastwagenchauffeur/in Kat. C (m/w/d) 100 %\nText", "Lastwagenchauffeur/in Kat. C", "Lastwagenchauffeur/in Kat. C (m/w/d) 100 %"],
    // A first line that only begins with the title's letters is another line.
    ["Kochschule Muster AG\nKoch (m/w/d) 100 %", "Koch", "Koch"],
    ["Hotel Seeblick, Weggis\nSous-Chef\nIhr Profil\n- Erfahrung als Koch", "Sous-Chef", "Sous-Chef"],
    // No analysis, or a title of another ad analysed before.
    ["Muster AG\nKoch", "", "Muster AG"],
    ["Muster AG\nKoch", "Maurer", "Muster AG"],
    ["", "Koch", "Bewerbung"],
  ])("titles %j with the job title %j as %j", (jobText, jobTitle, titel) => {
    expect(applicationTitle(jobText, jobTitle)).toBe(titel);
    expect(applicationRecord({ now, jobText, jobTitle, jobUrl: "", editLetter: "", editCv: "", result: null }).titel).toBe(titel);
  });

  it("cuts title and PDF label by code points", () => {
    const line = "x".repeat(100);
    expect(applicationTitle(line)).toHaveLength(80);
    expect(pdfLabel(applicationTitle(line))).toHaveLength(60);
    const emoji = "x".repeat(79) + "😀" + "y";
    expect(applicationTitle(emoji)).toBe("x".repeat(79) + "😀");
    expect(pdfLabel("x".repeat(59) + "😀😀")).toBe("x".repeat(59) + "😀");
    expect(pdfLabel("")).toBe("Bewerbung");
  });
});

describe("notes", () => {
  it.each([
    [false, false, [], "⚠️ Kein Link hinterlegt — trag die Inserat-URL oben ein. 📎 Diese Unterlagen anhängen: Lebenslauf, Arbeitszeugnisse, Zertifikate."],
    [
      true,
      true,
      ["Lebenslauf", "Foto"],
      "✓ Bewerbungs-Link im Browser geöffnet. ✓ Anschreiben kopiert (im Formular mit Strg+V einfügen). 📎 Diese Unterlagen anhängen: Lebenslauf, Foto.",
    ],
  ])("apply now with link %s, copied %s", (link, copied, documents, note) => {
    expect(applyNowNote(link, copied, documents)).toBe(note);
  });

  it("words the saves", () => {
    expect(documentSavedNote("Anschreiben")).toBe('✓ Anschreiben gespeichert — bleibt erhalten + als PDF im Ordner „Bewerbungen-PDF".');
    expect(applicationSavedNote(2)).toBe('✓ Gespeichert — 2 PDF(s) im Ordner „Bewerbungen-PDF" abgelegt.');
  });
});

describe("re-check row", () => {
  const hit = (term: string, required: boolean) => ({ term, norm: term, weight: 1, required, category: "", count: 1 });

  it.each([
    [{ score: 70, required_score: 80, missing: [] }, { score: 70, required_score: 60 }, ["70% → 70%", "(+0)", true, "60% → 80%", "✓ Keine Pflicht-Lücken mehr!"]],
    [
      { score: 55, required_score: 40, missing: [hit("a", true), hit("b", false), hit("c", true)] },
      { score: 60, required_score: 50 },
      ["60% → 55%", "(-5)", false, "50% → 40%", "Noch offen: a, c"],
    ],
    [{ score: 90, required_score: 100, missing: [] }, null, ["90%", "", true, "100%", "✓ Keine Pflicht-Lücken mehr!"]],
  ])("%j against %j", (recheck, report, expected) => {
    const line = recheckLine(recheck, report);
    expect([line.total, line.difference, line.rise, line.required, line.open]).toEqual(expected);
  });

  it("names at most six open required terms", () => {
    const missing = ["1", "2", "3", "4", "5", "6", "7"].map((term) => hit(term, true));
    expect(recheckLine({ score: 1, required_score: 1, missing }, null).open).toBe("Noch offen: 1, 2, 3, 4, 5, 6");
  });
});

describe("loading captions", () => {
  it("cycles", () => {
    expect([0, 1, 2, 3, 4].map(captionAt)).toEqual([
      "Kestrune liest die Stellenanzeige …",
      "Kestrune gleicht mit deinem Lebenslauf ab …",
      "Kestrune schreibt dein Anschreiben …",
      "Kestrune poliert den Lebenslauf ATS-sauber …",
      "Kestrune liest die Stellenanzeige …",
    ]);
  });
});
