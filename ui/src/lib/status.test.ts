import { describe, expect, it } from "vitest";
import { statusTone } from "./status";

describe("statusTone", () => {
  it.each([
    ["✓ gespeichert", "ok"],
    ["Speichern fehlgeschlagen: Die Datei ist zu gross.", "error"],
    ["Nicht gespeichert: Die Endpunkt-Adresse „ki.example.ch“ muss mit „https://“ oder „http://“ beginnen.", "error"],
    ["Kestrune hat keine sinnvollen Kürzungen gefunden.", "hint"],
    ["", "hint"],
  ])("%s → %s", (line, tone) => {
    expect(statusTone(line)).toBe(tone);
  });
});
