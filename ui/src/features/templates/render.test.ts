import { describe, expect, it } from "vitest";
import { cvLayout, fitZoom } from "./render";

describe("fitZoom", () => {
  const cases: [number, number][] = [
    [0, 1],
    [Number.NaN, 1],
    [2000, 1],
    [830, 1],
    [829, 0.999],
    [432, 0.499],
    [200, 0.45],
  ];
  it.each(cases)("a box %d px wide", (width, zoom) => {
    expect(fitZoom(width)).toBe(zoom);
  });

  it("fits the page into a narrow box under the window's zoom, whose type is larger on the screen", () => {
    // 400 % of a 1280-pixel window leaves a box of some 260 pixels.
    expect(fitZoom(260, 4)).toBe(0.282);
    expect(fitZoom(200, 2)).toBe(0.225);
    expect(fitZoom(200, 0.5)).toBe(0.45);
  });
});

describe("cvLayout", () => {
  const cv = [
    "Anna Muster",
    "anna@example.ch",
    "PERSÖNLICHE DATEN",
    "E-Mail: anna@example.ch",
    "Telefon: 079 000 00 00",
    "Geburtsdatum: 01.02.1990",
    "Führerausweis: Kat. B",
    "SPRACHEN",
    "Deutsch",
  ].join("\n");
  const profil = { vorname: "Lea", nachname: "Profil", telefon: "079 000 00 00", geburtsdatum: "1.2.1990" };
  const cases: [string, Record<string, string>, boolean, string, string[]][] = [
    ["the profile's header", profil, false, "Lea Profil", ["E-Mail: anna@example.ch", "Führerausweis: Kat. B"]],
    ["the text's header", profil, true, "Anna Muster", ["Telefon: 079 000 00 00", "Geburtsdatum: 01.02.1990", "Führerausweis: Kat. B"]],
    [
      "the text's header for a profile without a name",
      { telefon: "079 000 00 00" },
      false,
      "Anna Muster",
      ["Telefon: 079 000 00 00", "Geburtsdatum: 01.02.1990", "Führerausweis: Kat. B"],
    ],
  ];
  it.each(cases)("under %s, the personal data keep what the header does not show", (_label, record, fromText, name, kept) => {
    const layout = cvLayout(cv, record, fromText);
    expect(layout.header.name).toBe(name);
    const blocks = layout.groups.flatMap((group) => group.blocks).map((block) => block.text);
    expect(blocks).toEqual(["PERSÖNLICHE DATEN", ...kept, "SPRACHEN", "Deutsch"]);
  });
});
