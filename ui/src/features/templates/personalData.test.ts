import { describe, expect, it } from "vitest";
import { headerKinds, shownInHeader, type HeaderKind } from "./personalData";

describe("shownInHeader, with a header that shows every kind", () => {
  const cases: [string, boolean][] = [
    ["Name: Anna Muster", true],
    ["Adresse: Bahnhofstrasse 1, 8000 Zürich", true],
    ["Bahnhofstrasse 1", true],
    ["Via Nassa 5a", false],
    ["8000 Zürich", true],
    ["CH-3011 Bern", true],
    ["Bahnhofstrasse 1 · 8000 Zürich · Tel. +41 79 000 00 00 · anna@example.ch", true],
    ["Tel: +41 79 000 00 00", true],
    ["Mobile: 079 000 00 00", true],
    ["+41 (0)79 000 00 00", true],
    ["079 000 00", false],
    ["anna.muster@example.ch", true],
    ["E-Mail: anna.muster@example.ch", true],
    ["https://www.linkedin.com/in/anna-muster", true],
    ["LinkedIn: linkedin.com/in/anna-muster", true],
    ["Geburtsdatum: 01.02.1990", true],
    ["Geb. 1.2.1990", true],
    ["01.02.1990", true],
    ["Jahrgang 1990", true],
    ["Nationalität: Schweiz", true],
    ["Staatsangehörigkeit: Deutschland, Bewilligung B", true],
    ["Aufenthaltsbewilligung: C", true],
    ["Telefon / E-Mail: 079 000 00 00 / anna@example.ch", true],
    ["Geburtsdatum / Heimatort: 1.2.1990, Bern", false],
    ["Nationalität: Deutschland, Bewilligung B, gültig bis 12/2026", false],
    ["Führerausweis: Kat. B, BE, C", false],
    ["Zivilstand: verheiratet, 2 Kinder", false],
    ["Heimatort: Bern", false],
    ["Tel: 079 000 00 00 · Führerausweis B", false],
    ["Ledig", false],
    ["https://anna-muster.ch", false],
    ["", false],
  ];
  it.each(cases)("%j → %s", (line, shown) => {
    expect(shownInHeader(line)).toBe(shown);
  });
});

describe("shownInHeader, with a header that shows some kinds", () => {
  const cases: [string, HeaderKind[], boolean][] = [
    ["Geburtsdatum: 01.02.1990", ["name", "address"], false],
    ["Adresse: Bahnhofstrasse 1, 8000 Zürich", ["address"], true],
    ["Telefon / E-Mail: 079 000 00 00 / anna@example.ch", ["phone"], false],
    ["Telefon / E-Mail: 079 000 00 00 / anna@example.ch", ["phone", "email"], true],
    ["Name: Anna Muster", [], false],
  ];
  it.each(cases)("%j with %j → %s", (line, kinds, shown) => {
    expect(shownInHeader(line, new Set(kinds))).toBe(shown);
  });
});

describe("headerKinds", () => {
  const cases: [string, string[], HeaderKind[]][] = [
    ["", [], []],
    ["Anna Muster", ["Bahnhofstrasse 1 · 8000 Zürich · Tel: +41 79 000 00 00 · anna@example.ch"], ["name", "address", "phone", "email"]],
    // The profile's header lines.
    [
      "Lea Profil",
      ["Via Nassa 5a  ·  6900 Lugano  ·  Tel. 091 000 00 00  ·  linkedin.com/in/lea", "Geburtsdatum: 1.2.1990  ·  Bewilligung: B"],
      ["name", "address", "phone", "linkedin", "birth", "permit"],
    ],
    ["Anna Muster", ["Zivilstand: ledig · Kat. B"], ["name"]],
  ];
  it.each(cases)("%j %j", (name, contacts, kinds) => {
    expect([...headerKinds(name, contacts)].sort()).toEqual([...kinds].sort());
  });
});
