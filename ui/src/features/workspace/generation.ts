// The generated letter and CV: the one shape every generation result is brought into, the
// rule for refilling the editors, the shortening proposals, the keyword search in the
// letter, the application record with its PDF label, and the texts of the saving note and
// the re-check row. Pure.

import type { GenerationResult, Shortening } from "../ai";
import { applyShortening, SHORTENING_NOT_FOUND } from "../studio/studio";
import type { Application } from "../applications/applications.svelte";
import { positionLine } from "./panes";
import type { AtsReport } from "./report";

export type { GenerationResult };

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

function text(value: unknown): string {
  return typeof value === "string" ? value : "";
}

function texts(value: unknown): string[] {
  return Array.isArray(value) ? value.filter((entry): entry is string => typeof entry === "string") : [];
}

function records<T>(value: unknown, read: (entry: Record<string, unknown>) => T): T[] {
  return Array.isArray(value) ? value.filter(isRecord).map(read) : [];
}

// Every generation result, whatever its road (an AI answer, the manual take-over, a saved
// application, the stored copy), in one shape: a text that is not text becomes "", a list
// that is not a list becomes [], and entries of the wrong kind are dropped. Anything but
// an object is no result.
export function normaliseGeneration(value: unknown): GenerationResult | null {
  if (!isRecord(value)) return null;
  return {
    anschreiben: text(value.anschreiben),
    cv_optimiert: text(value.cv_optimiert),
    cv_vorschlaege: records(value.cv_vorschlaege, (entry) => ({ bereich: text(entry.bereich), vorschlag: text(entry.vorschlag) })),
    eingebaute_keywords: texts(value.eingebaute_keywords),
    hinweise: text(value.hinweise),
    rueckfragen: records(value.rueckfragen, (entry) => ({ frage: text(entry.frage), optionen: texts(entry.optionen) })),
    kuerzungen: records(value.kuerzungen, (entry) => ({ titel: text(entry.titel), vorher: text(entry.vorher), nachher: text(entry.nachher) })),
  };
}

// The stored copy: text that does not parse counts as no result.
export function parseStoredGeneration(stored: string): GenerationResult | null {
  if (stored === "") return null;
  try {
    return normaliseGeneration(JSON.parse(stored));
  } catch {
    return null;
  }
}

export function manualResult(letter: string, cv: string): GenerationResult {
  return {
    anschreiben: letter,
    cv_optimiert: cv,
    cv_vorschlaege: [],
    eingebaute_keywords: [],
    hinweise: "",
    rueckfragen: [],
    kuerzungen: [],
  };
}

export interface TextPair {
  letter: string;
  cv: string;
}

export function pairOf(result: GenerationResult | null): TextPair | null {
  return result ? { letter: result.anschreiben, cv: result.cv_optimiert } : null;
}

// The editors are refilled only by a result whose letter and CV differ from the pair they
// were last filled from, so an unchanged result never overwrites the user's edits.
export function refillsEditors(result: GenerationResult, lastLoaded: TextPair | null): boolean {
  return lastLoaded === null || lastLoaded.letter !== result.anschreiben || lastLoaded.cv !== result.cv_optimiert;
}

// The CV that the preview, the re-check and the application use: the editor's, else the
// result's while the editor is blank.
export function effectiveText(editor: string, fromResult: string | undefined): string {
  return editor.trim() !== "" ? editor : (fromResult ?? "");
}

export type ShorteningStep = { ok: true; cv: string; result: GenerationResult } | { ok: false; message: string };

// "✓ kürzen übernehmen": the passage must stand exactly in the CV (the editor's, else the
// result's); every occurrence is replaced, and the proposal leaves the list.
export function takeShortening(editorCv: string, result: GenerationResult, index: number): ShorteningStep {
  const proposal: Shortening | undefined = result.kuerzungen[index];
  if (!proposal) return { ok: false, message: SHORTENING_NOT_FOUND };
  const outcome = applyShortening(effectiveText(editorCv, result.cv_optimiert), proposal);
  if (!outcome.found) return { ok: false, message: SHORTENING_NOT_FOUND };
  return {
    ok: true,
    cv: outcome.text,
    result: { ...result, cv_optimiert: outcome.text, kuerzungen: result.kuerzungen.filter((_, position) => position !== index) },
  };
}

export function withoutShortening(result: GenerationResult, index: number): GenerationResult {
  return { ...result, kuerzungen: result.kuerzungen.filter((_, position) => position !== index) };
}

export interface KeywordPlace {
  start: number;
  end: number;
  line: number;
}

// The first place of the keyword in the letter, letter case ignored. Both texts are
// lower-cased and searched with indexOf, so nothing of the AI's keyword becomes a pattern.
export function findKeyword(letter: string, keyword: string): KeywordPlace | null {
  const needle = keyword.trim();
  if (needle === "") return null;
  const lowerLetter = letter.toLowerCase();
  // Lower-casing a few rare letters changes the length; offsets would then miss.
  if (lowerLetter.length !== letter.length) return null;
  const start = lowerLetter.indexOf(needle.toLowerCase());
  if (start < 0) return null;
  const line = letter.slice(0, start).split("\n").length - 1;
  return { start, end: start + needle.length, line };
}

export function scrollPosition(line: number, lineHeight: number, visibleHeight: number): number {
  const height = Number.isFinite(lineHeight) && lineHeight > 0 ? lineHeight : 20;
  return Math.max(0, line * height - visibleHeight / 2);
}

export function notFoundText(keyword: string): string {
  return `„${keyword}" steht nicht wörtlich im Anschreiben — Kestrune hat es vielleicht sinngemäss eingebaut (Synonym/Umschreibung) oder es gehört in den Lebenslauf. Wenn es nicht passt, wähle es ab.`;
}

export const NOT_FOUND_TITLE = "Schlagwort nicht wörtlich gefunden";

function cut(value: string, length: number): string {
  return Array.from(value).slice(0, length).join("");
}

export const TITLE_LENGTH = 80;
export const PDF_LABEL_LENGTH = 60;

export interface RecordInput {
  // The current time in milliseconds.
  now: number;
  jobText: string;
  // The job title of the analysis, when one ran.
  jobTitle?: string;
  jobUrl: string;
  editLetter: string;
  editCv: string;
  result: GenerationResult | null;
}

// Cut by code points: half an emoji would be a lone surrogate, which the native side's JSON
// reader refuses, and the whole list would never reach the store again.
export function applicationTitle(jobText: string, jobTitle = ""): string {
  return cut(positionLine(jobText, jobTitle) ?? "Bewerbung", TITLE_LENGTH);
}

export function pdfLabel(title: string): string {
  return cut(title || "Bewerbung", PDF_LABEL_LENGTH);
}

export function swissDate(date: Date): string {
  return `${date.getDate()}.${date.getMonth() + 1}.${date.getFullYear()}`;
}

export function applicationRecord(input: RecordInput): Application {
  const url = input.jobUrl.trim();
  return {
    id: String(input.now),
    titel: applicationTitle(input.jobText, input.jobTitle),
    datum: swissDate(new Date(input.now)),
    job: input.jobText,
    ...(url !== "" ? { url } : {}),
    status: "beworben",
    art: "Elektronisch (Online/E-Mail)",
    anschreiben: effectiveText(input.editLetter, input.result?.anschreiben),
    cv_optimiert: effectiveText(input.editCv, input.result?.cv_optimiert),
  };
}

// The texts a save of the workspace gives a record: the ad, its link, the letter and the CV.
export function sameApplicationTexts(record: Application, fresh: Application): boolean {
  return (
    (record.job ?? "") === fresh.job &&
    (record.url ?? "") === (fresh.url ?? "") &&
    (record.anschreiben ?? "") === fresh.anschreiben &&
    (record.cv_optimiert ?? "") === fresh.cv_optimiert
  );
}

// "Aktualisieren": the record keeps its id, date, status and everything entered in the log
// (company, contact, a corrected title) and takes the workspace's texts. Its title follows
// the ad only when the ad names another position than the record's own ad did (a record
// entered by hand without an ad keeps the title it was given).
export function updatedApplication(record: Application, fresh: Application): Application {
  const oldAd = record.job ?? "";
  const positionChanged = oldAd.trim() !== "" && applicationTitle(oldAd) !== applicationTitle(fresh.job);
  // Spread and assigned, the record's keys keep their order; a link it lacked comes last.
  const updated: Application = {
    ...record,
    titel: positionChanged ? fresh.titel : record.titel,
    job: fresh.job,
    anschreiben: fresh.anschreiben,
    cv_optimiert: fresh.cv_optimiert,
  };
  if (fresh.url !== undefined) updated.url = fresh.url;
  else delete updated.url;
  return updated;
}

export const ALREADY_SAVED = "✓ Schon gespeichert — an dieser Bewerbung hat sich seither nichts geändert.";

export const NO_AD_TO_SAVE =
  "Ohne Stellenanzeige wird keine Bewerbung gespeichert — füg zuerst die Anzeige ins Feld „Stellenanzeige“ ein (oder lade sie über den Link).";

export const PDF_SAVE_FAILED = "PDF-Speichern fehlgeschlagen: ";
export const NOTHING_TO_SAVE = "Nichts zu speichern — das Feld ist leer.";

export function documentSavedNote(title: string): string {
  return `✓ ${title} gespeichert — bleibt erhalten + als PDF im Ordner „Bewerbungen-PDF".`;
}

export function applicationSavedNote(written: number): string {
  return `✓ Gespeichert — ${written} PDF(s) im Ordner „Bewerbungen-PDF" abgelegt.`;
}

export const DEFAULT_DOCUMENTS = "Lebenslauf, Arbeitszeugnisse, Zertifikate";

export function applyNowNote(hasLink: boolean, copied: boolean, requested: readonly string[]): string {
  const documents = requested.length > 0 ? requested.join(", ") : DEFAULT_DOCUMENTS;
  return (
    (hasLink ? "✓ Bewerbungs-Link im Browser geöffnet. " : "⚠️ Kein Link hinterlegt — trag die Inserat-URL oben ein. ") +
    (copied ? "✓ Anschreiben kopiert (im Formular mit Strg+V einfügen). " : "") +
    `📎 Diese Unterlagen anhängen: ${documents}.`
  );
}

export interface RecheckLine {
  total: string;
  difference: string;
  rise: boolean;
  required: string;
  open: string;
}

// The re-check row: the new scores beside the old ones when an analysis exists.
export function recheckLine(recheck: Pick<AtsReport, "score" | "required_score" | "missing">, report: Pick<AtsReport, "score" | "required_score"> | null): RecheckLine {
  const difference = report ? recheck.score - report.score : 0;
  const openTerms = recheck.missing.filter((entry) => entry.required).slice(0, 6);
  return {
    total: (report ? `${report.score}% → ` : "") + `${recheck.score}%`,
    difference: report ? `(${difference >= 0 ? "+" : ""}${difference})` : "",
    rise: difference >= 0,
    required: (report ? `${report.required_score}% → ` : "") + `${recheck.required_score}%`,
    open: openTerms.length === 0 ? "✓ Keine Pflicht-Lücken mehr!" : `Noch offen: ${openTerms.map((entry) => entry.term).join(", ")}`,
  };
}

export const RECHECK_FAILED = "Erneuter ATS-Check fehlgeschlagen: ";

export const LOADING_CAPTIONS = [
  "Kestrune liest die Stellenanzeige …",
  "Kestrune gleicht mit deinem Lebenslauf ab …",
  "Kestrune schreibt dein Anschreiben …",
  "Kestrune poliert den Lebenslauf ATS-sauber …",
] as const;

export const CAPTION_MS = 2600;

export function captionAt(step: number): string {
  return LOADING_CAPTIONS[((step % LOADING_CAPTIONS.length) + LOADING_CAPTIONS.length) % LOADING_CAPTIONS.length];
}

// The tone choice: the value goes into the prompt, the label is what the selector shows.
export const TONE_OPTIONS: readonly { value: string; label: string }[] = [
  { value: "sachlich-professionell", label: "🎩 sachlich-professionell" },
  { value: "modern-motiviert", label: "🚀 modern-motiviert" },
  { value: "herzlich-persönlich", label: "💬 herzlich-persönlich" },
  { value: "selbstbewusst-überzeugend", label: "💪 selbstbewusst-überzeugend" },
  { value: "kurz-prägnant", label: "⚡ kurz & prägnant" },
];
