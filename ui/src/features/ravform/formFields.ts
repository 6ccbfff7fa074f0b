// The fields of the official form "Nachweis der persönlichen Arbeitsbemühungen": the head,
// fourteen rows of fourteen fields each, and the date and enclosures at the end. The stand-in
// form is built from this table and the fill writes to these names.

export type FieldKind = "text" | "checkbox";

export interface FormField {
  name: string;
  kind: FieldKind;
  // Maximum number of characters of a text field; none when absent.
  limit?: number;
  // Row 1 to 14, absent for the head and the end.
  row?: number;
}

// The font the filled fields are drawn in, a file of the page's own origin (vite/formFont.ts
// puts it there).
export const FORM_FONT_FILE = "fonts/LiberationSans-Regular.ttf";
// The font of a field the form's own cannot draw whole: Chinese, Japanese and Korean names.
export const FORM_WIDE_FONT_FILE = "fonts/wqy-microhei.ttc";

export const FORM_ROWS = 14;
// The rows on the first sheet; the rest go on the second.
export const ROWS_ON_FIRST_PAGE = 8;
export const CHECKED_STATE = "Ja";

export const LIMITS = {
  name: 60,
  dayMonth: 8,
  companyAddress: 180,
  position: 120,
  rejectionReason: 120,
  date: 44,
  enclosures: 100,
} as const;

export const rowField = {
  dayMonth: (row: number) => `Tag-Monat ${row}`,
  companyAddress: (row: number) => `Firma Adresse_${row}`,
  position: (row: number) => `Stellenbezeichnung_${row}`,
  assigned: (row: number) => `Zuweisung RAV_${row}`,
  fullTime: (row: number) => `Vollzeit_${row}`,
  partTime: (row: number) => `Teilzeit (%)_${row}`,
  written: (row: number) => `schriftlich_${row}`,
  inPerson: (row: number) => `persönlich_${row}`,
  byPhone: (row: number) => `Telefonisch_${row}`,
  open: (row: number) => `noch offen_${row}`,
  interview: (row: number) => `Vorstellungsgespräch_${row}`,
  hired: (row: number) => `Anstellung_${row}`,
  rejected: (row: number) => `Absage_${row}`,
  rejectionReason: (row: number) => `Absagegrund_${row}`,
};

function rowFields(row: number): FormField[] {
  return [
    { name: rowField.dayMonth(row), kind: "text", limit: LIMITS.dayMonth, row },
    { name: rowField.companyAddress(row), kind: "text", limit: LIMITS.companyAddress, row },
    { name: rowField.position(row), kind: "text", limit: LIMITS.position, row },
    { name: rowField.assigned(row), kind: "checkbox", row },
    { name: rowField.fullTime(row), kind: "checkbox", row },
    { name: rowField.partTime(row), kind: "checkbox", row },
    { name: rowField.written(row), kind: "checkbox", row },
    { name: rowField.inPerson(row), kind: "checkbox", row },
    { name: rowField.byPhone(row), kind: "checkbox", row },
    { name: rowField.open(row), kind: "checkbox", row },
    { name: rowField.interview(row), kind: "checkbox", row },
    { name: rowField.hired(row), kind: "checkbox", row },
    { name: rowField.rejected(row), kind: "checkbox", row },
    { name: rowField.rejectionReason(row), kind: "text", limit: LIMITS.rejectionReason, row },
  ];
}

export const FORM_FIELDS: readonly FormField[] = [
  { name: "Name und Vorname", kind: "text", limit: LIMITS.name },
  { name: "AHVNr", kind: "text" },
  { name: "Monat und Jahr", kind: "text" },
  ...Array.from({ length: FORM_ROWS }, (_, index) => rowFields(index + 1)).flat(),
  { name: "Datum", kind: "text", limit: LIMITS.date },
  { name: "Beilagen", kind: "text", limit: LIMITS.enclosures },
];
