// The action plan drawn from the analysis report: a headline by the score, the match that
// honest additions could reach, and the steps in a fixed order. Pure.

import type { AtsReport } from "./report";

export type StepKind = "keyword" | "format" | "go";

export interface PlanStep {
  kind: StepKind;
  sev?: string;
  text: string;
}

export interface ActionPlan {
  headline: string;
  potential: number | null;
  steps: PlanStep[];
}

type PlanReport = Pick<AtsReport, "score" | "present" | "missing" | "format_warnings"> & { implicit?: AtsReport["implicit"] | null };

const SEVERITY_ORDER: Readonly<Record<string, number>> = { high: 0, medium: 1, low: 2 };

function severityRank(severity: string): number {
  return Object.hasOwn(SEVERITY_ORDER, severity) ? SEVERITY_ORDER[severity] : 3;
}

function terms(entries: readonly { term: string }[], count: number): string {
  return entries
    .slice(0, count)
    .map((entry) => entry.term)
    .join(", ");
}

export const GO_STEP =
  "Jetzt von der KI optimieren lassen — sie baut die belegbaren Begriffe ehrlich ein und macht den Lebenslauf ATS-sauber (einspaltig, Standard-Überschriften, einheitliche Datumsangaben).";

export function headline(score: number): string {
  if (score >= 80) return "Stark! Nur noch Feinschliff — dann sitzt die Bewerbung.";
  if (score >= 60) return "Solide Basis. Mit wenigen gezielten Schritten wird sie richtig stark.";
  return "Hier steckt viel Potenzial — die folgenden Schritte heben deinen Match deutlich.";
}

export function actionPlan(report: PlanReport): ActionPlan {
  const requiredMissing = report.missing.filter((entry) => entry.required);
  const optionalMissing = report.missing.filter((entry) => !entry.required);
  const implicit = report.implicit ?? [];
  const found = report.present.length + implicit.length;
  const all = found + report.missing.length;
  const potential = all > 0 ? Math.round(((found + requiredMissing.length) / all) * 100) : null;

  const steps: PlanStep[] = [];
  if (requiredMissing.length > 0)
    steps.push({
      kind: "keyword",
      text: `Diese Pflicht-Begriffe fehlen noch im CV: ${terms(requiredMissing, 6)}. Die meisten kannst du belegen (Erfahrung/Zeugnisse) — lass sie die KI ehrlich einbauen.`,
    });
  if (optionalMissing.length > 0 && requiredMissing.length < 4)
    steps.push({ kind: "keyword", text: `Optional zusätzlich, falls zutreffend: ${terms(optionalMissing, 4)}.` });
  if (implicit.length > 0)
    steps.push({
      kind: "keyword",
      text: `Sinngemäss schon belegt, aber nicht wörtlich: ${terms(implicit, 6)}. Inhaltlich ist es da (z. B. „LKW“ über „Chauffeur Kat. CE“) — viele ATS suchen aber das exakte Wort. Lass es die KI ehrlich wörtlich ergänzen.`,
    });
  // A stable sort keeps the report's order within one severity.
  const formats = [...report.format_warnings].sort((a, b) => severityRank(a.severity) - severityRank(b.severity));
  for (const warning of formats) steps.push({ kind: "format", sev: warning.severity, text: warning.message });
  steps.push({ kind: "go", text: GO_STEP });
  return { headline: headline(report.score), potential, steps };
}

// The potential is worth showing only when it is above the current score.
export function shownPotential(plan: ActionPlan, score: number): number | null {
  return plan.potential !== null && plan.potential > score ? plan.potential : null;
}

export function stepIcon(step: PlanStep): string {
  if (step.kind === "keyword") return "🔑";
  if (step.kind === "go") return "✨";
  if (step.sev === "high") return "⚠️";
  if (step.sev === "medium") return "📄";
  return "💡";
}
