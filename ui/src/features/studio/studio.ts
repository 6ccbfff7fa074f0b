// The studio's pure rules: taking a shortening over, the page-estimate line and the look
// of the audit bar.

import type { Shortening } from "../ai";

export type ShorteningOutcome = { found: true; text: string } | { found: false };

// Every occurrence of the exact passage is replaced. The AI's texts go through split and
// join, never through a pattern, so "$&" or "(" in them stay plain characters; an empty
// passage would match everywhere and counts as not found.
export function applyShortening(cv: string, proposal: Pick<Shortening, "vorher" | "nachher">): ShorteningOutcome {
  if (proposal.vorher === "" || !cv.includes(proposal.vorher)) return { found: false };
  return { found: true, text: cv.split(proposal.vorher).join(proposal.nachher) };
}

export const SHORTENING_NOT_FOUND = "Textstelle für die Kürzung nicht exakt gefunden — bitte manuell anpassen.";

export const MAX_PAGES = 3;

export interface EstimateLine {
  long: boolean;
  text: string;
}

export function estimateLine(pages: number): EstimateLine {
  if (pages > MAX_PAGES) {
    return { long: true, text: `🟠 ca. ${pages} Seiten — für die Schweiz zu lang (max 3, ideal 2)` };
  }
  return { long: false, text: `🟢 ca. ${pages} ${pages === 1 ? "Seite" : "Seiten"} — gute Länge (CH: max 3 Seiten)` };
}

export function auditBarColour(score: number): string {
  if (score >= 80) return "#86efac";
  if (score >= 60) return "var(--accent)";
  return "#F87171";
}

export function auditFindingTone(level: string): "error" | "ok" | "muted" {
  if (level === "bad") return "error";
  if (level === "ok") return "ok";
  return "muted";
}
