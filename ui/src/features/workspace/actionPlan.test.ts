import { describe, expect, it } from "vitest";
import { actionPlan, GO_STEP, headline, shownPotential, stepIcon } from "./actionPlan";
import type { KeywordHit } from "./report";

function hit(term: string, required = false): KeywordHit {
  return { term, norm: term.toLowerCase(), weight: 1, required, category: "skill", count: 1 };
}

function report(extra: Partial<Parameters<typeof actionPlan>[0]> = {}) {
  return { score: 50, present: [], implicit: [], missing: [], format_warnings: [], ...extra };
}

describe("action plan", () => {
  it("works out the potential and keeps it hidden when it is not above the score", () => {
    const plan = actionPlan(report({ score: 85, present: [hit("a"), hit("b"), hit("c")], implicit: [hit("d")], missing: [hit("e", true), hit("f")] }));
    expect(plan.potential).toBe(83);
    expect(shownPotential(plan, 85)).toBeNull();
    expect(shownPotential(plan, 70)).toBe(83);
    expect(actionPlan(report()).potential).toBeNull();
  });

  it.each([
    [80, "Stark! Nur noch Feinschliff — dann sitzt die Bewerbung."],
    [79, "Solide Basis. Mit wenigen gezielten Schritten wird sie richtig stark."],
    [60, "Solide Basis. Mit wenigen gezielten Schritten wird sie richtig stark."],
    [59, "Hier steckt viel Potenzial — die folgenden Schritte heben deinen Match deutlich."],
  ])("headline for %i", (score, text) => {
    expect(headline(score)).toBe(text);
  });

  it("lists the steps in order, format steps stable by severity", () => {
    const plan = actionPlan(
      report({
        missing: [hit("SAP", true), hit("Excel"), hit("Word"), hit("Teams"), hit("Zoom"), hit("Jira")],
        implicit: [hit("LKW")],
        format_warnings: [
          { code: "a", severity: "low", message: "L1" },
          { code: "b", severity: "odd", message: "O1" },
          { code: "c", severity: "high", message: "H1" },
          { code: "d", severity: "medium", message: "M1" },
          { code: "e", severity: "high", message: "H2" },
        ],
      }),
    );
    expect(plan.steps.map((step) => [step.kind, step.sev, step.text])).toEqual([
      [
        "keyword",
        undefined,
        "Diese Pflicht-Begriffe fehlen noch im CV: SAP. Die meisten kannst du belegen (Erfahrung/Zeugnisse) — lass sie die KI ehrlich einbauen.",
      ],
      ["keyword", undefined, "Optional zusätzlich, falls zutreffend: Excel, Word, Teams, Zoom."],
      [
        "keyword",
        undefined,
        "Sinngemäss schon belegt, aber nicht wörtlich: LKW. Inhaltlich ist es da (z. B. „LKW“ über „Chauffeur Kat. CE“) — viele ATS suchen aber das exakte Wort. Lass es die KI ehrlich wörtlich ergänzen.",
      ],
      ["format", "high", "H1"],
      ["format", "high", "H2"],
      ["format", "medium", "M1"],
      ["format", "low", "L1"],
      ["format", "odd", "O1"],
      ["go", undefined, GO_STEP],
    ]);
    expect(plan.steps.map(stepIcon)).toEqual(["🔑", "🔑", "🔑", "⚠️", "⚠️", "📄", "💡", "💡", "✨"]);
  });

  it("offers optional terms only while fewer than four required ones are missing", () => {
    const required = ["A", "B", "C", "D", "E", "F", "G"].map((term) => hit(term, true));
    const plan = actionPlan(report({ missing: [...required, hit("x")] }));
    expect(plan.steps.map((step) => step.text)).toEqual([
      "Diese Pflicht-Begriffe fehlen noch im CV: A, B, C, D, E, F. Die meisten kannst du belegen (Erfahrung/Zeugnisse) — lass sie die KI ehrlich einbauen.",
      GO_STEP,
    ]);
    expect(actionPlan(report({ missing: [...required.slice(0, 3), hit("x")] })).steps).toHaveLength(3);
  });

  it("copes with a report without implicit terms", () => {
    expect(actionPlan({ score: 10, present: [hit("a")], missing: [], format_warnings: [], implicit: null }).potential).toBe(100);
  });
});
