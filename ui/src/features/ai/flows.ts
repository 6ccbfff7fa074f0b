// The AI entry points of the workspace and the CV studio: each clears its screen's message
// line, refuses with a German message when a precondition fails, holds its busy flag while
// the call runs, hands a new result to its screen and shows a failure behind its own
// prefix. A failure leaves the screen's previous result in place.

import { ask, call, confirm } from "../../lib/bridge";
import type { Profile } from "../profile/profile.svelte";
import { profileQualificationsBlock } from "../profile/qualifications";
import { aiBusy, type FlowKey } from "./busy.svelte";
import { paidPresses, pressKeys } from "./presses.svelte";
import { cvCall, currentContext, documentCall, letterCall, profileCall, structureCall, type AiContext } from "./calls";
import { errorText, type StructuredResult, type Usage } from "./client";
import {
  answersText,
  cvWithQualifications,
  formInput,
  longDate,
  missingKeywords,
  type CvFormFields,
  type KeywordReport,
  type Question,
} from "./prompts";
import type { CleanupResult, CvResult, CvStruktur, GenerationResult, ProfileExtraction } from "./schemas";
import { DOCUMENT_MODEL, hasAiAccess } from "./settings";
import { aiUsage } from "./usage.svelte";

export const CERTIFICATE_KINDS = ["arbeitszeugnis", "weiterbildung", "zeugnis"] as const;

export const messages = {
  noReport: "Bitte zuerst die Stellenanzeige eingeben und analysieren — dann kann die KI Anschreiben & CV erstellen.",
  noKeyLetter: "Kein KI-Schlüssel hinterlegt. Trag ihn in den Einstellungen ein — oder füge deinen Text unten selbst ein (ohne KI).",
  noKeyCv: "Kein KI-Schlüssel hinterlegt. Trag ihn in den Einstellungen ein.",
  noKeyShort: "Kein KI-Schlüssel hinterlegt.",
  noAnswer: "Bitte mindestens eine Rückfrage beantworten.",
  noCvToImprove: "Bitte deinen Lebenslauf einfügen oder aus den Dokumenten laden.",
  noCreateInput: "Bitte Angaben machen (Formular/Stichworte) oder Dokumente hinterlegen.",
  noCvToShorten: "Bitte zuerst einen Lebenslauf laden/verbessern.",
  noShortenings: "Kestrune hat keine sinnvollen Kürzungen gefunden — der Lebenslauf ist evtl. schon knapp, oder kürze von Hand.",
} as const;

export const prefixes = {
  letterCreate: "KI-Erstellung fehlgeschlagen: ",
  letterRecreate: "Einarbeiten fehlgeschlagen: ",
  cvCreate: "Lebenslauf-KI fehlgeschlagen: ",
  cvAnswers: "Einarbeiten fehlgeschlagen: ",
  cvShorten: "Kürzen fehlgeschlagen: ",
} as const satisfies Record<FlowKey, string>;

// What a flow needs of its screen.
export interface FlowScreen<T> {
  // The screen's one message line; "" clears it.
  say(text: string): void;
  // A new result: it replaces the screen's previous one, and the answers typed for the
  // previous questions are cleared.
  accept(result: T): void;
  // Switches on the workspace's manual take-over panel (letter and CV without AI).
  manualPanel?(): void;
  // Asked once a new letter or CV is about to be written, after every precondition held:
  // false keeps the texts the user edited since the last result, and nothing is sent.
  mayReplace?(): Promise<boolean>;
}

export type EditedText = "letter" | "cv";

// A text the user would lose: an editor of the workspace, a field of a screen (by its key in
// fieldNames), or a field of a form, named by its label.
export type ReplacedText = EditedText | keyof typeof fieldNames | { field: string };

// How a question names what would be lost, in the accusative.
const fieldNames = {
  cvText: "das Feld „Dein Lebenslauf“ unter 🎯 Bewerbung",
  studioInput: "das Feld „Dein Lebenslauf“ im Lebenslauf-Studio",
  ad: "das Feld „Stellenanzeige“",
  onboardingCv: "das Textfeld für deinen Lebenslauf",
} as const;

const editorNames: Readonly<Record<EditedText, string>> = { letter: "das Anschreiben", cv: "den Lebenslauf" };

function nameOf(text: ReplacedText): string {
  if (typeof text !== "string") return `das Feld „${text.field}“`;
  return text === "letter" || text === "cv" ? editorNames[text] : fieldNames[text];
}

function joinedAsList(parts: readonly string[]): string {
  return parts.length <= 1 ? parts.join("") : `${parts.slice(0, -1).join(", ")} und ${parts[parts.length - 1]}`;
}

// One way by which texts would be replaced or leave the screen, as the question names it:
// how the edit is said, what the action does to it, the question and its yes. The no is
// "Nein, behalten" and keeps the texts where they are. A door with a second way forward
// (other) names its own no (keep), which leaves everything as it is too. A door that drops
// or hides a result the user has not saved, edited or not, says so in `unsaved`: a result
// the AI was paid for is work like an edit.
export interface ReplaceDoor {
  title: string;
  edited: string;
  effect: string;
  question: string;
  yes: string;
  unsaved?: string;
  other?: string;
  keep?: string;
}

// Every door but the AI's own asks about edits that are not saved, since a saved
// application holds them and "Laden →" brings them back.
const UNSAVED = "bearbeitet und noch nicht gespeichert";
const REPLACE_TITLE = "Bearbeiteten Text ersetzen?";

// The doors that put another text into a field the user filled: the field keeps its text
// on no.
const FILLED = "schon ausgefüllt";
const replaceField = (effect: string, edited: string = FILLED): ReplaceDoor => ({
  title: "Text ersetzen?",
  edited,
  effect,
  question: "Trotzdem ersetzen?",
  yes: "Ja, ersetzen",
});

export const replaceDoors = {
  regenerate: {
    title: REPLACE_TITLE,
    edited: "seit der letzten Erstellung bearbeitet",
    effect: "Ein neuer Entwurf ersetzt deine Änderungen.",
    unsaved: "Ein neuer Entwurf ersetzt sie.",
    question: "Trotzdem neu erstellen?",
    yes: "Ja, neu erstellen",
  },
  newApplication: {
    title: "Bearbeiteten Text verwerfen?",
    edited: UNSAVED,
    effect: "Eine neue Bewerbung leert Anschreiben und Lebenslauf, deine Änderungen gehen verloren.",
    unsaved: "Eine neue Bewerbung leert Anschreiben und Lebenslauf, sie gehen verloren.",
    question: "Trotzdem neu beginnen?",
    yes: "Ja, neu beginnen",
  },
  loadApplication: {
    title: REPLACE_TITLE,
    edited: UNSAVED,
    effect: "Die gespeicherte Bewerbung ersetzt deine Änderungen.",
    unsaved: "Die gespeicherte Bewerbung ersetzt sie.",
    question: "Trotzdem laden?",
    yes: "Ja, laden",
  },
  takeOver: {
    title: REPLACE_TITLE,
    edited: UNSAVED,
    effect: "Die eingefügten Texte ersetzen deine Änderungen.",
    unsaved: "Die eingefügten Texte ersetzen sie.",
    question: "Trotzdem übernehmen?",
    yes: "Ja, übernehmen",
  },
  analysis: {
    title: "Ergebnis ausblenden?",
    edited: UNSAVED,
    effect:
      "Der neue ATS-Check blendet das Ergebnis mit deinen Änderungen aus, speichern kannst du sie dann nicht mehr. Mit „Nein, behalten“ bleibt es unter dem neuen Ergebnis stehen.",
    unsaved:
      "Der neue ATS-Check blendet sie aus, speichern kannst du sie dann nicht mehr. Mit „Nein, behalten“ bleiben sie unter dem neuen Ergebnis stehen.",
    question: "Trotzdem ausblenden?",
    yes: "Ja, ausblenden",
  },
  jobSearch: {
    title: REPLACE_TITLE,
    edited: UNSAVED,
    effect: "Die neue Stelle blendet das Ergebnis mit deinen Änderungen aus, speichern kannst du sie dann nicht mehr.",
    unsaved: "Die neue Stelle blendet sie aus, speichern kannst du sie dann nicht mehr.",
    question: "Trotzdem laden?",
    yes: "Ja, laden",
  },
  // Saving an application that is in the log already (loaded, or saved a moment ago): the
  // record takes the new texts, or the workspace is filed as a second application.
  updateApplication: {
    title: "Bewerbung aktualisieren?",
    edited: "geändert",
    effect:
      "„Aktualisieren“ übernimmt deine Änderungen in diese Bewerbung (Datum und Status bleiben). „Als neue Bewerbung“ legt eine zweite an, die im RAV-Nachweis doppelt zählt.",
    question: "Wie möchtest du speichern?",
    yes: "Aktualisieren",
    other: "Als neue Bewerbung",
    keep: "Abbrechen",
  },
  cvFromMaker: replaceField("Der Lebenslauf aus „✨ CV erstellen“ ersetzt, was darin steht."),
  cvFromDocuments: replaceField("Der Lebenslauf aus deinen Dokumenten ersetzt, was darin steht."),
  pdfImport: replaceField("Der Text des PDFs ersetzt, was darin steht."),
  photo: replaceField("Der Text vom Foto ersetzt, was darin steht."),
  adFromLink: replaceField("Die Anzeige vom Link ersetzt, was darin steht."),
  adFromJobSearch: replaceField("Die Stelle aus der Jobsuche ersetzt, was darin steht."),
  adFromApplication: replaceField("Die Anzeige der gespeicherten Bewerbung ersetzt, was darin steht."),
  cvFromOnboarding: replaceField("Der Lebenslauf, den du hier gegeben hast, ersetzt, was darin steht."),
  profileIntoMaker: replaceField("Die Angaben aus deinem Profil ersetzen, was darin steht.", "anders ausgefüllt als dein Profil"),
} as const satisfies Record<string, ReplaceDoor>;

export const KEEP_LABEL = "Nein, behalten";

// The question before an action replaces texts the user edited.
export function replaceQuestion(edited: readonly ReplacedText[], door: ReplaceDoor = replaceDoors.regenerate): string {
  return `Du hast ${joinedAsList(edited.map(nameOf))} ${door.edited}. ${door.effect} ${door.question}`;
}

// The question before an action drops or hides a result the user has not saved nor edited.
export function unsavedQuestion(unsaved: readonly EditedText[], door: ReplaceDoor & { unsaved: string }): string {
  return `Du hast ${joinedAsList(unsaved.map(nameOf))} noch nicht gespeichert. ${door.unsaved} ${door.question}`;
}

// A door's answer: true at once when nothing would be lost, so the action goes on without
// waiting; else the user's answer to come. A caller that must act at once on true takes it
// as `permission === true || (await permission)`.
export type Permission = true | Promise<boolean>;

// The user's answer to the question; a dialog that fails keeps the texts. Edits are asked
// about first; without any, a result that is not saved is asked about at a door that names it.
export function askToReplace(
  edited: readonly ReplacedText[],
  door: ReplaceDoor = replaceDoors.regenerate,
  unsaved: readonly EditedText[] = [],
): Permission {
  let question: string;
  if (edited.length > 0) question = replaceQuestion(edited, door);
  else if (unsaved.length > 0 && door.unsaved !== undefined) question = unsavedQuestion(unsaved, { ...door, unsaved: door.unsaved });
  else return true;
  return confirm(question, {
    title: door.title,
    kind: "warning",
    okLabel: door.yes,
    cancelLabel: KEEP_LABEL,
  }).catch(() => false);
}

// A field about to take another text: what it holds now, what it would hold, and what a
// load last put there (a document, a PDF, the CV maker), which its source still holds; null
// when nothing was loaded or the field's text came from elsewhere. The ad field names none:
// whatever put its ad there, the ad is what the next save files.
export interface FieldChange {
  text: ReplacedText;
  current: string;
  next: string;
  loaded?: string | null;
}

// The field would lose text: it holds some, and not the new text (white space at the ends
// aside).
export function wouldLose(current: string, next: string): boolean {
  return current.trim() !== "" && current.trim() !== next.trim();
}

// The field would lose text of the user's own: typed, pasted or edited, not left as a load
// put it there.
export function losesOwnText(change: FieldChange): boolean {
  return wouldLose(change.current, change.next) && change.current !== change.loaded;
}

// Asks before the fields take their new texts when one of them would lose text of the
// user's own; true when none would or the user said yes.
export function askToReplaceFields(changes: readonly FieldChange[], door: ReplaceDoor): Permission {
  return askToReplace(changes.filter(losesOwnText).map((change) => change.text), door);
}

export interface SavedApplicationName {
  titel?: string;
  datum?: string;
}

// The question before the workspace is saved over an application already in the log.
export function updateQuestion(record: SavedApplicationName, door: ReplaceDoor = replaceDoors.updateApplication): string {
  return `Du hast die gespeicherte Bewerbung „${record.titel ?? ""}“ vom ${record.datum ?? ""} ${door.edited}. ${door.effect} ${door.question}`;
}

// "update" or "new" as the user chose; a closed or failed dialog leaves everything as it is.
export async function askUpdateOrNew(
  record: SavedApplicationName,
  door: ReplaceDoor = replaceDoors.updateApplication,
): Promise<"update" | "new" | "cancel"> {
  const answer = await ask(updateQuestion(record, door), {
    title: door.title,
    kind: "warning",
    okLabel: door.yes,
    noLabel: door.other ?? KEEP_LABEL,
    cancelLabel: door.keep ?? KEEP_LABEL,
  }).catch(() => "cancel" as const);
  return answer === "ok" ? "update" : answer === "no" ? "new" : "cancel";
}

async function replaceAllowed(screen: FlowScreen<unknown>): Promise<boolean> {
  return screen.mayReplace ? screen.mayReplace() : true;
}

// The outside world of the flows, replaced in tests.
export interface FlowDeps {
  context(): AiContext;
  documentsText(kinds: readonly string[]): Promise<string>;
  today(): Date;
  recordUsage(usage: Usage | undefined, model: string): void;
}

export const defaultDeps: FlowDeps = {
  context: currentContext,
  documentsText: (kinds) => call<string>("documents_text", { kinds: [...kinds] }),
  today: () => new Date(),
  recordUsage: (usage, model) => aiUsage.record(usage, model),
};

// A failed read of the stored documents never stops a call: the text is then empty.
async function readDocuments(deps: FlowDeps, kinds: readonly string[]): Promise<string> {
  try {
    const text = await deps.documentsText(kinds);
    return typeof text === "string" ? text : "";
  } catch {
    return "";
  }
}

// Runs one entry point under its busy flag; a second start while it runs, or a moment after
// its call was answered, does nothing.
async function guarded(key: FlowKey, run: () => Promise<void>): Promise<void> {
  if (aiBusy[key]) return;
  await paidPresses.press(key, async () => {
    aiBusy[key] = true;
    try {
      await run();
    } finally {
      aiBusy[key] = false;
    }
  });
}

function codePointLength(text: string): number {
  return Array.from(text).length;
}

// Where the work can go on by hand, a missing AI access also opens the manual panel.
type WithoutAccess = "open manual panel" | "say only";

// Nothing is sent without AI access: the screen says so, and the entry point stops.
function refusedWithoutAccess(screen: FlowScreen<unknown>, deps: FlowDeps, message: string, then: WithoutAccess): boolean {
  if (hasAiAccess(deps.context().settings)) return false;
  if (then === "open manual panel") screen.manualPanel?.();
  screen.say(message);
  return true;
}

// The answers typed for the follow-up questions as one text; null, after telling the
// screen, when none was typed.
function typedAnswers(
  screen: FlowScreen<unknown>,
  questions: readonly Question[],
  typed: Readonly<Record<number, string | undefined>>,
  label: "frage" | "punkt",
): string | null {
  const answers = answersText(questions, typed, label);
  if (answers !== "") return answers;
  screen.say(messages.noAnswer);
  return null;
}

// Sends one counted call: its result goes to the screen and its usage is recorded; a
// failure shows behind the entry point's prefix and leaves the previous result in place.
async function delivered<T>(
  key: FlowKey,
  screen: FlowScreen<T>,
  deps: FlowDeps,
  send: (context: AiContext) => Promise<StructuredResult<T>>,
): Promise<T | null> {
  const context = deps.context();
  try {
    const answer = await paidPresses.answered(key, () => send(context));
    screen.accept(answer.result);
    deps.recordUsage(answer.usage, context.settings.model);
    return answer.result;
  } catch (error) {
    screen.say(prefixes[key] + errorText(error));
    return null;
  }
}

export interface LetterRequest {
  // The current analysis report; the letter needs one.
  report: KeywordReport | null;
  cvText: string;
  jobText: string;
  tone: string;
  // The workspace switch "Zeugnisse automatisch einbeziehen".
  includeCertificates: boolean;
  profile: Profile;
}

async function runLetter(
  request: LetterRequest,
  answers: string,
  key: FlowKey,
  screen: FlowScreen<GenerationResult>,
  deps: FlowDeps,
): Promise<void> {
  const certificates = request.includeCertificates ? await readDocuments(deps, CERTIFICATE_KINDS) : "";
  await delivered(key, screen, deps, (context) =>
    letterCall(
      {
        cv: cvWithQualifications(request.cvText, profileQualificationsBlock(request.profile)),
        job: request.jobText,
        missing: missingKeywords(request.report),
        tone: request.tone,
        certificates,
        profile: request.profile,
        date: longDate(deps.today()),
        answers,
      },
      context,
    ),
  );
}

// "Mit KI erstellen": the cover letter and the optimised CV for the analysed job ad.
export function createLetter(request: LetterRequest, screen: FlowScreen<GenerationResult>, deps: FlowDeps = defaultDeps): Promise<void> {
  return guarded("letterCreate", async () => {
    screen.say("");
    if (!request.report) {
      screen.say(messages.noReport);
      return;
    }
    if (refusedWithoutAccess(screen, deps, messages.noKeyLetter, "open manual panel")) return;
    if (!(await replaceAllowed(screen))) return;
    await runLetter(request, "", "letterCreate", screen, deps);
  });
}

export interface RecreateRequest extends LetterRequest {
  result: GenerationResult | null;
  // Index of the follow-up question → typed answer.
  answers: Readonly<Record<number, string | undefined>>;
}

// "📜 beantworten & Bewerbung neu erstellen": the same letter with the applicant's answers.
export function recreateLetter(request: RecreateRequest, screen: FlowScreen<GenerationResult>, deps: FlowDeps = defaultDeps): Promise<void> {
  return guarded("letterRecreate", async () => {
    screen.say("");
    if (!request.result) return;
    const answers = typedAnswers(screen, request.result.rueckfragen, request.answers, "frage");
    if (answers === null) return;
    // Without this check the request would go out with an empty key only to be refused.
    if (refusedWithoutAccess(screen, deps, messages.noKeyCv, "say only")) return;
    if (!(await replaceAllowed(screen))) return;
    await runLetter(request, answers, "letterRecreate", screen, deps);
  });
}

export type CvSource = "text" | "form" | "documents";

export interface CvRequest {
  mode: "verbessern" | "erstellen";
  // The studio's input text: the CV to improve, or the free text to create from.
  inputText: string;
  // Where "erstellen" takes its input from.
  source?: CvSource;
  form?: CvFormFields;
  profile: Profile;
}

async function createInput(request: CvRequest, deps: FlowDeps): Promise<string> {
  if (request.source === "form") return formInput(request.form ?? {});
  if (request.source === "documents") {
    const documents = await readDocuments(deps, ["lebenslauf", ...CERTIFICATE_KINDS]);
    const qualifications = profileQualificationsBlock(request.profile);
    return qualifications === "" ? documents : `${documents}\n\n${qualifications}`;
  }
  return request.inputText.trim();
}

async function runCv(
  key: FlowKey,
  input: { mode: "verbessern" | "erstellen"; input: string; profile: Profile; answers: string; pageTarget?: number },
  screen: FlowScreen<CvResult>,
  deps: FlowDeps,
  finish: (result: CvResult) => CvResult = (result) => result,
): Promise<CvResult | null> {
  // The studio always sends the certificates, whatever the workspace switch says.
  const certificates = await readDocuments(deps, CERTIFICATE_KINDS);
  return delivered(key, screen, deps, async (context) => {
    const answer = await cvCall({ ...input, certificates }, context);
    return { ...answer, result: finish(answer.result) };
  });
}

// "✨ Lebenslauf verbessern" / "🆕 Lebenslauf erstellen". The screen makes the result's
// "cv" its working CV text and drops the cached CV structure.
export function createCv(request: CvRequest, screen: FlowScreen<CvResult>, deps: FlowDeps = defaultDeps): Promise<void> {
  return guarded("cvCreate", async () => {
    screen.say("");
    let input: string;
    if (request.mode === "verbessern") {
      input = request.inputText.trim();
      if (codePointLength(input) < 30) {
        screen.say(messages.noCvToImprove);
        return;
      }
    } else {
      input = await createInput(request, deps);
      if (codePointLength(input.trim()) < 20) {
        screen.say(messages.noCreateInput);
        return;
      }
    }
    if (refusedWithoutAccess(screen, deps, messages.noKeyCv, "open manual panel")) return;
    if (!(await replaceAllowed(screen))) return;
    await runCv("cvCreate", { mode: request.mode, input, profile: request.profile, answers: "" }, screen, deps);
  });
}

export interface CvAnswersRequest {
  result: CvResult | null;
  answers: Readonly<Record<number, string | undefined>>;
  workingCv: string;
  profile: Profile;
}

// "✅ Antworten in den CV einbauen" (also Enter in an answer field).
export function buildAnswersIntoCv(request: CvAnswersRequest, screen: FlowScreen<CvResult>, deps: FlowDeps = defaultDeps): Promise<void> {
  return guarded("cvAnswers", async () => {
    screen.say("");
    if (!request.result) return;
    const answers = typedAnswers(screen, request.result.rueckfragen, request.answers, "punkt");
    if (answers === null) return;
    if (refusedWithoutAccess(screen, deps, messages.noKeyCv, "say only")) return;
    await runCv("cvAnswers", { mode: "verbessern", input: request.workingCv, profile: request.profile, answers }, screen, deps);
  });
}

export interface ShortenRequest {
  workingCv: string;
  inputText: string;
  profile: Profile;
}

// "✂️ Auf 2–3 Seiten kürzen": only proposals come back; the result's "cv" is the CV that
// was sent, so the working CV text stays (or becomes that CV when it was blank).
export function shortenCv(request: ShortenRequest, screen: FlowScreen<CvResult>, deps: FlowDeps = defaultDeps): Promise<void> {
  return guarded("cvShorten", async () => {
    screen.say("");
    const cv = request.workingCv.trim() !== "" ? request.workingCv : request.inputText;
    if (codePointLength(cv.trim()) < 30) {
      screen.say(messages.noCvToShorten);
      return;
    }
    if (refusedWithoutAccess(screen, deps, messages.noKeyShort, "open manual panel")) return;
    const result = await runCv(
      "cvShorten",
      { mode: "verbessern", input: cv, profile: request.profile, answers: "", pageTarget: 3 },
      screen,
      deps,
      (answer) => ({ ...answer, cv }),
    );
    if (result && result.kuerzungen.length === 0) screen.say(messages.noShortenings);
  });
}

// The structure of the working CV text for the layout PDF, or null when there is no AI
// access or the call fails; the export then falls back to the plain PDF. Not counted.
export async function structureForLayout(workingCv: string, deps: FlowDeps = defaultDeps): Promise<CvStruktur | null> {
  const context = deps.context();
  if (!hasAiAccess(context.settings)) return null;
  try {
    return (await paidPresses.answered(pressKeys.layoutStructure, () => structureCall(workingCv, context))).result;
  } catch {
    return null;
  }
}

// The onboarding's profile extraction: the twelve personal fields read from a CV text,
// each a text ("" when unknown). Not counted, so the export confirmation stands.
export async function readProfileFromCv(cvText: string, deps: FlowDeps = defaultDeps): Promise<ProfileExtraction> {
  return (await paidPresses.answered(pressKeys.onboarding, () => profileCall(cvText, deps.context()))).result;
}

// The documents block's clean-up of one document's text, on the small model; counted and
// priced as that model.
export async function cleanUpDocumentText(documentText: string, deps: FlowDeps = defaultDeps): Promise<CleanupResult> {
  const answer = await paidPresses.answered(pressKeys.documentCleanUp, () => documentCall(documentText, deps.context()));
  deps.recordUsage(answer.usage, DOCUMENT_MODEL);
  return answer.result;
}
