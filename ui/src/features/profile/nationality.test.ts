import { describe, expect, it } from "vitest";
import { countries, countryCodes } from "./countries";
import { countrySuggestions, isForeignNationality, normaliseNationality } from "./nationality";

describe("the lists", () => {
  it("hold 197 countries and 63 codes", () => {
    expect(countries).toHaveLength(197);
    expect(new Set(countries).size).toBe(197);
    expect(Object.keys(countryCodes)).toHaveLength(63);
  });
});

describe("normaliseNationality", () => {
  it.each([
    ["it", "Italien"],
    ["Italia", "Italia"],
    ["CH.", "Schweiz"],
    [" che ", "Schweiz"],
    ["USA", "USA"],
    ["us", "USA"],
    ["D-E", "Deutschland"],
    ["xk", "Kosovo"],
    ["uk", "Vereinigtes Königreich"],
    ["  Portugal  ", "Portugal"],
    ["x", "x"],
    ["deut", "deut"],
    ["", ""],
    ["ÖS", "ÖS"],
  ])("%j → %j", (text, name) => {
    expect(normaliseNationality(text)).toBe(name);
  });
});

describe("isForeignNationality", () => {
  it.each([
    ["Suisse", false],
    ["swiss", false],
    ["Schweiz (Doppelbürger)", false],
    ["ch", false],
    ["SVIZZERA", false],
    ["", false],
    ["   ", false],
    ["Deutschland", true],
    ["de", true],
    ["Italia", true],
  ])("%j → %s", (text, foreign) => {
    expect(isForeignNationality(text)).toBe(foreign);
  });
});

describe("countrySuggestions", () => {
  it("offers the whole list for an empty field", () => {
    expect(countrySuggestions("  ")).toEqual(countries);
  });

  it.each([
    [
      "land",
      ["Deutschland", "Estland", "Finnland", "Griechenland", "Irland", "Island", "Lettland", "Neuseeland", "Niederlande", "Russland", "Thailand"],
    ],
    [" KO ", ["Kolumbien", "Komoren", "Kongo (Demokratische Republik)", "Kongo (Republik)", "Kosovo", "Marokko", "Mexiko", "Nordkorea", "Südkorea"]],
    ["ägy", ["Ägypten"]],
    ["xyz", []],
  ])("%j → %j", (typed, found) => {
    expect(countrySuggestions(typed)).toEqual(found);
  });
});
