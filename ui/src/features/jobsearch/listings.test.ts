import { describe, expect, it } from "vitest";
import type { SortOrder } from "./catalogue";
import { listingsFrom, mergeListings, metaLine, toggledFavourites, visibleListings, type JobListing } from "./listings";

function listing(title: string, company: string, source: string, url = ""): JobListing {
  return { title, company, location: "", url, description: "", source };
}

const loaded = [
  listing("Koch", "Zeta AG", "Arbeitnow", "https://a/1"),
  listing("ärztliche Assistenz", "Alpha GmbH", "Adzuna", "https://a/2"),
  listing("Bäcker", "Ölwerk", "Arbeitnow", ""),
  listing("Koch", "Beta SA", "Adzuna", "https://a/4"),
  listing("Zimmermann", "alpha bau", "Jooble", "https://a/5"),
];
const titles = (list: JobListing[]) => list.map((item) => `${item.title}/${item.company}`);

describe("visibleListings", () => {
  it.each<[SortOrder, boolean, string[], string[]]>([
    ["standard", false, [], ["Koch/Zeta AG", "ärztliche Assistenz/Alpha GmbH", "Bäcker/Ölwerk", "Koch/Beta SA", "Zimmermann/alpha bau"]],
    ["neueste", false, [], ["Koch/Zeta AG", "ärztliche Assistenz/Alpha GmbH", "Bäcker/Ölwerk", "Koch/Beta SA", "Zimmermann/alpha bau"]],
    ["titel", false, [], ["ärztliche Assistenz/Alpha GmbH", "Bäcker/Ölwerk", "Koch/Zeta AG", "Koch/Beta SA", "Zimmermann/alpha bau"]],
    ["firma", false, [], ["Zimmermann/alpha bau", "ärztliche Assistenz/Alpha GmbH", "Koch/Beta SA", "Bäcker/Ölwerk", "Koch/Zeta AG"]],
    ["quelle", false, [], ["ärztliche Assistenz/Alpha GmbH", "Koch/Beta SA", "Koch/Zeta AG", "Bäcker/Ölwerk", "Zimmermann/alpha bau"]],
    ["favoriten", false, ["https://a/4", "https://a/5"], ["Koch/Beta SA", "Zimmermann/alpha bau", "Koch/Zeta AG", "ärztliche Assistenz/Alpha GmbH", "Bäcker/Ölwerk"]],
    ["standard", true, ["https://a/4", "https://a/1"], ["Koch/Zeta AG", "Koch/Beta SA"]],
    ["titel", true, ["https://a/5", "https://a/2"], ["ärztliche Assistenz/Alpha GmbH", "Zimmermann/alpha bau"]],
    ["standard", true, ["https://elsewhere/9"], []],
    ["standard", true, [""], []],
  ])("%s, favourites only %s, favourites %j", (sort, favouritesOnly, favourites, expected) => {
    expect(titles(visibleListings(loaded, { sort, favouritesOnly, favourites }))).toEqual(expected);
  });

  it("leaves the loaded list as it was", () => {
    const before = titles(loaded);
    visibleListings(loaded, { sort: "titel", favouritesOnly: false, favourites: [] });
    expect(titles(loaded)).toEqual(before);
  });
});

describe("toggledFavourites", () => {
  it.each<[string[], JobListing, string[]]>([
    [[], listing("A", "", "", "https://x"), ["https://x"]],
    [["https://x", "https://y"], listing("A", "", "", "https://x"), ["https://y"]],
    [["https://y"], listing("A", "", "", ""), ["https://y"]],
  ])("%j", (before, item, after) => {
    expect(toggledFavourites(before, item)).toEqual(after);
  });
});

describe("mergeListings", () => {
  it("drops listings whose link is already there and keeps every listing without one", () => {
    const merged = mergeListings(
      [listing("A", "", "", "https://x"), listing("B", "", "", "")],
      [listing("A2", "", "", "https://x"), listing("C", "", "", ""), listing("D", "", "", "https://d"), listing("D2", "", "", "https://d")],
    );
    expect(merged.map((item) => item.title)).toEqual(["A", "B", "C", "D"]);
  });
});

describe("metaLine", () => {
  it.each<[Partial<JobListing>, string]>([
    [{ company: "Muster AG", location: "Bern", source: "Adzuna" }, "Muster AG · Bern · Adzuna"],
    [{ company: "", location: "Bern", source: "Arbeitnow" }, "Bern · Arbeitnow"],
    [{ company: "Muster AG", location: " ", source: "Jooble" }, "Muster AG · Jooble"],
    [{ company: "", location: "", source: "Careerjet" }, "Careerjet"],
  ])("%j", (parts, expected) => {
    expect(metaLine({ ...listing("T", "", ""), ...parts })).toBe(expected);
  });
});

describe("listingsFrom", () => {
  it.each<[unknown, JobListing[]]>([
    [null, []],
    ["Fehler", []],
    [{ data: [] }, []],
    [[{ title: "Koch", company: 3, url: "https://x" }, "kaputt"], [{ title: "Koch", company: "", location: "", url: "https://x", description: "", source: "" }]],
  ])("%j", (answer, expected) => {
    expect(listingsFrom(answer)).toEqual(expected);
  });
});
