import { describe, expect, it } from "vitest";
import { cvCheck, EMAIL_NOTE, emailNote, gapNotes, monthLabel, REFERENCES_NOTE, referencesNote } from "./cvCheck";

const NOW = new Date(2026, 0, 15);

function gap(months: number, end: string, start: string): string {
  return `Lücke von ca. ${months} Monaten zwischen ${end} und ${start} — im CV kurz erwähnen (z. B. Weiterbildung, Reise, Familie).`;
}

describe("gap notes", () => {
  it.each([
    ["01/2015 – 12/2017\n06/2018 – heute", [gap(6, "12.2017", "06.2018")]],
    ["1.2015 - 12.2017 und 4.2018 bis heute", []],
    ["01/2015 – 12/2017\n13/2015 – 12/2017\n06/2018 – heute", [gap(6, "12.2017", "06.2018")]],
    ["01/2015 – 12/2017\n06/2018 – 13/2019", []],
    ["06/2018 – heute\n01/2015 – 12/2017", [gap(6, "12.2017", "06.2018")]],
    // Not merged: the long first period does not hide the gap between the later two.
    ["01/2000 – 12/2020\n01/2005 – 01/2006\n01/2007 – 03/2007", [gap(12, "01.2006", "01.2007")]],
    ["01/2010 – 01/2011\n01/2012 – 01/2013\n01/2014 – 01/2015\n01/2016 – 01/2017\n01/2018 – 01/2019", [
      gap(12, "01.2011", "01.2012"),
      gap(12, "01.2013", "01.2014"),
      gap(12, "01.2015", "01.2016"),
    ]],
    ["01/1900 – 12/1960\n06/1961 – 12/1961", []],
    ["01/1900 – 11/1959\n06/1960 – 12/1960", [gap(7, "11.1959", "06.1960")]],
    ["05/2018 – 01/2018\n06/2019 – 07/2019", []],
    ["03/2024 – HEUTE\n01/2020 – 06/2023", [gap(9, "06.2023", "03.2024")]],
    ["01.2025 – aktuell\n10/2026 – 11/2026", [gap(9, "01.2026", "10.2026")]],
  ])("%j", (cv, expected) => {
    expect(gapNotes(cv, NOW)).toEqual(expected);
  });

  it("writes months with two digits", () => {
    expect(monthLabel(2020 * 12)).toBe("01.2020");
    expect(monthLabel(2017 * 12 + 11)).toBe("12.2017");
  });
});

describe("e-mail note", () => {
  it.each([
    ["kontakt: hasi99@example.ch", { vorname: "Anna", nachname: "Muster" }, EMAIL_NOTE],
    ["kontakt: anna.m@example.ch", { vorname: "Anna", nachname: "Muster" }, null],
    ["kontakt: a.muster@example.ch", { vorname: "Anna", nachname: "Muster" }, null],
    ["kontakt: hasi99@example.ch", {}, null],
    ["kein Kontakt", { vorname: "Anna", nachname: "Muster" }, null],
    ["", { vorname: "Anna", email: " ANNA.X@EXAMPLE.CH " }, null],
    ["", { vorname: "Anna", email: "hasi@example.ch" }, EMAIL_NOTE],
    // Names below three characters never count as named in the address.
    ["li@example.ch", { vorname: "Li", nachname: "Wu" }, EMAIL_NOTE],
  ])("%s with %j", (cv, profile, expected) => {
    expect(emailNote(cv, profile)).toBe(expected);
  });
});

describe("references note", () => {
  it.each([
    ["referenzen auf anfrage", null],
    ["referenzen: gerne auf wunsch", null],
    ["auf anfrage stehen referenzen zur verfügung", null],
    ["referenzen\nhans muster, leiter, 079 111 22 33", REFERENCES_NOTE],
    ["referenzen\nauf anfrage", REFERENCES_NOTE],
    ["keine erwähnung", null],
  ])("%j", (cv, expected) => {
    expect(referencesNote(cv)).toBe(expected);
  });
});

describe("cv check", () => {
  it("finds the items in the text when the profile is empty", () => {
    const cv =
      "Anna Muster\nBahnhofstrasse 1\n8000 Zürich\n079 123 45 67\nanna@example.ch\n01.02.1990\nNationalität: Schweiz\n" +
      "Berufserfahrung\nAusbildung EFZ\nSprachen: Deutsch (Muttersprache)";
    const result = cvCheck(cv, {}, NOW);
    expect(result.pflicht.map((item) => [item.label, item.ok])).toEqual([
      ["Name", false],
      ["Adresse", false],
      ["PLZ / Ort", true],
      ["Telefon", true],
      ["E-Mail", true],
      ["Geburtsdatum", true],
      ["Nationalität", true],
      ["Berufserfahrung", true],
      ["Ausbildung", true],
      ["Sprachen mit Niveau", true],
    ]);
    expect([result.pflichtOk, result.pflichtTotal]).toEqual([8, 10]);
  });

  it("takes the profile's fields", () => {
    const result = cvCheck("", { vorname: "Anna", nachname: "Muster", adresse: "X 1", foto: "data:", linkedin: "in/anna" }, NOW);
    expect(result.pflicht.slice(0, 2).map((item) => item.ok)).toEqual([true, true]);
    expect(result.empfohlen.map((item) => [item.label, item.ok])).toEqual([
      ["Foto", true],
      ["Kurzprofil (3-4 Zeilen)", false],
      ["LinkedIn", true],
      ["Weiterbildungen / Zertifikate", false],
    ]);
  });

  it.each([
    ["Das ist mein CV, das Team und das Casino", false],
    ["Maschinen, Cash und Maske", false],
    ["CAS Projektmanagement", true],
    ["DAS in Logistik (FHNW)", true],
    ["2019 MAS Business Administration", true],
    ["Weiterbildungen: Staplerkurs", true],
    ["Zertifikate: ECDL", true],
  ])("ticks further education in %j: %s", (cv, ok) => {
    expect(cvCheck(cv, {}, NOW).empfohlen[3]).toEqual({ label: "Weiterbildungen / Zertifikate", ok });
  });

  it("lists the no-gos in table order", () => {
    const result = cvCheck("Konfession: röm.-kath\nLohnvorstellung 90k\nAHV 756.1234", {}, NOW);
    expect(result.nogos).toEqual([{ label: "Lohn-/Gehaltsvorstellung" }, { label: "Konfession / Religion" }, { label: "AHV-Nummer" }]);
  });

  it("puts gap, e-mail and reference notes in that order", () => {
    const cv = "01/2015 – 12/2017\n06/2018 – heute\nhasi@example.ch\nReferenzen\nHans Muster";
    expect(cvCheck(cv, { vorname: "Anna" }, NOW).hinweise).toEqual([gap(6, "12.2017", "06.2018"), EMAIL_NOTE, REFERENCES_NOTE]);
  });
});
