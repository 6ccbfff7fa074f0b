// The characters of the form's values that its font cannot draw. The form carries one font
// for all its fields, so a character outside it (an emoji, a script the font lacks) would
// be drawn as an empty box or not at all, and one of a script written from right to left
// would stand in the wrong order; the user is told which row and field hold one before the
// form is saved, and decides. Pure: the font comes in as its set of characters.

import type { Application } from "../applications/applications.svelte";
import { cutCodePoints, codePointLength } from "../applications/display";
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

// The scripts written from right to left. The form's library lays out every field from
// left to right, so a word in one of them would come out backwards beside a Latin one (and
// its digits backwards even alone); the user is told rather than given a garbled name.
const RIGHT_TO_LEFT = /[\u0590-\u08FF\uFB1D-\uFDFF\uFE70-\uFEFE\u{10800}-\u{10FFF}\u{1E800}-\u{1EFFF}]/u;

function draws(character: string, drawable: ReadonlySet<number>): boolean {
  return drawable.has(character.codePointAt(0)!) && !RIGHT_TO_LEFT.test(character);
}

export function undrawableCharacters(text: string, drawable: ReadonlySet<number>): string[] {
  const found: string[] = [];
  for (const character of text) {
    if (LAYOUT.has(character) || draws(character, drawable) || found.includes(character)) continue;
    found.push(character);
  }
  return found;
}

// A character the font lacks in the form the font draws where one looks the same: its
// compatibility form ("Meier‑Müller" with the non-breaking hyphen of a word processor takes
// the hyphen, "ﬁ" the two letters), so no letter of a name is lost for want of a glyph.
function inDrawableForm(text: string, drawable: ReadonlySet<number>): string {
  let drawn = "";
  for (const character of text) {
    const compatible = character.normalize("NFKC");
    const stands = draws(character, drawable) || compatible === character;
    drawn += stands || ![...compatible].every((part) => draws(part, drawable)) ? character : compatible;
  }
  return drawn;
}

export function inDrawableForms(plan: FillPlan, drawable: ReadonlySet<number>): FillPlan {
  return { ...plan, texts: plan.texts.map(([name, value]): [string, string] => [name, inDrawableForm(value, drawable)]) };
}

export function undrawableFields(plan: FillPlan, drawable: ReadonlySet<number>): UndrawableField[] {
  return plan.texts
    .map(([name, value]) => ({ name, value, characters: undrawableCharacters(value, drawable) }))
    .filter((field) => field.characters.length > 0);
}

// A value without the given characters; where one stood between two spaces, one space
// stays ("Koch 🍳 im Hotel" → "Koch im Hotel"). The value's other spaces are its own (the
// day and month fields space their digits).
function leftOut(value: string, lost: ReadonlySet<string>): string {
  if (lost.size === 0) return value;
  const kept: string[] = [];
  let dropped = false;
  for (const character of value) {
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

// The plan with those characters left out, for a user who chose to save without them; a
// value that keeps nothing is not filled.
export function withoutUndrawable(plan: FillPlan, drawable: ReadonlySet<number>): FillPlan {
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

// A character as the message names it: itself, and its code where it shows as nothing (a
// control, a space or a joiner) or leans on the one before (a combining mark).
export function characterName(character: string): string {
  const code = "U+" + character.codePointAt(0)!.toString(16).toUpperCase().padStart(4, "0");
  return /^[\p{C}\p{Z}\p{M}]$/u.test(character) ? `${code}` : `„${character}“`;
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
