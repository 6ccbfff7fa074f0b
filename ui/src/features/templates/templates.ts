// The looks a CV or letter page can take. Every template is single-column and differs only
// in font, colours, sizes, line height, capitals and rules, never in content or order, so
// any of them stays readable for an applicant-tracking system.

export interface TemplateRecord {
  id: string;
  name: string;
  desc: string;
  font: string;
  headingColor: string;
  accent: string;
  bodyPt: number;
  headPt: number;
  namePt: number;
  line: number;
  upper: boolean;
  rule: boolean;
}

export const builtInTemplates: readonly TemplateRecord[] = [
  {
    id: "klassisch",
    name: "Klassisch",
    desc: "Schlicht, Serife — maximal ATS-sicher",
    font: "Georgia, 'Times New Roman', serif",
    headingColor: "#111",
    accent: "#111",
    bodyPt: 11,
    headPt: 13,
    namePt: 22,
    line: 1.45,
    upper: false,
    rule: true,
  },
  {
    id: "modern",
    name: "Modern",
    desc: "Sans-Serif, dezenter Akzent",
    font: "Calibri, 'Segoe UI', Arial, sans-serif",
    headingColor: "#c2410c",
    accent: "#ff7a45",
    bodyPt: 11,
    headPt: 13,
    namePt: 24,
    line: 1.5,
    upper: true,
    rule: true,
  },
  {
    id: "kompakt",
    name: "Kompakt",
    desc: "Eng gesetzt — viel Inhalt auf wenig Platz",
    font: "Arial, Helvetica, sans-serif",
    headingColor: "#111",
    accent: "#555",
    bodyPt: 10,
    headPt: 12,
    namePt: 20,
    line: 1.3,
    upper: true,
    rule: false,
  },
  {
    id: "elegant",
    name: "Elegant",
    desc: "Garamond, luftig",
    font: "Garamond, Georgia, serif",
    headingColor: "#1f2937",
    accent: "#374151",
    bodyPt: 11.5,
    headPt: 14,
    namePt: 24,
    line: 1.55,
    upper: false,
    rule: true,
  },
  {
    id: "serioes",
    name: "Seriös",
    desc: "Business, dezentes Marineblau",
    font: "Cambria, Georgia, 'Times New Roman', serif",
    headingColor: "#1e3a8a",
    accent: "#1e3a8a",
    bodyPt: 11,
    headPt: 13,
    namePt: 22,
    line: 1.45,
    upper: true,
    rule: true,
  },
  {
    id: "minimal",
    name: "Minimal",
    desc: "Pur — ohne Linien & Farbe",
    font: "Helvetica, Arial, sans-serif",
    headingColor: "#111",
    accent: "#777",
    bodyPt: 11,
    headPt: 12.5,
    namePt: 22,
    line: 1.55,
    upper: false,
    rule: false,
  },
  {
    id: "frisch",
    name: "Frisch",
    desc: "Sans-Serif, frisches Blau",
    font: "'Segoe UI', Verdana, Arial, sans-serif",
    headingColor: "#1d4ed8",
    accent: "#2563eb",
    bodyPt: 11,
    headPt: 13,
    namePt: 23,
    line: 1.5,
    upper: true,
    rule: true,
  },
  {
    id: "premium",
    name: "Premium",
    desc: "Palatino, edel & warm",
    font: "'Palatino Linotype', Palatino, 'Book Antiqua', Georgia, serif",
    headingColor: "#3f3f46",
    accent: "#7c5e3b",
    bodyPt: 11.5,
    headPt: 14,
    namePt: 24,
    line: 1.5,
    upper: false,
    rule: true,
  },
];

export interface TemplateColour {
  key: string;
  name: string;
  headingColor: string;
  accent: string;
}

export const templateColours: readonly TemplateColour[] = [
  { key: "schwarz", name: "Schwarz", headingColor: "#111111", accent: "#444444" },
  { key: "marineblau", name: "Marineblau", headingColor: "#1e3a8a", accent: "#1e3a8a" },
  { key: "blau", name: "Blau", headingColor: "#1d4ed8", accent: "#2563eb" },
  { key: "tuerkis", name: "Türkis", headingColor: "#0f766e", accent: "#14b8a6" },
  { key: "gruen", name: "Grün", headingColor: "#15803d", accent: "#16a34a" },
  { key: "oliv", name: "Oliv", headingColor: "#4d7c0f", accent: "#65a30d" },
  { key: "bordeaux", name: "Bordeaux", headingColor: "#9f1239", accent: "#be123c" },
  { key: "orange", name: "Orange", headingColor: "#c2410c", accent: "#ea580c" },
  { key: "violett", name: "Violett", headingColor: "#6d28d9", accent: "#7c3aed" },
  { key: "anthrazit", name: "Anthrazit", headingColor: "#334155", accent: "#475569" },
];

export interface TemplateFont {
  key: string;
  name: string;
  font: string;
  serif: boolean;
}

export const templateFonts: readonly TemplateFont[] = [
  { key: "georgia", name: "Serife", font: "Georgia, 'Times New Roman', serif", serif: true },
  { key: "garamond", name: "Garamond", font: "Garamond, Georgia, serif", serif: true },
  { key: "calibri", name: "Sans", font: "Calibri, 'Segoe UI', Arial, sans-serif", serif: false },
  { key: "arial", name: "Arial", font: "Arial, Helvetica, sans-serif", serif: false },
  { key: "verdana", name: "Verdana", font: "Verdana, 'Segoe UI', Arial, sans-serif", serif: false },
];

function generateTemplates(): TemplateRecord[] {
  const generated: TemplateRecord[] = [];
  for (const colour of templateColours) {
    for (const font of templateFonts) {
      generated.push({
        id: `${colour.key}-${font.key}`,
        name: `${colour.name} · ${font.name}`,
        desc: "Einspaltig · ATS-sicher",
        font: font.font,
        headingColor: colour.headingColor,
        accent: colour.accent,
        bodyPt: 11,
        headPt: 13,
        namePt: 23,
        line: font.serif ? 1.45 : 1.5,
        upper: !font.serif,
        rule: true,
      });
    }
  }
  return generated;
}

// Built once when the page loads, not per render.
export const generatedTemplates: readonly TemplateRecord[] = generateTemplates();

// The 58 built-in and generated templates, in picker order.
export const fixedTemplates: readonly TemplateRecord[] = [...builtInTemplates, ...generatedTemplates];

export const DEFAULT_TEMPLATE_ID = "klassisch";

let ownTemplates: TemplateRecord[] = [];

// Replaces the page's copy of the user's own templates; anything but a list empties it.
export function setOwnTemplates(list: unknown): void {
  ownTemplates = Array.isArray(list) ? list.filter(isTemplateRecord) : [];
}

export function templateList(): TemplateRecord[] {
  return [...fixedTemplates, ...ownTemplates];
}

// An unknown id (a deleted own template that is still selected, say) renders as "klassisch";
// the caller's stored choice is left alone.
export function templateLookup(id: string): TemplateRecord {
  for (const template of fixedTemplates) if (template.id === id) return template;
  for (const template of ownTemplates) if (template.id === id) return template;
  return builtInTemplates[0];
}

function finiteNumber(value: unknown): value is number {
  return typeof value === "number" && Number.isFinite(value);
}

// A stored own template must carry every field with its type, or the renderer would
// produce "NaNpt" sizes or crash on a missing text.
export function isTemplateRecord(value: unknown): value is TemplateRecord {
  if (typeof value !== "object" || value === null || Array.isArray(value)) return false;
  const record = value as Record<string, unknown>;
  return (
    typeof record.id === "string" &&
    record.id !== "" &&
    typeof record.name === "string" &&
    typeof record.desc === "string" &&
    typeof record.font === "string" &&
    typeof record.headingColor === "string" &&
    typeof record.accent === "string" &&
    finiteNumber(record.bodyPt) &&
    finiteNumber(record.headPt) &&
    finiteNumber(record.namePt) &&
    finiteNumber(record.line) &&
    typeof record.upper === "boolean" &&
    typeof record.rule === "boolean"
  );
}

// The picker's search: name, a blank and the description, lower-cased, must contain the
// trimmed, lower-cased query; an empty query shows every template.
export function filterTemplates(list: readonly TemplateRecord[], query: string): TemplateRecord[] {
  const needle = query.trim().toLowerCase();
  if (needle === "") return [...list];
  return list.filter((template) => `${template.name} ${template.desc}`.toLowerCase().includes(needle));
}
