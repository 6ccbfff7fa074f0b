// The CV maker's record: written to local storage on every change and, once the start-up
// load has finished, to the store as "CvMaker" 1200 ms after the last change (see the
// frame's saves).

import { keys } from "../../lib/keys";
import { storageReadJson } from "../../lib/storage";
import { saves } from "../frame/saves.svelte";
import {
  cvTextOfRecord,
  emptyJob,
  emptyLanguage,
  emptySchool,
  mergeRecord,
  type CvMakerRecord,
  type JobRow,
  type LanguageRow,
  type SchoolRow,
} from "./record";

interface Rows {
  erfahrung: JobRow;
  ausbildung: SchoolRow;
  sprachen: LanguageRow;
}

export type RowList = keyof Rows;

const emptyRows: { [list in RowList]: () => Rows[list] } = {
  erfahrung: emptyJob,
  ausbildung: emptySchool,
  sprachen: emptyLanguage,
};

class CvMakerState {
  record = $state<CvMakerRecord>(mergeRecord(storageReadJson<unknown>(keys.cvMaker, null)));
  text = $derived(cvTextOfRecord(this.record));

  patch(fields: Partial<CvMakerRecord>): void {
    this.record = { ...this.record, ...fields };
    this.#store();
  }

  setRow<L extends RowList>(list: L, index: number, field: keyof Rows[L], value: string): void {
    const rows = [...(this.record[list] as Rows[L][])];
    rows[index] = { ...rows[index], [field]: value };
    this.patch({ [list]: rows });
  }

  addRow(list: RowList): void {
    this.patch({ [list]: [...this.record[list], emptyRows[list]()] });
  }

  // The last row stays, so the form always offers one.
  removeRow(list: RowList, index: number): void {
    const rows = this.record[list];
    if (rows.length <= 1) return;
    this.patch({ [list]: rows.filter((_, position) => position !== index) });
  }

  #store(): void {
    saves.changed("CvMaker", JSON.stringify(this.record));
  }

  // The record from the store, at start, when local storage had none.
  restore(json: string): void {
    let stored: unknown = null;
    try {
      stored = JSON.parse(json);
    } catch {
      return;
    }
    if (typeof stored !== "object" || stored === null || Array.isArray(stored)) return;
    this.record = mergeRecord(stored);
    saves.keepLocally("CvMaker", JSON.stringify(this.record));
  }
}

export const cvMaker = new CvMakerState();
