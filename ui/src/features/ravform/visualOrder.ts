// A line of a form field in the order its letters are drawn, from left to right. The form's
// library draws a field's characters in the order they are stored, which for a word of a
// script written from right to left (a Hebrew name) is backwards; the Unicode bidirectional
// algorithm (bidi-js) says which runs turn round and which brackets face the other way. The
// field's value keeps the order the user typed, so a viewer that edits it gets the text.
//
// A letter and the marks on it turn round as one, so each mark stays with its letter.

import bidiFactory from "bidi-js";

const bidi = bidiFactory();
const graphemes = new Intl.Segmenter(undefined, { granularity: "grapheme" });

// The scripts written from right to left.
const RIGHT_TO_LEFT = /[\u0590-\u08FF\uFB1D-\uFDFF\uFE70-\uFEFE\u{10800}-\u{10FFF}\u{1E800}-\u{1EFFF}]/u;

export function needsReordering(text: string): boolean {
  return RIGHT_TO_LEFT.test(text);
}

// The text's letters, each with its marks, in the order they stand.
export function letters(text: string): string[] {
  return [...graphemes.segment(text)].map(({ segment }) => segment);
}

// The line's characters grouped as drawn: each group a letter with its marks, in the order
// they stand from left to right. The document runs left to right, as the rest of the form
// does, so a Hebrew name beside a Latin word stays where it was written.
export function visualClusters(line: string): string[] {
  const clusters = letters(line);
  if (!needsReordering(line)) return clusters;
  const levels = bidi.getEmbeddingLevels(line, "ltr");
  const mirrored = bidi.getMirroredCharactersMap(line, levels.levels);
  let offset = 0;
  let shown = clusters.map((segment) => {
    const start = offset;
    offset += segment.length;
    return { text: segment.length === 1 ? (mirrored.get(start) ?? segment) : segment, length: segment.length };
  });
  // Each segment names, in code units of the line as it stands after the segments before it,
  // a stretch to turn round; the stretches begin and end at whole letters.
  for (const [start, end] of bidi.getReorderSegments(line, levels)) {
    let position = 0;
    let first = -1;
    let last = -1;
    shown.forEach((cluster, index) => {
      if (position >= start && first < 0) first = index;
      if (position + cluster.length - 1 <= end) last = index;
      position += cluster.length;
    });
    if (first < 0 || last < first) continue;
    shown = [...shown.slice(0, first), ...shown.slice(first, last + 1).reverse(), ...shown.slice(last + 1)];
  }
  return shown.map((cluster) => cluster.text);
}

export function visualOrder(line: string): string {
  return visualClusters(line).join("");
}
