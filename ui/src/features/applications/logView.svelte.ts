// The log screen's own state and its actions: the manual-entry form, the one card whose
// details are open, the message line, and the changes a card makes to its record.

import { popup } from "../frame/popup.svelte";
import { profile } from "../profile/profile.svelte";
import { exportApplications, type ExportDeps } from "../ravform/exportFlow";
import { applications, type DetailField } from "./applications.svelte";
import { celebration } from "./celebration";
import { manualRecord, newManualEntry, type ManualEntry } from "./manualEntry";
import { CELEBRATION_TITLE, CONSOLATION_TITLE, celebrationTexts, consolationTexts, pickRandom } from "./texts";

class LogView {
  manual = $state<ManualEntry | null>(null);
  detailsId = $state<string | null>(null);
  message = $state("");
  exporting = $state(false);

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

  // Stored as typed, on every keystroke.
  setDetail(id: string, field: DetailField, value: string): void {
    applications.update(id, { [field]: value });
  }

  setAssigned(id: string, assigned: boolean): void {
    applications.update(id, { zuweisung: assigned });
  }

  changeStatus(id: string, status: string, random: () => number = Math.random): void {
    applications.update(id, { status });
    if (status === "Absage") {
      popup.open(CONSOLATION_TITLE, pickRandom(consolationTexts, random));
    } else if (status === "Zusage") {
      popup.open(CELEBRATION_TITLE, pickRandom(celebrationTexts, random), true);
      celebration.start();
    }
  }

  remove(id: string): void {
    if (this.detailsId === id) this.detailsId = null;
    applications.remove(id);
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
