// The letter check's live state: the last report with the text it was made for, and the
// highlight switch. The workspace hands every change of the letter editor to changed().

import { call } from "../../lib/bridge";
import { keys } from "../../lib/keys";
import { storageRead, storageWrite } from "../../lib/storage";
import { LetterCheckScheduler, readLetterReport, type FloskelReport } from "./letterCheck";

class LetterCheckState {
  report = $state<FloskelReport | null>(null);
  // The exact letter the report belongs to; marks show only while the editor holds it.
  analysedText = $state("");
  #highlight = $state(storageRead(keys.phraseHighlight, "1") !== "0");

  readonly #scheduler = new LetterCheckScheduler(
    async (text) => readLetterReport(await call("analyze_letter", { text })),
    (report, text) => {
      this.report = report;
      this.analysedText = text;
    },
  );

  get highlight(): boolean {
    return this.#highlight;
  }
  set highlight(on: boolean) {
    this.#highlight = on;
    storageWrite(keys.phraseHighlight, on ? "1" : "0");
  }

  changed(text: string): void {
    this.#scheduler.changed(text);
  }
}

export const letterCheck = new LetterCheckState();
