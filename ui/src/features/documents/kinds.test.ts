import { describe, expect, it } from "vitest";
import { kindLabel } from "./kinds";

describe("kindLabel", () => {
  it.each([
    ["lebenslauf", "Lebenslauf"],
    ["arbeitszeugnis", "Arbeitszeugnis"],
    ["weiterbildung", "Weiterbildung/Diplom"],
    ["zeugnis", "Zeugnis/Zertifikat"],
    ["anschreiben", "Motivationsschreiben"],
    ["stellenanzeige", "Stellenanzeige"],
    ["unbekannt", "unklar"],
    ["datei", "Datei"],
    ["sonstiges", "sonstiges"],
    ["", ""],
    ["toString", "toString"],
  ])("%s → %s", (kind, label) => {
    expect(kindLabel(kind)).toBe(label);
  });
});
