import { describe, expect, it } from "vitest";
import { breakPoints } from "./breakPoints";

describe("break points of a fixed text", () => {
  it.each([
    ["Dateiname klar: Vorname_Nachname_Lebenslauf.pdf.", ["Dateiname klar: Vorname_", "Nachname_", "Lebenslauf.pdf."]],
    ["Interesse/Unternehmensbezug → Motivation", ["Interesse/", "Unternehmensbezug → Motivation"]],
    ["ohne Stelle", ["ohne Stelle"]],
    ["", [""]],
  ])("%s", (text, pieces) => {
    expect(breakPoints(text)).toEqual(pieces);
    expect(breakPoints(text).join("")).toBe(text);
  });
});
