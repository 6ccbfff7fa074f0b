// The application workspace's state that other screens read and write: the CV text, the
// job ad and its link, the analysis report, the generation result and the edited letter
// and CV. It lives here rather than in a component so it survives a screen switch.

import { call } from "../../lib/bridge";
import { keys } from "../../lib/keys";
import { storageRead, storageReadJson, storageRemove, storageWrite } from "../../lib/storage";
import { app } from "../frame/app.svelte";

const DELAYED_SAVE_MS = 1200;

// A stored generation result is an object; anything else counts as none.
function isStoredResult(value: unknown): value is object {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

class WorkspaceState {
  #cvText = $state(storageRead(keys.cv, ""));
  jobText = $state("");
  #jobUrl = $state(storageRead(keys.jobUrl, ""));
  #editLetter = $state(storageRead(keys.editLetter, ""));
  #editCv = $state(storageRead(keys.editCv, ""));
  // The analysis report (AtsReport) and the generation result; typed by their owners.
  report = $state<unknown>(null);
  // The last generation result survives a reload (it also marks the progress line's second step).
  #aiResult = $state<unknown>(storageReadJson<object | null>(keys.aiResult, null, isStoredResult));
  cvNote = $state("");
  // Set while a job ad is being fetched from its link, so the job pane can show it.
  adLoading = $state(false);
  // The manual take-over panel (letter and CV entered without AI); the AI entry points of
  // the workspace and the CV studio switch it on when no AI access is set up.
  manualTakeOver = $state(false);
  #cvSaveTimer: ReturnType<typeof setTimeout> | undefined;

  get cvText(): string {
    return this.#cvText;
  }
  set cvText(text: string) {
    this.#cvText = text;
    storageWrite(keys.cv, text);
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
  }

  get editCv(): string {
    return this.#editCv;
  }
  set editCv(text: string) {
    this.#editCv = text;
    storageWrite(keys.editCv, text);
  }

  get aiResult(): unknown {
    return this.#aiResult;
  }
  set aiResult(result: unknown) {
    this.#aiResult = result;
    if (result === null) storageRemove(keys.aiResult);
    else storageWrite(keys.aiResult, JSON.stringify(result));
  }
}

export const workspace = new WorkspaceState();
