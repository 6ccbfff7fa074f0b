// Fills the official form with a plan's values. The form library throws on a name the form
// lacks and on a text over the field's limit; both only skip that one field. Appearances are
// renewed field by field, so a character Helvetica cannot draw (an emoji in a title) leaves
// that one field to the viewer, which NeedAppearances asks to draw it, instead of the rest.
// Every filled field shows its whole text (fieldFit.ts), in what is drawn and in the
// field's own settings.

import { PDFBool, PDFCheckBox, PDFDocument, PDFName, PDFTextField, StandardFonts, type PDFFont, type PDFWidgetAnnotation } from "pdf-lib";
import { fitFieldText, type FieldBox, type TextMeasures } from "./fieldFit";
import type { FillPlan } from "./fillPlan";

export interface FillOutcome {
  bytes: Uint8Array;
  // Names of the plan that the form does not have.
  missing: string[];
  // Text fields of the plan that the form refused, its own limit being shorter.
  refused: string[];
}

export class FormFillError extends Error {}

// "/Helv 9 Tf 0 g": the font size of a default appearance, undefined without one.
const FONT_OPERATOR = /\/([^\0\t\n\f\r ]+)[\0\t\n\f\r ]+(\d*\.\d+|\d+)[\0\t\n\f\r ]+Tf/g;

function sizeIn(appearance: string | undefined): number | undefined {
  const found = [...(appearance ?? "").matchAll(FONT_OPERATOR)].at(-1);
  return found ? Number(found[2]) : undefined;
}

function withSize(appearance: string, size: number): string {
  const found = [...appearance.matchAll(FONT_OPERATOR)].at(-1);
  if (!found || found.index === undefined) return `${appearance} /Helv ${size} Tf`.trim();
  return appearance.slice(0, found.index) + `/${found[1]} ${size} Tf` + appearance.slice(found.index + found[0].length);
}

// The room for text inside a widget, as the appearance leaves it: the border and a point of
// padding on every side, and a point more for viewers that pad a little wider.
export function textBox(widget: PDFWidgetAnnotation): FieldBox {
  const { width, height } = widget.getRectangle();
  const inset = (widget.getBorderStyle()?.getWidth() ?? 0) + 2;
  return { width: width - 2 * inset, height: height - 2 * inset };
}

export function measuresOf(font: PDFFont): TextMeasures {
  // A character Helvetica cannot draw (an emoji) is measured as a wide letter: the viewer
  // draws it in a font of its own.
  const drawable = new Set(font.getCharacterSet());
  const drawn = (text: string) => Array.from(text, (character) => (drawable.has(character.codePointAt(0)!) ? character : "W")).join("");
  return {
    width: (text, size) => font.widthOfTextAtSize(drawn(text), size),
    singleLineHeight: (size) => font.heightAtSize(size, { descender: false }),
    lineAdvance: (size) => font.heightAtSize(size) * 1.2,
  };
}

// Writes the size and the line mode that show the whole text into the field's own
// settings (its default appearance and its multiline flag), where the appearance drawn
// next reads them, and so does every viewer that draws the field anew.
function fitText(field: PDFTextField, font: PDFFont): void {
  const text = field.getText() ?? "";
  const widgets = field.acroField.getWidgets();
  if (text === "" || widgets.length === 0 || field.isCombed()) return;
  const ownSize = widgets.map((widget) => sizeIn(widget.getDefaultAppearance())).find((size) => size !== undefined)
    ?? sizeIn(field.acroField.getDefaultAppearance()) ?? 0;
  const boxes = widgets.map(textBox);
  const narrowest = boxes.reduce((box, other) => (other.width * other.height < box.width * box.height ? other : box));
  const fit = fitFieldText(text, narrowest, measuresOf(font), ownSize);
  field.acroField.setDefaultAppearance(withSize(field.acroField.getDefaultAppearance() ?? "0 g /Helv 0 Tf", fit.fontSize));
  for (const widget of widgets) {
    const own = widget.getDefaultAppearance();
    if (own !== undefined) widget.setDefaultAppearance(withSize(own, fit.fontSize));
  }
  if (fit.multiline) field.enableMultiline();
}

export async function fillForm(source: Uint8Array | ArrayBuffer, plan: FillPlan): Promise<FillOutcome> {
  const document = await PDFDocument.load(source, { ignoreEncryption: true });
  const form = document.getForm();
  const missing: string[] = [];
  const refused: string[] = [];
  let found = 0;

  for (const [name, value] of plan.texts) {
    let field: PDFTextField;
    try {
      field = form.getTextField(name);
    } catch {
      missing.push(name);
      continue;
    }
    found++;
    try {
      field.setText(value);
    } catch {
      // Longer than the field takes: the field stays empty.
      refused.push(name);
    }
  }
  for (const name of plan.checks) {
    let box: PDFCheckBox;
    try {
      box = form.getCheckBox(name);
    } catch {
      missing.push(name);
      continue;
    }
    found++;
    try {
      box.check();
    } catch {
      // A box without an on-state stays unticked.
    }
  }
  if (found === 0 && plan.texts.length + plan.checks.length > 0)
    throw new FormFillError("Keines der Formularfelder gefunden: " + missing.join(", "));

  try {
    const font = await document.embedFont(StandardFonts.Helvetica);
    for (const field of form.getFields()) {
      try {
        if (field instanceof PDFTextField) {
          fitText(field, font);
          field.updateAppearances(font);
        }
        else if (field instanceof PDFCheckBox) field.updateAppearances();
      } catch {
        // The viewer draws this field itself (NeedAppearances below).
      }
    }
    form.acroForm.dict.set(PDFName.of("NeedAppearances"), PDFBool.True);
  } catch {
    // Without the renewed appearances the values are still in the fields.
  }

  const bytes = await document.save({ updateFieldAppearances: false });
  return { bytes, missing, refused };
}
