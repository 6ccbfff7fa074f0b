import { beforeEach, describe, expect, it } from "vitest";
import { onUnlessZero, setToOne, storedMark, storedSwitch } from "./flags";

beforeEach(() => localStorage.clear());

describe("flags", () => {
  it.each([
    [null, true, false],
    ["1", true, true],
    ["0", false, false],
    ["", true, false],
    ["true", true, false],
    ["false", true, false],
    [" 0", true, false],
  ])("stored %j → switch %s, mark %s", (stored, on, marked) => {
    if (stored !== null) localStorage.setItem("merovant_guided_start", stored);
    if (stored !== null) localStorage.setItem("merovant_onboarded", stored);
    expect(storedSwitch("merovant_guided_start")).toBe(on);
    expect(storedMark("merovant_onboarded")).toBe(marked);
    expect(onUnlessZero(stored ?? "1")).toBe(on);
    expect(setToOne(stored ?? "")).toBe(marked);
  });
});
