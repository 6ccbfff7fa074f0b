// The characters of the form's values that its fonts cannot draw. Each field is drawn in one
// font: the form's own, or for a field it cannot draw whole (a Chinese or Japanese name) the
// wide font beside it. A character outside the field's font (an emoji, a script neither
// holds) would be drawn as an empty box or not at all, and one of a script whose letters
// join would stand unjoined; the user is told which row and field hold one before the form
// is saved, and decides. Pure: the fonts come in as their sets of characters.

import type { Application } from "../applications/applications.svelte";
import { cutCodePoints, codePointLength } from "../applications/display";
import { characterName } from "../../lib/characterName";
import type { FillPlan } from "./fillPlan";
import { FORM_FIELDS, rowField } from "./formFields";

export interface UndrawableField {
  name: string;
  value: string;
  characters: string[];
}

// Line breaks and tabs lay the text out and are drawn as no glyph.
const LAYOUT = new Set(["\n", "\r", "\t"]);

// Characters that show nothing of their own: the font gives some of them a width, which a
// field shows as a gap in the word ("Lager­mitarbeiter" with the soft hyphen of an ad).
const INVISIBLE = /\p{Default_Ignorable_Code_Point}/gu;

export function withoutInvisibles(text: string): string {
  return text.replace(INVISIBLE, "");
}

// What the form's library cannot draw even where the font holds the glyphs: it sets each
// glyph as the font gives it, without joining letters or placing marks by the font's
// positioning rules, so the letters of a script that joins them (Arabic, Syriac, Thaana,
// N'Ko and the rest written from right to left beside Hebrew) and the points of Hebrew would
// come out wrong; the user is told rather than given a garbled name. Hebrew letters stand
// on their own and are drawn in their right order (visualOrder.ts).
const UNSHAPED = /[\u0600-\u08FF\uFB50-\uFDFF\uFE70-\uFEFE\u{10800}-\u{10FFF}\u{1E800}-\u{1EFFF}]|(?=\p{M})\p{Script=Hebrew}/u;

// The characters of the fonts a field may be drawn in, the form's own first.
export type FormFonts = ReadonlySet<number> | readonly ReadonlySet<number>[];

function fontList(fonts: FormFonts): readonly ReadonlySet<number>[] {
  return fonts instanceof Set ? [fonts] : (fonts as readonly ReadonlySet<number>[]);
}

function draws(character: string, drawable: ReadonlySet<number>): boolean {
  return drawable.has(character.codePointAt(0)!) && !UNSHAPED.test(character);
}

function missingFrom(text: string, drawable: ReadonlySet<number>): string[] {
  const found: string[] = [];
  for (const character of text) {
    if (LAYOUT.has(character) || draws(character, drawable) || found.includes(character)) continue;
    found.push(character);
  }
  return found;
}

// The font a text is drawn in: the first that draws all of it, else the one that lacks the
// fewest of its characters.
export function fontIndexFor(text: string, fonts: FormFonts): number {
  const missing = fontList(fonts).map((font) => missingFrom(text, font).length);
  const whole = missing.indexOf(0);
  return whole >= 0 ? whole : missing.indexOf(Math.min(...missing));
}

export function undrawableCharacters(text: string, fonts: FormFonts): string[] {
  return missingFrom(text, fontList(fonts)[fontIndexFor(text, fonts)]);
}

// A character the font lacks in the form the font draws where one looks the same: its
// compatibility form ("Meier‑Müller" with the non-breaking hyphen of a word processor takes
// the hyphen, "ﬁ" the two letters), so no letter of a name is lost for want of a glyph.
function inDrawableForm(text: string, fonts: FormFonts): string {
  const drawable = fontList(fonts)[0];
  let drawn = "";
  for (const character of text) {
    const compatible = character.normalize("NFKC");
    const stands = draws(character, drawable) || compatible === character;
    drawn += stands || ![...compatible].every((part) => draws(part, drawable)) ? character : compatible;
  }
  return drawn;
}

export function inDrawableForms(plan: FillPlan, drawable: FormFonts): FillPlan {
  return { ...plan, texts: plan.texts.map(([name, value]): [string, string] => [name, inDrawableForm(value, drawable)]) };
}

export function undrawableFields(plan: FillPlan, drawable: FormFonts): UndrawableField[] {
  return plan.texts
    .map(([name, value]) => ({ name, value, characters: undrawableCharacters(value, drawable) }))
    .filter((field) => field.characters.length > 0);
}

// A text without the given characters; where one stood between two spaces, one space stays
// ("Koch 🍳 im Hotel" → "Koch im Hotel"). The text's other spaces are its own (the day and
// month fields space their digits).
function withoutCharacters(text: string, lost: ReadonlySet<string>): string {
  const kept: string[] = [];
  let dropped = false;
  for (const character of text) {
    if (lost.has(character)) {
      dropped = true;
      continue;
    }
    if (!(dropped && character === " " && (kept.length === 0 || kept[kept.length - 1] === " "))) kept.push(character);
    dropped = false;
  }
  if (dropped) while (kept[kept.length - 1] === " ") kept.pop();
  return kept.join("");
}

// The words that stand before a name: a part that keeps only them once the name is gone
// tells nobody anything ("Herr" of "Herr 王伟").
const FORMS_OF_ADDRESS = new Set(
  [
    "herr", "herrn", "frau", "hr.", "fr.", "dr.", "prof.", "monsieur", "madame", "mademoiselle", "m.", "mme", "mme.", "mlle",
    "signor", "signore", "signora", "sig.", "sig.ra", "dott.", "mr", "mr.", "mrs", "mrs.", "ms", "ms.",
  ],
);

function tellsNothing(part: string): boolean {
  return part
    .split(/\s+/)
    .filter((word) => word !== "")
    .every((word) => FORMS_OF_ADDRESS.has(word.toLowerCase()) || !/[\p{L}\p{N}]/u.test(word));
}

// The field's parts (firm, address, contact, telephone) stand apart by ", ". A part that
// loses characters and keeps nothing but a form of address or punctuation goes, with the
// comma before it: "Café AG, Herr 王伟, 044 000 00 00" → "Café AG, 044 000 00 00".
const PART_SEPARATOR = ", ";

function leftOut(value: string, lost: ReadonlySet<string>): string {
  if (lost.size === 0) return value;
  return value
    .split(PART_SEPARATOR)
    .flatMap((part) => {
      const kept = withoutCharacters(part, lost);
      return kept !== part && tellsNothing(kept) ? [] : [kept];
    })
    .join(PART_SEPARATOR);
}

// The plan with those characters left out, for a user who chose to save without them; a
// value that keeps nothing is not filled.
export function withoutUndrawable(plan: FillPlan, drawable: FormFonts): FillPlan {
  const texts = plan.texts
    .map(([name, value]): [string, string] => [name, leftOut(value, new Set(undrawableCharacters(value, drawable)))])
    .filter(([, value]) => value.trim() !== "");
  return { ...plan, texts };
}

// What the user sees of a field: its column's short name, with the row.
const rowLabels: [(row: number) => string, string][] = [
  [rowField.dayMonth, "Datum"],
  [rowField.companyAddress, "Firma"],
  [rowField.position, "Stellenbezeichnung"],
];
const headLabels: Record<string, string> = {
  "Name und Vorname": "Name und Vorname",
  AHVNr: "AHV-Nr.",
  "Monat und Jahr": "Monat und Jahr",
};

export function fieldLabel(name: string): string {
  const row = FORM_FIELDS.find((field) => field.name === name)?.row;
  if (row === undefined) return headLabels[name] ?? name;
  const label = rowLabels.find(([field]) => field(row) === name)?.[1] ?? name;
  return `Zeile ${row}, ${label}`;
}

const SHOWN_LENGTH = 60;

function excerpt(value: string): string {
  return codePointLength(value) > SHOWN_LENGTH ? cutCodePoints(value, SHOWN_LENGTH) + " …" : value;
}

export const UNDRAWABLE_TITLE = "Zeichen ohne Schrift";

export function undrawableText(fields: readonly UndrawableField[], rows: readonly Application[]): string {
  const lines = fields.map((field) => {
    const row = FORM_FIELDS.find((known) => known.name === field.name)?.row;
    const datum = row !== undefined ? rows[row - 1]?.datum?.trim() : undefined;
    const when = datum ? ` (Bewerbung vom ${datum})` : "";
    return `• Bitte prüfe ${fieldLabel(field.name)}${when}: „${excerpt(field.value)}“ — ${field.characters.map(characterName).join(", ")}`;
  });
  return (
    "Diese Zeichen kann das amtliche Formular nicht darstellen; im gespeicherten PDF fehlten sie:\n\n" +
    lines.join("\n") +
    "\n\nKorrigiere sie unter „Meine Bewerbungen“ oder im Profil, oder speichere das Formular ohne diese Zeichen."
  );
}
