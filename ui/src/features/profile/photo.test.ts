import { describe, expect, it } from "vitest";
import { shrunkSize } from "./photo";

describe("shrunkSize", () => {
  it.each([
    [1040, 1300, 520, 650],
    [520, 700, 520, 700],
    [300, 400, 300, 400],
    [4000, 3000, 520, 390],
    [5200, 3, 520, 1],
    [1, 1, 1, 1],
    [781, 1000, 520, 666],
  ])("%i × %i → %i × %i", (width, height, newWidth, newHeight) => {
    expect(shrunkSize(width, height)).toEqual({ width: newWidth, height: newHeight });
  });
});
