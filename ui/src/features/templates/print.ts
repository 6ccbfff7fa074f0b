// Prints one marked area of the page through the shell's print function. The web view's
// own window.print() returns at once and prints the page as it is later, a cancel fires no
// afterprint and @page size and margins are ignored, so the mode class (and the landscape
// style) must stay until the shell answers, and are removed on that answer.

import { characterName } from "../../lib/characterName";
import { confirm, inShell, missingGlyphs, printPage } from "../../lib/bridge";
import { withPageTitle } from "../../lib/pageTitle";
import { cvLayout, type CvRenderOptions } from "./render";
import "./print.css";

export type PrintMode = "print-cv" | "print-letter" | "print-all-cv" | "print-rav";

const printModes: readonly PrintMode[] = ["print-cv", "print-letter", "print-all-cv", "print-rav"];

// The area each mode prints (print.css shows it alone).
const printAreas: Readonly<Record<PrintMode, string>> = {
  "print-cv": "cv-print-area",
  "print-letter": "letter-print-area",
  "print-all-cv": "cv-all-print-area",
  "print-rav": "rav-print-area",
};

export const LANDSCAPE_STYLE_ID = "merovant-print-landscape";
// No margin of the page's own: the web view leaves it off the paper but lays the page out
// narrower by it and scales the print up to fill the paper, so the sheet would print larger
// than it was measured for and its pages would overflow.
const LANDSCAPE_RULE = "@page { size: A4 landscape; margin: 0; }";

export type PrintFunction = (orientation: "portrait" | "landscape") => Promise<unknown>;

// Leftovers of an earlier print that never got its answer.
function clearPrintMarks(): void {
  document.body.classList.remove(...printModes);
  document.getElementById(LANDSCAPE_STYLE_ID)?.remove();
}

export interface PrintOptions {
  // The printed PDF's title: the document's own name.
  title: string;
  printFunction?: PrintFunction;
  // The characters of the printed text that no installed font holds; the shell's answer by
  // default (outside the desktop program nobody knows, and nothing is asked).
  missingGlyphs?: (text: string) => Promise<string[]>;
  // Whether to print all the same, once the user has been told of those characters.
  printAnyway?: (text: string) => Promise<boolean>;
}

export const MISSING_GLYPHS_TITLE = "Zeichen ohne Schrift";

export function missingGlyphsText(characters: readonly string[]): string {
  return (
    "Diese Zeichen kann keine installierte Schrift darstellen — im Druck fehlten sie oder stünden als leere Kästchen da:\n\n" +
    characters.map(characterName).join(", ") +
    "\n\nKorrigiere sie im Text, oder drucke trotzdem."
  );
}

function askToPrintAnyway(text: string): Promise<boolean> {
  return confirm(text, { title: MISSING_GLYPHS_TITLE, kind: "warning", okLabel: "Trotzdem drucken", cancelLabel: "Abbrechen" });
}

// True when the print may go ahead: every character of the area has a font, or the user
// chose to print without those that have none. A question that cannot be answered stops
// nothing.
async function printable(
  mode: PrintMode,
  missing: ((text: string) => Promise<string[]>) | null,
  printAnyway: (text: string) => Promise<boolean>,
): Promise<boolean> {
  const text = document.getElementById(printAreas[mode])?.textContent ?? "";
  if (!missing || text.trim() === "") return true;
  let characters: string[];
  try {
    characters = await missing(text);
  } catch {
    return true;
  }
  if (characters.length === 0) return true;
  return printAnyway(missingGlyphsText(characters)).catch(() => false);
}

// Resolves once the shell has printed or the user cancelled; a failure is ignored.
export async function print(
  mode: PrintMode,
  { title, printFunction = printPage, missingGlyphs: missing, printAnyway = askToPrintAnyway }: PrintOptions,
): Promise<void> {
  const check = missing ?? (inShell() ? missingGlyphs : null);
  if (check && !(await printable(mode, check, printAnyway))) return;
  clearPrintMarks();
  const landscape = mode === "print-rav";
  if (landscape) {
    const style = document.createElement("style");
    style.id = LANDSCAPE_STYLE_ID;
    style.textContent = LANDSCAPE_RULE;
    document.head.appendChild(style);
  }
  document.body.classList.add(mode);
  try {
    await withPageTitle(title, async () => {
      // A print taken while a web font still loads draws its text in a stand-in whose
      // letters the PDF's text layer spaces apart.
      if (document.fonts) await document.fonts.ready;
      await printFunction(landscape ? "landscape" : "portrait");
    });
  } catch {
    // A print dialog that does not open leaves nothing to report; the page is cleaned up.
  } finally {
    document.body.classList.remove(mode);
    if (landscape) document.getElementById(LANDSCAPE_STYLE_ID)?.remove();
  }
}

// The title of a printed CV: "Lebenslauf" and the name its header shows.
export function cvPrintTitle(name: string): string {
  const shown = name.trim();
  return shown === "" ? "Lebenslauf" : `Lebenslauf ${shown}`;
}

// The title of a printed letter: "Anschreiben – " with the position and the company it
// applies to, those known.
export function letterPrintTitle(position: string, company: string): string {
  const parts = [position, company].map((part) => part.replace(/\s+/g, " ").trim()).filter((part) => part !== "");
  return parts.length === 0 ? "Anschreiben" : `Anschreiben – ${parts.join(", ")}`;
}

// What a printed CV shows, for its title: the text, the profile and where the header comes from.
export type ShownCv = Pick<CvRenderOptions, "cv" | "profil" | "headerFromText">;

export function shownCvTitle({ cv, profil, headerFromText }: ShownCv): string {
  return cvPrintTitle(cvLayout(cv, profil ?? {}, headerFromText ?? false).header.name);
}

export function printCv(shown: ShownCv, printFunction?: PrintFunction): Promise<void> {
  return print("print-cv", { title: shownCvTitle(shown), printFunction });
}

export function printLetter(title: string, printFunction?: PrintFunction): Promise<void> {
  return print("print-letter", { title, printFunction });
}
