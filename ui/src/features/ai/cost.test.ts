import { describe, expect, it } from "vitest";
import { costLine, costOf, storedNumber } from "./cost";

describe("cost", () => {
  it.each([
    ["claude-sonnet-4-6", 1200, 800, 0.0156],
    ["claude-haiku-4-5", 1_000_000, 1_000_000, 6],
    ["claude-opus-4-8", 1_000_000, 0, 5],
    ["claude-fable-5", 0, 1_000_000, 50],
    ["ein-unbekanntes-modell", 1_000_000, 1_000_000, 18],
    ["constructor", 1_000_000, 0, 3],
  ])("%s with %i → %i tokens", (model, input, output, dollars) => {
    expect(costOf(model, input, output)).toBeCloseTo(dollars, 10);
  });

  it("writes the cost line", () => {
    expect(costLine(costOf("claude-sonnet-4-6", 1200, 800), { input_tokens: 1200, output_tokens: 800 }, 3, 1.2345)).toBe(
      "Dieser Aufruf: ~$0.016 (1200→800 Tokens) · Total: 3 Aufrufe, ~$1.23 (≈ CHF 1.09)",
    );
  });

  it.each([
    ["0", 0],
    ["12", 12],
    ["0.25", 0.25],
    ["", 0],
    ["abc", 0],
    ["NaN", 0],
    ["Infinity", 0],
  ])("stored %j counts as %d", (text, value) => {
    expect(storedNumber(text)).toBe(value);
  });
});
