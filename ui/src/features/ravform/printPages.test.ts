import { describe, expect, it } from "vitest";
import { rowsPerPage, splitRows, type SheetHeights } from "./printPages";

// A page of 700 px: 100 for the title, 100 for the header, 180 for the empty rows and the signature.
function sheet(rows: number[]): SheetHeights {
  return { page: 700, top: 100, header: 100, rows, end: 180 };
}

describe("rowsPerPage", () => {
  const cases: [string, SheetHeights, number[]][] = [
    ["nothing measured (no layout) keeps one page", { page: 700, top: 0, header: 0, rows: Array(20).fill(0), end: 0 }, [20]],
    ["no row", sheet([]), [0]],
    ["a few rows and the end fit the first page", sheet(Array(5).fill(40)), [5]],
    ["twenty rows: twelve on the first page, the header again above eight", sheet(Array(20).fill(40)), [12, 8]],
    ["the end takes the last row along to a page of its own", sheet(Array(27).fill(40)), [12, 14, 1]],
    ["a row that ends exactly at the foot stays", sheet([...Array(11).fill(40), 60, 40]), [12, 1]],
    ["a row taller than a page stands alone", sheet([40, 800, 40]), [1, 1, 1]],
  ];
  it.each(cases)("%s", (_label, heights, pages) => {
    expect(rowsPerPage(heights)).toEqual(pages);
  });
});

describe("splitRows", () => {
  const cases: [string, number[], string[][]][] = [
    ["sizes not measured yet", [], [["a", "b", "c"]]],
    ["sizes of another list", [2, 2], [["a", "b", "c"]]],
    ["sizes that fit", [2, 1], [["a", "b"], ["c"]]],
  ];
  it.each(cases)("%s", (_label, sizes, pages) => {
    expect(splitRows(["a", "b", "c"], sizes)).toEqual(pages);
  });
});
