// @vitest-environment node
import fontkit from "@pdf-lib/fontkit";
import { PDFArray, PDFCheckBox, PDFDict, PDFDocument, PDFName, PDFStream, PDFTextField } from "pdf-lib";
import { beforeAll, describe, expect, it } from "vitest";
import { fillPlan } from "./fillPlan";
import { SMALLEST_FONT_SIZE, wrapText } from "./fieldFit";
import { FormFillError, fillForm, measuresOf, textBox } from "./fillForm";
import { FORM_FIELDS } from "./formFields";
import { numberedApplication as record } from "./testApplications";
import { STAND_IN_TITLE, makeStandInForm } from "./standInForm";
import { formFontBytes, wideFontBytes } from "../../../vite/formFont";
import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

// The text MuPDF finds on the pages, glyph by glyph as they stand from left to right.
function drawnText(bytes: Uint8Array): string {
  const folder = mkdtempSync(join(tmpdir(), "rav-form-"));
  try {
    writeFileSync(join(folder, "form.pdf"), bytes);
    return execFileSync("mutool", ["draw", "-F", "txt", join(folder, "form.pdf")], { encoding: "utf8" });
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

let standIn: Uint8Array;
let font: Uint8Array;
beforeAll(async () => {
  standIn = await makeStandInForm(formFontBytes(), formFontBytes("Bold"));
  font = formFontBytes();
});

const now = new Date(2026, 0, 20);
// The size down to which a long text goes onto more lines rather than get smaller.
const READABLE = 8;

function onState(box: PDFCheckBox): string {
  return box.acroField
    .getWidgets()
    .map((widget) => widget.getOnValue()?.decodeText() ?? "")
    .join(",");
}

describe("the stand-in form", () => {
  it("has the 201 fields with their kinds, limits and the on-state Ja on two landscape sheets", async () => {
    const document = await PDFDocument.load(standIn);
    expect(document.getTitle()).toBe(STAND_IN_TITLE);
    expect(document.getPages().map((page) => page.getWidth() > page.getHeight())).toEqual([true, true]);
    const fields = document.getForm().getFields();
    expect(FORM_FIELDS).toHaveLength(201);
    expect(fields.map((field) => field.getName())).toEqual(FORM_FIELDS.map((field) => field.name));
    for (const expected of FORM_FIELDS) {
      const field = fields.find((candidate) => candidate.getName() === expected.name)!;
      if (expected.kind === "text") {
        expect(field, expected.name).toBeInstanceOf(PDFTextField);
        expect((field as PDFTextField).getMaxLength(), expected.name).toBe(expected.limit);
      } else {
        expect(field, expected.name).toBeInstanceOf(PDFCheckBox);
        expect(onState(field as PDFCheckBox), expected.name).toBe("Ja");
      }
    }
    const pageOf = (name: string) => {
      const widget = document.getForm().getField(name).acroField.getWidgets()[0];
      return document.getPages().findIndex((page) => page.ref === widget.P());
    };
    expect([pageOf("Name und Vorname"), pageOf("Absage_8"), pageOf("Tag-Monat 9"), pageOf("Datum"), pageOf("Beilagen")]).toEqual([0, 0, 1, 1, 1]);
  });
});

describe("fillForm on the stand-in", () => {
  it("holds every planned value, leaves the over-long field empty and draws every field in the embedded font", async () => {
    const list = [
      record(3, { titel: "Koch im Hotel Ἀθῆναι", firma: "Herr Dragan Đorđević", job: "Pensum 60%", art: "Brieflich", zuweisung: true }),
      record(2, { firma: "F".repeat(181), status: "Zusage" }),
      record(1, { status: "Eingangsbestätigung erhalten", adresse: "Bahnhofstrasse 1", plzort: "8000 Zürich" }),
    ];
    const plan = fillPlan(list, { vorname: "Nguyễn Văn", nachname: "Петров", ahv: "756.1234.5678.97" }, now);
    const { bytes, missing } = await fillForm(standIn, plan, font);
    expect(missing).toEqual([]);

    const document = await PDFDocument.load(bytes);
    const form = document.getForm();
    for (const [name, value] of plan.texts) expect(form.getTextField(name).getText(), name).toBe(value);
    expect(form.getTextField("Name und Vorname").getText()).toBe("Петров Nguyễn Văn");
    expect(form.getTextField("Firma Adresse_3").getText()).toBe("Herr Dragan Đorđević");
    expect(form.getTextField("Firma Adresse_2").getText()).toBeUndefined();
    expect(form.getTextField("Firma Adresse_1").getText()).toBe("Firma 1, Bahnhofstrasse 1, 8000 Zürich");
    const ticked = form
      .getFields()
      .filter((field): field is PDFCheckBox => field instanceof PDFCheckBox && field.isChecked())
      .map((field) => field.getName());
    expect(ticked.sort()).toEqual([...plan.checks].sort());
    expect(ticked).toContain("Zuweisung RAV_3");
    // Viewers draw the appearances the file holds, not fields of their own in a font that may
    // lack the letters.
    expect(form.acroForm.dict.get(PDFName.of("NeedAppearances"))).toBeUndefined();
    // Each filled field's appearance uses the embedded subset of Liberation Sans, which the
    // form's own resources name too.
    const fontsOf = (dict: PDFDict | undefined) => dict?.lookupMaybe(PDFName.of("Font"), PDFDict);
    for (const [name] of plan.texts) {
      const normal = form.getTextField(name).acroField.getWidgets()[0].getAppearances()?.normal;
      expect(normal, name).toBeInstanceOf(PDFStream);
      const fonts = fontsOf((normal as PDFStream).dict.lookupMaybe(PDFName.of("Resources"), PDFDict))!;
      expect(fonts.keys().length, name).toBe(1);
      const type0 = fonts.lookup(fonts.keys()[0], PDFDict);
      const cidFont = type0.lookup(PDFName.of("DescendantFonts"), PDFArray).lookup(0, PDFDict);
      expect(cidFont.lookup(PDFName.of("BaseFont"))!.toString(), name).toMatch(/^\/[A-Z]{6}\+LiberationSans$/);
      expect(cidFont.lookup(PDFName.of("FontDescriptor"), PDFDict).has(PDFName.of("FontFile2")), name).toBe(true);
    }
    const formFonts = fontsOf(form.acroForm.dict.lookupMaybe(PDFName.of("DR"), PDFDict))!;
    expect(formFonts.keys().some((key) => /LiberationSans/.test(formFonts.lookup(key, PDFDict).lookup(PDFName.of("BaseFont"))!.toString()))).toBe(true);
  });

  it.each([
    ["a character the font lacks rather than draw a box", "Koch 🍳 im Hotel"],
    ["Hebrew points, which it cannot place on their letters", "Koch bei שָׂרָה"],
  ])("refuses a value with %s", async (_kind, titel) => {
    const plan = fillPlan([record(1, { titel })], {}, now);
    await expect(fillForm(standIn, plan, font)).rejects.toThrow("Zeichen ohne Schrift in Stellenbezeichnung_1");
  });

  it("draws a Hebrew name in the order it is read, and keeps the value as typed", async () => {
    const plan = fillPlan([record(1, { firma: "Gartenbau Levi GmbH", kontakt: "Frau שרה לוי" })], { vorname: "Dana", nachname: "כהן" }, now);
    const bytes = (await fillForm(standIn, plan, font)).bytes;
    const form = (await PDFDocument.load(bytes)).getForm();
    expect(form.getTextField("Firma Adresse_1").getText()).toBe("Gartenbau Levi GmbH, Frau שרה לוי");
    expect(form.getTextField("Name und Vorname").getText()).toBe("כהן Dana");
    // A reader of the page sees the letters as drawn from left to right; each Hebrew word
    // turned round there reads as written.
    const drawn = drawnText(bytes);
    expect(drawn).toContain("Frau יול הרש");
    expect(drawn).toContain("ןהכ Dana");
  });

  it("draws a field of Chinese or Japanese letters in the wide font, embedded as a subset, and the rest in its own", async () => {
    const plan = fillPlan([record(1, { firma: "Müller AG", kontakt: "Herr 王伟", titel: "寿司職人 髙橋" })], { vorname: "Anna", nachname: "Muster" }, now);
    const bytes = (await fillForm(standIn, plan, font, wideFontBytes())).bytes;
    const form = (await PDFDocument.load(bytes)).getForm();
    const baseFont = (name: string) => {
      const normal = form.getTextField(name).acroField.getWidgets()[0].getAppearances()?.normal as PDFStream;
      const fonts = normal.dict.lookup(PDFName.of("Resources"), PDFDict).lookup(PDFName.of("Font"), PDFDict);
      const type0 = fonts.lookup(fonts.keys()[0], PDFDict);
      return type0.lookup(PDFName.of("DescendantFonts"), PDFArray).lookup(0, PDFDict).lookup(PDFName.of("BaseFont"))!.toString();
    };
    expect(baseFont("Firma Adresse_1")).toMatch(/^\/[A-Z]{6}\+WenQuanYiMicroHei$/);
    expect(baseFont("Stellenbezeichnung_1")).toMatch(/^\/[A-Z]{6}\+WenQuanYiMicroHei$/);
    expect(baseFont("Name und Vorname")).toMatch(/^\/[A-Z]{6}\+LiberationSans$/);
    const drawn = drawnText(bytes);
    expect(drawn).toContain("Müller AG, Herr 王伟");
    expect(drawn).toContain("寿司職人 髙橋");
    // Only the glyphs drawn: the wide font's file is some five megabytes.
    const latinOnly = (await fillForm(standIn, fillPlan([record(1, { firma: "Müller AG" })], {}, now), font)).bytes;
    expect(bytes.length - latinOnly.length).toBeLessThan(100_000);
  });

  it("shows every text whole: more lines, then a smaller size, written into the fields' own settings", async () => {
    const list = [
      record(3, { titel: "Magazziniere con patente per carrelli elevatori e muletto (m/f) 100%" }),
      record(2, { titel: "Lagermitarbeiter/in mit Staplerausweis 100%", firma: "Brunnmatt Logistik AG, Lyss BE" }),
      record(1, {
        titel: "Koch",
        firma: "Transports Régionaux Neuchâtelois SA, Neuchâtel",
        adresse: "Avenue de la Gare 12",
        plzort: "2000 Neuchâtel",
        kontakt: "Madame Claire Dubois, Ressources humaines",
        telefon: "032 000 00 00",
      }),
    ];
    const plan = fillPlan(list, { vorname: "Anna-Lena Maria", nachname: "Muster-Beispiel von Gunten" }, now);
    const document = await PDFDocument.load((await fillForm(standIn, plan, font)).bytes);
    document.registerFontkit(fontkit);
    const measures = measuresOf(await document.embedFont(font));
    const form = document.getForm();
    const fits: string[] = [];
    for (const [name] of plan.texts) {
      const field = form.getTextField(name);
      const text = field.getText() ?? "";
      const widget = field.acroField.getWidgets()[0];
      const size = Number(/([\d.]+) Tf/.exec(widget.getDefaultAppearance() ?? field.acroField.getDefaultAppearance() ?? "")?.[1]);
      const box = textBox(widget);
      const lines = field.isMultiline() ? wrapText(text, box.width, measures, size) : [text];
      const height = field.isMultiline() ? lines.length * measures.lineAdvance(size) : measures.singleLineHeight(size);
      expect(lines.every((line) => measures.width(line, size) < box.width) && height <= box.height, `${name} at ${size} pt`).toBe(true);
      expect(size, name).toBeGreaterThanOrEqual(READABLE);
      fits.push(`${name}: ${size}${field.isMultiline() ? " multiline" : ""}`);
    }
    expect(fits).toContain("Stellenbezeichnung_1: 8");
    expect(fits.find((fit) => fit.startsWith("Stellenbezeichnung_3:"))).toMatch(/multiline$/);
  });

  // A firm with its address and contact, 63 to 69 characters, as the log holds many.
  it.each([
    "Brunnmatt Logistik AG, Industriestrasse 5, 3250 Lyss, Frau Hunziker",
    "Spital Thun AG, Krankenhausstrasse 12, 3600 Thun, Herr Peter Meier",
    "Migros-Genossenschaft Aare, Industriestrasse 20, 3321 Schönbühl",
  ])("wraps the firm line %j onto two lines of 8 pt rather than shrink it", async (firma) => {
    expect(firma.length).toBeGreaterThanOrEqual(63);
    expect(firma.length).toBeLessThanOrEqual(69);
    const plan = fillPlan([record(1, { firma })], {}, now);
    const document = await PDFDocument.load((await fillForm(standIn, plan, font)).bytes);
    const field = document.getForm().getTextField("Firma Adresse_1");
    const size = Number(/([\d.]+) Tf/.exec(field.acroField.getDefaultAppearance() ?? "")?.[1]);
    expect([field.isMultiline(), size >= READABLE]).toEqual([true, true]);
    document.registerFontkit(fontkit);
    const lines = wrapText(firma, textBox(field.acroField.getWidgets()[0]).width, measuresOf(await document.embedFont(font)), size);
    expect(lines).toHaveLength(2);
  });

  it("writes the size and the line mode into a field that keeps its font size on the widget", async () => {
    const official = await PDFDocument.create();
    const field = official.getForm().createTextField("Stellenbezeichnung_1");
    field.addToPage(official.addPage(), { x: 40, y: 40, width: 120, height: 26 });
    field.acroField.getWidgets()[0].setDefaultAppearance("/Helv 10 Tf 0 g");
    const plan = fillPlan([record(1, { titel: "Lagermitarbeiter/in mit Staplerausweis 100%" })], {}, now);
    const filled = (await PDFDocument.load((await fillForm(await official.save(), plan, font)).bytes)).getForm().getTextField("Stellenbezeichnung_1");
    const widgetSize = Number(/([\d.]+) Tf/.exec(filled.acroField.getWidgets()[0].getDefaultAppearance() ?? "")?.[1]);
    expect(widgetSize).toBeLessThan(10);
    expect(widgetSize).toBeGreaterThanOrEqual(SMALLEST_FONT_SIZE);
    expect(filled.isMultiline()).toBe(true);
    expect(filled.acroField.getDefaultAppearance()).toContain(`${widgetSize} Tf`);
  });

  it("reports a text that the form's own field refuses as too long", async () => {
    const short = await PDFDocument.create();
    const field = short.getForm().createTextField("Stellenbezeichnung_1");
    field.setMaxLength(4);
    field.addToPage(short.addPage());
    const plan = fillPlan([record(1)], {}, now);
    const { refused } = await fillForm(await short.save(), plan, font);
    expect(refused).toEqual(["Stellenbezeichnung_1"]);
  });

  it("fails when the PDF has none of the form's fields", async () => {
    const plain = await PDFDocument.create();
    plain.addPage();
    const plan = fillPlan([record(1)], {}, now);
    await expect(fillForm(await plain.save(), plan, font)).rejects.toBeInstanceOf(FormFillError);
  });

  it("fails on bytes that are no PDF", async () => {
    const plan = fillPlan([record(1)], {}, now);
    await expect(fillForm(new TextEncoder().encode("<html>Not found</html>"), plan, font)).rejects.toThrow();
  });
});
