import { beforeEach, describe, expect, it } from "vitest";
import { exportConfirmation } from "../frame/exportConfirmation.svelte";
import { aiBusy } from "./busy.svelte";
import { paidPresses, QUIET_AFTER_ANSWER_MS } from "./presses.svelte";
import { manualClock } from "./testClock";
import type { Usage } from "./client";
import {
  buildAnswersIntoCv,
  cleanUpDocumentText,
  createCv,
  createLetter,
  defaultDeps,
  readProfileFromCv,
  recreateLetter,
  replaceQuestion,
  shortenCv,
  structureForLayout,
  type FlowDeps,
  type FlowScreen,
} from "./flows";
import type { CvResult, GenerationResult } from "./schemas";
import type { AiSettings } from "./settings";
import { scriptedTransport, textAnswer, toolAnswer, type Scripted } from "./testTransport";

const withKey: AiSettings = { apiKey: "sk-test", model: "claude-sonnet-4-6" };
const noKey: AiSettings = { apiKey: "  ", model: "claude-sonnet-4-6" };
const letter: GenerationResult = {
  anschreiben: "Sehr geehrte Damen und Herren",
  cv_optimiert: "CV",
  cv_vorschlaege: [],
  eingebaute_keywords: [],
  hinweise: "",
  rueckfragen: [{ frage: "Pensum?", optionen: [] }, { frage: "Ab wann?", optionen: [] }, { frage: "Englisch?", optionen: [] }],
  kuerzungen: [],
};
const cvResult: CvResult = { cv: "LEBENSLAUF", aenderungen: [], rueckfragen: [{ punkt: "Ausweis", frage: "Welchen?", beispiel: "C" }], hinweise: "", kuerzungen: [] };
const thirty = "Chauffeur C/CE, 10 Jahre Praxis"; // 31 code points
const report = { missing: [{ term: "ADR" }], implicit: [{ term: "Teamfähigkeit" }] };

function setup(settings: AiSettings, script: Scripted[], documents: string | Error = "=== zeugnis.pdf ===\nsehr gut") {
  const { transport, seen } = scriptedTransport(script);
  const kinds: string[][] = [];
  const recorded: { usage: Usage | undefined; model: string }[] = [];
  const deps: FlowDeps = {
    context: () => ({ settings, transport }),
    documentsText: async (asked) => {
      kinds.push([...asked]);
      if (documents instanceof Error) throw documents;
      return documents;
    },
    today: () => new Date(2026, 11, 14),
    recordUsage: (usage, model) => recorded.push({ usage, model }),
  };
  const said: string[] = [];
  const accepted: unknown[] = [];
  let panel = 0;
  const screen: FlowScreen<never> = {
    say: (text) => said.push(text),
    accept: (result) => accepted.push(result),
    manualPanel: () => panel++,
  };
  return { deps, seen, kinds, recorded, said, accepted, screen, panel: () => panel };
}

const letterRequest = { report, cvText: "MEIN CV", jobText: "Chauffeur gesucht", tone: "modern-motiviert", includeCertificates: true, profile: { fuehrerausweis: "C, CE" } };

beforeEach(() => {
  window.localStorage.clear();
});

describe("workspace: create letter and CV", () => {
  it("sends the CV with qualifications, keywords, certificates and the date, then counts the result", async () => {
    const s = setup(withKey, [{ status: 200, body: toolAnswer(letter, { input_tokens: 100, output_tokens: 50 }) }]);
    await createLetter(letterRequest, s.screen, s.deps);
    expect(s.said).toEqual([""]);
    expect(s.accepted).toEqual([letter]);
    expect(s.recorded).toEqual([{ usage: { input_tokens: 100, output_tokens: 50 }, model: "claude-sonnet-4-6" }]);
    expect(s.kinds).toEqual([["arbeitszeugnis", "weiterbildung", "zeugnis"]]);
    const prompt = (s.seen[0].body.messages as { content: string }[])[0].content;
    expect(prompt).toContain("=== LEBENSLAUF (IST-ZUSTAND) ===\nMEIN CV\n\n--- Führerausweis & Qualifikationen (aus meinem Profil) ---\nFührerausweis Kategorien: C, CE\n\n=== ZEUGNISSE");
    expect(prompt).toContain("ATS-Check) ===\nADR, Teamfähigkeit\n");
    expect(prompt).toContain("Heutiges Datum: 14. Dezember 2026");
    expect(prompt).toContain("Tonalität: modern-motiviert");
    expect(aiBusy.letterCreate).toBe(false);
  });

  it.each([
    { name: "no report", request: { ...letterRequest, report: null }, settings: withKey, said: ["", "Bitte zuerst die Stellenanzeige eingeben und analysieren — dann kann die KI Anschreiben & CV erstellen."], panel: 0 },
    { name: "no key", request: letterRequest, settings: noKey, said: ["", "Kein KI-Schlüssel hinterlegt. Trag ihn in den Einstellungen ein — oder füge deinen Text unten selbst ein (ohne KI)."], panel: 1 },
    { name: "endpoint without key", request: { ...letterRequest, report: null }, settings: { ...noKey, endpoint: "http://127.0.0.1:1/ki" }, said: ["", "Bitte zuerst die Stellenanzeige eingeben und analysieren — dann kann die KI Anschreiben & CV erstellen."], panel: 0 },
  ])("refuses: $name", async ({ request, settings, said, panel }) => {
    const s = setup(settings, []);
    await createLetter(request, s.screen, s.deps);
    expect(s.said).toEqual(said);
    expect(s.panel()).toBe(panel);
    expect(s.seen).toHaveLength(0);
  });

  it("sends the CZV line but no references that are not to be named", async () => {
    const s = setup(withKey, [{ status: 200, body: toolAnswer(letter) }]);
    const profile = { czv: "ja", referenzen_modus: "anfrage", referenzen: "Hans Beispiel · Disponent · 079 000 00 00" };
    await createLetter({ ...letterRequest, profile }, s.screen, s.deps);
    const prompt = (s.seen[0].body.messages as { content: string }[])[0].content;
    expect(prompt).toContain("MEIN CV\n\n--- Führerausweis & Qualifikationen (aus meinem Profil) ---\nCZV (Chauffeurausweis / obligatorische Weiterbildung): vorhanden, gültig\n\n");
    expect(prompt).not.toContain("Hans Beispiel");
  });

  it("leaves the certificates out when the switch is off and survives a failed read", async () => {
    const clock = manualClock();
    paidPresses.clock = clock;
    const off = setup(withKey, [{ status: 200, body: toolAnswer(letter) }]);
    await createLetter({ ...letterRequest, includeCertificates: false }, off.screen, off.deps);
    expect(off.kinds).toEqual([]);
    // The button takes a new press once it has rested after the answer.
    clock.advance(QUIET_AFTER_ANSWER_MS);
    const failed = setup(withKey, [{ status: 200, body: toolAnswer(letter) }], new Error("Dokumente nicht lesbar"));
    await createLetter(letterRequest, failed.screen, failed.deps);
    expect((failed.seen[0].body.messages as { content: string }[])[0].content).not.toContain("ZEUGNISSE");
    expect(failed.accepted).toHaveLength(1);
  });

  it("shows a failure behind its prefix and keeps the old result", async () => {
    const s = setup(withKey, [{ status: 401, body: '{"error":{"message":"invalid x-api-key"}}' }]);
    await createLetter(letterRequest, s.screen, s.deps);
    expect(s.said).toEqual(["", "KI-Erstellung fehlgeschlagen: HTTP 401: invalid x-api-key (Schlüssel ungültig?)"]);
    expect(s.accepted).toEqual([]);
    expect(s.recorded).toEqual([]);
  });

  it("ignores a second start while the first runs", async () => {
    const s = setup(withKey, [{ status: 200, body: toolAnswer(letter) }]);
    const first = createLetter(letterRequest, s.screen, s.deps);
    expect(aiBusy.letterCreate).toBe(true);
    await createLetter(letterRequest, s.screen, s.deps);
    await first;
    expect(s.seen).toHaveLength(1);
    expect(aiBusy.letterCreate).toBe(false);
  });
});

describe("workspace: re-create with answers", () => {
  it("works the answered questions in", async () => {
    const s = setup(withKey, [{ status: 200, body: toolAnswer(letter) }]);
    await recreateLetter({ ...letterRequest, report: null, result: letter, answers: { 1: " Sofort " } }, s.screen, s.deps);
    const prompt = (s.seen[0].body.messages as { content: string }[])[0].content;
    expect(prompt).toContain("=== ANTWORTEN DES BEWERBERS AUF OFFENE RÜCKFRAGEN ===\n");
    expect(prompt).toContain("\n- Ab wann?: Sofort\n\nAUFGABE:");
    expect(prompt).toContain("ATS-Check) ===\n(keine erkannt)\n");
    expect(s.accepted).toHaveLength(1);
    expect(s.recorded).toHaveLength(1);
  });

  it.each([
    { name: "no result", result: null, answers: { 0: "80 %" }, settings: withKey, said: [""] },
    { name: "no answer", result: letter, answers: { 0: "  " }, settings: withKey, said: ["", "Bitte mindestens eine Rückfrage beantworten."] },
    { name: "no key", result: letter, answers: { 0: "80 %" }, settings: noKey, said: ["", "Kein KI-Schlüssel hinterlegt. Trag ihn in den Einstellungen ein."] },
  ])("refuses: $name", async ({ result, answers, settings, said }) => {
    const s = setup(settings, []);
    await recreateLetter({ ...letterRequest, result, answers }, s.screen, s.deps);
    expect(s.said).toEqual(said);
    expect(s.seen).toHaveLength(0);
    expect(s.panel()).toBe(0);
  });

  it("uses its own prefix", async () => {
    const s = setup(withKey, [{ fail: "kaputt" }, { status: 500, body: "" }]);
    await recreateLetter({ ...letterRequest, result: letter, answers: { 0: "80 %" } }, s.screen, s.deps);
    expect(s.said).toEqual(["", "Einarbeiten fehlgeschlagen: HTTP 500"]);
  });
});

describe("studio: create or improve", () => {
  it.each([
    { name: "improve with 29 characters", request: { mode: "verbessern" as const, inputText: "  " + thirty.slice(0, 29) + "  " }, said: ["", "Bitte deinen Lebenslauf einfügen oder aus den Dokumenten laden."], requests: 0 },
    { name: "improve with 30 characters", request: { mode: "verbessern" as const, inputText: thirty.slice(0, 30) }, said: [""], requests: 1 },
    { name: "improve with 30 code points of emoji", request: { mode: "verbessern" as const, inputText: "📜".repeat(30) }, said: [""], requests: 1 },
    { name: "create from 19 characters", request: { mode: "erstellen" as const, source: "text" as const, inputText: " Chauffeur seit 2015 " }, said: ["", "Bitte Angaben machen (Formular/Stichworte) oder Dokumente hinterlegen."], requests: 0 },
    { name: "create from 20 characters", request: { mode: "erstellen" as const, source: "text" as const, inputText: "Chauffeur seit 2015." }, said: [""], requests: 1 },
    { name: "create from a form of 19 characters", request: { mode: "erstellen" as const, source: "form" as const, inputText: "", form: { sprachen: "Deutsch C" } }, said: ["", "Bitte Angaben machen (Formular/Stichworte) oder Dokumente hinterlegen."], requests: 0 },
    { name: "create from a form of 20 characters", request: { mode: "erstellen" as const, source: "form" as const, inputText: "", form: { sprachen: "Deutsch C1" } }, said: [""], requests: 1 },
  ])("$name", async ({ request, said, requests }) => {
    const s = setup(withKey, [{ status: 200, body: toolAnswer(cvResult) }]);
    await createCv({ ...request, profile: {} }, s.screen, s.deps);
    expect(s.said).toEqual(said);
    expect(s.seen).toHaveLength(requests);
  });

  it("creates from the documents and the qualifications", async () => {
    const s = setup(withKey, [{ status: 200, body: toolAnswer(cvResult, { input_tokens: 1, output_tokens: 2 }) }], "=== cv.pdf ===\nAnna Muster");
    await createCv({ mode: "erstellen", source: "documents", inputText: "", profile: { sprachen: "Deutsch (Muttersprache)" } }, s.screen, s.deps);
    expect(s.kinds).toEqual([["lebenslauf", "arbeitszeugnis", "weiterbildung", "zeugnis"], ["arbeitszeugnis", "weiterbildung", "zeugnis"]]);
    const prompt = (s.seen[0].body.messages as { content: string }[])[0].content;
    expect(prompt.startsWith("ERSTELLE aus den folgenden Angaben")).toBe(true);
    expect(prompt.endsWith("=== ANGABEN / STICHWORTE ===\n=== cv.pdf ===\nAnna Muster\n\nSprachkenntnisse (mit Niveau): Deutsch (Muttersprache)")).toBe(true);
    expect(s.accepted).toEqual([cvResult]);
    expect(s.recorded).toEqual([{ usage: { input_tokens: 1, output_tokens: 2 }, model: "claude-sonnet-4-6" }]);
  });

  it("switches the manual panel on without a key", async () => {
    const s = setup(noKey, []);
    await createCv({ mode: "verbessern", inputText: thirty, profile: {} }, s.screen, s.deps);
    expect(s.said).toEqual(["", "Kein KI-Schlüssel hinterlegt. Trag ihn in den Einstellungen ein."]);
    expect(s.panel()).toBe(1);
  });

  it("uses its prefix", async () => {
    const s = setup(withKey, [{ status: 200, body: textAnswer("nichts") }, { status: 200, body: textAnswer("immer noch nichts") }]);
    await createCv({ mode: "verbessern", inputText: thirty, profile: {} }, s.screen, s.deps);
    expect(s.said).toEqual(["", "Lebenslauf-KI fehlgeschlagen: Antwort war kein gültiges JSON."]);
  });
});

describe("before replacing edited texts", () => {
  const flows = [
    ["Mit KI erstellen", (screen: FlowScreen<never>, deps: FlowDeps) => createLetter(letterRequest, screen, deps), letter],
    ["neu erstellen", (screen: FlowScreen<never>, deps: FlowDeps) => recreateLetter({ ...letterRequest, result: letter, answers: { 0: "80 %" } }, screen, deps), letter],
    ["Lebenslauf verbessern", (screen: FlowScreen<never>, deps: FlowDeps) => createCv({ mode: "verbessern", inputText: thirty, profile: {} }, screen, deps), cvResult],
  ] as const;

  it.each(flows)("%s: no keeps the edits and sends nothing; yes goes on", async (_, run, answer) => {
    for (const allowed of [false, true]) {
      const s = setup(withKey, [{ status: 200, body: toolAnswer(answer) }]);
      let asked = 0;
      await run({ ...s.screen, mayReplace: async () => (asked++, allowed) }, s.deps);
      expect([asked, s.seen.length, s.accepted.length, s.kinds.length > 0]).toEqual(allowed ? [1, 1, 1, true] : [1, 0, 0, false]);
    }
  });

  it.each(flows)("%s: a refused precondition asks nothing", async (_, run) => {
    const s = setup(noKey, []);
    let asked = 0;
    await run({ ...s.screen, mayReplace: async () => (asked++, true) }, s.deps);
    expect([asked, s.seen.length]).toEqual([0, 0]);
  });

  it.each([
    [["letter"], "Du hast das Anschreiben seit der letzten Erstellung bearbeitet. Ein neuer Entwurf ersetzt deine Änderungen. Trotzdem neu erstellen?"],
    [["letter", "cv"], "Du hast das Anschreiben und den Lebenslauf seit der letzten Erstellung bearbeitet. Ein neuer Entwurf ersetzt deine Änderungen. Trotzdem neu erstellen?"],
  ] as const)("asks about %j", (edited, question) => {
    expect(replaceQuestion(edited)).toBe(question);
  });
});

describe("studio: answers and shortening", () => {
  it("builds the answers in by topic", async () => {
    const s = setup(withKey, [{ status: 200, body: toolAnswer(cvResult) }]);
    await buildAnswersIntoCv({ result: cvResult, answers: { 0: "C und CE" }, workingCv: "ALTER CV", profile: {} }, s.screen, s.deps);
    const prompt = (s.seen[0].body.messages as { content: string }[])[0].content;
    expect(prompt).toContain("\n- Ausweis: C und CE\n\n=== BESTEHENDER LEBENSLAUF ===\nALTER CV");
    expect(s.accepted).toHaveLength(1);
  });

  it.each([
    { name: "no answer", answers: {}, settings: withKey, said: ["", "Bitte mindestens eine Rückfrage beantworten."] },
    { name: "no key", answers: { 0: "C" }, settings: noKey, said: ["", "Kein KI-Schlüssel hinterlegt. Trag ihn in den Einstellungen ein."] },
  ])("answers refused: $name", async ({ answers, settings, said }) => {
    const s = setup(settings, []);
    await buildAnswersIntoCv({ result: cvResult, answers, workingCv: "CV", profile: {} }, s.screen, s.deps);
    expect(s.said).toEqual(said);
    expect(s.seen).toHaveLength(0);
  });

  it("keeps the CV that was sent and says when nothing can be cut", async () => {
    const s = setup(withKey, [{ status: 200, body: toolAnswer({ ...cvResult, cv: "UMGESCHRIEBEN" }) }]);
    await shortenCv({ workingCv: "", inputText: thirty, profile: {} }, s.screen, s.deps);
    expect(s.accepted).toEqual([{ ...cvResult, cv: thirty }]);
    expect(s.said).toEqual(["", "Kestrune hat keine sinnvollen Kürzungen gefunden — der Lebenslauf ist evtl. schon knapp, oder kürze von Hand."]);
    const prompt = (s.seen[0].body.messages as { content: string }[])[0].content;
    expect(prompt.startsWith("Der folgende Lebenslauf ist ZU LANG")).toBe(true);
    expect(prompt.endsWith(`=== BESTEHENDER LEBENSLAUF ===\n${thirty}`)).toBe(true);
  });

  it.each([
    { name: "too short", working: "", input: "kurz", settings: withKey, said: ["", "Bitte zuerst einen Lebenslauf laden/verbessern."], panel: 0 },
    { name: "no key", working: thirty, input: "", settings: noKey, said: ["", "Kein KI-Schlüssel hinterlegt."], panel: 1 },
  ])("shortening refused: $name", async ({ working, input, settings, said, panel }) => {
    const s = setup(settings, []);
    await shortenCv({ workingCv: working, inputText: input, profile: {} }, s.screen, s.deps);
    expect(s.said).toEqual(said);
    expect(s.panel()).toBe(panel);
  });

  it("says nothing more when proposals came", async () => {
    const proposals = { ...cvResult, kuerzungen: [{ titel: "Alt", vorher: "a", nachher: "" }] };
    const s = setup(withKey, [{ status: 529, body: "" }, { status: 200, body: toolAnswer(proposals) }]);
    await shortenCv({ workingCv: thirty, inputText: "", profile: {} }, s.screen, s.deps);
    expect(s.said).toEqual([""]);
    expect(s.accepted).toEqual([{ ...proposals, cv: thirty }]);
  });
});

describe("layout structure", () => {
  it.each([
    { name: "no key goes straight to the plain PDF", settings: noKey, script: [], result: null, requests: 0 },
    { name: "a failed call falls back", settings: withKey, script: [{ status: 500, body: "" }, { status: 500, body: "" }], result: null, requests: 2 },
    { name: "a structure", settings: withKey, script: [{ status: 200, body: toolAnswer({ name: "Anna", kontakt: [], abschnitte: [] }) }], result: { name: "Anna", kontakt: [], abschnitte: [] }, requests: 1 },
  ])("$name", async ({ settings, script, result, requests }) => {
    const s = setup(settings, script);
    await expect(structureForLayout("CV", s.deps)).resolves.toEqual(result);
    expect(s.seen).toHaveLength(requests);
    expect(s.recorded).toEqual([]);
  });
});

describe("counting", () => {
  it("counts two flows that finish together, and withdraws the confirmation", async () => {
    exportConfirmation.confirm();
    const letters = setup(withKey, [{ status: 200, body: toolAnswer(letter, { input_tokens: 1000, output_tokens: 0 }) }]);
    const cvs = setup(withKey, [{ status: 200, body: toolAnswer(cvResult, { input_tokens: 0, output_tokens: 1000 }) }]);
    const real = (deps: FlowDeps): FlowDeps => ({ ...deps, recordUsage: defaultDeps.recordUsage });
    await Promise.all([
      createLetter(letterRequest, letters.screen, real(letters.deps)),
      createCv({ mode: "verbessern", inputText: thirty, profile: {} }, cvs.screen, real(cvs.deps)),
    ]);
    expect(window.localStorage.getItem("merovant_ki_calls")).toBe("2");
    expect(Number(window.localStorage.getItem("merovant_ki_cost"))).toBeCloseTo(0.018, 10);
    expect(exportConfirmation.confirmed).toBe(false);
  });
});

describe("onboarding and documents", () => {
  it("reads the profile without counting it", async () => {
    const s = setup(withKey, [{ status: 200, body: toolAnswer({ vorname: "Anna", nationalitaet: "it", telefon: 79 }, { input_tokens: 5, output_tokens: 5 }) }]);
    const fields = await readProfileFromCv("CV", s.deps);
    expect(fields).toMatchObject({ vorname: "Anna", nationalitaet: "it", telefon: "" });
    expect(s.recorded).toEqual([]);
    expect((s.seen[0].body as { max_tokens: number }).max_tokens).toBe(1000);
  });

  it("cleans a document on the small model and counts it so", async () => {
    const clean = { sinnvoll: true, qualitaet: "Gut lesbar.", art: "sonstiges", klartext: "Sauber", warnung: "" };
    const s = setup(withKey, [{ status: 400, body: "" }, { status: 200, body: textAnswer("```json\n" + JSON.stringify(clean) + "\n```", { input_tokens: 7, output_tokens: 9 }) }]);
    await expect(cleanUpDocumentText("Txt", s.deps)).resolves.toEqual(clean);
    expect(s.seen.map((request) => request.body.model)).toEqual(["claude-haiku-4-5", "claude-haiku-4-5"]);
    expect("tools" in s.seen[1].body).toBe(false);
    expect(s.recorded).toEqual([{ usage: { input_tokens: 7, output_tokens: 9 }, model: "claude-haiku-4-5" }]);
  });
});

describe("an incomplete answer", () => {
  const incomplete = "Unvollständige KI-Antwort — bitte nochmals versuchen.";
  // The service stopped at the token limit: the JSON may be whole, the text is not.
  const cutOff = (input: unknown) => JSON.stringify({ content: [{ type: "tool_use", name: "x", input }], stop_reason: "max_tokens" });
  const { cv_optimiert: _cv, ...letterWithoutCv } = letter;
  const { kuerzungen: _cuts, ...cvWithoutShortenings } = cvResult;
  const twice = (body: string): Scripted[] => [
    { status: 200, body },
    { status: 200, body },
  ];
  const answered = { result: letter, answers: { 0: "80 %" } };

  it.each([
    ["Mit KI erstellen without the CV", (sc: FlowScreen<never>, d: FlowDeps) => createLetter(letterRequest, sc, d), toolAnswer(letterWithoutCv), "KI-Erstellung fehlgeschlagen: "],
    ["Mit KI erstellen with a blank letter", (sc: FlowScreen<never>, d: FlowDeps) => createLetter(letterRequest, sc, d), toolAnswer({ ...letter, anschreiben: " " }), "KI-Erstellung fehlgeschlagen: "],
    ["Mit KI erstellen cut off", (sc: FlowScreen<never>, d: FlowDeps) => createLetter(letterRequest, sc, d), cutOff(letter), "KI-Erstellung fehlgeschlagen: "],
    ["neu erstellen without the CV", (sc: FlowScreen<never>, d: FlowDeps) => recreateLetter({ ...letterRequest, ...answered }, sc, d), toolAnswer(letterWithoutCv), "Einarbeiten fehlgeschlagen: "],
    ["neu erstellen cut off", (sc: FlowScreen<never>, d: FlowDeps) => recreateLetter({ ...letterRequest, ...answered }, sc, d), cutOff(letter), "Einarbeiten fehlgeschlagen: "],
    ["Lebenslauf verbessern without the CV", (sc: FlowScreen<never>, d: FlowDeps) => createCv({ mode: "verbessern", inputText: thirty, profile: {} }, sc, d), toolAnswer({ ...cvResult, cv: "" }), "Lebenslauf-KI fehlgeschlagen: "],
    ["Lebenslauf verbessern cut off", (sc: FlowScreen<never>, d: FlowDeps) => createCv({ mode: "verbessern", inputText: thirty, profile: {} }, sc, d), cutOff(cvResult), "Lebenslauf-KI fehlgeschlagen: "],
    [
      "Antworten einbauen without the CV",
      (sc: FlowScreen<never>, d: FlowDeps) => buildAnswersIntoCv({ result: cvResult, answers: { 0: "C" }, workingCv: thirty, profile: {} }, sc, d),
      toolAnswer({ ...cvResult, cv: "  " }),
      "Einarbeiten fehlgeschlagen: ",
    ],
    ["kürzen without the list of shortenings", (sc: FlowScreen<never>, d: FlowDeps) => shortenCv({ workingCv: thirty, inputText: "", profile: {} }, sc, d), toolAnswer(cvWithoutShortenings), "Kürzen fehlgeschlagen: "],
    ["kürzen cut off", (sc: FlowScreen<never>, d: FlowDeps) => shortenCv({ workingCv: thirty, inputText: "", profile: {} }, sc, d), cutOff(cvResult), "Kürzen fehlgeschlagen: "],
  ] as const)("%s: says so and hands the screen nothing", async (_, run, body, prefix) => {
    const s = setup(withKey, twice(body));
    await run(s.screen, s.deps);
    expect(s.said).toEqual(["", prefix + incomplete]);
    expect(s.accepted).toEqual([]);
    expect(s.recorded).toEqual([]);
    expect(s.seen).toHaveLength(2);
  });

  it("a complete second attempt after a cut-off first one is taken", async () => {
    const s = setup(withKey, [
      { status: 200, body: cutOff(letter) },
      { status: 200, body: toolAnswer(letter) },
    ]);
    await createLetter(letterRequest, s.screen, s.deps);
    expect([s.said, s.accepted]).toEqual([[""], [letter]]);
  });

  const clean = { sinnvoll: true, qualitaet: "Gut lesbar.", art: "sonstiges", klartext: "Sauber", warnung: "" };
  it.each([
    ["the clean-up without its clear text", () => cleanUpDocumentText("Txt", setup(withKey, twice(toolAnswer({ ...clean, klartext: "" }))).deps)],
    ["the clean-up cut off", () => cleanUpDocumentText("Txt", setup(withKey, twice(cutOff(clean))).deps)],
    ["the profile reading cut off", () => readProfileFromCv("CV", setup(withKey, twice(cutOff({ vorname: "Anna" }))).deps)],
  ])("%s fails as incomplete", async (_, run) => {
    await expect(run()).rejects.toThrow(incomplete);
  });

  it("a cut-off layout structure falls back to the plain PDF", async () => {
    const s = setup(withKey, twice(cutOff({ name: "Anna", kontakt: [], abschnitte: [] })));
    await expect(structureForLayout("CV", s.deps)).resolves.toBeNull();
  });
});
