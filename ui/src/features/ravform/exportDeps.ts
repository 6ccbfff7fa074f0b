// The export's connections to the page: the shell's dialogs, the form asset, the download,
// the landscape print of the RAV view and the plain-PDF export of the CV studio.

import { tick } from "svelte";
import { ask, confirm, message } from "../../lib/bridge";
import { applications } from "../applications/applications.svelte";
import { employers } from "../applications/employers.svelte";
import { profile } from "../profile/profile.svelte";
import { exportPdf } from "../studio/exports";
import { print } from "../templates/print";
import { offerDownload } from "./download";
import { loadFontFromPage, loadFormFromPage, loadWideFontFromPage, type ExportDeps } from "./exportFlow";
import { printSheet } from "./printView";
import { ravPrint } from "./ravPrint.svelte";

export const pageExportDeps: ExportDeps = {
  confirm,
  ask,
  message,
  readEmployers: (jobs) => employers.readAll(jobs),
  loadForm: () => loadFormFromPage(),
  loadFont: () => loadFontFromPage(),
  loadWideFont: () => loadWideFontFromPage(),
  download: offerDownload,
  printRav: async (month) => {
    ravPrint.month = month;
    // The view shows the month before the print takes its picture.
    await tick();
    try {
      // Under the month it shows, as the form's file is named.
      const { month: label } = printSheet(applications.list, profile.record, new Date(), month);
      await print("print-rav", { title: `RAV-Nachweis ${label}` });
    } finally {
      ravPrint.month = null;
    }
  },
  exportPdf,
  now: () => new Date(),
  logError: (...parts) => console.error(...parts),
};
