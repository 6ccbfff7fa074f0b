// The export's connections to the page: the shell's dialogs, the form asset, the download,
// the landscape print of the RAV view and the plain-PDF export of the CV studio.

import { tick } from "svelte";
import { ask, confirm, message } from "../../lib/bridge";
import { employers } from "../applications/employers.svelte";
import { exportPdf } from "../studio/exports";
import { print } from "../templates/print";
import { offerDownload } from "./download";
import { loadFormFromPage, type ExportDeps } from "./exportFlow";
import { ravPrint } from "./ravPrint.svelte";

export const pageExportDeps: ExportDeps = {
  confirm,
  ask,
  message,
  readEmployers: (jobs) => employers.readAll(jobs),
  loadForm: () => loadFormFromPage(),
  download: offerDownload,
  printRav: async (month) => {
    ravPrint.month = month;
    // The view shows the month before the print takes its picture.
    await tick();
    try {
      await print("print-rav");
    } finally {
      ravPrint.month = null;
    }
  },
  exportPdf,
  now: () => new Date(),
  logError: (...parts) => console.error(...parts),
};
