import { describe, expect, it } from "vitest";
import { applyShortening, auditBarColour, auditFindingTone, estimateLine } from "./studio";
import { normaliseStructure } from "./structure";

describe("applyShortening", () => {
  const cv = "• Kasse geführt\n• Kasse geführt\n• Lager";
  const cases: [string, string, string, string, string | null][] = [
    ["both places of a passage that occurs twice", cv, "• Kasse geführt", "• Kasse", "• Kasse\n• Kasse\n• Lager"],
    ["an empty nachher deletes", cv, "\n• Lager", "", "• Kasse geführt\n• Kasse geführt"],
    ["$& in nachher stays plain", cv, "Lager", "$& und $1 $$", "• Kasse geführt\n• Kasse geführt\n• $& und $1 $$"],
    ["pattern characters in vorher are plain", "Preis (CHF) 5.-", "(CHF) 5.-", "5 Franken", "Preis 5 Franken"],
    ["an edited passage is not found", cv, "• Kasse erledigt", "x", null],
    ["an empty vorher is not found", cv, "", "x", null],
  ];
  it.each(cases)("%s", (_label, text, vorher, nachher, expected) => {
    expect(applyShortening(text, { vorher, nachher })).toEqual(expected === null ? { found: false } : { found: true, text: expected });
  });
});

describe("estimateLine", () => {
  const cases: [number, boolean, string][] = [
    [0, false, "🟢 ca. 0 Seiten — gute Länge (CH: max 3 Seiten)"],
    [1, false, "🟢 ca. 1 Seite — gute Länge (CH: max 3 Seiten)"],
    [2, false, "🟢 ca. 2 Seiten — gute Länge (CH: max 3 Seiten)"],
    [3, false, "🟢 ca. 3 Seiten — gute Länge (CH: max 3 Seiten)"],
    [4, true, "🟠 ca. 4 Seiten — für die Schweiz zu lang (max 3, ideal 2)"],
  ];
  it.each(cases)("%i pages", (pages, long, text) => {
    expect(estimateLine(pages)).toEqual({ long, text });
  });
});

describe("audit display", () => {
  const colours: [number, string][] = [
    [100, "#86efac"],
    [80, "#86efac"],
    [79, "var(--accent)"],
    [60, "var(--accent)"],
    [59, "#F87171"],
    [0, "#F87171"],
  ];
  it.each(colours)("score %i fills in %s", (score, colour) => {
    expect(auditBarColour(score)).toBe(colour);
  });

  it("styles findings by level", () => {
    expect(["bad", "ok", "warn", ""].map(auditFindingTone)).toEqual(["error", "ok", "muted", "muted"]);
  });
});

describe("normaliseStructure", () => {
  const cases: [string, unknown, unknown][] = [
    ["nothing", null, { name: "", kontakt: [], abschnitte: [] }],
    ["a list", [1], { name: "", kontakt: [], abschnitte: [] }],
    [
      "nulls and missing fields",
      { name: null, kontakt: ["Zürich", null, 3], abschnitte: [{ titel: "SPRACHEN", eintraege: [{ datum: null, bullets: null }, null] }, "x"] },
      {
        name: "",
        kontakt: ["Zürich"],
        abschnitte: [{ titel: "SPRACHEN", eintraege: [{ datum: "", titel: "", firma: "", bullets: [], text: "" }] }],
      },
    ],
    [
      "a whole structure stays and loses unknown fields",
      {
        name: "Anna",
        kontakt: ["a@example.com"],
        extra: true,
        abschnitte: [{ titel: "BERUFSERFAHRUNG", eintraege: [{ datum: "2019", titel: "Koch", firma: "AG", bullets: ["x"], text: "y", z: 1 }] }],
      },
      {
        name: "Anna",
        kontakt: ["a@example.com"],
        abschnitte: [{ titel: "BERUFSERFAHRUNG", eintraege: [{ datum: "2019", titel: "Koch", firma: "AG", bullets: ["x"], text: "y" }] }],
      },
    ],
  ];
  it.each(cases)("%s", (_label, value, expected) => {
    expect(normaliseStructure(value)).toEqual(expected);
  });
});
