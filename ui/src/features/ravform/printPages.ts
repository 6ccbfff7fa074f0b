// The RAV print view over several landscape pages. The web view neither repeats a table's
// header on each printed page nor keeps a row whole, so the view is laid out as one table
// per page, each with the header, and the rows are split between them here: a row that
// would cross a page's foot starts the next page, and the table's end (its three empty rows
// and the signature line) stays on the page of the last row.

// Heights in CSS pixels, as the sheet is laid out at the printed width.
export interface SheetHeights {
  // What one printed page holds.
  page: number;
  // Above the table on the first page: the title and the head table.
  top: number;
  // The table's header, repeated on every page.
  header: number;
  // One per application row.
  rows: readonly number[];
  // From the first empty row to the foot of the signature line.
  end: number;
}

// The number of rows on each page, first page first; always one page at least.
export function rowsPerPage(heights: SheetHeights): number[] {
  const pages = [0];
  let used = heights.top + heights.header;
  heights.rows.forEach((row, index) => {
    const needed = row + (index === heights.rows.length - 1 ? heights.end : 0);
    if (pages[pages.length - 1] > 0 && used + needed > heights.page) {
      pages.push(0);
      used = heights.header;
    }
    pages[pages.length - 1] += 1;
    used += row;
  });
  return pages;
}

// The rows split by the page sizes; sizes that no longer fit the rows (the list changed
// since they were measured) put every row on one page until they are measured again.
export function splitRows<Row>(rows: readonly Row[], sizes: readonly number[]): Row[][] {
  if (sizes.length === 0 || sizes.reduce((sum, size) => sum + size, 0) !== rows.length) return [[...rows]];
  let start = 0;
  return sizes.map((size) => rows.slice(start, (start += size)));
}
