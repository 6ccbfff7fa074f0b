// "📋 Export (PDF)": asks whether the user is registered with the RAV. Yes: the official form
// filled with the month's applications is offered as a download, and when that fails the
// RAV print view is printed instead. No: the plain overview is exported as a PDF.

import type { DownloadEvent } from "../../lib/bridge";
import { characterName } from "../../lib/characterName";
import type { Application } from "../applications/applications.svelte";
import { fillPlan, formMonthChoice, monthLabel, monthName, type FillPlan, type Month, type ProfileRecord } from "./fillPlan";
import { fillForm, fontCharacters } from "./fillForm";
import {
  UNDRAWABLE_TITLE,
  inDrawableForms,
  undrawableFields,
  undrawableText,
  withoutUndrawable,
  type UndrawableField,
} from "./formCharacters";
import { FORM_FIELDS, FORM_FONT_FILE, FORM_ROWS, FORM_WIDE_FONT_FILE, rowField } from "./formFields";
import { OVERVIEW_FILE_NAME, OVERVIEW_TITLE, overviewText } from "./overview";

export const EXPORT_QUESTION =
  "Bist du beim RAV (Arbeitslosenversicherung) gemeldet?\n\n" +
  "Ja   → offizieller Nachweis der persönlichen Arbeitsbemühungen fürs RAV.\n" +
  "Nein → einfache Bewerbungs-Übersicht für dich.";

export const FORM_ADDRESS = "/716007.pdf";
export const FORM_FONT_ADDRESS = "/" + FORM_FONT_FILE;
export const FORM_WIDE_FONT_ADDRESS = "/" + FORM_WIDE_FONT_FILE;
export const EXPORT_FAILED = "Export fehlgeschlagen: ";

type MessageKind = "info" | "warning" | "error";

export interface ExportDeps {
  confirm(text: string, options: { title: string; kind: MessageKind; okLabel: string; cancelLabel: string }): Promise<boolean>;
  ask(
    text: string,
    options: { title: string; kind: MessageKind; okLabel: string; noLabel: string; cancelLabel: string },
  ): Promise<"ok" | "no" | "cancel">;
  message(text: string, options: { title: string; kind: MessageKind }): Promise<void>;
  // The employer each ad names, read before the form is filled.
  readEmployers(jobs: readonly string[]): Promise<(job: string) => string>;
  // The form's bytes; rejects when the answer is not a success.
  loadForm(): Promise<Uint8Array>;
  // The bytes of the font the form's fields are drawn in; rejects like loadForm.
  loadFont(): Promise<Uint8Array>;
  // The bytes of the wide font for the fields of Chinese, Japanese or Korean names; null
  // when it cannot be had, and those fields are named as for any font.
  loadWideFont(): Promise<Uint8Array | null>;
  // Resolves once the download has ended, with the shell's word on it when there is one.
  download(bytes: Uint8Array, fileName: string): Promise<DownloadEvent | null | void> | void;
  // Prints the RAV view of the month (null: the month the form would take on its own).
  printRav(month: Month | null): Promise<void>;
  // The plain-PDF export with its confirmation and save dialog; a failure goes to say()
  // as "Export fehlgeschlagen: " and the message.
  exportPdf(defaultName: string, title: string, text: string, say: (line: string) => void): Promise<unknown>;
  now(): Date;
  logError(...parts: unknown[]): void;
}

export function overflowText(rows: number, beyond: number): string {
  return (
    `Das amtliche Formular hat nur ${rows} Zeilen. Die ${rows} neuesten Bewerbungen des Monats wurden eingetragen — ${beyond} weitere passen nicht aufs Blatt.` +
    "\n\nFüll für die restlichen ein zweites Formular aus (oder reiche zusätzlich die eigene Bewerbungs-Übersicht ein)."
  );
}

export const LEFT_EMPTY_TITLE = "Bitte von Hand ergänzen";

// What the user writes by hand, per row: the form's own column heading.
const rowFieldLabels: [(row: number) => string, string][] = [
  [rowField.dayMonth, "Datum der Bewerbung"],
  [rowField.companyAddress, "Firma, Adresse / Kontaktperson, Telefon-Nr."],
  [rowField.position, "Stellenbezeichnung"],
];

function fieldLine(name: string, rows: readonly Application[]): string {
  const row = FORM_FIELDS.find((field) => field.name === name)?.row;
  if (row === undefined) return "• " + name;
  const label = rowFieldLabels.find(([field]) => field(row) === name)?.[1] ?? name;
  const datum = rows[row - 1]?.datum?.trim();
  return `• Zeile ${row}${datum ? ` (Bewerbung vom ${datum})` : ""}: ${label}`;
}

const formOrder = (name: string) => FORM_FIELDS.findIndex((field) => field.name === name);

// The fields the fill left empty because their text is longer than the field takes, one
// line each in the form's order, so the user can write them in by hand.
export function leftEmptyText(names: readonly string[], rows: readonly Application[]): string {
  const lines = [...new Set(names)].sort((a, b) => formOrder(a) - formOrder(b)).map((name) => fieldLine(name, rows));
  return (
    "Diese Angaben sind zu lang für ihr Feld auf dem amtlichen Formular und blieben dort leer — trag sie bitte von Hand ein:\n\n" +
    lines.join("\n")
  );
}

// The fields saved without the characters the form cannot draw, with those characters, so
// the user writes them in by hand: a contact's name that had only such letters is gone
// from its field altogether.
export function charactersLeftOutText(fields: readonly UndrawableField[], rows: readonly Application[]): string {
  const lines = [...fields]
    .sort((a, b) => formOrder(a.name) - formOrder(b.name))
    .map((field) => `${fieldLine(field.name, rows)} — ${field.characters.map(characterName).join(", ")}`);
  return (
    "Diesen Angaben fehlen auf dem amtlichen Formular die Zeichen, die es nicht darstellen kann — ergänze sie bitte von Hand:\n\n" +
    lines.join("\n")
  );
}

// Everything the user completes by hand on the saved form, or "" when there is nothing.
export function handWorkText(tooLong: readonly string[], leftOut: readonly UndrawableField[], rows: readonly Application[]): string {
  const parts: string[] = [];
  if (tooLong.length > 0) parts.push(leftEmptyText(tooLong, rows));
  if (leftOut.length > 0) parts.push(charactersLeftOutText(leftOut, rows));
  return parts.join("\n\n");
}

// The file's name and its folder, from the path the shell wrote it to.
export function splitPath(path: string): { name: string; folder: string } {
  const cut = Math.max(path.lastIndexOf("/"), path.lastIndexOf("\\"));
  if (cut < 0) return { name: path, folder: "" };
  return { name: path.slice(cut + 1), folder: cut === 0 ? path.slice(0, 1) : path.slice(0, cut) };
}

// What the log's message line says once the filled form is written: which file, and where.
export function savedText(path: string): string {
  const { name, folder } = splitPath(path);
  return folder === "" ? `✓ RAV-Nachweis gespeichert: „${name}“` : `✓ RAV-Nachweis gespeichert: „${name}“ im Ordner „${folder}“`;
}

export const MONTH_TITLE = "Für welchen Monat?";

export function monthQuestion(current: Month, previous: Month): string {
  return (
    `Im ${monthLabel(current)} und im ${monthLabel(previous)} sind Bewerbungen eingetragen. Für welchen Monat soll der Nachweis sein?` +
    `\n\nDen Nachweis für ${monthLabel(previous)} reichst du bis spätestens am 5. ${monthName(current)} ein.`
  );
}

// The month of the form: asked when the current and the previous month both hold
// applications; null when the form takes its month on its own, "cancel" when the user
// closed the question.
async function formMonth(apps: readonly Application[], deps: ExportDeps): Promise<Month | null | "cancel"> {
  const choice = formMonthChoice(apps, deps.now());
  if (choice === null) return null;
  const [current, previous] = choice;
  const answer = await deps.ask(monthQuestion(current, previous), {
    title: MONTH_TITLE,
    kind: "info",
    okLabel: monthLabel(current),
    noLabel: monthLabel(previous),
    cancelLabel: "Abbrechen",
  });
  return answer === "ok" ? current : answer === "no" ? previous : "cancel";
}

async function loadFromPage(address: string, fetcher: typeof fetch): Promise<Uint8Array> {
  const response = await fetcher(address);
  if (!response.ok) throw new Error(`${address}: ${response.status} ${response.statusText}`.trim());
  return new Uint8Array(await response.arrayBuffer());
}

export function loadFormFromPage(fetcher: typeof fetch = fetch): Promise<Uint8Array> {
  return loadFromPage(FORM_ADDRESS, fetcher);
}

export function loadFontFromPage(fetcher: typeof fetch = fetch): Promise<Uint8Array> {
  return loadFromPage(FORM_FONT_ADDRESS, fetcher);
}

export function loadWideFontFromPage(fetcher: typeof fetch = fetch): Promise<Uint8Array | null> {
  return loadFromPage(FORM_WIDE_FONT_ADDRESS, fetcher).catch(() => null);
}

// "filled" when the filled form was offered, "failed" when it could not be made, and
// "cancelled" when the user chose not to save a form that would lack characters.
export type FillOutcomeKind = "filled" | "failed" | "cancelled";

export async function fillOfficialForm(
  apps: readonly Application[],
  profile: ProfileRecord,
  deps: ExportDeps,
  month: Month | null = null,
  say: (line: string) => void = () => {},
): Promise<FillOutcomeKind> {
  let leftEmpty: string[];
  let leftOut: UndrawableField[] = [];
  let plan: FillPlan;
  try {
    const employerOf = await deps.readEmployers(apps.map((record) => record.job ?? ""));
    plan = fillPlan(apps, profile, deps.now(), month, employerOf);
    const source = await deps.loadForm();
    const font = await deps.loadFont();
    // Read only for a plan that the form's own font cannot draw whole.
    const own = fontCharacters(font);
    plan = inDrawableForms(plan, own);
    const wideFont = undrawableFields(plan, own).length > 0 ? await deps.loadWideFont() : null;
    const drawable = wideFont ? [own, fontCharacters(wideFont)] : own;
    const undrawable = undrawableFields(plan, drawable);
    if (undrawable.length > 0) {
      const save = await deps.confirm(undrawableText(undrawable, plan.rows), {
        title: UNDRAWABLE_TITLE,
        kind: "warning",
        okLabel: "Ohne diese Zeichen speichern",
        cancelLabel: "Abbrechen",
      });
      if (!save) return "cancelled";
      plan = withoutUndrawable(plan, drawable);
      leftOut = undrawable;
    }
    const { bytes, missing, refused } = await fillForm(source, plan, font, wideFont);
    leftEmpty = [...plan.tooLong, ...refused];
    if (missing.length > 0) deps.logError("RAV-PDF: Felder fehlen im Formular:", missing.join(", "));
    const ended = await deps.download(bytes, plan.fileName);
    // A form that could not be written to the chosen place is no more use than none: the
    // print view stands in for it, as for any other failure of the fill.
    if (ended && ended.state === "failed") throw new Error(ended.error || "Speichern fehlgeschlagen");
    if (ended && ended.state === "saved" && ended.path) say(savedText(ended.path));
  } catch (error) {
    deps.logError("RAV-PDF (Original) fehlgeschlagen:", error);
    return "failed";
  }
  if (plan.overflow > 0) {
    await deps
      .message(overflowText(FORM_ROWS, plan.overflow), { title: `Mehr als ${FORM_ROWS} Bewerbungen`, kind: "warning" })
      .catch(() => {});
  }
  const handWork = handWorkText(leftEmpty, leftOut, plan.rows);
  if (handWork !== "") await deps.message(handWork, { title: LEFT_EMPTY_TITLE, kind: "warning" }).catch(() => {});
  return "filled";
}

// Runs the export; say() writes the log view's message line. handOver() is called when the
// overview goes to the PDF export, whose confirmation and save dialog may wait for the user
// indefinitely, so the caller's button need not wait too.
export async function exportApplications(
  apps: readonly Application[],
  profile: ProfileRecord,
  deps: ExportDeps,
  say: (line: string) => void,
  handOver: () => void = () => {},
): Promise<void> {
  if (apps.length === 0) return;
  say("");
  let registered: boolean;
  try {
    registered = await deps.confirm(EXPORT_QUESTION, {
      title: "Bewerbungs-Export",
      kind: "info",
      okLabel: "Ja, beim RAV",
      cancelLabel: "Nein, eigene Liste",
    });
  } catch (error) {
    say(EXPORT_FAILED + String(error));
    return;
  }
  if (registered) {
    let month: Month | null | "cancel";
    try {
      month = await formMonth(apps, deps);
    } catch (error) {
      say(EXPORT_FAILED + String(error));
      return;
    }
    if (month === "cancel") return;
    if ((await fillOfficialForm(apps, profile, deps, month, say)) === "failed") await deps.printRav(month);
    return;
  }
  handOver();
  await deps.exportPdf(OVERVIEW_FILE_NAME, OVERVIEW_TITLE, overviewText(apps, profile, deps.now()), say);
}
