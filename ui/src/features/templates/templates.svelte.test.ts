import { beforeEach, describe, expect, it, vi } from "vitest";
import { ownTemplate as good } from "./testTemplates";

async function freshState() {
  vi.resetModules();
  return (await import("./templates.svelte")).templates;
}

beforeEach(() => window.localStorage.clear());

describe("templates at start", () => {
  const stored: [string, string | null, string[]][] = [
    ["nothing stored", null, []],
    ["text that does not parse", "[{", []],
    ["an object instead of a list", JSON.stringify({ 0: good }), []],
    ["a list with broken entries", JSON.stringify([good, { ...good, id: "custom-kaputt", line: null }, 5]), ["custom-abc1234"]],
  ];
  it.each(stored)("%s", async (_label, text, ids) => {
    if (text !== null) window.localStorage.setItem("merovant_custom_tpls", text);
    const templates = await freshState();
    expect(templates.own.map((template) => template.id)).toEqual(ids);
    expect(templates.list).toHaveLength(58 + ids.length);
    expect(templates.selectedId).toBe("klassisch");
    expect(templates.photo).toBe(true);
  });

  it("keeps a stored selection that no longer exists and renders it as klassisch", async () => {
    window.localStorage.setItem("merovant_cv_template", "custom-geloescht");
    const templates = await freshState();
    expect(templates.selectedId).toBe("custom-geloescht");
    expect(templates.lookup(templates.selectedId).id).toBe("klassisch");
    expect(window.localStorage.getItem("merovant_cv_template")).toBe("custom-geloescht");
  });
});
