import { describe, expect, it } from "vitest";
import { celebrationTexts, consolationTexts, goodLuckTexts, pickRandom } from "./texts";

describe("popup texts", () => {
  it.each([
    ["consolation", consolationTexts, 50],
    ["celebration", celebrationTexts, 15],
    ["good luck", goodLuckTexts, 25],
  ] as const)("%s: %i distinct texts in Swiss spelling", (_name, list, count) => {
    expect(list).toHaveLength(count);
    expect(new Set(list).size).toBe(count);
    for (const text of list) expect(text).not.toMatch(/ß/);
  });

  it("keeps the quoted words of the consolation texts", () => {
    expect(consolationTexts).toContain("Ein „Nein\" ist nur ein „noch nicht\" auf dem Weg zu deinem Job.");
  });
});

describe("pickRandom", () => {
  it.each([
    [0, "a"],
    [0.33, "a"],
    [0.34, "b"],
    [0.67, "c"],
    [0.999999, "c"],
    [1, "c"],
  ])("random %d picks %s", (value, expected) => {
    expect(pickRandom(["a", "b", "c"], () => value)).toBe(expected);
  });
});
