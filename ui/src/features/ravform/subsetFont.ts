// Embeds only the glyphs a document draws, under the name readers of PDFs take as a
// subset's: six capitals and a plus before the font's own name (the form library's own
// name for a subset has no such tag, so viewers and checkers would count it as whole).

import type { PDFDocument, PDFFont } from "pdf-lib";

function subsetTag(): string {
  return Array.from(crypto.getRandomValues(new Uint8Array(6)), (byte) => String.fromCharCode(65 + (byte % 26))).join("");
}

export function embedSubset(document: PDFDocument, fontBytes: Uint8Array, name: string): Promise<PDFFont> {
  return document.embedFont(fontBytes, { subset: true, customName: `${subsetTag()}+${name}` });
}
