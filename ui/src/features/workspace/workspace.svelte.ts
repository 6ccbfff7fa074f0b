// The application workspace's state that other screens read and write: the CV text, the
// job ad and its link, the analysis report, the generation result and the edited letter
// and CV. It lives here rather than in a component so it survives a screen switch.
//
// What others may rely on:
//   cvText    stored at once (a storage that refuses it shows the frame's save line), and
//             offered to the store 1200 ms after the last change once the start-up load
//             has finished.
//   jobText   not stored; jobUrl stored at once.
//   report    the analysis report (AtsReport, brought into its shape) or null; setting it
//             clears nothing else.
//   aiResult  the generation result or null. Every value set here is brought into the
//             result's shape (bad texts "", bad lists []; anything but an object is none),
//             stored under "merovant_ai_result" (removed for none), and a result whose
//             letter and CV differ from the pair the editors were last filled from refills
//             both editors and clears the deselected keywords. The stored result is
//             restored at start without touching the editors.
//   editLetter, editCv   the editors, stored at once; every letter change goes to the
//             letter check. editedEditors() names those holding text of the user's own
//             since they were last filled (a new result would replace it).
//   cvNote, adLoading, manualTakeOver   the CV pane's note, the job search's fetch flag, and
//             the manual take-over panel's switch.
//   certificatesText()   the stored certificates' text for an analysis, or null when they
//             are left out or cannot be read.

import { call } from "../../lib/bridge";
import { keys } from "../../lib/keys";
import { storageRead, storageRemove, storageWrite } from "../../lib/storage";
import { CERTIFICATE_KINDS } from "../ai/flows";
import { app } from "../frame/app.svelte";
import { saves } from "../frame/saves.svelte";
import { normaliseGeneration, pairOf, parseStoredGeneration, refillsEditors, type GenerationResult, type TextPair } from "./generation";
import { letterCheck } from "./letterCheck.svelte";
import { readReport, type AtsReport } from "./report";

const DELAYED_SAVE_MS = 1200;

class WorkspaceState {
  #cvText = $state(storageRead(keys.cv, ""));
  jobText = $state("");
  #jobUrl = $state(storageRead(keys.jobUrl, ""));
  #editLetter = $state(storageRead(keys.editLetter, ""));
  #editCv = $state(storageRead(keys.editCv, ""));
  #report = $state<AtsReport | null>(null);
  #aiResult = $state<GenerationResult | null>(parseStoredGeneration(storageRead(keys.aiResult, "")));
  // The letter and CV the editors were last filled from; at start the restored result's.
  #lastPair: TextPair | null = pairOf(this.#aiResult);
  // Keywords of the result the user marked as not fitting; not kept.
  deselected = $state<string[]>([]);
  // Typed answers to the result's follow-up questions, by position; not kept.
  answers = $state<Record<number, string>>({});
  cvNote = $state("");
  // "Zeugnisse automatisch einbeziehen": on at every start, not kept.
  includeCertificates = $state(true);
  // Set while a job ad is being fetched from its link, so the job pane can show it.
  adLoading = $state(false);
  // The manual take-over panel (letter and CV entered without AI); the AI entry points of
  // the workspace and the CV studio switch it on when no AI access is set up.
  manualTakeOver = $state(false);
  #cvSaveTimer: ReturnType<typeof setTimeout> | undefined;

  constructor() {
    // After a restart the stored letter is checked as if it had just been typed.
    letterCheck.changed(this.#editLetter);
    // A stored result from an older page had fewer fields; keep the shape it has now.
    if (this.#aiResult) storageWrite(keys.aiResult, JSON.stringify(this.#aiResult));
    else storageRemove(keys.aiResult);
  }

  // A failed read of the certificates leaves them out; the analysis runs anyway.
  async certificatesText(): Promise<string | null> {
    if (!this.includeCertificates) return null;
    try {
      const text = await call<unknown>("documents_text", { kinds: [...CERTIFICATE_KINDS] });
      return typeof text === "string" ? text : null;
    } catch {
      return null;
    }
  }

  get cvText(): string {
    return this.#cvText;
  }
  set cvText(text: string) {
    this.#cvText = text;
    saves.storedLocally("Lebenslauf", storageWrite(keys.cv, text));
    if (!app.startupFinished) return;
    clearTimeout(this.#cvSaveTimer);
    this.#cvSaveTimer = setTimeout(() => {
      call("save_app_data", { name: "Lebenslauf", json: text }).catch(() => {});
    }, DELAYED_SAVE_MS);
  }

  get jobUrl(): string {
    return this.#jobUrl;
  }
  set jobUrl(url: string) {
    this.#jobUrl = url;
    storageWrite(keys.jobUrl, url);
  }

  get editLetter(): string {
    return this.#editLetter;
  }
  set editLetter(text: string) {
    this.#editLetter = text;
    storageWrite(keys.editLetter, text);
    letterCheck.changed(text);
  }

  get editCv(): string {
    return this.#editCv;
  }
  set editCv(text: string) {
    this.#editCv = text;
    storageWrite(keys.editCv, text);
  }

  get report(): AtsReport | null {
    return this.#report;
  }
  // Any object is read into the report's shape; anything else is no report.
  set report(value: unknown) {
    this.#report = typeof value === "object" && value !== null ? readReport(value) : null;
  }

  get aiResult(): GenerationResult | null {
    return this.#aiResult;
  }
  set aiResult(value: unknown) {
    const result = normaliseGeneration(value);
    this.#store(result);
    if (result && refillsEditors(result, this.#lastPair)) {
      this.editLetter = result.anschreiben;
      this.editCv = result.cv_optimiert;
      this.deselected = [];
      this.#lastPair = pairOf(result);
    }
  }

  // The editors whose text is not blank and not what they were last filled with.
  editedEditors(): ("letter" | "cv")[] {
    const edited: ("letter" | "cv")[] = [];
    if (this.#editLetter.trim() !== "" && this.#editLetter !== (this.#lastPair?.letter ?? "")) edited.push("letter");
    if (this.#editCv.trim() !== "" && this.#editCv !== (this.#lastPair?.cv ?? "")) edited.push("cv");
    return edited;
  }

  // A change of the current result that is no new result (a shortening taken over, a
  // proposal declined): stored, but the editors stay as the user left them.
  updateResult(result: GenerationResult): void {
    this.#store(normaliseGeneration(result));
  }

  // "➕ Neue Bewerbung": the job, its analysis, the result and both editors go; the CV stays.
  // The editors are empty now, so the next result fills them whatever its texts.
  clearApplication(): void {
    this.jobText = "";
    this.jobUrl = "";
    this.report = null;
    this.#store(null);
    this.editLetter = "";
    this.editCv = "";
    this.#lastPair = null;
    this.deselected = [];
    this.answers = {};
  }

  #store(result: GenerationResult | null): void {
    this.#aiResult = result;
    if (result === null) storageRemove(keys.aiResult);
    else storageWrite(keys.aiResult, JSON.stringify(result));
  }
}

export const workspace = new WorkspaceState();
