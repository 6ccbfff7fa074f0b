import { describe, expect, it } from "vitest";
import { adHeader, adText, previewTakesFetched, workspaceTakesFetched } from "./adText";

describe("adHeader", () => {
  it.each<[string, string, string, string]>([
    ["Koch", "Muster AG", "Bern", "Koch\nMuster AG — Bern"],
    ["Koch", "", "Bern", "Koch\nBern"],
    ["Koch", "Muster AG", "", "Koch\nMuster AG"],
    ["Koch", "", "", "Koch"],
    ["Koch", "  ", " ", "Koch"],
    ["", "Muster AG", "Bern", "Muster AG — Bern"],
    ["", "", "", ""],
  ])("%j, %j, %j", (title, company, location, expected) => {
    expect(adHeader({ title, company, location })).toBe(expected);
  });
});

describe("adText", () => {
  it.each<[string, string, string]>([
    ["Koch\nBern", "Wir suchen", "Koch\nBern\n\nWir suchen"],
    ["Koch", "", "Koch\n\n"],
    ["", "Wir suchen", "Wir suchen"],
  ])("%j + %j", (header, body, expected) => {
    expect(adText(header, body)).toBe(expected);
  });
});

const description = "Wir suchen einen Koch.";
const longer = (extra: number) => description + "x".repeat(extra);

describe("fetched text thresholds", () => {
  it.each<[string, string, boolean, boolean]>([
    ["equal", longer(0), false, false],
    ["+1", longer(1), true, false],
    ["+50", longer(50), true, false],
    ["+51", longer(51), true, true],
    ["shorter", "Koch", false, false],
    ["+51 only in surrounding blanks", "   " + longer(0) + " ".repeat(60), false, false],
    ["+51 counted in characters, not code units", description + "😀".repeat(30), true, false],
    ["+51 emoji", description + "😀".repeat(51), true, true],
  ])("%s", (_name, fetched, preview, workspace) => {
    expect(previewTakesFetched(description, fetched)).toBe(preview);
    expect(workspaceTakesFetched(description, fetched)).toBe(workspace);
  });

  it("takes any text over an empty description in the preview", () => {
    expect(previewTakesFetched("", "a")).toBe(true);
    expect(previewTakesFetched("  ", " ")).toBe(false);
  });
});
