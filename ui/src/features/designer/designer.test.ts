import { beforeEach, describe, expect, it } from "vitest";
import { templates } from "../templates/templates.svelte";
import { templateLookup } from "../templates/templates";
import { defaultWorkingTemplate, newTemplateId, savedTemplate, sliderValue } from "./designer";
import { designer } from "./designer.svelte";

function sequence(...values: number[]): () => number {
  return () => values.shift() ?? 0.123456789;
}

beforeEach(() => {
  window.localStorage.clear();
  templates.setOwn([]);
  templates.select("klassisch");
  designer.working = defaultWorkingTemplate();
});

describe("newTemplateId", () => {
  const cases: [number, string][] = [
    [0.5, "custom-i000000"],
    [0.123456789, "custom-4fzzzxj"],
    [0, "custom-0000000"],
  ];
  it.each(cases)("%d gives %s", (fraction, id) => {
    expect(newTemplateId([], () => fraction)).toBe(id);
  });

  it("draws again while the id is taken", () => {
    expect(newTemplateId(["custom-i000000"], sequence(0.5, 0.25))).toBe("custom-9000000");
  });
});

describe("savedTemplate", () => {
  const cases: [string, string, string, string][] = [
    ["  Blau luftig ", " ", "Blau luftig", "Eigene Vorlage"],
    ["   ", "", "Meine Vorlage", "Eigene Vorlage"],
    ["A", " Eigene Beschreibung ", "A", "Eigene Beschreibung"],
  ];
  it.each(cases)("name %j, desc %j", (name, desc, savedName, savedDesc) => {
    expect(savedTemplate({ ...defaultWorkingTemplate(), name, desc }, "custom-1")).toMatchObject({
      id: "custom-1",
      name: savedName,
      desc: savedDesc,
    });
  });
});

describe("sliderValue", () => {
  const cases: [number, number, string][] = [
    [1.4500000000000002, 0.05, "1.45"],
    [1.2, 0.05, "1.2"],
    [11.5, 0.5, "11.5"],
    [23, 1, "23"],
  ];
  it.each(cases)("%d in steps of %d shows %s", (value, step, shown) => {
    expect(sliderValue(value, step)).toBe(shown);
  });
});

describe("designer", () => {
  it("saves twice as two templates, selects the second and keeps the working template", () => {
    designer.set("name", "  Meine Blaue ");
    designer.set("upper", true);
    const first = designer.save(sequence(0.5));
    const second = designer.save(sequence(0.5, 0.75));
    expect(first.id).toBe("custom-i000000");
    expect(second.id).not.toBe(first.id);
    expect(templates.selectedId).toBe(second.id);
    expect(window.localStorage.getItem("merovant_cv_template")).toBe(second.id);
    const stored = JSON.parse(window.localStorage.getItem("merovant_custom_tpls")!);
    expect(stored.map((template: { id: string; name: string }) => [template.id, template.name])).toEqual([
      [first.id, "Meine Blaue"],
      [second.id, "Meine Blaue"],
    ]);
    expect(templateLookup(second.id)).toMatchObject({ upper: true, desc: "Eigene Vorlage" });
    expect(designer.working).toMatchObject({ id: "", name: "  Meine Blaue " });
  });

  it("deletes without touching the selection, which then renders as klassisch", () => {
    const saved = designer.save(sequence(0.5));
    designer.remove(saved.id);
    expect(templates.selectedId).toBe(saved.id);
    expect(templates.lookup(saved.id).id).toBe("klassisch");
    expect(window.localStorage.getItem("merovant_custom_tpls")).toBe("[]");
  });
});
