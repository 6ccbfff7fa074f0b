// Every button that starts a paid AI call: a second press while its call runs, and one right
// after the answer came (a double click on a quick service), sends nothing; a press once the
// button has rested sends again. The clock is moved by hand.
import { fireEvent, render, screen } from "@testing-library/svelte";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { installFakeShell, type FakeShell } from "../../lib/fakeShell";
import { aiBusy, type FlowKey } from "../ai/busy.svelte";
import { paidPresses, pressKeys, QUIET_AFTER_ANSWER_MS } from "../ai/presses.svelte";
import { manualClock, type ManualClock } from "../ai/testClock";
import { textAnswer, toolAnswer } from "../ai/testTransport";
import { documents } from "../documents/documents.svelte";
import { profile } from "../profile/profile.svelte";
import SalaryScreen from "../salary/SalaryScreen.svelte";
import { salary } from "../salary/salary.svelte";
import { onboarding } from "../start/onboarding.svelte";
import { studio } from "../studio/studio.svelte";
import { manualResult } from "../workspace/generation";
import { resultBlock } from "../workspace/result.svelte";
import { workspace } from "../workspace/workspace.svelte";
import { cleanUpDocument, extractProfile } from "./aiCalls";
import { exportConfirmation } from "./exportConfirmation.svelte";

const CV = "Anna Muster, Logistikerin EFZ mit sechs Jahren Erfahrung im Lager";
const REPORT = { score: 61, required_score: 50, present: [], implicit: [], missing: [], job_title: "Logistiker/in EFZ" };
const letter = {
  anschreiben: "Sehr geehrte Damen und Herren",
  cv_optimiert: "CV der KI",
  cv_vorschlaege: [],
  eingebaute_keywords: [],
  hinweise: "",
  rueckfragen: [{ frage: "Pensum?", optionen: [] }],
  kuerzungen: [],
};
const cvResult = { cv: "LEBENSLAUF DER KI", aenderungen: [], rueckfragen: [{ punkt: "Ausweis", frage: "Welchen?", beispiel: "C" }], hinweise: "", kuerzungen: [] };
const shortenings = { ...cvResult, kuerzungen: [{ titel: "Alt", vorher: "im Lager", nachher: "" }] };

let shell: FakeShell;
let clock: ManualClock;
// The answers of the service, one per request, given when the test says so.
let waiting: ((answer: { status: number; body: string }) => void)[] = [];

function posts(): number {
  return shell.names().filter((name) => name === "ai_post").length;
}

beforeEach(() => {
  vi.spyOn(window, "scrollTo").mockImplementation(() => {});
  localStorage.clear();
  localStorage.setItem("merovant_anthropic_key", "sk-test");
  clock = manualClock();
  paidPresses.clock = clock;
  waiting = [];
  shell = installFakeShell({
    ai_post: () => new Promise((resolve) => waiting.push(resolve)),
    // Every question is answered with its yes.
    "plugin:dialog|message": (args) => (args.buttons as { ok?: string }).ok ?? "Yes",
    "plugin:dialog|save": () => "/tmp/Lebenslauf.pdf",
    document_text: () => "Arbeitszeugnis Anna Muster, sehr gut",
  });
  profile.record = {};
  workspace.clearApplication();
  workspace.includeCertificates = false;
  workspace.cvText = CV;
  workspace.jobText = "Logistiker/in EFZ 100%\nBeispiel Transport AG";
  workspace.report = REPORT;
  studio.result = null;
  studio.working = "";
  studio.structure = null;
  studio.mode = "verbessern";
  studio.input = CV;
  exportConfirmation.confirm();
});
afterEach(() => {
  shell.uninstall();
  vi.restoreAllMocks();
  salary.occupation = "";
  salary.result = "";
});

interface PaidButton {
  button: string;
  key: string;
  // Brings the screen to where the button sends a request.
  ready(): void;
  press(): Promise<void>;
  answer: string;
  // True while the button shows itself disabled.
  off(): boolean;
}

const flowOff = (key: FlowKey) => () => aiBusy.blocked(key);

const buttons: PaidButton[] = [
  {
    button: "Mit KI erstellen",
    key: "letterCreate",
    ready: () => {},
    press: () => resultBlock.create(),
    answer: toolAnswer(letter),
    off: flowOff("letterCreate"),
  },
  {
    button: "📜 beantworten & Bewerbung neu erstellen",
    key: "letterRecreate",
    ready: () => {
      if (workspace.aiResult === null) workspace.aiResult = { ...manualResult("Brief", "CV"), rueckfragen: [{ frage: "Pensum?", optionen: [] }] };
      resultBlock.setAnswer(0, "80 %");
    },
    press: () => resultBlock.recreate(),
    answer: toolAnswer(letter),
    off: flowOff("letterRecreate"),
  },
  {
    button: "✨ Lebenslauf verbessern",
    key: "cvCreate",
    ready: () => {},
    press: () => studio.generate(),
    answer: toolAnswer(cvResult),
    off: flowOff("cvCreate"),
  },
  {
    button: "✅ Antworten in den CV einbauen",
    key: "cvAnswers",
    ready: () => {
      if (studio.result === null) studio.screen.accept(cvResult);
      studio.answers = { 0: "C und CE" };
    },
    press: () => studio.workAnswersIn(),
    answer: toolAnswer(cvResult),
    off: flowOff("cvAnswers"),
  },
  {
    button: "✂️ Auf 2–3 Seiten kürzen",
    key: "cvShorten",
    ready: () => {},
    press: () => studio.findShortenings(),
    answer: toolAnswer(shortenings),
    off: flowOff("cvShorten"),
  },
  {
    button: "📄 Als PDF (Layout)",
    key: pressKeys.layoutStructure,
    ready: () => {
      studio.working = CV;
      studio.structure = null;
    },
    press: () => studio.exportLayout(),
    answer: toolAnswer({ name: "Anna Muster", kontakt: [], abschnitte: [] }),
    off: () => studio.analysing || paidPresses.resting(pressKeys.layoutStructure),
  },
  {
    button: "✨ Aufbereiten",
    key: pressKeys.documentCleanUp,
    ready: () => {},
    press: () => documents.cleanUp("zeugnis.pdf", cleanUpDocument),
    answer: toolAnswer({ sinnvoll: true, qualitaet: "Gut lesbar.", art: "arbeitszeugnis", klartext: "Sauber", warnung: "" }),
    off: () => documents.cleaning !== null || paidPresses.resting(pressKeys.documentCleanUp),
  },
  {
    button: "KI-Schätzung",
    key: pressKeys.salary,
    ready: () => (salary.occupation = "Koch"),
    press: () => salary.estimate(),
    answer: textAnswer("CHF 60 000"),
    off: () => !salary.canEstimate,
  },
  {
    button: "✨ Angaben automatisch übernehmen → (Einstieg)",
    key: pressKeys.onboarding,
    ready: () => (onboarding.cvText = CV),
    press: () => onboarding.fromText(extractProfile),
    answer: toolAnswer({ vorname: "Anna", nachname: "Muster" }),
    off: () => onboarding.busy || paidPresses.resting(pressKeys.onboarding),
  },
];

describe("a paid call's button", () => {
  it.each(buttons)("$button: one request for a double click, another after the rest", async (paid) => {
    paid.ready();
    const first = paid.press();
    await vi.waitFor(() => expect(posts()).toBe(1));
    expect(paid.off()).toBe(true);
    // Pressed again while the call runs.
    await paid.press();
    expect(posts()).toBe(1);
    waiting.shift()!({ status: 200, body: paid.answer });
    await first;
    // Pressed again right after the answer came: still one request, and the button is off.
    paid.ready();
    await paid.press();
    expect([posts(), paid.off(), paidPresses.resting(paid.key)]).toEqual([1, true, true]);
    clock.advance(QUIET_AFTER_ANSWER_MS - 1);
    await paid.press();
    expect(posts()).toBe(1);
    // Once the button has rested, a press sends again.
    clock.advance(1);
    expect(paid.off()).toBe(false);
    paid.ready();
    const later = paid.press();
    await vi.waitFor(() => expect(posts()).toBe(2));
    waiting.shift()!({ status: 200, body: paid.answer });
    await later;
  });

  it.each(buttons)("$button: a failed call rests the button as well", async (paid) => {
    paid.ready();
    const first = paid.press();
    await vi.waitFor(() => expect(posts()).toBe(1));
    waiting.shift()!({ status: 401, body: '{"error":{"message":"invalid x-api-key"}}' });
    await first;
    await paid.press();
    expect([posts(), paid.off()]).toEqual([1, true]);
  });

  it("shows itself disabled on screen while it rests", async () => {
    render(SalaryScreen);
    await fireEvent.input(screen.getByLabelText("Beruf / Funktion"), { target: { value: "Koch" } });
    const button = screen.getByRole("button", { name: "KI-Schätzung" });
    await fireEvent.click(button);
    await vi.waitFor(() => expect(posts()).toBe(1));
    waiting.shift()!({ status: 200, body: textAnswer("CHF 60 000") });
    await screen.findByText("CHF 60 000");
    expect(button).toHaveProperty("disabled", true);
    await fireEvent.click(button);
    expect(posts()).toBe(1);
    clock.advance(QUIET_AFTER_ANSWER_MS);
    await vi.waitFor(() => expect(button).toHaveProperty("disabled", false));
  });
});
