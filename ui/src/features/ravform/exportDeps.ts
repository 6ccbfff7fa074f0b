// The export's connections to the page: the shell's dialogs, the form asset, the download,
// the landscape print of the RAV view and the plain-PDF export.

import { call, confirm, message, saveDialog } from "../../lib/bridge";
import { exportConfirmation } from "../frame/exportConfirmation.svelte";
import { SAVE_FEEDBACK_MS, feedback } from "../frame/feedback.svelte";
import { print } from "../templates/print";
import { offerDownload } from "./download";
import { loadFormFromPage, type ExportDeps } from "./exportFlow";

// The plain-PDF export: confirmation, save dialog, `export_pdf`, then the save feedback.
// Resolves false when the save dialog was cancelled; rejects with the command's message.
function exportPlainPdf(defaultName: string, title: string, text: string): Promise<boolean> {
  return new Promise((resolve, reject) => {
    exportConfirmation.request(() => {
      (async () => {
        const path = await saveDialog({ defaultPath: defaultName, filters: [{ name: "PDF", extensions: ["pdf"] }] });
        if (!path) return false;
        await call("export_pdf", { path, title, text });
        feedback.show("save:" + defaultName, SAVE_FEEDBACK_MS);
        return true;
      })().then(resolve, reject);
    });
  });
}

export const pageExportDeps: ExportDeps = {
  confirm,
  message,
  loadForm: () => loadFormFromPage(),
  download: offerDownload,
  printRav: () => print("print-rav"),
  exportPdf: exportPlainPdf,
  now: () => new Date(),
  logError: (...parts) => console.error(...parts),
};
