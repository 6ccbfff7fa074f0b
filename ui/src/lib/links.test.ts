import { describe, expect, it } from "vitest";
import { normaliseLink } from "./links";

describe("normaliseLink", () => {
  it.each([
    ["", ""],
    ["   ", ""],
    [" jobs.ch/stelle ", "https://jobs.ch/stelle"],
    ["http://firma.ch", "http://firma.ch"],
    ["HTTPS://Firma.ch", "HTTPS://Firma.ch"],
    ["httpfirma.ch", "https://httpfirma.ch"],
  ])("%j → %j", (input, expected) => {
    expect(normaliseLink(input)).toBe(expected);
  });
});
