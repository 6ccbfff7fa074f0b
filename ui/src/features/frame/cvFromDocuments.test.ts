import { describe, expect, it } from "vitest";
import { withoutHeaderLines } from "./cvFromDocuments";

describe("withoutHeaderLines", () => {
  it.each([
    ["one document", "=== Lebenslauf.pdf ===\nAnna Muster\nZürich", "Anna Muster\nZürich"],
    ["two documents stay one blank line apart", "=== a.pdf ===\nErster\n\n=== b.pdf ===\nZweiter", "Erster\n\nZweiter"],
    ["blank lines and indent after a header go with it", "=== a.pdf ===\n\n  \n   Text\n  eingerückt", "Text\n  eingerückt"],
    ["a header with nothing after it", "Text\n\n=== leer.pdf ===", "Text"],
    ["only headers", "=== a.pdf ===\n=== b.pdf ===\n", ""],
    ["a line that merely starts like a header stays", "=== Notiz\nText", "=== Notiz\nText"],
    ["blank lines inside a text stay", "=== a.pdf ===\nEins\n\n\nZwei", "Eins\n\n\nZwei"],
  ])("%s", (_name, input, expected) => {
    expect(withoutHeaderLines(input)).toBe(expected);
  });
});
