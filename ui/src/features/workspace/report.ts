// The keyword analysis report as the native side sends it, and how the result area shows
// it: dial and card colours, the plausibility badges, the requested documents with what
// the user already has, and the next-step line above the panes.

export interface KeywordHit {
  term: string;
  norm: string;
  weight: number;
  required: boolean;
  category: string;
  count: number;
}

export interface FormatWarning {
  code: string;
  severity: string;
  message: string;
}

export interface PlausibilityIssue {
  severity: string;
  message: string;
}

export interface PlausibilityReport {
  score: number;
  tier: string;
  issues: PlausibilityIssue[];
}

export interface AtsReport {
  score: number;
  required_score: number;
  present: KeywordHit[];
  implicit: KeywordHit[];
  missing: KeywordHit[];
  format_warnings: FormatWarning[];
  plausibility?: PlausibilityReport | null;
  requested_documents: string[];
  job_title: string;
  title_in_cv: boolean;
  outdated: string[];
  summary: string;
}

function list<T>(value: unknown): T[] {
  return Array.isArray(value) ? (value as T[]) : [];
}

function number(value: unknown): number {
  return typeof value === "number" && Number.isFinite(value) ? value : 0;
}

function text(value: unknown): string {
  return typeof value === "string" ? value : "";
}

function hits(value: unknown): KeywordHit[] {
  return list<unknown>(value)
    .filter((entry): entry is Record<string, unknown> => typeof entry === "object" && entry !== null)
    .map((entry) => ({
      term: text(entry.term),
      norm: text(entry.norm),
      weight: number(entry.weight),
      required: entry.required === true,
      category: text(entry.category),
      count: number(entry.count),
    }));
}

// The answer of analyze_text with every list a list and every text a text, so the cards
// can rely on the shape.
export function readReport(value: unknown): AtsReport {
  const source = (typeof value === "object" && value !== null ? value : {}) as Record<string, unknown>;
  const plausibility = source.plausibility as Record<string, unknown> | null | undefined;
  return {
    score: number(source.score),
    required_score: number(source.required_score),
    present: hits(source.present),
    implicit: hits(source.implicit),
    missing: hits(source.missing),
    format_warnings: list<Record<string, unknown>>(source.format_warnings)
      .filter((entry) => typeof entry === "object" && entry !== null)
      .map((entry) => ({ code: text(entry.code), severity: text(entry.severity), message: text(entry.message) })),
    plausibility:
      typeof plausibility === "object" && plausibility !== null
        ? {
            score: number(plausibility.score),
            tier: text(plausibility.tier),
            issues: list<Record<string, unknown>>(plausibility.issues)
              .filter((entry) => typeof entry === "object" && entry !== null)
              .map((entry) => ({ severity: text(entry.severity), message: text(entry.message) })),
          }
        : null,
    requested_documents: list<unknown>(source.requested_documents).filter((entry): entry is string => typeof entry === "string"),
    job_title: text(source.job_title),
    title_in_cv: source.title_in_cv === true,
    outdated: list<unknown>(source.outdated).filter((entry): entry is string => typeof entry === "string"),
    summary: text(source.summary),
  };
}

// The dials: green from 75, amber from 50, red below.
export function dialColour(value: number): string {
  if (value >= 75) return "#1f9d55";
  if (value >= 50) return "#d97706";
  // Its "%" is small text on the dial's panel: 4.5:1 there.
  return "#f25c5c";
}

// The plausibility card has thresholds of its own (70/50), not the dials' 75/50.
export type PlausibilityTone = "good" | "warn" | "bad";

export function plausibilityTone(score: number): PlausibilityTone {
  if (score >= 70) return "good";
  if (score >= 50) return "warn";
  return "bad";
}

export function issueBadge(severity: string): string {
  if (severity === "high") return "🔴 Kritisch";
  if (severity === "medium") return "🟠 Hoch";
  return "🟡 Hinweis";
}

export type DocumentStatus = "have" | "check" | "missing";

export interface RequestedDocument {
  label: string;
  status: DocumentStatus;
}

export interface DocumentSituation {
  // Kinds of the stored documents.
  kinds: readonly string[];
  cvText: string;
  letterText: string;
  hasResult: boolean;
}

// A certificate of employment counts for "Arbeitszeugnisse", a further-education document
// for the diplomas and certificates, and a document the store could only call "zeugnis"
// for all three.
const CERTIFICATE_KINDS: Readonly<Record<string, readonly string[]>> = {
  Arbeitszeugnisse: ["arbeitszeugnis", "zeugnis"],
  "Diplome / Ausbildungsnachweise": ["weiterbildung", "zeugnis"],
  Zertifikate: ["weiterbildung", "zeugnis"],
};

function documentStatus(label: string, situation: DocumentSituation): DocumentStatus {
  const has = (kind: string) => situation.kinds.includes(kind);
  if (label === "Lebenslauf") return has("lebenslauf") || Array.from(situation.cvText.trim()).length > 30 ? "have" : "missing";
  if (Object.hasOwn(CERTIFICATE_KINDS, label)) return CERTIFICATE_KINDS[label].some(has) ? "have" : "missing";
  if (label === "Motivationsschreiben")
    return has("anschreiben") || situation.letterText.trim() !== "" || situation.hasResult ? "have" : "missing";
  return "check";
}

export function requestedDocuments(labels: readonly string[], situation: DocumentSituation): RequestedDocument[] {
  return labels.map((label) => ({ label, status: documentStatus(label, situation) }));
}

export const documentLook: Readonly<Record<DocumentStatus, { icon: string; word: string }>> = {
  have: { icon: "✅", word: "vorhanden" },
  check: { icon: "❓", word: "selbst prüfen" },
  missing: { icon: "○", word: "noch nicht dabei" },
};

export function missingDocumentsHint(documents: readonly RequestedDocument[]): string {
  const missing = documents.filter((entry) => entry.status === "missing").map((entry) => entry.label);
  if (missing.length === 0) return "";
  return `💡 Optional ergänzen: Für diese Stelle wurden zusätzlich gewünscht — ${missing.join(", ")}. Du kannst sie in Mein Profil → Dokumente ablegen. Kein Muss: viele werden auch ohne alle Unterlagen eingeladen.`;
}

export const nextSteps = {
  enter: "Schritt 1: Lebenslauf und Stellenanzeige eingeben (oder PDF importieren).",
  done: "Fertig — du kannst exportieren (.docx/.pdf) oder die nächste Stelle prüfen.",
  generate: "Schritt 2: Anschreiben & CV von der KI erstellen lassen — oder den Text selbst einfügen.",
  analyse: "Bereit — jetzt unten auf den orangen Button 'ATS-Check starten' klicken.",
} as const;

export function codePointLength(text: string): number {
  return Array.from(text).length;
}

// Both texts need 30 characters (trimmed) before the analysis makes sense.
export function hasEnoughInput(cvText: string, jobText: string): boolean {
  return codePointLength(cvText.trim()) >= 30 && codePointLength(jobText.trim()) >= 30;
}

export function nextStep(cvText: string, jobText: string, hasReport: boolean, hasResult: boolean): string {
  if (!hasEnoughInput(cvText, jobText)) return nextSteps.enter;
  if (hasReport && hasResult) return nextSteps.done;
  if (hasReport) return nextSteps.generate;
  return nextSteps.analyse;
}
