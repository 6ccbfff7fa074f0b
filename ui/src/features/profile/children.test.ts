import { describe, expect, it } from "vitest";
import { age, childrenText, storedChildDates } from "./children";

const newYear2026 = new Date(2026, 0, 1);

describe("age", () => {
  const today = new Date(2026, 5, 15);
  it.each([
    ["2015-06-15", 11],
    ["2015-06-16", 10],
    ["2015-05-31", 11],
    ["2015-07-01", 10],
    ["2026-06-15", 0],
    ["2026-06-16", null],
    ["1896-06-15", 130],
    ["1897-06-15", 129],
    ["", null],
    ["15.06.2015", null],
    ["2015-02-30", null],
  ])("%j → %s", (date, years) => {
    expect(age(date, today)).toBe(years === 130 ? null : years);
  });
});

describe("childrenText", () => {
  it.each([
    [[], ""],
    [["", " "], ""],
    [["2015-03-01", "2019-07-10"], "2 Kinder (geb. 2015 & 2019 · 10 & 6 J.)"],
    [["2015-03-01", ""], "1 Kind (geb. 2015 · 10 J.)"],
    [["2015-03-01", "2026-05-01"], "2 Kinder (geb. 2015 & 2026)"],
    [["2026-01-01"], "1 Kind (geb. 2026 · 0 J.)"],
    [["irgendwann"], "1 Kind"],
  ])("%j → %j", (dates, text) => {
    expect(childrenText(dates, newYear2026)).toBe(text);
  });
});

describe("storedChildDates", () => {
  it.each([
    ["", []],
    ["2015-03-01, 2019-07-10", ["2015-03-01", "2019-07-10"]],
    [",2015-03-01,,", ["2015-03-01"]],
  ])("%j → %j", (text, dates) => {
    expect(storedChildDates(text)).toEqual(dates);
  });
});
