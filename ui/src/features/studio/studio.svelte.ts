// The CV studio's state and actions. The CV result, the working CV text (the result as the
// user edited it) and the draft typed into the inputs (the CV to improve, the free text and
// the form of the create mode) are kept in local storage like the workspace's editors,
// written at every change and read at start; the rest lasts until the page reloads. Each action has
// its own busy flag, which blocks only its own button, so the audit can run while the AI is
// writing; a result is applied when it arrives.

import { call } from "../../lib/bridge";
import { keys } from "../../lib/keys";
import { MessageCounts } from "../../lib/messageCounts.svelte";
import { storageRead, storageReadJson, storageRemove, storageWrite } from "../../lib/storage";
import { checkCv } from "../ai/schemas";
import {
  askToReplace,
  askToReplaceFields,
  buildAnswersIntoCv,
  replaceDoors,
  createCv,
  shortenCv,
  structureForLayout,
  type CvResult,
  type FieldChange,
  type CvStruktur,
  type FlowScreen,
} from "../ai";
import { paidPresses, pressKeys } from "../ai/presses.svelte";
import { COPY_FEEDBACK_MS, feedback } from "../frame/feedback.svelte";
import { withoutHeaderLines } from "../frame/cvFromDocuments";
import { profile } from "../profile/profile.svelte";
import { workspace } from "../workspace/workspace.svelte";
import { exportLayoutPdf, exportWord } from "./exports";
import { applyShortening, SHORTENING_NOT_FOUND } from "./studio";

export type StudioMode = "verbessern" | "erstellen";
export type InputKind = "text" | "form" | "profil";
export type ResultTab = "text" | "vorlage";
// Where the message line shows: beside the control whose action wrote it, the main button's
// card, the result card (exports, shortening search), the questions card or the proposals.
export type MessagePlace = "main" | "result" | "questions" | "shortenings";

export interface AuditFinding {
  level: string;
  text: string;
}

export interface CvAuditReport {
  score: number;
  grade: string;
  words: number;
  findings: AuditFinding[];
}

export const WORD_FILE_NAME = "Lebenslauf.docx";
export const COPY_KEY = "copy:studio-cv";

export const studioMessages = {
  noCvInDocuments: "Kein Lebenslauf in deinen Dokumenten gefunden — füge ihn unter Mein Profil → Dokumente hinzu.",
  documentsUnreadable: "Konnte Dokumente nicht lesen.",
  auditFailed: "Prüfung fehlgeschlagen: ",
} as const;

export interface StudioForm {
  berufserfahrung: string;
  ausbildung: string;
  kenntnisse: string;
  sprachen: string;
}

// What the user typed into the studio's inputs, with what a load last put into the CV to
// improve (a text its source still holds, which a later load may replace without asking).
interface StudioDraft {
  input: string;
  inputLoaded: string | null;
  freeText: string;
  form: StudioForm;
}

const FORM_FIELDS: readonly (keyof StudioForm)[] = ["berufserfahrung", "ausbildung", "kenntnisse", "sprachen"];

function textOr(value: unknown): string {
  return typeof value === "string" ? value : "";
}

// The kept draft, each part that is no text read as empty.
function readStoredDraft(): StudioDraft {
  const stored = storageReadJson<unknown>(keys.studioDraft, null);
  const record = typeof stored === "object" && stored !== null ? (stored as Record<string, unknown>) : {};
  const form = typeof record.form === "object" && record.form !== null ? (record.form as Record<string, unknown>) : {};
  return {
    input: textOr(record.input),
    inputLoaded: typeof record.inputLoaded === "string" ? record.inputLoaded : null,
    freeText: textOr(record.freeText),
    form: Object.fromEntries(FORM_FIELDS.map((field) => [field, textOr(form[field])])) as unknown as StudioForm,
  };
}

// The kept result in today's shape; text that does not parse, or of another shape, is none.
function readStoredResult(): CvResult | null {
  // A result kept from an earlier session counts only in today's shape and with its CV.
  return checkCv(storageReadJson<unknown>(keys.studioResult, null));
}

class StudioState {
  mode = $state<StudioMode>("verbessern");
  kind = $state<InputKind>("text");
  #draft = $state<StudioDraft>(readStoredDraft());
  // The create mode's form: each field is kept as it is typed.
  readonly form: StudioForm = this.#keptForm();
  #result = $state<CvResult | null>(readStoredResult());
  #working = $state(storageRead(keys.studioCv, ""));
  // Made from the working CV text by "cv_struktur"; any change of that text drops it.
  structure = $state<CvStruktur | null>(null);
  // Answer per follow-up question, by position.
  answers = $state<Record<number, string>>({});
  audit = $state<CvAuditReport | null>(null);
  tab = $state<ResultTab>("text");
  auditing = $state(false);
  analysing = $state(false);
  message = $state("");
  messagePlace = $state<MessagePlace>("main");
  #said = new MessageCounts<MessagePlace>();

  // The CV to improve; the CV maker fills it before it opens the studio.
  get input(): string {
    return this.#draft.input;
  }
  set input(text: string) {
    this.#keepDraft({ input: text });
  }

  get freeText(): string {
    return this.#draft.freeText;
  }
  set freeText(text: string) {
    this.#keepDraft({ freeText: text });
  }

  #keepDraft(change: Partial<StudioDraft>): void {
    this.#draft = { ...this.#draft, ...change };
    storageWrite(keys.studioDraft, JSON.stringify(this.#draft));
  }

  #keptForm(): StudioForm {
    const form = {} as StudioForm;
    for (const field of FORM_FIELDS) {
      Object.defineProperty(form, field, {
        enumerable: true,
        get: () => this.#draft.form[field],
        set: (text: string) => this.#keepDraft({ form: { ...this.#draft.form, [field]: text } }),
      });
    }
    return form;
  }

  get result(): CvResult | null {
    return this.#result;
  }
  set result(result: CvResult | null) {
    this.#result = result;
    if (result === null) storageRemove(keys.studioResult);
    else storageWrite(keys.studioResult, JSON.stringify(result));
  }

  get working(): string {
    return this.#working;
  }
  set working(text: string) {
    if (text === this.#working) return;
    this.#setWorking(text);
    this.structure = null;
  }

  #setWorking(text: string): void {
    this.#working = text;
    storageWrite(keys.studioCv, text);
  }

  // The message line's text where it is shown, else "".
  messageAt(place: MessagePlace): string {
    return this.messagePlace === place ? this.message : "";
  }

  // Changes with every message written at the place, for the line there to come into view.
  saidAt(place: MessagePlace): number {
    return this.#said.at(place);
  }

  #say(text: string, place: MessagePlace): void {
    this.message = text;
    this.messagePlace = place;
    this.#said.said(place, text);
  }

  // What the AI flows need of the studio.
  readonly screen: FlowScreen<CvResult> = {
    say: (text) => this.#say(text, "main"),
    accept: (result) => {
      this.result = result;
      this.#setWorking(result.cv);
      this.structure = null;
      this.answers = {};
    },
    manualPanel: () => {
      workspace.manualTakeOver = true;
    },
    // A new CV replaces the working text; the user's changes to it go only on yes.
    mayReplace: async () => {
      const result = this.result;
      const edited = result !== null && this.#working.trim() !== "" && this.#working !== result.cv;
      return askToReplace(edited ? ["cv"] : []);
    },
  };

  generate(): Promise<void> {
    const creating = this.mode === "erstellen";
    return createCv(
      {
        mode: this.mode,
        inputText: creating ? this.freeText : this.input,
        source: creating ? { text: "text" as const, form: "form" as const, profil: "documents" as const }[this.kind] : undefined,
        form: { ...this.form },
        profile: profile.record,
      },
      this.screen,
    );
  }

  // The flows' screen with its messages shown at `place`.
  #screenAt(place: MessagePlace): FlowScreen<CvResult> {
    return { ...this.screen, say: (text) => this.#say(text, place) };
  }

  workAnswersIn(): Promise<void> {
    return buildAnswersIntoCv(
      { result: this.result, answers: { ...this.answers }, workingCv: this.working, profile: profile.record },
      this.#screenAt("questions"),
    );
  }

  findShortenings(): Promise<void> {
    return shortenCv({ workingCv: this.working, inputText: this.input, profile: profile.record }, this.#screenAt("result"));
  }

  // "✓ kürzen übernehmen": the passage must still stand exactly in the working CV text.
  takeShortening(index: number): void {
    const proposal = this.result?.kuerzungen[index];
    if (!this.result || !proposal) return;
    // An earlier message (the not-found one of another proposal, say) would stand beside
    // a shortening that did go in.
    this.message = "";
    const outcome = applyShortening(this.working, proposal);
    if (!outcome.found) {
      this.#say(SHORTENING_NOT_FOUND, "shortenings");
      return;
    }
    this.working = outcome.text;
    this.structure = null;
    this.keepPassage(index);
  }

  // "✗ behalten": the proposal leaves the list, the text stays.
  keepPassage(index: number): void {
    if (!this.result) return;
    this.result = { ...this.result, kuerzungen: this.result.kuerzungen.filter((_, position) => position !== index) };
  }

  auditText(): string {
    return this.working.trim() !== "" ? this.working : this.input;
  }

  async runAudit(): Promise<void> {
    if (this.auditing) return;
    this.message = "";
    this.auditing = true;
    try {
      this.audit = await call<CvAuditReport>("audit_cv", { text: this.auditText() });
    } catch (error) {
      this.#say(studioMessages.auditFailed + String(error), "main");
    } finally {
      this.auditing = false;
    }
  }

  async loadFromDocuments(): Promise<void> {
    let text: string;
    try {
      text = withoutHeaderLines(String((await call<string>("documents_text", { kinds: ["lebenslauf"] })) ?? ""));
    } catch {
      this.#say(studioMessages.documentsUnreadable, "main");
      return;
    }
    if (text === "") {
      this.#say(studioMessages.noCvInDocuments, "main");
      return;
    }
    if (!(await askToReplaceFields([this.inputChange(text)], replaceDoors.cvFromDocuments))) return;
    this.loadInput(text);
    this.message = "";
  }

  // A CV that a load brings into the input.
  loadInput(text: string): void {
    this.#keepDraft({ input: text, inputLoaded: text });
  }

  // The input about to take `next`, for the door that asks first.
  inputChange(next: string): FieldChange {
    return { text: "studioInput", current: this.input, next, loaded: this.#draft.inputLoaded };
  }

  async copy(): Promise<void> {
    try {
      await navigator.clipboard.writeText(this.working);
      feedback.show(COPY_KEY, COPY_FEEDBACK_MS);
    } catch {
      // A refused clipboard shows nothing.
    }
  }

  exportWord(): Promise<void> {
    return exportWord(WORD_FILE_NAME, this.working, (text) => this.#say(text, "result"));
  }

  // The structure is a paid call: one press at a time, and none a moment after its answer.
  exportLayout(): Promise<void> {
    return paidPresses.press(pressKeys.layoutStructure, () => this.#exportLayout());
  }

  #exportLayout(): Promise<void> {
    return exportLayoutPdf(
      {
        workingCv: () => this.working,
        cachedStructure: () => (this.structure ? $state.snapshot(this.structure) : null),
        // A structure made for a text the user has changed since is not kept.
        cacheStructure: (cv, structure) => {
          if (cv === this.working) this.structure = structure;
        },
        setAnalysing: (on) => {
          this.analysing = on;
        },
        structure: (cv) => structureForLayout(cv),
      },
      (text) => this.#say(text, "result"),
    );
  }
}

export const studio = new StudioState();
