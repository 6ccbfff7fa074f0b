import { describe, expect, it } from "vitest";
import { fitFieldText, wrapText, type TextMeasures } from "./fieldFit";

// Every character half as wide as the size, a line 0.7 of it high, lines 1.2 of it apart.
const measures: TextMeasures = {
  width: (text, size) => Array.from(text).length * size * 0.5,
  singleLineHeight: (size) => size * 0.7,
  lineAdvance: (size) => size * 1.2,
};

describe("wrapText", () => {
  it.each([
    ["eins zwei drei", 40, ["eins zwei", "drei"]],
    ["eins zwei drei", 100, ["eins zwei drei"]],
    ["Staplerausweis mit", 20, ["Staplerausweis", "mit"]],
    ["a\nb c", 100, ["a", "b c"]],
    ["", 100, [""]],
  ])("%j at 8 pt in %d pt → %j", (text, width, lines) => {
    expect(wrapText(text, width, measures, 8)).toEqual(lines);
  });
});

describe("fitFieldText", () => {
  const row = { width: 100, height: 30 };
  it.each([
    // Fits in the field's own size.
    ["Koch EFZ", row, 8, { fontSize: 8, multiline: false, lines: ["Koch EFZ"] }],
    // Two lines in the field's own size before a smaller size on one.
    ["Lagermitarbeiter/in mit Stapler", row, 8, { fontSize: 8, multiline: true, lines: ["Lagermitarbeiter/in mit", "Stapler"] }],
    ["Lagermitarbeiter mit Staplerausweis", row, 8, { fontSize: 8, multiline: true, lines: ["Lagermitarbeiter mit", "Staplerausweis"] }],
    // A field too low for two lines: one line, smaller.
    ["Lagermitarbeiter/in mit Stapler", { width: 100, height: 12 }, 8, { fontSize: 6, multiline: false }],
    // Then more lines, in the largest size that shows them all.
    [
      "Lagermitarbeiter/in mit Staplerausweis 100% und Führerausweis",
      row,
      8,
      { fontSize: 8, multiline: true, lines: ["Lagermitarbeiter/in mit", "Staplerausweis 100% und", "Führerausweis"] },
    ],
    // A field that says "fit automatically" (0) starts from 9 pt.
    ["Koch", row, 0, { fontSize: 9, multiline: false }],
    // A low field: one line in the smallest size before text runs out of it.
    ["Magazziniere con patente per carrelli elevatori", { width: 100, height: 8 }, 8, { fontSize: 4, multiline: false }],
  ])("%j in %j from %d pt", (text, box, own, expected) => {
    expect(fitFieldText(text, box, measures, own)).toMatchObject(expected);
  });

  // Whatever the text, what the fit chooses shows all of it inside the field, or it is the smallest size.
  it.each([
    "Magazziniere con patente per carrelli elevatori 100%",
    "Brunnmatt Logistik AG, Lyss BE, Industriestrasse 5, 3250 Lyss, Frau Lea Hunziker, 032 000 00 00",
    "Fachfrau/Fachmann Gesundheit EFZ (80–100 %) im Alterszentrum Sonnmatt",
    "Ein Wort",
  ])("%j shows whole", (text) => {
    for (const box of [row, { width: 60, height: 40 }, { width: 200, height: 12 }]) {
      const fit = fitFieldText(text, box, measures, 9);
      const inside =
        fit.lines.every((line) => measures.width(line, fit.fontSize) < box.width) &&
        (fit.multiline ? fit.lines.length * measures.lineAdvance(fit.fontSize) : measures.singleLineHeight(fit.fontSize)) <= box.height;
      expect(inside || fit.fontSize === 4, JSON.stringify({ box, fit })).toBe(true);
      expect(fit.lines.join(" ").replace(/\s+/g, " ")).toBe(text);
    }
  });
});
