// The Word and PDF exports that the studio, the workspace and the applications log use,
// and the studio's layout PDF. Every export first passes the export confirmation; a
// cancelled save dialog ends it silently; a success lets the buttons with the key
// "save:" + file name show "✓ gespeichert" for 1800 ms; a failure shows on the message
// line of the screen that started the export.

import { call, saveDialog, type DialogFilter } from "../../lib/bridge";
import { exportConfirmation } from "../frame/exportConfirmation.svelte";
import { feedback, SAVE_FEEDBACK_MS } from "../frame/feedback.svelte";
import type { CvStruktur } from "../ai";
import { normaliseStructure } from "./structure";

export const EXPORT_FAILED = "Export fehlgeschlagen: ";

// The calling screen's one message line; "" clears it.
export type MessageLine = (text: string) => void;

const wordFilter: DialogFilter = { name: "Word-Dokument", extensions: ["docx"] };
const pdfFilter: DialogFilter = { name: "PDF", extensions: ["pdf"] };

export function saveFeedbackKey(fileName: string): string {
  return "save:" + fileName;
}

// Runs the export once the confirmation stands; the promise settles when a held-back
// export has run, and stays open when the user cancels the confirmation.
function confirmed(run: () => Promise<void>): Promise<void> {
  return new Promise((resolve) => exportConfirmation.request(() => void run().finally(resolve)));
}

async function saveAs(fileName: string, filter: DialogFilter, write: (path: string) => Promise<unknown>, say: MessageLine) {
  try {
    const path = await saveDialog({ defaultPath: fileName, filters: [filter] });
    if (!path) return;
    await write(path);
    feedback.show(saveFeedbackKey(fileName), SAVE_FEEDBACK_MS);
  } catch (error) {
    say(EXPORT_FAILED + String(error));
  }
}

// The text as a Word document, one paragraph per line.
export function exportWord(fileName: string, text: string, say: MessageLine): Promise<void> {
  say("");
  return confirmed(() => saveAs(fileName, wordFilter, (path) => call("export_docx", { path, text }), say));
}

// The text as a plain PDF under the title.
export function exportPdf(fileName: string, title: string, text: string, say: MessageLine): Promise<void> {
  say("");
  return confirmed(() => saveAs(fileName, pdfFilter, (path) => call("export_pdf", { path, title, text }), say));
}

export const LAYOUT_FILE_NAME = "Lebenslauf.pdf";

// What the layout export needs of the studio.
export interface LayoutSource {
  workingCv(): string;
  cachedStructure(): CvStruktur | null;
  // Keeps a structure made for this CV text; the studio drops it when the text changes.
  cacheStructure(cv: string, structure: CvStruktur): void;
  setAnalysing(on: boolean): void;
  // The "cv_struktur" call; null when it fails or there is no AI access.
  structure(cv: string): Promise<CvStruktur | null>;
}

// The studio's CV as a structured PDF. Without a cached structure one is made first; when
// that fails the CV goes out as a plain PDF under the title "Lebenslauf".
export function exportLayoutPdf(source: LayoutSource, say: MessageLine): Promise<void> {
  say("");
  return confirmed(async () => {
    try {
      const path = await saveDialog({ defaultPath: LAYOUT_FILE_NAME, filters: [pdfFilter] });
      if (!path) return;
      const cv = source.workingCv();
      let structure = source.cachedStructure();
      if (!structure) {
        source.setAnalysing(true);
        try {
          const made = await source.structure(cv);
          if (made) {
            structure = normaliseStructure(made);
            source.cacheStructure(cv, structure);
          }
        } finally {
          source.setAnalysing(false);
        }
        if (!structure) {
          await call("export_pdf", { path, title: "Lebenslauf", text: cv });
          feedback.show(saveFeedbackKey(LAYOUT_FILE_NAME), SAVE_FEEDBACK_MS);
          return;
        }
      }
      await call("export_cv_pdf", { path, struktur: normaliseStructure(structure) });
      feedback.show(saveFeedbackKey(LAYOUT_FILE_NAME), SAVE_FEEDBACK_MS);
    } catch (error) {
      say(EXPORT_FAILED + String(error));
    }
  });
}
