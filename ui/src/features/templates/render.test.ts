import { describe, expect, it } from "vitest";
import { fitZoom } from "./render";

describe("fitZoom", () => {
  const cases: [number, number][] = [
    [0, 1],
    [Number.NaN, 1],
    [2000, 1],
    [830, 1],
    [829, 0.999],
    [432, 0.499],
    [200, 0.45],
  ];
  it.each(cases)("a box %d px wide", (width, zoom) => {
    expect(fitZoom(width)).toBe(zoom);
  });
});
