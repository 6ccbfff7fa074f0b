import { describe, expect, it } from "vitest";
import { visualOrder } from "./visualOrder";

describe("visualOrder", () => {
  it.each([
    ["Latin stays as typed", "Herr Dragan Đorđević", "Herr Dragan Đorđević"],
    ["a Hebrew name turns round", "שרה לוי", "יול הרש"],
    ["beside Latin words, only the Hebrew", "Herr כהן Cohen, Bern", "Herr ןהכ Cohen, Bern"],
    ["digits read left to right inside Hebrew", "רחוב הרצל 12", "12 לצרה בוחר"],
    ["brackets inside Hebrew face the other way", "כהן (לוי)", "(יול) ןהכ"],
    ["brackets around Hebrew in a Latin line stay", "Frau (לוי)", "Frau (יול)"],
    ["a letter keeps its points", "שָׂרָה", "הרָשָׂ"],
  ])("%s", (_case, line, drawn) => {
    expect(visualOrder(line)).toBe(drawn);
  });
});
