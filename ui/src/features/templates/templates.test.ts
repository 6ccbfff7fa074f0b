import { afterEach, describe, expect, it } from "vitest";
import {
  builtInTemplates,
  filterTemplates,
  fixedTemplates,
  generatedTemplates,
  isTemplateRecord,
  setOwnTemplates,
  templateList,
  templateLookup,
} from "./templates";
import { ownTemplate as own } from "./testTemplates";

afterEach(() => setOwnTemplates([]));

describe("generated templates", () => {
  it("run colours outside, fonts inside", () => {
    expect(generatedTemplates).toHaveLength(50);
    expect(fixedTemplates).toHaveLength(58);
    expect(generatedTemplates.slice(0, 6).map((template) => template.id)).toEqual([
      "schwarz-georgia",
      "schwarz-garamond",
      "schwarz-calibri",
      "schwarz-arial",
      "schwarz-verdana",
      "marineblau-georgia",
    ]);
    expect(generatedTemplates.at(-1)?.id).toBe("anthrazit-verdana");
    expect(new Set(fixedTemplates.map((template) => template.id)).size).toBe(58);
  });

  const cases: [string, string, number, boolean, string][] = [
    ["tuerkis-georgia", "Türkis · Serife", 1.45, false, "Georgia, 'Times New Roman', serif"],
    ["tuerkis-arial", "Türkis · Arial", 1.5, true, "Arial, Helvetica, sans-serif"],
    ["blau-georgia", "Blau · Serife", 1.45, false, "Georgia, 'Times New Roman', serif"],
    ["gruen-garamond", "Grün · Garamond", 1.45, false, "Garamond, Georgia, serif"],
    ["oliv-calibri", "Oliv · Sans", 1.5, true, "Calibri, 'Segoe UI', Arial, sans-serif"],
    ["violett-verdana", "Violett · Verdana", 1.5, true, "Verdana, 'Segoe UI', Arial, sans-serif"],
  ];
  it.each(cases)("%s is %s", (id, name, line, upper, font) => {
    const template = templateLookup(id);
    expect(template).toMatchObject({ id, name, line, upper, font, desc: "Einspaltig · ATS-sicher", rule: true });
    expect([template.bodyPt, template.headPt, template.namePt]).toEqual([11, 13, 23]);
  });

  it("carries the colour's heading colour and accent", () => {
    expect(templateLookup("bordeaux-arial")).toMatchObject({ headingColor: "#9f1239", accent: "#be123c" });
  });
});

describe("templateLookup", () => {
  it("falls back to klassisch for an unknown id", () => {
    expect(templateLookup("custom-geloescht").id).toBe("klassisch");
    expect(templateLookup("").id).toBe("klassisch");
  });

  it("finds own templates after the fixed ones", () => {
    setOwnTemplates([own]);
    expect(templateLookup("custom-abc1234")).toEqual(own);
    expect(templateList()).toHaveLength(59);
    expect(templateList().at(-1)).toEqual(own);
  });

  it("empties the own templates when set with anything but a list, and drops malformed entries", () => {
    setOwnTemplates([own]);
    setOwnTemplates({ id: "x" });
    expect(templateList()).toHaveLength(58);
    setOwnTemplates([own, { ...own, id: "custom-kaputt", bodyPt: "11" }, null, "klassisch"]);
    expect(templateList().slice(58)).toEqual([own]);
  });
});

describe("isTemplateRecord", () => {
  const cases: [string, unknown, boolean][] = [
    ["a complete record", own, true],
    ["every built-in", builtInTemplates[3], true],
    ["an empty id", { ...own, id: "" }, false],
    ["a size as text", { ...own, headPt: "13" }, false],
    ["an infinite line height", { ...own, line: Infinity }, false],
    ["capitals as text", { ...own, upper: "ja" }, false],
    ["a missing colour", { ...own, accent: undefined }, false],
    ["a list", [own], false],
  ];
  it.each(cases)("%s", (_label, value, expected) => {
    expect(isTemplateRecord(value)).toBe(expected);
  });
});

describe("filterTemplates", () => {
  const cases: [string, number, string | undefined][] = [
    ["", 58, "klassisch"],
    ["   ", 58, "klassisch"],
    ["Bordeaux", 5, "bordeaux-georgia"],
    ["  SERIFE ", 11, "klassisch"],
    ["blau · serife", 2, "marineblau-georgia"],
    ["minimal pur", 1, "minimal"],
    ["ats-sicher", 51, "klassisch"],
    ["gibtsnicht", 0, undefined],
  ];
  it.each(cases)("%j shows %i", (query, count, first) => {
    const found = filterTemplates(fixedTemplates, query);
    expect(found).toHaveLength(count);
    expect(found[0]?.id).toBe(first);
  });
});
