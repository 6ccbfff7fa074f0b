// The log screen's own state and its actions: the manual-entry form, the one card whose
// details are open, the message line, and the changes a card makes to its record (the
// record object the card shows, so a second record with the same id stays as it is).

import { confirm } from "../../lib/bridge";
import { popup } from "../frame/popup.svelte";
import { profile } from "../profile/profile.svelte";
import { exportApplications, type ExportDeps } from "../ravform/exportFlow";
import { applications, type Application, type DetailField } from "./applications.svelte";
import { celebration } from "./celebration";
import { deleteQuestion } from "./display";
import { employers } from "./employers.svelte";
import { manualRecord, newManualEntry, type ManualEntry } from "./manualEntry";
import { CELEBRATION_TITLE, CONSOLATION_TITLE, celebrationTexts, consolationTexts, pickRandom } from "./texts";

class LogView {
  manual = $state<ManualEntry | null>(null);
  detailsId = $state<string | null>(null);
  message = $state("");
  exporting = $state(false);
  // What the search field holds; the log shows the records it finds.
  query = $state("");

  toggleManual(now: Date = new Date()): void {
    this.manual = this.manual ? null : newManualEntry(now);
  }

  // Neither company nor position: the form closes and nothing is saved.
  saveManual(now: Date = new Date()): void {
    if (!this.manual) return;
    const record = manualRecord(this.manual, now);
    if (record) applications.add(record);
    this.manual = null;
  }

  cancelManual(): void {
    this.manual = null;
  }

  // At most one card shows its details.
  toggleDetails(id: string): void {
    this.detailsId = this.detailsId === id ? null : id;
  }

  openDetails(id: string): void {
    this.detailsId = id;
  }

  // Stored as typed, on every keystroke; the store gets it once the user pauses or leaves
  // the field.
  setDetail(record: Application, field: DetailField, value: string): void {
    applications.update(record, { [field]: value }, true);
  }

  setAssigned(record: Application, assigned: boolean): void {
    applications.update(record, { zuweisung: assigned });
  }

  changeStatus(record: Application, status: string, random: () => number = Math.random): void {
    applications.update(record, { status });
    if (status === "Absage") {
      popup.open(CONSOLATION_TITLE, pickRandom(consolationTexts, random));
    } else if (status === "Zusage") {
      // Its sounds play for half a minute over whatever a screen reader says; closing the
      // popup silences them.
      popup.open(CELEBRATION_TITLE, pickRandom(celebrationTexts, random), true, () => celebration.stop());
      celebration.start();
    }
  }

  // Asks first; "Abbrechen" (or a dialog that cannot be shown) keeps the record.
  async remove(record: Application): Promise<void> {
    // The question names the card's company, so it waits for the ad's employer.
    const employer = await employers.read(record.job ?? "");
    const sure = await confirm(deleteQuestion(record, () => employer), {
      title: "Bewerbung löschen?",
      kind: "warning",
      okLabel: "Ja, löschen",
      cancelLabel: "Abbrechen",
    }).catch(() => false);
    if (!sure) return;
    applications.remove(record);
    if (!applications.list.some((entry) => entry.id === this.detailsId)) this.detailsId = null;
  }

  async export(deps: ExportDeps): Promise<void> {
    if (applications.list.length === 0 || this.exporting) return;
    this.exporting = true;
    try {
      await exportApplications(
        applications.list,
        profile.record,
        deps,
        (line) => {
          this.message = line;
        },
        () => {
          this.exporting = false;
        },
      );
    } finally {
      this.exporting = false;
    }
  }
}

export const logView = new LogView();
