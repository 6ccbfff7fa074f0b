// The block with the generated letter and CV: the AI generation and its manual take-over,
// the saves (as documents and as an application), "📨 Jetzt bewerben", copying, exports,
// printing, the keyword chips, the follow-up answers, the shortening proposals and the
// re-check of the optimised CV. The tone, the flags and the re-check are not kept.

import { call, message } from "../../lib/bridge";
import { errorText } from "../../lib/errors";
import { MessageCounts } from "../../lib/messageCounts.svelte";
import { openLink } from "../../lib/links";
import { askToReplace, askUpdateOrNew, createLetter, recreateLetter, replaceDoors, type FlowScreen, type GenerationResult } from "../ai";
import { applications, type Application } from "../applications/applications.svelte";
import { companyGuess, NO_COMPANY, recordCompany } from "../applications/display";
import { employers } from "../applications/employers.svelte";
import { goodLuckTexts, GOOD_LUCK_TITLE, pickRandom } from "../applications/texts";
import { COPY_FEEDBACK_MS, feedback, SAVE_FEEDBACK_MS } from "../frame/feedback.svelte";
import { popup } from "../frame/popup.svelte";
import { profile } from "../profile/profile.svelte";
import { profileQualificationsBlock } from "../profile/qualifications";
import { exportPdf, exportWord } from "../studio/exports";
import { printAllTemplates } from "../templates/allTemplates.svelte";
import { letterPrintTitle, printCv, printLetter } from "../templates/print";
import { templates } from "../templates/templates.svelte";
import {
  applicationRecord,
  applicationSavedNote,
  ALREADY_SAVED,
  applyNowNote,
  documentSavedNote,
  effectiveText,
  findKeyword,
  manualResult,
  NO_AD_TO_SAVE,
  NOT_FOUND_TITLE,
  notFoundText,
  NOTHING_TO_SAVE,
  PDF_SAVE_FAILED,
  pdfLabel,
  RECHECK_FAILED,
  sameApplicationTexts,
  scrollPosition,
  takeShortening,
  updatedApplication,
  withoutShortening,
} from "./generation";
import { analysisInput, duplicateOf, duplicateQuestion } from "./panes";
import { codePointLength, readReport, type AtsReport } from "./report";
import { workspace } from "./workspace.svelte";

export type Editor = "letter" | "cv";
// Where the block's message line shows: beside the control whose action wrote it, the
// block's head, the follow-up questions, the shortening proposals or the re-check.
export type MessagePlace = "block" | "followUp" | "shortenings" | "recheck";

export const editorTitles: Readonly<Record<Editor, string>> = { letter: "Anschreiben", cv: "Lebenslauf" };
export const wordFileNames: Readonly<Record<Editor, string>> = { letter: "Anschreiben.docx", cv: "Lebenslauf.docx" };
export const pdfFileNames: Readonly<Record<Editor, string>> = { letter: "Anschreiben.pdf", cv: "Lebenslauf.pdf" };

export const feedbackKeys = {
  copy: (editor: Editor) => `workspace-copy:${editor}`,
  saveDocument: (editor: Editor) => `workspace-save:${editor}`,
  saveApplication: "workspace-save-application",
} as const;

export const DOCUMENT_LABEL = "Dokumente";
const MIN_RECHECK_LENGTH = 30;

// The web view's own OK/Cancel question. Inside the desktop program the shell answers it
// with a promise; a plain browser answers at once.
async function webViewConfirm(text: string): Promise<boolean> {
  return Boolean(await Promise.resolve(window.confirm(text) as boolean | Promise<boolean>));
}

async function writeClipboard(text: string): Promise<boolean> {
  try {
    await navigator.clipboard.writeText(text);
    return true;
  } catch {
    return false;
  }
}

// What the block needs of the outside world, replaced in tests.
export interface ResultDeps {
  // The current time in milliseconds.
  now(): number;
  random(): number;
  confirm(text: string): Promise<boolean>;
  clipboard(text: string): Promise<boolean>;
  openLink(url: string): Promise<void>;
  info(text: string, title: string): Promise<void>;
}

export const defaultResultDeps: ResultDeps = {
  now: () => Date.now(),
  random: Math.random,
  confirm: webViewConfirm,
  clipboard: writeClipboard,
  openLink,
  info: (text, title) => message(text, { title, kind: "info" }),
};

class ResultBlock {
  tone = $state("sachlich-professionell");
  recheck = $state<AtsReport | null>(null);
  rechecking = $state(false);
  aiError = $state("");
  aiErrorPlace = $state<MessagePlace>("block");
  #savingNote = $state("");
  // A line comes into view with each message written at its place.
  #said = new MessageCounts<MessagePlace | "saving">();
  manualLetter = $state("");
  manualCv = $state("");
  deps: ResultDeps = defaultResultDeps;
  // The letter editor's element, for showing a keyword in it.
  letterEditor: HTMLTextAreaElement | null = null;

  // Counts "➕ Neue Bewerbung": a letter call started before it belongs to the job that was
  // cleared, so its answer must not land in the new application.
  #application = 0;

  // The message line's text where it is shown, else "".
  messageAt(place: MessagePlace): string {
    return this.aiErrorPlace === place ? this.aiError : "";
  }

  #say(text: string, place: MessagePlace): void {
    this.aiError = text;
    this.aiErrorPlace = place;
    this.#said.said(place, text);
  }

  // The note of the saves and of "📨 Jetzt bewerben", at the block's head.
  get savingNote(): string {
    return this.#savingNote;
  }
  set savingNote(text: string) {
    this.#savingNote = text;
    this.#said.said("saving", text);
  }

  // Changes with every message written at the place, for the line there to come into view.
  saidAt(place: MessagePlace | "saving"): number {
    return this.#said.at(place);
  }

  readonly screen: FlowScreen<GenerationResult> = {
    say: (text) => this.#say(text, "block"),
    accept: (result) => {
      workspace.aiResult = result;
      workspace.answers = {};
    },
    manualPanel: () => {
      workspace.manualTakeOver = true;
    },
    // A new result refills both editors; what the user wrote there, and a result in view
    // that is not saved, are replaced only on yes.
    mayReplace: async () => askToReplace(workspace.editedEditors(), replaceDoors.regenerate, workspace.unsavedInView()),
  };

  // Working the answers in builds on the result in view: only the user's edits are asked about.
  #mayRebuild = async (): Promise<boolean> => askToReplace(workspace.editedEditors(), replaceDoors.regenerate);

  // The screen for a call that starts now: it goes quiet once a new application begins.
  #screenForThisApplication(place: MessagePlace = "block", mayReplace = this.screen.mayReplace!): FlowScreen<GenerationResult> {
    const application = this.#application;
    const current = () => application === this.#application;
    return {
      say: (text) => {
        if (current()) this.#say(text, place);
      },
      accept: (result) => {
        if (current()) this.screen.accept(result);
      },
      manualPanel: () => {
        if (current()) this.screen.manualPanel?.();
      },
      mayReplace: async () => (await mayReplace()) && current(),
    };
  }

  #letterRequest() {
    return {
      report: workspace.report,
      cvText: workspace.cvText,
      jobText: workspace.jobText,
      tone: this.tone,
      includeCertificates: workspace.includeCertificates,
      profile: profile.record,
    };
  }

  create(): Promise<void> {
    return createLetter(this.#letterRequest(), this.#screenForThisApplication());
  }

  recreate(): Promise<void> {
    return recreateLetter(
      { ...this.#letterRequest(), result: workspace.aiResult, answers: { ...workspace.answers } },
      this.#screenForThisApplication("followUp", this.#mayRebuild),
    );
  }

  // "→ Übernehmen (Vorschau & Export)": the pasted texts fill the editors, over unsaved
  // edits or an unsaved result only on yes.
  async takeOver(): Promise<void> {
    const may = workspace.askToDropResult(replaceDoors.takeOver);
    if (may !== true && !(await may)) return;
    this.aiError = "";
    workspace.replaceResult(manualResult(this.manualLetter, this.manualCv));
    workspace.answers = {};
  }

  // "➕ Neue Bewerbung": the workspace clears the result and the editors.
  clear(): void {
    this.#application += 1;
    this.aiError = "";
    this.savingNote = "";
    this.recheck = null;
  }

  text(editor: Editor): string {
    return editor === "letter" ? workspace.editLetter : workspace.editCv;
  }

  // The CV the preview, the re-check and the application use.
  cv(): string {
    return effectiveText(workspace.editCv, workspace.aiResult?.cv_optimiert);
  }

  letter(): string {
    return effectiveText(workspace.editLetter, workspace.aiResult?.anschreiben);
  }

  // "💾 Speichern": the text as a PDF in "Bewerbungen-PDF", without a dialog.
  async saveDocument(editor: Editor): Promise<void> {
    const text = this.text(editor).trim();
    if (text === "") {
      this.savingNote = NOTHING_TO_SAVE;
      return;
    }
    const title = editorTitles[editor];
    try {
      await call("save_app_pdf", { label: DOCUMENT_LABEL, title, text });
    } catch (error) {
      this.savingNote = PDF_SAVE_FAILED + errorText(error);
      return;
    }
    feedback.show(feedbackKeys.saveDocument(editor), SAVE_FEEDBACK_MS);
    this.savingNote = documentSavedNote(title);
  }

  // "💾 Bewerbung speichern": only with the ad it answers. A new record goes to the front of
  // the log; the application the workspace loaded (or saved last) is updated in its place on
  // the user's word, so correcting it never files it twice. Then its CV and letter as PDFs;
  // the note counts only the PDFs that were written.
  async saveApplication(): Promise<void> {
    if (workspace.jobText.trim() === "") {
      this.#say(NO_AD_TO_SAVE, "block");
      return;
    }
    const jobTitle = workspace.jobTitle();
    const fresh = applicationRecord({
      now: this.deps.now(),
      jobText: workspace.jobText,
      jobTitle,
      jobUrl: workspace.jobUrl,
      editLetter: workspace.editLetter,
      editCv: workspace.editCv,
      result: workspace.aiResult,
    });
    const loaded = workspace.loadedApplication;
    // Saved again unchanged: the log holds it already, so nothing is asked, filed or written.
    if (loaded !== null && sameApplicationTexts(loaded, fresh)) {
      this.savingNote = ALREADY_SAVED;
      feedback.show(feedbackKeys.saveApplication, SAVE_FEEDBACK_MS);
      return;
    }
    const way = loaded === null ? "new" : await askUpdateOrNew(loaded);
    if (way === "cancel") return;
    // The record as the log holds it now: it may have changed while the question was open.
    const current = way === "update" ? workspace.loadedApplication : null;
    let record: Application;
    if (current !== null) {
      record = updatedApplication(current, fresh);
      applications.replace(current, record);
    } else if (way === "update") {
      // Deleted from the log meanwhile: what the user saves is kept as a new record.
      record = applications.add(fresh);
    } else {
      const duplicate = duplicateOf(workspace.jobUrl, workspace.jobText, applications.list, jobTitle);
      // The application the user just chose to file a second time is not asked about again.
      if (duplicate && duplicate.id !== loaded?.id && !(await this.deps.confirm(duplicateQuestion(duplicate)))) return;
      record = applications.add(fresh);
    }
    workspace.loadedApplication = record;
    if (this.aiError === NO_AD_TO_SAVE) this.aiError = "";
    const label = pdfLabel(record.titel);
    const documents: [string, string][] = [];
    if (record.cv_optimiert.trim() !== "") documents.push(["Lebenslauf", record.cv_optimiert]);
    if (record.anschreiben.trim() !== "") documents.push(["Anschreiben", record.anschreiben]);
    let written = 0;
    let failure = "";
    for (const [title, text] of documents) {
      try {
        await call("save_app_pdf", { label, title, text });
        written += 1;
      } catch (error) {
        failure ||= errorText(error);
      }
    }
    if (failure !== "") this.savingNote = PDF_SAVE_FAILED + failure;
    else if (documents.length > 0) this.savingNote = applicationSavedNote(written);
    feedback.show(feedbackKeys.saveApplication, SAVE_FEEDBACK_MS);
    popup.open(GOOD_LUCK_TITLE, pickRandom(goodLuckTexts, this.deps.random));
  }

  // "📨 Jetzt bewerben": the letter to the clipboard and the ad's link in the browser; the
  // user sends the application there.
  async applyNow(): Promise<void> {
    const letter = this.letter().trim();
    const copied = letter !== "" && (await this.deps.clipboard(letter));
    const link = workspace.jobUrl.trim();
    if (link !== "") await this.deps.openLink(link);
    this.savingNote = applyNowNote(link !== "", copied, workspace.report?.requested_documents ?? []);
  }

  async copy(editor: Editor): Promise<void> {
    if (await this.deps.clipboard(this.text(editor))) feedback.show(feedbackKeys.copy(editor), COPY_FEEDBACK_MS);
  }

  exportWord(editor: Editor): Promise<void> {
    return exportWord(wordFileNames[editor], this.text(editor), (text) => this.#say(text, "block"));
  }

  exportPdf(editor: Editor): Promise<void> {
    return exportPdf(pdfFileNames[editor], editorTitles[editor], this.text(editor), (text) => this.#say(text, "block"));
  }

  // The letter prints under the position and the company it applies to: those of the saved
  // application it belongs to, else those the ad names.
  async printLetter(): Promise<void> {
    const loaded = workspace.loadedApplication;
    const position = loaded?.titel?.trim() || workspace.jobTitle();
    let company = loaded ? recordCompany(loaded) : "";
    if (company === "" && workspace.jobText.trim() !== "") {
      const employer = companyGuess(await employers.read(workspace.jobText));
      company = employer === NO_COMPANY ? "" : employer;
    }
    return printLetter(letterPrintTitle(position, company));
  }

  printCv(): Promise<void> {
    return printCv({ cv: this.cv(), profil: profile.record });
  }

  printAll(): Promise<void> {
    return printAllTemplates({
      cv: this.cv(),
      profil: profile.record,
      foto: templates.photo ? profile.field("foto") : "",
    });
  }

  // A chip's word: the keyword's first place in the letter, selected and scrolled to the
  // middle of the editor.
  async showKeyword(keyword: string): Promise<void> {
    const place = findKeyword(workspace.editLetter, keyword);
    const editor = this.letterEditor;
    if (!place) {
      await this.deps.info(notFoundText(keyword), NOT_FOUND_TITLE).catch(() => {});
      return;
    }
    if (!editor) return;
    editor.focus();
    editor.setSelectionRange(place.start, place.end);
    const lineHeight = Number.parseFloat(getComputedStyle(editor).lineHeight);
    editor.scrollTop = scrollPosition(place.line, lineHeight, editor.clientHeight);
  }

  toggleKeyword(keyword: string): void {
    workspace.deselected = workspace.deselected.includes(keyword)
      ? workspace.deselected.filter((entry) => entry !== keyword)
      : [...workspace.deselected, keyword];
  }

  setAnswer(index: number, text: string): void {
    workspace.answers = { ...workspace.answers, [index]: text };
  }

  takeShortening(index: number): void {
    const result = workspace.aiResult;
    if (!result) return;
    this.aiError = "";
    const step = takeShortening(workspace.editCv, result, index);
    if (!step.ok) {
      this.#say(step.message, "shortenings");
      return;
    }
    workspace.editCv = step.cv;
    workspace.updateResult(step.result);
  }

  keepPassage(index: number): void {
    const result = workspace.aiResult;
    if (result) workspace.updateResult(withoutShortening(result, index));
  }

  // "🎯 Optimierten CV gegen die Stelle prüfen": the same analysis input as the first check,
  // on the optimised CV; a failure keeps the previous re-check.
  async runRecheck(): Promise<void> {
    if (this.rechecking) return;
    const cv = this.cv().trim();
    if (codePointLength(cv) < MIN_RECHECK_LENGTH || codePointLength(workspace.jobText.trim()) < MIN_RECHECK_LENGTH) return;
    this.rechecking = true;
    this.aiError = "";
    try {
      const input = analysisInput(cv, profileQualificationsBlock(profile.record), await workspace.certificatesText());
      this.recheck = readReport(await call<unknown>("analyze_text", { cv: input.cv, job: workspace.jobText }));
    } catch (error) {
      this.#say(RECHECK_FAILED + errorText(error), "recheck");
    } finally {
      this.rechecking = false;
    }
  }
}

export const resultBlock = new ResultBlock();
