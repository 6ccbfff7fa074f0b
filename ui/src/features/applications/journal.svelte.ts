// The changes of the applications list on their way to the store. Each change is noted in
// local storage at once ("merovant_bewerbungen_offen", only the changes not answered yet) and
// sent with update_applications: at once, or while the user types once they pause, and
// at the latest when the field is left, the screen changes or the window closes. One send is
// under way at a time; what changes meanwhile goes with the next one, a record changed
// again as one change. A send that failed is sent again as it was (the store may hold it
// already, and takes it once), followed by what came since.
//
// Local storage may be full, and the web view writes it to disk when it likes: before a send
// goes out, the changes it carries are also noted beside the store's list
// (note_pending_changes), which the next start puts into the list should the program end
// before the store answered; the note goes with the answer. Where neither could keep them,
// the frame's band says so at once.

import { call, inShell } from "../../lib/bridge";
import { pageClock, type Timers } from "../../lib/clock";
import { errorText } from "../../lib/errors";
import { keys } from "../../lib/keys";
import { failedStorageKeys, storageReadJson, storageRemove, storageWrite } from "../../lib/storage";
import { app } from "../frame/app.svelte";
import { isKeptRecordNote, saves } from "../frame/saves.svelte";
import type { Application } from "./applications.svelte";
import { isChangeList, queueChange, type RecordChange } from "./changes";

export const TYPING_PAUSE_MS = 500;

class ChangeJournal {
  #clock: Timers = pageClock;
  // Sent and not answered, or answered with a failure: sent again as they are.
  #unanswered: RecordChange[] = [];
  // Not sent yet; a record changed again is folded into its change here.
  #queued: RecordChange[] = [];
  #sending: Promise<void> | null = null;
  #pause: unknown = null;
  #failed = false;
  // The text last given to local storage (null: the key was removed), undefined at first.
  #noted: string | null | undefined = undefined;
  // The text last noted beside the store's list ("[]": none there).
  #notedBeside = "[]";
  // The records the page shows, newest first, and whether they went to a store that had
  // kept its list aside since its last plain answer.
  #shown: () => readonly Application[] = () => [];
  #givenAgain = false;

  // What the page before this one left unanswered, read as this page began: until the
  // start-up has put it into the store's list, the journal keeps it ahead of what this
  // page changes meanwhile.
  #earlier: RecordChange[] | null = storageReadJson<RecordChange[]>(keys.applicationChanges, [], isChangeList);

  constructor() {
    saves.route(
      "Bewerbungen",
      () => this.#retry(),
      () => this.settle(),
    );
    app.beforeViewChange(() => this.flush());
  }

  // The changes the store has not answered, oldest first.
  pending(): RecordChange[] {
    return [...this.#unanswered, ...this.#queued];
  }

  shows(records: () => readonly Application[]): void {
    this.#shown = records;
  }

  // At start: the changes a page before this one left unanswered.
  stored(): RecordChange[] {
    return this.#earlier ?? [];
  }

  // Takes over what an earlier page left unanswered, before what was changed since; sent
  // with the next flush.
  adopt(changes: readonly RecordChange[]): void {
    let earlier: RecordChange[] = [];
    for (const change of changes) earlier = queueChange(earlier, change);
    this.#earlier = null;
    this.#queued = [...earlier, ...this.#queued];
    this.#note();
  }

  record(change: RecordChange, typing: boolean): void {
    this.#queued = queueChange(this.#queued, change);
    this.#note();
    if (!typing) {
      this.flush();
      return;
    }
    this.#clock.clearTimeout(this.#pause);
    this.#pause = this.#clock.setTimeout(() => {
      this.#pause = null;
      this.flush();
    }, TYPING_PAUSE_MS);
  }

  // Sends what waits, without waiting for a pause; a send under way is answered first.
  flush(): void {
    if (this.#pause !== null) this.#clock.clearTimeout(this.#pause);
    this.#pause = null;
    if (!inShell() || this.#sending !== null || saves.held) return;
    if (this.#queued.length === 0 && (this.#unanswered.length === 0 || !this.#failed)) return;
    this.#unanswered = [...this.#unanswered, ...this.#queued];
    this.#queued = [];
    this.#failed = false;
    this.#sending = this.#send(this.#unanswered);
  }

  // The store's list did not read: it keeps it aside at the next send, which goes now even
  // with nothing to send, so that the band names the kept file at once.
  renew(): void {
    if (this.#queued.length > 0 || this.#unanswered.length > 0) this.flush();
    else if (inShell() && this.#sending === null && !saves.held) this.#sending = this.#send([]);
  }

  // Resolves once everything changed so far was answered by the store (taken or refused).
  async settle(): Promise<void> {
    this.flush();
    while (this.#sending !== null) {
      await this.#sending;
      if (this.#queued.length > 0) this.flush();
    }
  }

  // Notes the changes beside the store's list; the band says so at once when neither the
  // note nor local storage keeps them.
  async #noteBeside(changes: readonly RecordChange[]): Promise<void> {
    const text = JSON.stringify(changes);
    if (text === this.#notedBeside) return;
    try {
      await call("note_pending_changes", { changes: text });
      this.#notedBeside = text;
      saves.noteUnkept(null);
    } catch (error) {
      const kept = changes.length === 0 || !failedStorageKeys().includes(keys.applicationChanges);
      saves.noteUnkept(kept ? null : errorText(error));
    }
  }

  async #send(changes: RecordChange[]): Promise<void> {
    let failure: string | null = null;
    await this.#noteBeside(changes);
    try {
      const note = await saves.underWay(call<unknown>("update_applications", { changes: JSON.stringify(changes) }));
      // A stored list that did not read was kept aside, and the band names it. The store
      // began a new list with these changes; the page gives it every record it shows,
      // oldest first (the store takes a record it holds already once).
      if (!isKeptRecordNote(note)) this.#givenAgain = false;
      else {
        saves.noteKept("Bewerbungen", note);
        // Once until the store answers without a kept file: a store that keeps every list
        // aside is not given the list again and again.
        if (!this.#givenAgain)
          for (const after of [...this.#shown()].reverse()) this.#queued = queueChange(this.#queued, { before: null, after });
        this.#givenAgain = true;
      }
    } catch (error) {
      failure = errorText(error);
    }
    if (failure === null) {
      this.#unanswered = this.#unanswered.slice(changes.length);
      saves.noteUnkept(null);
      await this.#noteBeside(this.#unanswered);
    } else this.#failed = true;
    this.#sending = null;
    this.#note();
    saves.answered("Bewerbungen", failure);
    // What changed meanwhile follows, unless the user is still typing.
    if (failure === null && this.#queued.length > 0 && this.#pause === null) this.flush();
  }

  #retry(): void {
    if (this.#failed || this.#queued.length > 0) this.flush();
  }

  // Written only when it changed: every write of the page counts as a change, at which the
  // saves that failed are tried again.
  #note(): void {
    const pending = [...(this.#earlier ?? []), ...this.pending()];
    const text = pending.length === 0 ? null : JSON.stringify(pending);
    if (text === this.#noted) return;
    this.#noted = text;
    if (text === null) storageRemove(keys.applicationChanges);
    else storageWrite(keys.applicationChanges, text);
  }

  // Tests: nothing sent or waiting, on the given clock.
  reset(clock: Timers = pageClock): void {
    this.#clock.clearTimeout(this.#pause);
    this.#clock = clock;
    this.#unanswered = [];
    this.#queued = [];
    this.#sending = null;
    this.#pause = null;
    this.#failed = false;
    this.#noted = undefined;
    this.#notedBeside = "[]";
    this.#givenAgain = false;
    this.#earlier = storageReadJson<RecordChange[]>(keys.applicationChanges, [], isChangeList);
  }
}

export const journal = new ChangeJournal();
