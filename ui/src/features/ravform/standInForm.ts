// A stand-in for the official form "Nachweis der persönlichen Arbeitsbemühungen", made at
// build time when no official copy lies in ui/forms/. It has the official form's field names,
// kinds and limits, so the fill and its tests run against the same names, but it is marked
// as a stand-in on every sheet: the RAV takes only the official form.

import fontkit from "@pdf-lib/fontkit";
import { PDFDict, PDFDocument, PDFName, rgb, type PDFFont, type PDFPage } from "pdf-lib";
import { CHECKED_STATE, FORM_FIELDS, FORM_ROWS, ROWS_ON_FIRST_PAGE, rowField, type FormField } from "./formFields";
import { embedSubset } from "./subsetFont";

export const STAND_IN_TITLE = "Nachweis der persönlichen Arbeitsbemühungen (Ersatzformular, nicht amtlich)";

// A4 turned to landscape, in points.
const PAGE_WIDTH = 841.89;
const PAGE_HEIGHT = 595.28;
const MARGIN = 28;
const FONT_SIZE = 8;

interface Column {
  label: string;
  width: number;
  field: (row: number) => string;
}

const CHECK_WIDTH = 25;
const columns: Column[] = [
  { label: "Datum", width: 56, field: rowField.dayMonth },
  { label: "Firma, Adresse / Kontaktperson, Telefon", width: 206, field: rowField.companyAddress },
  { label: "Stellenbezeichnung", width: 150, field: rowField.position },
  { label: "RAV", width: CHECK_WIDTH, field: rowField.assigned },
  { label: "Voll", width: CHECK_WIDTH, field: rowField.fullTime },
  { label: "Teil", width: CHECK_WIDTH, field: rowField.partTime },
  { label: "schr.", width: CHECK_WIDTH, field: rowField.written },
  { label: "pers.", width: CHECK_WIDTH, field: rowField.inPerson },
  { label: "tel.", width: CHECK_WIDTH, field: rowField.byPhone },
  { label: "offen", width: CHECK_WIDTH, field: rowField.open },
  { label: "Gespr.", width: CHECK_WIDTH, field: rowField.interview },
  { label: "Anst.", width: CHECK_WIDTH, field: rowField.hired },
  { label: "Abs.", width: CHECK_WIDTH, field: rowField.rejected },
  { label: "Absagegrund", width: 0, field: rowField.rejectionReason },
];
columns[columns.length - 1].width = PAGE_WIDTH - 2 * MARGIN - columns.reduce((sum, column) => sum + column.width, 0);

const fieldsByName = new Map(FORM_FIELDS.map((field) => [field.name, field]));

function label(page: PDFPage, font: PDFFont, text: string, x: number, y: number, size = 7): void {
  page.drawText(text, { x, y, size, font, color: rgb(0.25, 0.25, 0.25) });
}

// pdf-lib names a check box's on-state "Yes"; the official form's is "Ja".
function renameOnState(box: ReturnType<ReturnType<PDFDocument["getForm"]>["createCheckBox"]>): void {
  for (const widget of box.acroField.getWidgets()) {
    const appearances = widget.dict.lookupMaybe(PDFName.of("AP"), PDFDict);
    for (const kind of ["N", "D"]) {
      const states = appearances?.lookupMaybe(PDFName.of(kind), PDFDict);
      const on = states?.get(PDFName.of("Yes"));
      if (!states || !on) continue;
      states.set(PDFName.of(CHECKED_STATE), on);
      states.delete(PDFName.of("Yes"));
    }
  }
}

function addField(document: PDFDocument, page: PDFPage, font: PDFFont, field: FormField, x: number, y: number, width: number, height: number): void {
  const form = document.getForm();
  if (field.kind === "checkbox") {
    const size = Math.min(width, height) - 8;
    const box = form.createCheckBox(field.name);
    box.addToPage(page, { x: x + (width - size) / 2, y: y + (height - size) / 2, width: size, height: size, borderWidth: 0.8 });
    renameOnState(box);
    return;
  }
  const text = form.createTextField(field.name);
  if (field.limit !== undefined) text.setMaxLength(field.limit);
  if (field.name.startsWith("Firma Adresse_") || field.name.startsWith("Absagegrund_")) text.enableMultiline();
  text.addToPage(page, { x: x + 1, y: y + 1, width: width - 2, height: height - 2, font, borderWidth: 0 });
  text.setFontSize(FONT_SIZE);
}

function drawSheet(page: PDFPage, font: PDFFont, bold: PDFFont, sheet: number): void {
  page.drawText("Nachweis der persönlichen Arbeitsbemühungen", { x: MARGIN, y: PAGE_HEIGHT - MARGIN - 12, size: 13, font: bold });
  page.drawText(`ERSATZFORMULAR — nicht das amtliche Formular des RAV (Blatt ${sheet} von 2)`, {
    x: MARGIN,
    y: PAGE_HEIGHT - MARGIN - 26,
    size: 8,
    font,
    color: rgb(0.7, 0.1, 0.1),
  });
}

function drawTable(document: PDFDocument, page: PDFPage, font: PDFFont, rows: number[], top: number, rowHeight: number): number {
  const headerHeight = 16;
  let x = MARGIN;
  for (const column of columns) {
    page.drawRectangle({ x, y: top - headerHeight, width: column.width, height: headerHeight, borderWidth: 0.6, borderColor: rgb(0, 0, 0), color: rgb(0.92, 0.92, 0.92) });
    label(page, font, column.label, x + 2, top - headerHeight + 5, 6);
    x += column.width;
  }
  let y = top - headerHeight;
  for (const row of rows) {
    y -= rowHeight;
    x = MARGIN;
    for (const column of columns) {
      page.drawRectangle({ x, y, width: column.width, height: rowHeight, borderWidth: 0.6, borderColor: rgb(0, 0, 0) });
      addField(document, page, font, fieldsByName.get(column.field(row))!, x, y, column.width, rowHeight);
      x += column.width;
    }
  }
  return y;
}

// The labels in Liberation Sans (its regular and bold files' bytes), embedded as subsets,
// like the values the fill draws.
export async function makeStandInForm(regular: Uint8Array, bold: Uint8Array): Promise<Uint8Array> {
  const document = await PDFDocument.create();
  document.setTitle(STAND_IN_TITLE);
  document.setSubject("Ersatz für das Formular 716.007; fürs RAV das amtliche Formular verwenden");
  document.setCreator("Kestrune");
  document.setProducer("Kestrune");
  document.registerFontkit(fontkit);
  const font = await embedSubset(document, regular, "LiberationSans");
  const boldFont = await embedSubset(document, bold, "LiberationSans-Bold");

  const first = document.addPage([PAGE_WIDTH, PAGE_HEIGHT]);
  drawSheet(first, font, boldFont, 1);
  const headTop = PAGE_HEIGHT - MARGIN - 40;
  const headWidth = PAGE_WIDTH - 2 * MARGIN;
  const head: [string, number][] = [
    ["Name und Vorname", 0.42],
    ["AHVNr", 0.33],
    ["Monat und Jahr", 0.25],
  ];
  let x = MARGIN;
  for (const [name, share] of head) {
    const width = headWidth * share;
    first.drawRectangle({ x, y: headTop - 30, width, height: 30, borderWidth: 0.6, borderColor: rgb(0, 0, 0) });
    label(first, font, name === "AHVNr" ? "AHV-Nr." : name, x + 3, headTop - 9, 6);
    addField(document, first, font, fieldsByName.get(name)!, x + 2, headTop - 30, width - 4, 20);
    x += width;
  }
  const firstRows = Array.from({ length: ROWS_ON_FIRST_PAGE }, (_, index) => index + 1);
  drawTable(document, first, font, firstRows, headTop - 40, 52);

  const second = document.addPage([PAGE_WIDTH, PAGE_HEIGHT]);
  drawSheet(second, font, boldFont, 2);
  const secondRows = Array.from({ length: FORM_ROWS - ROWS_ON_FIRST_PAGE }, (_, index) => index + ROWS_ON_FIRST_PAGE + 1);
  const bottom = drawTable(document, second, font, secondRows, PAGE_HEIGHT - MARGIN - 40, 52);
  const footTop = bottom - 14;
  label(second, font, "Datum", MARGIN, footTop - 8);
  addField(document, second, font, fieldsByName.get("Datum")!, MARGIN + 40, footTop - 22, 200, 22);
  label(second, font, "Beilagen", MARGIN + 280, footTop - 8);
  addField(document, second, font, fieldsByName.get("Beilagen")!, MARGIN + 320, footTop - 22, PAGE_WIDTH - 2 * MARGIN - 320, 22);
  label(second, font, "Unterschrift der versicherten Person: ___________________________", MARGIN, footTop - 50, 8);

  return document.save();
}
