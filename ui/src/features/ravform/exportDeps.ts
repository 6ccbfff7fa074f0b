// The export's connections to the page: the shell's dialogs, the form asset, the download,
// the landscape print of the RAV view and the plain-PDF export of the CV studio.

import { confirm, message } from "../../lib/bridge";
import { exportPdf } from "../studio/exports";
import { print } from "../templates/print";
import { offerDownload } from "./download";
import { loadFormFromPage, type ExportDeps } from "./exportFlow";

export const pageExportDeps: ExportDeps = {
  confirm,
  message,
  loadForm: () => loadFormFromPage(),
  download: offerDownload,
  printRav: () => print("print-rav"),
  exportPdf,
  now: () => new Date(),
  logError: (...parts) => console.error(...parts),
};
