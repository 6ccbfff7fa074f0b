import { describe, expect, it } from "vitest";
import { isProfile } from "./profile.svelte";

describe("isProfile", () => {
  it.each([
    [{}, true],
    [{ vorname: "Anna", foto: "" }, true],
    [null, false],
    [[], false],
    ["{}", false],
    [{ vorname: "Anna", kinder: 2 }, false],
    [{ vorname: null }, false],
    [{ sprachen: ["de"] }, false],
  ])("%j → %s", (value, readable) => {
    expect(isProfile(value)).toBe(readable);
  });
});
