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

// An entry a folder import left out, with the store's reason ("schon vorhanden", "leer",
// "kein unterstütztes Format", "nicht kopierbar", "Unterordner", "Verknüpfung", "keine normale
// Datei", "Name mit Steuerzeichen", "Name mit Backslash"); a name's control characters come
// made visible ("⏎").
export interface SkippedFile {
  name: string;
  reason: string;
}

export interface ImportSummary {
  imported: { name: string; size: number; kind: string }[];
  skipped: number;
  scanned: number;
  // Only a folder import names its skipped files; a scan leaves what it read before alone.
  skipped_files?: SkippedFile[];
}

// The skipped files by reason, in the order the reasons first came: "leer: „a.txt“; …".
function skippedByReason(files: readonly SkippedFile[]): string {
  const groups = new Map<string, string[]>();
  for (const file of files) groups.set(file.reason, [...(groups.get(file.reason) ?? []), `„${file.name}“`]);
  return [...groups].map(([reason, names]) => `${reason}: ${names.join(", ")}`).join("; ");
}

export function importSummaryText(summary: ImportSummary): string {
  const parts = [`${summary.imported.length} importiert`];
  if (summary.scanned > 0) parts.push(`${summary.scanned} per Texterkennung gelesen`);
  const skippedFiles = Array.isArray(summary.skipped_files) ? summary.skipped_files : [];
  if (summary.skipped > 0)
    parts.push(`${summary.skipped} übersprungen` + (skippedFiles.length > 0 ? ` (${skippedByReason(skippedFiles)})` : ""));
  return "✓ " + parts.join(" · ");
}

export const SCAN_EMPTY = "Noch keine Dateien in der Ablage. Klick auf 🗂️ Ablage öffnen und leg deine Dokumente hinein.";
export const SCAN_UP_TO_DATE = "✓ Alles aktuell — keine neuen Dateien.";

// The status line after "🔄 Einlesen". The scan reads every document still "unbekannt"
// again, in case text recognition can do better now, and lists it among the imported ones
// each time; one that was unclear before and still is counts as left alone, not as new.
export function scanStatus(summary: ImportSummary, before: readonly { name: string; kind: string }[]): string {
  if (summary.imported.length === 0 && summary.skipped === 0) return SCAN_EMPTY;
  const unclearBefore = new Set(before.filter((entry) => entry.kind === "unbekannt").map((entry) => entry.name));
  const fresh = summary.imported.filter((entry) => !(entry.kind === "unbekannt" && unclearBefore.has(entry.name)));
  if (fresh.length === 0) return SCAN_UP_TO_DATE;
  return importSummaryText({
    imported: fresh,
    skipped: summary.skipped + summary.imported.length - fresh.length,
    scanned: Math.min(summary.scanned, fresh.length),
  });
}

// The originals folder beside the folder that the store names for the user's model
// comparisons (both lie in the user's own folder), written with the system's separator.
export function originalsFolderBeside(folder: string): string | null {
  const cut = Math.max(folder.lastIndexOf("/"), folder.lastIndexOf("\\"));
  if (cut <= 0) return null;
  return folder.slice(0, cut + 1) + "Originale";
}

// The file name without a final ".pdf" in any case, as the per-document reports show it.
export function withoutPdf(name: string): string {
  return name.toLowerCase().endsWith(".pdf") ? name.slice(0, -4) : name;
}

export function isPdf(name: string): boolean {
  return name.toLowerCase().endsWith(".pdf");
}

// The name of the file at the end of a path, with either separator.
export function fileNameOf(path: string): string {
  return path.slice(Math.max(path.lastIndexOf("/"), path.lastIndexOf("\\")) + 1) || path;
}

export interface AddFailure {
  path: string;
  message: string;
}

// The status line after adding files that the store could not all take: each refused file
// with the store's reason, then how many others went in.
export function addFailureText(failures: readonly AddFailure[], added: number): string {
  const reasons = failures.map((failure) => `„${fileNameOf(failure.path)}“ — ${failure.message}`).join(" · ");
  const others = added > 0 ? ` (${added} andere Datei(en) hinzugefügt)` : "";
  return `Hinzufügen fehlgeschlagen: ${reasons}${others}`;
}

// The question before a stored document is deleted; a CV's deletion leaves the CV text that
// the workspace holds, and the question says so.
export function deleteDocumentQuestion(entry: { name: string; kind: string }, label: string): string {
  const question = `„${entry.name}“ (${label}) aus deinen Dokumenten löschen?`;
  return entry.kind === "lebenslauf" ? `${question} Dein Lebenslauf-Text in der Bewerbung bleibt erhalten.` : question;
}
