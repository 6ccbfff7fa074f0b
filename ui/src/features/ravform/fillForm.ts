// Fills the official form with a plan's values. The form library throws on a name the form
// lacks and on a text over the field's limit; both only skip that one field. Appearances are
// renewed field by field, so a character Helvetica cannot draw (an emoji in a title) leaves
// that one field to the viewer, which NeedAppearances asks to draw it, instead of the rest.

import { PDFBool, PDFCheckBox, PDFDocument, PDFName, PDFTextField, StandardFonts } from "pdf-lib";
import type { FillPlan } from "./fillPlan";

export interface FillOutcome {
  bytes: Uint8Array;
  // Names of the plan that the form does not have.
  missing: string[];
  // Text fields of the plan that the form refused, its own limit being shorter.
  refused: string[];
}

export class FormFillError extends Error {}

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
        if (field instanceof PDFTextField) field.updateAppearances(font);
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
