// Small rules of the documents block: size texts, which dropped files are taken, the
// rename row's proposal and extension, and the import summary line.

export function sizeText(bytes: number): string {
  if (bytes < 1024) return `${bytes} B`;
  if (bytes < 1024 * 1024) return `${Math.round(bytes / 1024)} KB`;
  return `${(bytes / (1024 * 1024)).toFixed(1)} MB`;
}

const droppable = [".pdf", ".doc", ".docx", ".jpg", ".jpeg", ".png", ".tif", ".tiff", ".bmp", ".txt"];

export function supportedDrops(paths: readonly string[]): string[] {
  return paths.filter((path) => droppable.some((ending) => path.toLowerCase().endsWith(ending)));
}

// The extension that the store keeps when it renames: the part after the last dot, or
// "pdf" when the name has no dot other than a leading one.
export function storedExtension(name: string): string {
  const dot = name.lastIndexOf(".");
  return dot > 0 ? name.slice(dot + 1) : "pdf";
}

// The proposal without the extension that the store puts back, so accepting it keeps the
// name's ending once ("Brief.docx" → "Brief", never "Brief.docx.docx").
export function renameProposal(name: string): string {
  const dot = name.lastIndexOf(".");
  return dot > 0 ? name.slice(0, dot) : name;
}

export interface ImportSummary {
  imported: { name: string; size: number; kind: string }[];
  skipped: number;
  scanned: number;
}

export function importSummaryText(summary: ImportSummary): string {
  const parts = [`${summary.imported.length} importiert`];
  if (summary.scanned > 0) parts.push(`${summary.scanned} per Texterkennung gelesen`);
  if (summary.skipped > 0) parts.push(`${summary.skipped} übersprungen`);
  return "✓ " + parts.join(" · ");
}

// The file name without a final ".pdf" in any case, as the per-document reports show it.
export function withoutPdf(name: string): string {
  return name.toLowerCase().endsWith(".pdf") ? name.slice(0, -4) : name;
}

export function isPdf(name: string): boolean {
  return name.toLowerCase().endsWith(".pdf");
}
