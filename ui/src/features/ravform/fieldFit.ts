// How a field of the RAV form shows its whole text: in the largest size that lets all of
// it show, on one line when it fits there, else wrapped onto as many lines as the field
// holds. A long line thus goes onto two lines in a size that reads well before it gets
// smaller, and only what two lines cannot hold is set smaller. Pure: the font comes in as
// its measures, so the rule is tested without a PDF.

export interface TextMeasures {
  // Width of the text at the size, in points.
  width(text: string, size: number): number;
  // Height of a line standing alone in its field (without the descender).
  singleLineHeight(size: number): number;
  // Distance from one wrapped line to the next.
  lineAdvance(size: number): number;
}

export interface FieldBox {
  width: number;
  height: number;
}

export interface FieldFit {
  fontSize: number;
  multiline: boolean;
  lines: string[];
}

// The size a field starts from when its own says "fit automatically" (0) or nothing.
export const DEFAULT_FONT_SIZE = 9;
// The smallest size at all, for a text that fills even its lines at the floor.
export const SMALLEST_FONT_SIZE = 4;
const STEP = 0.5;

// The text broken at blanks into lines narrower than the width, as the form library and
// the viewers lay out a field of several lines: each line the longest run of words that
// fits; a word wider than the field stands on a line of its own.
export function wrapText(text: string, width: number, measures: TextMeasures, size: number): string[] {
  const lines: string[] = [];
  for (const paragraph of text.split(/\r\n|\r|\n/)) {
    let line = "";
    for (const word of paragraph.split(" ").filter((part) => part !== "")) {
      const longer = line === "" ? word : `${line} ${word}`;
      if (line !== "" && measures.width(longer, size) >= width) {
        lines.push(line);
        line = word;
      } else {
        line = longer;
      }
    }
    lines.push(line);
  }
  return lines;
}

function sizesFrom(start: number, smallest: number): number[] {
  const sizes: number[] = [];
  for (let size = start; size >= smallest - 1e-9; size -= STEP) sizes.push(Math.round(size * 2) / 2);
  return sizes;
}

export function fitFieldText(text: string, box: FieldBox, measures: TextMeasures, ownSize: number): FieldFit {
  const start = ownSize > 0 ? ownSize : DEFAULT_FONT_SIZE;
  const oneLine = text.replace(/\s+/g, " ").trim();
  const fits = (lines: string[], size: number) =>
    lines.length * measures.lineAdvance(size) <= box.height && lines.every((line) => measures.width(line, size) < box.width);
  for (const size of sizesFrom(start, SMALLEST_FONT_SIZE)) {
    if (measures.width(oneLine, size) < box.width && measures.singleLineHeight(size) <= box.height)
      return { fontSize: size, multiline: false, lines: [oneLine] };
    const lines = wrapText(text, box.width, measures, size);
    if (lines.length > 1 && fits(lines, size)) return { fontSize: size, multiline: true, lines };
  }
  return { fontSize: SMALLEST_FONT_SIZE, multiline: true, lines: wrapText(text, box.width, measures, SMALLEST_FONT_SIZE) };
}
