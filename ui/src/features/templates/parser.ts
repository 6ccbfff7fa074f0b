// Reads a CV held as plain text: a header block (name, contact lines), then sections under
// heading lines, with dated entries ("05.2019 – heute | Rolle | Firma, Ort"), bullets and
// paragraphs. The AI prompts ask for this form, the CV maker writes it and the samples
// follow it; the renderers lay it out and the page estimate counts it.

import { everyHeaderKind, shownInHeader, type HeaderKind } from "./personalData";

export type CvBlock =
  | { type: "h"; text: string }
  | { type: "entry"; text: string; zeit: string; rolle: string; firma: string }
  | { type: "li"; text: string }
  | { type: "p"; text: string };

const headingWords = new Set([
  "persönliche daten",
  "persönliche angaben",
  "kontakt",
  "profil",
  "kurzprofil",
  "zusammenfassung",
  "berufserfahrung",
  "berufliche erfahrung",
  "praxiserfahrung",
  "arbeitserfahrung",
  "ausbildung",
  "bildung",
  "schulbildung",
  "weiterbildung",
  "weiterbildungen",
  "kenntnisse",
  "fähigkeiten",
  "kompetenzen",
  "it-kenntnisse",
  "edv-kenntnisse",
  "sprachen",
  "interessen",
  "hobbys",
  "referenzen",
  "führerausweis",
  "zertifikate",
  "lizenzen",
  "auszeichnungen",
  "projekte",
]);

// Sections whose content the header mostly shows: only their other lines stay.
const personalDataHeadings = new Set(["persönliche daten", "persönliche angaben", "kontakt", "personalien"]);

const MAX_CAPITALS_HEADING = 32;

function withoutTrailingColon(text: string): string {
  return text.endsWith(":") ? text.slice(0, -1) : text;
}

function headingKey(line: string): string {
  return withoutTrailingColon(line.trim()).toLowerCase();
}

// A line in the word list, or a short line written wholly in capitals with at least one
// letter. "ß" has no single capital, so a line holding it never equals its upper case.
export function isHeading(line: string): boolean {
  const key = headingKey(line);
  if (key === "") return false;
  if (headingWords.has(key)) return true;
  const trimmed = line.trim();
  return (
    Array.from(trimmed).length <= MAX_CAPITALS_HEADING && trimmed === trimmed.toUpperCase() && /[A-ZÄÖÜ]/.test(trimmed)
  );
}

export function splitLines(text: string): string[] {
  return text.split("\n").map((line) => (line.endsWith("\r") ? line.slice(0, -1) : line));
}

const bulletPattern = /^[-•–*]\s+([\s\S]*)$/;

// `shown`: what the CV's header shows, which a personal-data section need not repeat.
export function parseCv(text: string, shown: ReadonlySet<HeaderKind> = everyHeaderKind): CvBlock[] {
  let lines = splitLines(text);
  const first = lines.findIndex((line) => line.trim() !== "" && isHeading(line));
  if (first > 0) lines = lines.slice(first);

  const blocks: CvBlock[] = [];
  // In a personal-data section the lines that the header shows are dropped; its heading
  // waits for the first line that stays, so a section the header shows whole leaves nothing.
  let personal: { heading: string; shown: boolean } | null = null;
  for (const raw of lines) {
    const line = raw.trimEnd();
    if (line.trim() === "") continue;
    if (isHeading(line)) {
      const text = withoutTrailingColon(line.trim());
      personal = personalDataHeadings.has(headingKey(line)) ? { heading: text, shown: false } : null;
      if (personal === null) blocks.push({ type: "h", text });
      continue;
    }
    const trimmed = line.trim();
    if (personal !== null) {
      if (shownInHeader(bulletPattern.exec(trimmed)?.[1] ?? trimmed, shown)) continue;
      if (!personal.shown) blocks.push({ type: "h", text: personal.heading });
      personal.shown = true;
    }
    if (trimmed.includes("|")) {
      const parts = trimmed.split("|").map((part) => part.trim());
      if (parts.length >= 2 && /\d{4}/.test(parts[0])) {
        blocks.push({ type: "entry", text: trimmed, zeit: parts[0], rolle: parts[1], firma: parts.slice(2).join(" · ") });
        continue;
      }
    }
    const bullet = bulletPattern.exec(trimmed);
    if (bullet) {
      blocks.push({ type: "li", text: bullet[1] });
      continue;
    }
    blocks.push({ type: "p", text: trimmed });
  }
  return blocks;
}

export interface CvGroup {
  // An entry group keeps its bullets and paragraphs together on one page.
  entry: boolean;
  blocks: CvBlock[];
  // How many of the first blocks stay together on one page even where the group as a
  // whole cannot: a heading with the lines after it, an entry's line with its first one.
  keep: number;
}

// The blocks kept after a heading or an entry's line, each a line at least: a page never
// ends on a heading (or an entry's line) without two lines of what it heads after it.
const KEPT_AFTER = 2;

function entryGroups(blocks: readonly CvBlock[]): CvGroup[] {
  const groups: CvGroup[] = [];
  for (const block of blocks) {
    const current = groups.at(-1);
    if ((block.type === "li" || block.type === "p") && current?.entry) {
      current.blocks.push(block);
      continue;
    }
    groups.push({ entry: block.type === "entry", blocks: [block], keep: 0 });
  }
  return groups;
}

// A heading joins what follows it: its section's next lines, and the next entry's group
// when that comes within them, so that the two go onto the same page. An entry without
// bullets is one line, so the entry after it joins too, until the heading has its lines.
export function groupBlocks(blocks: readonly CvBlock[]): CvGroup[] {
  const groups: CvGroup[] = [];
  let headings: CvBlock[] = [];
  // The group that still gathers the lines after its heading, and how many it has.
  let gathering: CvGroup | null = null;
  let gathered = 0;
  for (const group of entryGroups(blocks)) {
    const [first] = group.blocks;
    if (first.type === "h") {
      headings.push(first);
      gathering = null;
    } else if (group.entry) {
      // The entry's line and its first block: the lines after a heading, and an entry's
      // line never ends a page alone either.
      const kept = Math.min(KEPT_AFTER, group.blocks.length);
      const headed: boolean = gathering !== null || headings.length > 0;
      const lead = gathering ? groups.pop()! : { blocks: headings, keep: headings.length };
      const joined: CvGroup = { entry: true, blocks: [...lead.blocks, ...group.blocks], keep: lead.keep + kept };
      groups.push(joined);
      gathered = gathering ? gathered + kept : kept;
      gathering = headed && gathered < KEPT_AFTER ? joined : null;
      headings = [];
    } else if (gathering) {
      gathering.blocks.push(first);
      gathering.keep += 1;
      if (++gathered >= KEPT_AFTER) gathering = null;
    } else if (headings.length > 0) {
      gathering = { entry: false, blocks: [...headings, first], keep: headings.length + 1 };
      gathered = 1;
      groups.push(gathering);
      headings = [];
    } else {
      groups.push(group);
    }
  }
  for (const heading of headings) groups.push({ entry: false, blocks: [heading], keep: 0 });
  return groups;
}

export interface CvHeader {
  name: string;
  contacts: string[];
}

export interface HeaderAndBody {
  header: CvHeader;
  body: string;
}

// The CV's own header: the first non-blank line is the name (even when it looks like a
// heading), the lines up to the first heading are contact lines.
export function headerFromText(text: string): HeaderAndBody {
  const lines = splitLines(text);
  let index = 0;
  while (index < lines.length && lines[index].trim() === "") index++;
  if (index >= lines.length) return { header: { name: "", contacts: [] }, body: "" };
  const name = lines[index].trim();
  const contacts: string[] = [];
  for (index++; index < lines.length; index++) {
    const line = lines[index];
    if (isHeading(line)) return { header: { name, contacts }, body: lines.slice(index).join("\n") };
    if (line.trim() !== "") contacts.push(line.trim());
  }
  return { header: { name, contacts }, body: "" };
}

export type ProfileFields = Readonly<Record<string, unknown>>;

function profileText(record: ProfileFields, name: string): string {
  const value = record[name];
  return typeof value === "string" ? value.trim() : "";
}

const CONTACT_SEPARATOR = "  ·  ";

export function headerFromProfile(record: ProfileFields): CvHeader {
  const name = [profileText(record, "vorname"), profileText(record, "nachname")].filter((part) => part !== "").join(" ");
  const telefon = profileText(record, "telefon");
  const first = [
    profileText(record, "adresse"),
    profileText(record, "plzort"),
    telefon === "" ? "" : `Tel. ${telefon}`,
    profileText(record, "email"),
    profileText(record, "linkedin"),
  ].filter((part) => part !== "");
  const labelled: [string, string][] = [
    ["Geburtsdatum: ", "geburtsdatum"],
    ["Nationalität: ", "nationalitaet"],
    ["Bewilligung: ", "aufenthaltsstatus"],
  ];
  const second = labelled
    .map(([label, field]) => {
      const value = profileText(record, field);
      return value === "" ? "" : label + value;
    })
    .filter((part) => part !== "");
  const contacts = [first.join(CONTACT_SEPARATOR), second.join(CONTACT_SEPARATOR)].filter((line) => line !== "");
  return { name, contacts };
}

// A letter's paragraphs end at an empty line (or a line of blanks); single line breaks stay.
export function letterParagraphs(text: string): string[] {
  return text
    .replace(/\r\n/g, "\n")
    .split(/\n\s*\n/)
    .filter((paragraph) => paragraph.trim() !== "");
}

const CHARACTERS_PER_LINE = 95;
const LINES_PER_PAGE = 46;

// Whole A4 pages a CV text fills: lines wrap at 95 characters, 46 printed lines a page.
export function pageEstimate(text: string): number {
  const trimmed = text.trim();
  if (trimmed === "") return 0;
  let printed = 0;
  for (const line of trimmed.split("\n")) printed += Math.max(1, Math.ceil(line.length / CHARACTERS_PER_LINE));
  return Math.max(1, Math.ceil(printed / LINES_PER_PAGE));
}
