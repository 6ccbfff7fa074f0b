// The page's AI: what other screens use of it.
//
// Settings and access
//   readAiSettings()          the AI settings as stored now ({apiKey, model, endpoint?, token?});
//                             every call reads them afresh.
//   hasAiAccess(settings)     the key check: false while key and endpoint are both blank.
//   applyEndpointDefault()    run once at start: writes the build's relay endpoint when the
//                             stored one is missing or "" (our build has no relay host, so
//                             nothing is written and direct mode applies).
//
// Cost line
//   aiUsage.costLine          "Dieser Aufruf: ~$… · Total: …" after a counted call; the
//                             workspace shows it behind "🧮 ". Every counted result withdraws
//                             the export confirmation.
//
// Workspace (screen: features/workspace). Each flow takes the screen's current inputs and a
// FlowScreen {say(text), accept(result), manualPanel?(), mayReplace?()}: say("") clears the
// message line, accept(result) replaces the previous result and must clear the typed
// answers, manualPanel() switches the manual take-over panel on, mayReplace() is asked
// before a new letter or CV goes out (false: nothing is sent). askToReplace(edited, door,
// unsaved?) asks before any action replaces or hides edited texts (or, at a door that names
// it, a result not saved), worded by replaceQuestion() / unsavedQuestion() for one of
// replaceDoors (the AI's own: regenerate); askToReplaceFields(changes, door) asks before
// fields the user filled take another text (wouldLose: it holds text, and not the new one);
// askUpdateOrNew(record) asks its door updateApplication before the workspace is saved over
// an application in the log. Busy flags: aiBusy.*, labels: flowLabels.
//   createLetter({report, cvText, jobText, tone, includeCertificates, profile}, screen)
//       "Mit KI erstellen" → GenerationResult (busy aiBusy.letterCreate).
//   recreateLetter({...same, result, answers}, screen)
//       "📜 beantworten & Bewerbung neu erstellen" (answers: question index → text).
//
// CV studio (screen: features/studio)
//   createCv({mode, inputText, source?, form?, profile}, screen)
//       "✨ Lebenslauf verbessern" / "🆕 Lebenslauf erstellen" → CvResult; the screen makes
//       result.cv its working CV text and drops its cached structure.
//   buildAnswersIntoCv({result, answers, workingCv, profile}, screen)   "✅ Antworten in den CV einbauen".
//   shortenCv({workingCv, inputText, profile}, screen)
//       "✂️ Auf 2–3 Seiten kürzen"; result.cv is the CV that was sent, only "kuerzungen" are new.
//   structureForLayout(workingCv) → CvStruktur | null
//       for the layout PDF; null (no AI access, or the call failed) means: plain PDF instead.
//       Not counted; the caller caches the structure and holds its own busy flag.
//
// Onboarding and documents block (features/start, features/documents)
//   readProfileFromCv(cvText) → the twelve profile fields as texts; not counted.
//   cleanUpDocumentText(text) → {sinnvoll, qualitaet, art, klartext, warnung}; always on
//       "claude-haiku-4-5", counted and priced as that model.
//
// Lower level: structuredCall / plainCall with an injected AiTransport (client.ts),
// defaultTransport (ai_post inside the shell, fetch in a plain browser), the prompts
// (prompts.ts), the system prompts (systemPrompts.ts) and the schemas (schemas.ts).

export { aiBusy, CV_CREATE_LABEL, flowLabels, type FlowKey } from "./busy.svelte";
export { paidPresses, pressKeys, QUIET_AFTER_ANSWER_MS } from "./presses.svelte";
export { errorText, plainCall, structuredCall, type AiResponse, type AiTransport, type Usage } from "./client";
export {
  buildAnswersIntoCv,
  cleanUpDocumentText,
  createCv,
  createLetter,
  messages,
  prefixes,
  readProfileFromCv,
  recreateLetter,
  askToReplace,
  askToReplaceFields,
  askUpdateOrNew,
  replaceDoors,
  replaceQuestion,
  unsavedQuestion,
  updateQuestion,
  wouldLose,
  losesOwnText,
  type Permission,
  type EditedText,
  type FieldChange,
  type ReplacedText,
  type ReplaceDoor,
  shortenCv,
  structureForLayout,
  type CvAnswersRequest,
  type CvRequest,
  type CvSource,
  type FlowScreen,
  type LetterRequest,
  type RecreateRequest,
  type ShortenRequest,
} from "./flows";
export { longDate, TONES, type CvFormFields, type KeywordReport } from "./prompts";
export type { CleanupResult, CvEintrag, CvResult, CvStruktur, GenerationResult, ProfileExtraction, Shortening } from "./schemas";
export { applyEndpointDefault, hasAiAccess, readAiSettings, type AiSettings } from "./settings";
export { defaultTransport } from "./transport";
export { aiUsage } from "./usage.svelte";
