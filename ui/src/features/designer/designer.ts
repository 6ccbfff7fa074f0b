// The template designer's choices and how a working template becomes an own template.

import type { TemplateRecord } from "../templates/templates";

export interface DesignerFont {
  name: string;
  font: string;
}

export const designerFonts: readonly DesignerFont[] = [
  { name: "Serife (Georgia)", font: "Georgia, 'Times New Roman', serif" },
  { name: "Garamond", font: "Garamond, Georgia, serif" },
  { name: "Cambria", font: "Cambria, Georgia, 'Times New Roman', serif" },
  { name: "Palatino (edel)", font: "'Palatino Linotype', Palatino, 'Book Antiqua', Georgia, serif" },
  { name: "Sans (Calibri)", font: "Calibri, 'Segoe UI', Arial, sans-serif" },
  { name: "Arial", font: "Arial, Helvetica, sans-serif" },
  { name: "Verdana", font: "Verdana, 'Segoe UI', Arial, sans-serif" },
  { name: "Helvetica", font: "Helvetica, Arial, sans-serif" },
];

export interface ColourPreset {
  name: string;
  headingColor: string;
  accent: string;
}

// The colours of the generated templates without "Oliv".
export const colourPresets: readonly ColourPreset[] = [
  { name: "Schwarz", headingColor: "#111111", accent: "#444444" },
  { name: "Marineblau", headingColor: "#1e3a8a", accent: "#1e3a8a" },
  { name: "Blau", headingColor: "#1d4ed8", accent: "#2563eb" },
  { name: "Türkis", headingColor: "#0f766e", accent: "#14b8a6" },
  { name: "Grün", headingColor: "#15803d", accent: "#16a34a" },
  { name: "Bordeaux", headingColor: "#9f1239", accent: "#be123c" },
  { name: "Orange", headingColor: "#c2410c", accent: "#ea580c" },
  { name: "Violett", headingColor: "#6d28d9", accent: "#7c3aed" },
  { name: "Anthrazit", headingColor: "#334155", accent: "#475569" },
];

export interface Slider {
  field: "bodyPt" | "headPt" | "namePt" | "line";
  label: string;
  unit: string;
  min: number;
  max: number;
  step: number;
}

export const sliders: readonly Slider[] = [
  { field: "bodyPt", label: "Schriftgrösse Text: ", unit: " pt", min: 9, max: 13, step: 0.5 },
  { field: "headPt", label: "Überschrift: ", unit: " pt", min: 11, max: 16, step: 0.5 },
  { field: "namePt", label: "Name (Kopf): ", unit: " pt", min: 18, max: 30, step: 1 },
  { field: "line", label: "Zeilenabstand: ", unit: "", min: 1.2, max: 1.7, step: 0.05 },
];

export const DEFAULT_NAME = "Meine Vorlage";
export const DEFAULT_DESC = "Eigene Vorlage";

export function defaultWorkingTemplate(): TemplateRecord {
  return {
    id: "",
    name: DEFAULT_NAME,
    desc: DEFAULT_DESC,
    font: designerFonts[0].font,
    headingColor: "#1e3a8a",
    accent: "#2563eb",
    bodyPt: 11,
    headPt: 13,
    namePt: 23,
    line: 1.45,
    upper: false,
    rule: true,
  };
}

const ID_LENGTH = 7;

// Seven base-36 digits of a random fraction. A fraction with few digits (0.5 is "0.i")
// is padded, and an id that is taken already is drawn again.
export function newTemplateId(existing: readonly string[], random: () => number = Math.random): string {
  for (;;) {
    const digits = random().toString(36).split(".")[1] ?? "";
    const id = "custom-" + digits.slice(0, ID_LENGTH).padEnd(ID_LENGTH, "0");
    if (!existing.includes(id)) return id;
  }
}

// Slider values shown as a user reads them: 1.45, not 1.4500000000000002.
export function sliderValue(value: number, step: number): string {
  const decimals = step < 0.1 ? 2 : step < 1 ? 1 : 0;
  return String(Number(value.toFixed(decimals)));
}

export function savedTemplate(working: TemplateRecord, id: string): TemplateRecord {
  return {
    ...working,
    id,
    name: working.name.trim() || DEFAULT_NAME,
    desc: working.desc.trim() || DEFAULT_DESC,
  };
}
