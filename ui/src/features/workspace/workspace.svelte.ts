// The application workspace's state that other screens read and write: the CV text, the
// job ad and its link, the analysis report, the generation result and the edited letter
// and CV. It lives here rather than in a component so it survives a screen switch.
//
// What others may rely on:
//   cvText    stored at once and sent to the store as "Lebenslauf" 1200 ms after the last
//             change once the start-up load has finished (the frame's saves show and
//             retry what fails); restoreCvText(text) takes the store's copy at start.
//   jobText   stored at once and sent to the store as "Stellenanzeige" like the CV
//             text; jobUrl stored at once. The link and the saved application the ad was
//             loaded from (loadedApplication) belong to the ad they came with: a change that
//             puts another ad in place of it (isNewAd) drops both, and loadJob(text, url)
//             puts an ad in together with its own link. followTitle(text) asks for the ad's
//             job title (the analysis of the ad against an empty CV, 400 ms after the last
//             change; an answer for an older text is dropped), so jobTitle() names the
//             position as the saved application will be named, before any analysis ran.
//   loadedApplication   the record that "Laden →" brought in or the last save stored, which
//             the next save updates on the user's word instead of filing it twice; null
//             when it is gone from the list.
//   report    the analysis report (AtsReport, brought into its shape) or null; setting it
//             clears nothing else.
//   aiResult  the generation result or null. Every value set here is brought into the
//             result's shape (bad texts "", bad lists []; anything but an object is none),
//             stored under "merovant_ai_result" (removed for none), and a result whose
//             letter and CV differ from the pair the editors were last filled from refills
//             both editors and clears the deselected keywords. The stored result is
//             restored at start without touching the editors. replaceResult(value) sets a
//             result the user put in place of the editors' texts and always refills them.
//   editLetter, editCv   the editors, stored at once; every letter change goes to the
//             letter check. editedEditors() names those holding text of the user's own
//             since they were last filled that no saved application holds (a new result
//             would replace it); unsavedEditors() those holding any text no saved
//             application holds (a result not saved is work too); editsInView() and
//             unsavedInView() those of them a result shows. askToDropResult(door) asks
//             before an action replaces or hides the shown result, askToReplaceAd(text,
//             door) before another ad takes the ad field's place (over any ad, wherever it
//             came from), askToLeaveJob() before another job replaces both.
//   cvNote, adLoading, manualTakeOver   the CV pane's note, the job search's fetch flag, and
//             the manual take-over panel's switch.
//   certificatesText()   the stored certificates' text for an analysis, or null when they
//             are left out or cannot be read.

import { call } from "../../lib/bridge";
import { keys } from "../../lib/keys";
import { storageRead, storageRemove, storageWrite } from "../../lib/storage";
import {
  askToReplace,
  askToReplaceFields,
  CERTIFICATE_KINDS,
  type EditedText,
  type FieldChange,
  type Permission,
  type ReplaceDoor,
} from "../ai/flows";
import { applications, type Application } from "../applications/applications.svelte";
import { saves } from "../frame/saves.svelte";
import { normaliseGeneration, pairOf, parseStoredGeneration, refillsEditors, type GenerationResult, type TextPair } from "./generation";
import { letterCheck } from "./letterCheck.svelte";
import { isNewAd } from "./newAd";
import { readReport, type AtsReport } from "./report";

const TITLE_LOOKUP_MS = 400;

class WorkspaceState {
  #cvText = $state(storageRead(keys.cv, ""));
  // What a load last put into the CV field (its source, a document or a PDF, still holds
  // it); a field that still holds it has nothing of the user's own to lose. Not kept: after
  // a restart every text counts as the user's.
  #cvLoaded: string | null = null;
  #jobText = $state(storageRead(keys.jobText, ""));
  // The last ad that stood in the field, which a change is compared with; null when a new
  // application begins.
  #lastAd: string | null = null;
  // A link typed while the ad field was empty belongs to the ad that comes next.
  #linkForNextAd = false;
  #loadedId = $state(storageRead(keys.loadedApplication, ""));
  // The job title the analysis gives the ad text it was asked for.
  #adTitle = $state<{ text: string; title: string } | null>(null);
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

  constructor() {
    if (this.#jobText.trim() !== "") this.#lastAd = this.#jobText;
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
    saves.changed("Lebenslauf", text);
  }

  // The CV text from the store, at start, when local storage had none: a restart keeps it.
  restoreCvText(text: string): void {
    if (this.#cvText !== "" || text.trim() === "") return;
    this.#cvText = text;
    saves.keepLocally("Lebenslauf", text);
  }

  // A CV that a load brings (the documents, a PDF, the CV maker).
  loadCv(text: string): void {
    this.cvText = text;
    this.#cvLoaded = text;
  }

  // The CV field about to take `next`, for the door that asks first.
  cvChange(next: string): FieldChange {
    return { text: "cvText", current: this.#cvText, next, loaded: this.#cvLoaded };
  }

  get jobText(): string {
    return this.#jobText;
  }
  // Another ad than the one that stood here takes neither its link nor its saved application.
  set jobText(text: string) {
    if (isNewAd(this.#lastAd, text)) {
      if (!this.#linkForNextAd) this.#writeJobUrl("");
      this.loadedApplication = null;
    }
    this.#putJobText(text);
  }

  // An ad that comes with its own link: a job-search hit, a saved application, the page
  // behind the link. It is another job than a loaded application when it is another ad.
  loadJob(text: string, url: string): void {
    if (isNewAd(this.#lastAd, text)) this.loadedApplication = null;
    this.#putJobText(text);
    this.#writeJobUrl(url);
  }

  // The ad from the store, at start, when local storage had none: a restart keeps it.
  restoreJobText(text: string): void {
    if (this.#jobText !== "" || text.trim() === "") return;
    this.#jobText = text;
    this.#lastAd = text;
    saves.keepLocally("Stellenanzeige", text);
  }

  #putJobText(text: string): void {
    this.#jobText = text;
    if (text.trim() !== "") {
      this.#lastAd = text;
      this.#linkForNextAd = false;
    }
    saves.changed("Stellenanzeige", text);
  }

  // The saved application the workspace holds, while the list still has it.
  get loadedApplication(): Application | null {
    const id = this.#loadedId;
    return id === "" ? null : (applications.list.find((record) => record.id === id) ?? null);
  }
  set loadedApplication(record: Application | null) {
    this.#loadedId = record?.id ?? "";
    if (this.#loadedId === "") storageRemove(keys.loadedApplication);
    else storageWrite(keys.loadedApplication, this.#loadedId);
  }

  // Asks for the title of the ad as it stands once it rests for a moment; the returned
  // function cancels a lookup not yet sent. The workspace screen follows its ad this way.
  followTitle(text: string): () => void {
    if (text.trim() === "" || this.#adTitle?.text === text) return () => {};
    const timer = setTimeout(() => void this.#lookUpTitle(text), TITLE_LOOKUP_MS);
    return () => clearTimeout(timer);
  }

  // The analysis names the position without a CV; only the answer for the ad as it stands
  // counts, and a failed lookup leaves the title to the next analysis.
  async #lookUpTitle(text: string): Promise<void> {
    try {
      const report = readReport(await call<unknown>("analyze_text", { cv: "", job: text }));
      if (this.#jobText === text) this.#adTitle = { text, title: report.job_title ?? "" };
    } catch {
      // The first line of the ad stands in until an analysis names the title.
    }
  }

  // The job title of the ad as it stands: its own lookup's, else the last analysis's (which
  // the position rule takes only while the ad still holds it).
  jobTitle(): string {
    if (this.#adTitle !== null && this.#adTitle.text === this.#jobText && this.#adTitle.title.trim() !== "")
      return this.#adTitle.title;
    return this.#report?.job_title ?? "";
  }

  get jobUrl(): string {
    return this.#jobUrl;
  }
  set jobUrl(url: string) {
    if (this.#jobText.trim() === "") this.#linkForNextAd = true;
    this.#writeJobUrl(url);
  }

  #writeJobUrl(url: string): void {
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
    if (result && refillsEditors(result, this.#lastPair)) this.#fillEditors(result);
  }

  // A result the user chose to put in place of the editors' texts (a saved application
  // loaded, texts taken over by hand): the editors take its texts even when they were last
  // filled from the same pair, since the user's edits go on purpose.
  replaceResult(value: unknown): void {
    const result = normaliseGeneration(value);
    this.#store(result);
    if (result) this.#fillEditors(result);
  }

  #fillEditors(result: GenerationResult): void {
    this.editLetter = result.anschreiben;
    this.editCv = result.cv_optimiert;
    this.deselected = [];
    this.#lastPair = pairOf(result);
  }

  // The editors whose text is not blank, not what they were last filled with, and not what a
  // saved application holds.
  editedEditors(): EditedText[] {
    const filled = (editor: EditedText) => (editor === "letter" ? this.#lastPair?.letter : this.#lastPair?.cv) ?? "";
    return this.unsavedEditors().filter((editor) => this.#editor(editor) !== filled(editor));
  }

  // The editors whose text is not blank and not what a saved application holds: edited, or
  // as a result filled them, which the user paid for or pasted.
  unsavedEditors(): EditedText[] {
    const saved = applications.list;
    const held = (editor: EditedText, text: string) =>
      saved.some((record) => (editor === "letter" ? record.anschreiben : record.cv_optimiert) === text);
    return (["letter", "cv"] as const).filter((editor) => {
      const text = this.#editor(editor);
      return text.trim() !== "" && !held(editor, text);
    });
  }

  #editor(editor: EditedText): string {
    return editor === "letter" ? this.#editLetter : this.#editCv;
  }

  // What an action that replaces or hides the shown editors must ask about (askToReplace);
  // edits in editors that no result shows are out of view already and not asked about again.
  editsInView(): EditedText[] {
    return this.#aiResult === null ? [] : this.editedEditors();
  }

  unsavedInView(): EditedText[] {
    return this.#aiResult === null ? [] : this.unsavedEditors();
  }

  // Before an action drops or hides the shown result: asks about edits, else about a result
  // that is not saved; true when nothing would be lost or on yes.
  askToDropResult(door: ReplaceDoor): Permission {
    return askToReplace(this.editsInView(), door, this.unsavedInView());
  }

  // Before another ad takes the ad field's place. Whatever put the ad there (typed, a saved
  // application, the job search, a link, a file), it is the ad the next save files, so it
  // is asked about unless the field is blank or holds the new ad already; true then or on yes.
  askToReplaceAd(next: string, door: ReplaceDoor): Permission {
    return askToReplaceFields([{ text: "ad", current: this.#jobText, next }], door);
  }

  // Before another job comes in (a saved application, a job-search hit): the result in view
  // is asked about at its door; only without one at stake, the ad at the ad's door. A yes to
  // leaving the result leaves its ad as well.
  askToLeaveJob(nextAd: string, resultDoor: ReplaceDoor, adDoor: ReplaceDoor): Permission {
    if (this.editsInView().length > 0 || this.unsavedInView().length > 0) return this.askToDropResult(resultDoor);
    return this.askToReplaceAd(nextAd, adDoor);
  }

  // A change of the current result that is no new result (a shortening taken over, a
  // proposal declined): stored, but the editors stay as the user left them.
  updateResult(result: GenerationResult): void {
    this.#store(normaliseGeneration(result));
  }

  // "➕ Neue Bewerbung": the job, its analysis, the result and both editors go; the CV stays.
  // The editors are empty now, so the next result fills them whatever its texts.
  clearApplication(): void {
    this.#putJobText("");
    this.#lastAd = null;
    this.#linkForNextAd = false;
    this.#writeJobUrl("");
    this.loadedApplication = null;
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
