// The input panes' pure rules: the warnings about wrong pane contents, the duplicate
// warning, the company name in the ad and the lines of a company check, the link load's
// address, the outcome of a PDF import and the assembly of the analysis input.

import { cvWithQualifications } from "../ai/prompts";
import { kindLabels } from "../documents/kinds";
import { codePointLength } from "./report";

// A text with bold parts; outside text never becomes markup, so the parts are elements.
export type Segment = { text: string; bold?: boolean };

const COVER_LETTER_PHRASES = [
  "sehr geehrte",
  "freundliche grüsse",
  "mit freundlichen grüssen",
  "ich bewerbe mich",
  "freue mich auf ein",
  "über die möglichkeit eines",
];
const CV_WORDS = [
  "berufserfahrung",
  "lebenslauf",
  "ausbildung",
  "kenntnisse",
  "werdegang",
  "persönliche daten",
  "persoenliche daten",
  "qualifikation",
];
const JOB_AD_PHRASES = [
  "wir bieten",
  "deine aufgaben",
  "ihre aufgaben",
  "deine hauptaufgaben",
  "ihre hauptaufgaben",
  "dein profil",
  "ihr profil",
  "wir suchen",
  "über den job",
  "ueber den job",
  "haben wir dein interesse",
  "haben wir ihr interesse",
  "bewirb dich",
  "(m/w/d)",
  "deine benefits",
  "das bieten wir",
  "deine neue herausforderung",
  "freuen uns auf deine bewerbung",
];
const RESULT_PHRASES = ["diese treffer hat dein cv bereits", "vorhandene schlagwörter", "fehlende schlagwörter"];

export type PaneWarning = "coverLetter" | "jobAd" | "resultKeywords";

export const paneWarningTexts: Readonly<Record<PaneWarning, Segment[]>> = {
  coverLetter: [
    { text: "💡 Das sieht nach einem " },
    { text: "Motivationsschreiben", bold: true },
    { text: " aus, nicht nach einem Lebenslauf. Für einen aussagekräftigen ATS-Check brauchst du deinen " },
    { text: "CV", bold: true },
    { text: " (mit Berufserfahrung & Kenntnissen). Dein Anschreiben gehört in den KI-Bereich (oder selbst einfügen)." },
  ],
  jobAd: [
    { text: "⚠️ Das sieht nach einer " },
    { text: "Stellenanzeige", bold: true },
    { text: " aus, nicht nach deinem Lebenslauf. Das Inserat gehört ins " },
    { text: "rechte Feld (Stellenanzeige)", bold: true },
    { text: " — hier links gehört dein " },
    { text: "eigener CV", bold: true },
    { text: " hin. Sonst zeigt der ATS-Check einen falschen 100%-Match." },
  ],
  resultKeywords: [
    { text: "⚠️ Das sind " },
    { text: "Ergebnis-Schlagwörter", bold: true },
    { text: ", kein Lebenslauf. Schlagwörter ins CV-Feld zu kopieren ist " },
    { text: "Keyword-Stuffing", bold: true },
    { text: " — das strafen ATS & Recruiter ab. Hier gehört dein " },
    { text: "echter Lebenslauf", bold: true },
    { text: " hin; die fehlenden Begriffe baut die KI ehrlich ein." },
  ],
};

// Each warning on its own: two or three can show at once. They only inform.
export function paneWarnings(cvText: string): PaneWarning[] {
  const cv = cvText.toLowerCase();
  const long = codePointLength(cvText.trim()) >= 60;
  const warnings: PaneWarning[] = [];
  if (long && COVER_LETTER_PHRASES.some((phrase) => cv.includes(phrase)) && !CV_WORDS.some((word) => cv.includes(word)))
    warnings.push("coverLetter");
  if (long && JOB_AD_PHRASES.filter((phrase) => cv.includes(phrase)).length >= 2) warnings.push("jobAd");
  if (Array.from(cvText).filter((character) => character === "★").length >= 3 || RESULT_PHRASES.some((phrase) => cv.includes(phrase)))
    warnings.push("resultKeywords");
  return warnings;
}

export interface SavedApplication {
  titel?: string;
  datum?: string;
  url?: string;
}

function firstNonBlankLine(text: string): string | null {
  return text.split("\n").find((line) => line.trim() !== "") ?? null;
}

// Bullets and blanks that the job-title detection strips from the start of a title line.
const TITLE_LINE_START = /^[\s#*\-•]+/;

// The title ends where a word of the line ends: "Kochschule Muster AG" does not begin with
// the title "Koch".
function beginsWithTitle(line: string, title: string): boolean {
  const start = line.trim().replace(TITLE_LINE_START, "");
  return start.startsWith(title) && !/^[\p{L}\p{N}]/u.test(start.slice(title.length));
}

// The line that names the position: the first non-blank line of the ad, unless the
// analysis passed over it for its job title (a company line or a "Label: value" line
// first), which shows as a first line that does not begin with that title. The title may
// stand inside a line ("… suchen wir eine/n Elektroplaner/in (80 %)"); a title that stands
// nowhere in the ad belongs to an ad analysed before and is not taken.
export function positionLine(jobText: string, jobTitle = ""): string | null {
  const line = firstNonBlankLine(jobText);
  const title = jobTitle.trim();
  if (line === null || title === "" || beginsWithTitle(line, title)) return line;
  return jobText.includes(title) ? title : line;
}

const MIN_TITLE_KEY = 8;

// The first saved application for the same link, or for the same position line of the ad
// when that line is long enough to say something (a bare "Koch" never matches).
export function duplicateOf<T extends SavedApplication>(
  jobUrl: string,
  jobText: string,
  list: readonly T[],
  jobTitle = "",
): T | null {
  const linkKey = jobUrl.trim().toLowerCase();
  const titleKey = (positionLine(jobText, jobTitle) ?? "").trim().toLowerCase();
  const titleCounts = codePointLength(titleKey) > MIN_TITLE_KEY;
  for (const record of list) {
    if (linkKey !== "" && linkKey === (record.url ?? "").trim().toLowerCase()) return record;
    if (titleCounts && titleKey === (record.titel ?? "").trim().toLowerCase()) return record;
  }
  return null;
}

export function duplicateWarning(record: SavedApplication): Segment[] {
  return [
    { text: "⚠️ Auf diese Stelle hast du dich schon am " },
    { text: record.datum ?? "", bold: true },
    { text: ` beworben („${record.titel ?? ""}").` },
  ];
}

export function duplicateQuestion(record: SavedApplication): string {
  return `Auf diese Stelle hast du dich schon am ${record.datum ?? ""} beworben (${record.titel ?? ""}).\n\nTrotzdem nochmal speichern?`;
}

const NAME_CHARACTERS = "[\\w&.\\-äöüÄÖÜéèà]*";
const COMPANY = new RegExp(
  `([A-ZÄÖÜ]${NAME_CHARACTERS}(?:\\s+[A-ZÄÖÜ0-9]${NAME_CHARACTERS}){0,4})\\s+(AG|GmbH|SA|Sàrl|Sarl|SE|Ltd)\\b`,
);
const LEADING_ARTICLE = /^(?:die|der|das|bei|für|the)\s+/i;

// The first company name with a legal form in the ad, without a leading article or "bei".
export function detectCompany(jobText: string): string {
  const match = COMPANY.exec(jobText);
  if (!match) return "";
  return `${match[1].replace(LEADING_ARTICLE, "")} ${match[2]}`.trim();
}

export interface CompanyHit {
  name: string;
  uid: string;
  seat: string;
  canton: string;
  status: string;
}

// What follows the bold name on a hit's line.
export function companyHitDetails(hit: CompanyHit): string {
  let details = "";
  if (hit.seat) details += ` · ${hit.seat}`;
  if (hit.canton) details += ` (${hit.canton})`;
  if (hit.status === "ACTIVE") details += " · aktiv";
  else if (hit.status) details += ` · ${hit.status}`;
  if (hit.uid) details += ` · ${hit.uid}`;
  return details;
}

export function companyPlaceholder(detected: string): string {
  return detected ? `Firma prüfen (erkannt: ${detected})` : "Firmenname für Handelsregister-Check (Zefix)";
}

// The link as the load sends it: trimmed, with "https://" unless it names http or https.
export function loadableLink(link: string): string {
  const trimmed = link.trim();
  if (trimmed === "") return "";
  return /^https?:\/\//i.test(trimmed) ? trimmed : "https://" + trimmed;
}

export type ImportTarget = "cv" | "job";

export interface DocText {
  text: string;
  pages?: number;
  has_text: boolean;
  kind: string;
}

// Not loaded: either the user is asked what to do with the text (ask), or there is no text
// and the pane keeps its own.
export type ImportOutcome =
  | { load: true; text: string; notice: { msg: string; warn: boolean } }
  | { load: false; ask: boolean; notice: { msg: string; warn: boolean } };

const EXPECTED_KIND: Readonly<Record<ImportTarget, string>> = { cv: "lebenslauf", job: "stellenanzeige" };
const PANE_NAME: Readonly<Record<ImportTarget, string>> = { cv: "Lebenslauf", job: "Stellenanzeige" };

export const SCAN_WARNING =
  "⚠️ Bild-/Scan-PDF erkannt — kaum Text lesbar. Solche PDFs scheitern auch an ATS-Bots. Bitte Text-PDF oder Text einfügen.";
export const SCAN_WITHOUT_TEXT =
  "⚠️ Bild-/Scan-PDF erkannt — kein Text lesbar, das Feld bleibt, wie es war. Solche PDFs scheitern auch an ATS-Bots. Bitte Text-PDF oder Text einfügen.";

function label(kind: string): string {
  return Object.hasOwn(kindLabels, kind) ? kindLabels[kind] : "Dokument";
}

// A PDF with text whose kind is known and not the pane's asks first; a scan without any
// text leaves the pane's text alone; everything else is loaded, a scan with its warning.
export function importOutcome(result: DocText, target: ImportTarget): ImportOutcome {
  const text = typeof result.text === "string" ? result.text : "";
  if (result.has_text && result.kind !== "unbekannt" && result.kind !== EXPECTED_KIND[target])
    return {
      load: false,
      ask: true,
      notice: { msg: `⚠️ Das ist ein „${label(result.kind)}", kein ${PANE_NAME[target]}. Was soll ich tun?`, warn: true },
    };
  if (!result.has_text && text.trim() === "") return { load: false, ask: false, notice: { msg: SCAN_WITHOUT_TEXT, warn: true } };
  if (result.has_text) return { load: true, text, notice: { msg: `✓ Erkannt als „${label(result.kind)}" und geladen.`, warn: false } };
  return { load: true, text, notice: { msg: SCAN_WARNING, warn: true } };
}

export const CERTIFICATES_HEADING = "--- Belegte Qualifikationen aus meinen Zeugnissen ---";

export interface AnalysisInput {
  cv: string;
  note: string;
}

// The CV exactly as typed, then the profile's qualifications and the stored certificates
// under their headings; the note says what was added. certificates is null when they were
// not read (toggle off or a failed read).
export function analysisInput(cvText: string, qualifications: string, certificates: string | null): AnalysisInput {
  let cv = cvWithQualifications(cvText, qualifications);
  let count = 0;
  if (certificates !== null && certificates.trim() !== "") {
    cv += `\n\n${CERTIFICATES_HEADING}\n${certificates}`;
    count = certificates.split("\n").filter((line) => line.startsWith("=== ")).length;
  }
  const parts: string[] = [];
  if (qualifications !== "") parts.push("Profil-Qualifikationen (Führerausweis/CZV)");
  if (count > 0) parts.push(`${count} Zeugnis(se)`);
  return { cv, note: parts.length > 0 ? `${parts.join(" + ")} automatisch einbezogen` : "" };
}
