import { describe, expect, it } from "vitest";
import { permitOptions, permits } from "./permits";

describe("permitOptions", () => {
  it.each([
    ["", 7, null],
    ["B (Aufenthaltsbewilligung)", 7, null],
    ["B bis 2026", 8, { value: "B bis 2026", label: "B bis 2026" }],
  ])("%j", (stored, count, extra) => {
    const options = permitOptions(stored);
    expect(options).toHaveLength(count);
    expect(options.slice(0, 7)).toEqual(permits);
    if (extra) expect(options[7]).toEqual(extra);
  });
});
