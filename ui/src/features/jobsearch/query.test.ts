import { describe, expect, it } from "vitest";
import { buildQuery, queryAccepted, searchLocations, withRegion, type QueryParts } from "./query";

const empty: QueryParts = { keyword: "", occupation: "", pensum: "", workTraining: false };

describe("buildQuery", () => {
  it.each<[string, Partial<QueryParts>, string, boolean]>([
    ["nothing", {}, "", false],
    ["one letter alone is refused", { keyword: "a" }, "a", false],
    ["one letter with 100% is sent", { keyword: "a", pensum: "100%" }, "a 100%", true],
    ["only the whole office branch", { occupation: "Sachbearbeiter" }, "Sachbearbeiter", true],
    ["keyword trimmed", { keyword: "  Koch  " }, "Koch", true],
    ["blank keyword dropped", { keyword: "   ", occupation: "Maurer" }, "Maurer", true],
    ["the Pensum value, not its label", { keyword: "Koch", pensum: "80-100%" }, "Koch 80-100%", true],
    ["work training word last", { keyword: "Koch", occupation: "Küchenhilfe", pensum: "50%", workTraining: true }, "Koch Küchenhilfe 50% Arbeitstraining", true],
    ["work training alone", { workTraining: true }, "Arbeitstraining", true],
    ["two-letter keyword", { keyword: "IT" }, "IT", true],
    ["one emoji is one character", { keyword: "🚚" }, "🚚", false],
  ])("%s", (_name, parts, query, accepted) => {
    const built = buildQuery({ ...empty, ...parts });
    expect(built).toBe(query);
    expect(queryAccepted(built)).toBe(accepted);
  });
});

describe("searchLocations", () => {
  it.each<[string, string, string[], string[]]>([
    ["no place at all", "", [], [""]],
    ["blank place", "   ", [], [""]],
    ["typed place is trimmed", " Aarau ", [], ["Aarau"]],
    ["regions alone", "", ["Zürich", "Luzern"], ["Zürich", "Luzern"]],
    ["typed place first, then the regions", "Baden", ["Zürich"], ["Baden", "Zürich"]],
    ["a region equal to the place is asked once", "zürich", ["Zürich", "Bern"], ["zürich", "Bern"]],
  ])("%s", (_name, place, added, expected) => {
    expect(searchLocations(place, added)).toEqual(expected);
  });
});

describe("withRegion", () => {
  it.each<[string[], string, string[]]>([
    [[], "Zürich", ["Zürich"]],
    [["Zürich"], "Zürich", ["Zürich"]],
    [["Zürich"], "Winterthur", ["Zürich", "Winterthur"]],
    [["Zürich"], "", ["Zürich"]],
  ])("%j + %j", (before, name, after) => {
    expect(withRegion(before, name)).toEqual(after);
  });
});
