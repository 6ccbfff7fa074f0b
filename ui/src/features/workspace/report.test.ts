import { describe, expect, it } from "vitest";
import {
  dialColour,
  hasEnoughInput,
  issueBadge,
  missingDocumentsHint,
  nextStep,
  nextSteps,
  plausibilityTone,
  readReport,
  requestedDocuments,
} from "./report";

describe("colours and badges", () => {
  it.each([
    [100, "#1f9d55"],
    [75, "#1f9d55"],
    [74, "#d97706"],
    [72, "#d97706"],
    [50, "#d97706"],
    [49, "#f25c5c"],
  ])("dial %i", (value, colour) => {
    expect(dialColour(value)).toBe(colour);
  });

  it.each([
    [72, "good"],
    [70, "good"],
    [69, "warn"],
    [50, "warn"],
    [49, "bad"],
  ])("plausibility card %i", (score, tone) => {
    expect(plausibilityTone(score)).toBe(tone);
  });

  it.each([
    ["high", "🔴 Kritisch"],
    ["medium", "🟠 Hoch"],
    ["low", "🟡 Hinweis"],
    ["", "🟡 Hinweis"],
  ])("badge %s", (severity, badge) => {
    expect(issueBadge(severity)).toBe(badge);
  });
});

describe("requested documents", () => {
  const labels = ["Lebenslauf", "Arbeitszeugnisse", "Diplome / Ausbildungsnachweise", "Zertifikate", "Motivationsschreiben", "Foto"];
  const nothing = { kinds: [], cvText: "", letterText: "", hasResult: false };

  function statuses(situation: Parameters<typeof requestedDocuments>[1]) {
    return requestedDocuments(labels, situation).map((entry) => entry.status);
  }

  it.each([
    [nothing, ["missing", "missing", "missing", "missing", "missing", "check"]],
    [{ ...nothing, kinds: ["arbeitszeugnis"] }, ["missing", "have", "missing", "missing", "missing", "check"]],
    [{ ...nothing, kinds: ["weiterbildung"] }, ["missing", "missing", "have", "have", "missing", "check"]],
    [{ ...nothing, kinds: ["zeugnis"] }, ["missing", "have", "have", "have", "missing", "check"]],
    [{ ...nothing, kinds: ["lebenslauf", "anschreiben"] }, ["have", "missing", "missing", "missing", "have", "check"]],
    [{ ...nothing, cvText: " " + "x".repeat(31) + " " }, ["have", "missing", "missing", "missing", "missing", "check"]],
    [{ ...nothing, cvText: "x".repeat(30) }, ["missing", "missing", "missing", "missing", "missing", "check"]],
    [{ ...nothing, letterText: "Brief" }, ["missing", "missing", "missing", "missing", "have", "check"]],
    [{ ...nothing, hasResult: true }, ["missing", "missing", "missing", "missing", "have", "check"]],
  ])("%j", (situation, expected) => {
    expect(statuses(situation)).toEqual(expected);
  });

  it("names the missing ones in the hint", () => {
    const documents = requestedDocuments(["Lebenslauf", "Zertifikate", "Foto"], { ...nothing, kinds: ["lebenslauf"] });
    expect(missingDocumentsHint(documents)).toBe(
      "💡 Optional ergänzen: Für diese Stelle wurden zusätzlich gewünscht — Zertifikate. Du kannst sie in Mein Profil → Dokumente ablegen. Kein Muss: viele werden auch ohne alle Unterlagen eingeladen.",
    );
    expect(missingDocumentsHint(requestedDocuments(["Foto"], nothing))).toBe("");
  });
});

describe("next step", () => {
  const cv = "x".repeat(30);
  it.each([
    ["x".repeat(29), cv, true, true, nextSteps.enter],
    [cv, "  " + "y".repeat(29) + "  ", true, true, nextSteps.enter],
    [cv, cv, true, true, nextSteps.done],
    [cv, cv, true, false, nextSteps.generate],
    [cv, cv, false, true, nextSteps.analyse],
    [cv, cv, false, false, nextSteps.analyse],
  ])("%#", (cvText, jobText, hasReport, hasResult, text) => {
    expect(nextStep(cvText, jobText, hasReport, hasResult)).toBe(text);
  });

  it("counts code points", () => {
    expect(hasEnoughInput("😀".repeat(30), "😀".repeat(30))).toBe(true);
  });
});

describe("reading a report", () => {
  it("fills what is missing with empty values", () => {
    const report = readReport({ score: 40, missing: [{ term: "SAP", required: true }], plausibility: null });
    expect(report.score).toBe(40);
    expect(report.missing).toEqual([{ term: "SAP", norm: "", weight: 0, required: true, category: "", count: 0 }]);
    expect([report.present, report.implicit, report.format_warnings, report.requested_documents, report.outdated]).toEqual([[], [], [], [], []]);
    expect(report.plausibility).toBeNull();
    expect(readReport("kaputt").summary).toBe("");
  });
});
