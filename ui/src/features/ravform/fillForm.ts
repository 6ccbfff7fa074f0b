// Fills the official form with a plan's values. The form library throws on a name the form
// lacks and on a text over the field's limit; both only skip that one field. Every field is
// drawn in the form's own font, Liberation Sans (the metric twin of the Helvetica the form
// asks for, with Latin in all its accents, Greek, Cyrillic and Hebrew), embedded as a
// subset, so every viewer shows the same text; a field it cannot draw whole (a Chinese or
// Japanese name) is drawn in the wide font beside it, WenQuanYi Micro Hei, which holds those
// scripts with Latin, Greek and Cyrillic. A character neither draws is refused before
// anything is drawn (formCharacters.ts names it to the user first). Every filled field
// shows its whole text (fieldFit.ts), in what is drawn and in the field's own settings.

import fontkit from "@pdf-lib/fontkit";
import {
  defaultTextFieldAppearanceProvider,
  PDFCheckBox,
  PDFDict,
  PDFDocument,
  PDFHexString,
  PDFName,
  PDFTextField,
  type AppearanceProviderFor,
  type PDFFont,
  type PDFWidgetAnnotation,
} from "pdf-lib";
import { fitFieldText, type FieldBox, type FieldFit, type TextMeasures } from "./fieldFit";
import type { FillPlan } from "./fillPlan";
import { fontIndexFor, inDrawableForms, undrawableFields } from "./formCharacters";
import { embedSubset } from "./subsetFont";
import { letters, needsReordering, visualOrder } from "./visualOrder";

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
  return {
    width: (text, size) => font.widthOfTextAtSize(text, size),
    singleLineHeight: (size) => font.heightAtSize(size, { descender: false }),
    lineAdvance: (size) => font.heightAtSize(size) * 1.2,
  };
}

// Writes the size and the line mode that show the whole text into the field's own
// settings (its default appearance and its multiline flag), where the appearance drawn
// next reads them, and so does every viewer that draws the field anew. Gives the fit, or
// null for a field that keeps its own.
function fitText(field: PDFTextField, font: PDFFont): FieldFit | null {
  const text = field.getText() ?? "";
  const widgets = field.acroField.getWidgets();
  if (text === "" || widgets.length === 0 || field.isCombed()) return null;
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
  return fit;
}

// The font as it sets a line already in the order it is drawn: letter by letter, so the
// font's own layout turns nothing round a second time (it would, for a line whose first
// letter belongs to a script written from right to left).
function settingDrawnOrder(font: PDFFont): PDFFont {
  const encodeText = (text: string) =>
    PDFHexString.of(letters(text).map((cluster) => font.encodeText(cluster).asString()).join(""));
  return Object.create(font, { encodeText: { value: encodeText } }) as PDFFont;
}

// The field's appearance as the form library draws it, with a line that holds a script
// written from right to left put in the order it is read: the lines of the fit, each
// turned as the bidirectional algorithm says. The field's value stays as typed.
function drawnInReadingOrder(fit: FieldFit | null): AppearanceProviderFor<PDFTextField> {
  return (field, widget, font) => {
    const text = field.getText() ?? "";
    if (!needsReordering(text)) return defaultTextFieldAppearanceProvider(field, widget, font);
    const lines = fit?.multiline ? fit.lines : [text.replace(/\s+/g, " ").trim()];
    const drawn = lines.map(visualOrder).join("\n");
    const shown = Object.create(field, { getText: { value: () => drawn } }) as PDFTextField;
    return defaultTextFieldAppearanceProvider(shown, widget, settingDrawnOrder(font));
  };
}

// The font of a file, or the first font of a collection (the wide font's file holds two faces,
// the second of equal widths for code).
function firstFace(fontBytes: Uint8Array, postscriptName?: string): fontkit.Font {
  const font = fontkit.create(fontBytes, postscriptName) as fontkit.Font & { fonts?: fontkit.Font[] };
  return font.fonts ? font.fonts[0] : font;
}

// The font library as the form library calls it, with a collection read as its first face.
const firstFaces = { create: firstFace } as unknown as typeof fontkit;

// The characters the font draws.
export function fontCharacters(fontBytes: Uint8Array): Set<number> {
  return new Set(firstFace(fontBytes).characterSet);
}

// The font under the name that the fields' default appearances give, in the form's own
// resources, where a viewer that draws a field anew (once the user edits it) finds it.
function addToFormResources(document: PDFDocument, font: PDFFont): void {
  const acroForm = document.getForm().acroForm.dict;
  const context = document.context;
  let resources = acroForm.lookupMaybe(PDFName.of("DR"), PDFDict);
  if (!resources) {
    resources = context.obj({});
    acroForm.set(PDFName.of("DR"), resources);
  }
  let fonts = resources.lookupMaybe(PDFName.of("Font"), PDFDict);
  if (!fonts) {
    fonts = context.obj({});
    resources.set(PDFName.of("Font"), fonts);
  }
  fonts.set(PDFName.of(font.name), font.ref);
}

export async function fillForm(
  source: Uint8Array | ArrayBuffer,
  planned: FillPlan,
  fontBytes: Uint8Array,
  wideFontBytes: Uint8Array | null = null,
): Promise<FillOutcome> {
  const document = await PDFDocument.load(source, { ignoreEncryption: true });
  document.registerFontkit(firstFaces);
  const drawable = wideFontBytes ? [fontCharacters(fontBytes), fontCharacters(wideFontBytes)] : [fontCharacters(fontBytes)];
  const plan = inDrawableForms(planned, drawable);
  const undrawable = undrawableFields(plan, drawable);
  if (undrawable.length > 0)
    throw new FormFillError("Zeichen ohne Schrift in " + undrawable.map((field) => field.name).join(", "));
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

  const font = await embedSubset(document, fontBytes, "LiberationSans");
  // Embedded only when a field needs it.
  const embedded: { wide?: PDFFont } = {};
  const fontFor = async (text: string): Promise<PDFFont> => {
    if (!wideFontBytes || fontIndexFor(text, drawable) === 0) return font;
    embedded.wide ??= await embedSubset(document, wideFontBytes, "WenQuanYiMicroHei");
    return embedded.wide;
  };
  for (const field of form.getFields()) {
    try {
      if (field instanceof PDFTextField) {
        const own = await fontFor(field.getText() ?? "");
        field.updateAppearances(own, drawnInReadingOrder(fitText(field, own)));
      } else if (field instanceof PDFCheckBox) field.updateAppearances();
    } catch (error) {
      // A field left for the viewer to draw would show in whatever font it picks, or blank;
      // one without a value shows nothing either way.
      if (field instanceof PDFTextField && (field.getText() ?? "") !== "")
        throw new FormFillError(`Feld ${field.getName()} nicht darstellbar: ${String(error)}`);
    }
  }
  addToFormResources(document, font);
  if (embedded.wide) addToFormResources(document, embedded.wide);
  // Every field has its appearance now, in a font the file holds: a viewer asked to draw
  // the fields anew would draw them in a font of its own, which may lack their letters.
  form.acroForm.dict.delete(PDFName.of("NeedAppearances"));

  const bytes = await document.save({ updateFieldAppearances: false });
  return { bytes, missing, refused };
}
