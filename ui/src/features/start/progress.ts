// The five steps through one application, the month's job-search efforts against the
// goal, and the goal's entry rules. Everything is computed from the current state.

import type { ViewKey } from "../frame/views";

export interface ProgressInput {
  firstName: string;
  lastName: string;
  jobText: string;
  // The generation result of the letter-and-CV call, when there is one.
  result: { anschreiben?: unknown } | null;
  editLetter: string;
  editCv: string;
  cvText: string;
  applicationCount: number;
}

export type StepKey = "profil" | "stelle" | "anschreiben" | "lebenslauf" | "senden";

export interface Step {
  key: StepKey;
  label: string;
  view: ViewKey;
  hint: string;
  done: boolean;
}

const blank = (text: string) => text.trim() === "";

export function applicationSteps(input: ProgressInput): Step[] {
  const resultLetter = typeof input.result?.anschreiben === "string" ? input.result.anschreiben : "";
  const letter = blank(input.editLetter) ? resultLetter : input.editLetter;
  const cv = blank(input.editCv) ? input.cvText : input.editCv;
  return [
    {
      key: "profil",
      label: "Profil",
      view: "profil",
      hint: "Trag deine Stammdaten ein (Name, Adresse, Kontakt) — Kestrune nutzt sie für alle Briefe und Lebensläufe.",
      done: !blank(input.firstName) && !blank(input.lastName),
    },
    {
      key: "stelle",
      label: "Stelle",
      view: "bewerbung",
      hint: "Füge das Stelleninserat ein oder übernimm eine Stelle aus der Jobsuche.",
      // A result without its ad (a restart used to lose the ad) is no job to apply to.
      done: !blank(input.jobText),
    },
    {
      key: "anschreiben",
      label: "Anschreiben",
      view: "bewerbung",
      hint: "Lass Kestrune ein Anschreiben erstellen — oder schreib selbst, mit Echtheits-Check.",
      done: !blank(letter),
    },
    {
      key: "lebenslauf",
      label: "Lebenslauf",
      view: "lebenslauf",
      hint: "Pass deinen Lebenslauf auf die Stelle an und wähle eine Vorlage.",
      done: !blank(cv),
    },
    {
      key: "senden",
      label: "Prüfen & senden",
      view: "bewerbungen",
      hint: "Prüfe alles, exportiere als PDF und halte die Bewerbung in deiner Liste fest.",
      done: input.applicationCount > 0,
    },
  ];
}

// The first step not done; the last step when all are done.
export function currentStepIndex(steps: readonly Step[]): number {
  const open = steps.findIndex((step) => !step.done);
  return open === -1 ? steps.length - 1 : open;
}

const datePattern = /(\d{1,2})\.(\d{1,2})\.(\d{2,4})/g;

// An application counts when its date text holds a day.month.year date of this month.
export function effortsThisMonth(dates: readonly string[], now: Date): number {
  const month = now.getMonth() + 1;
  const year = now.getFullYear();
  return dates.filter((text) => {
    for (const match of text.matchAll(datePattern)) {
      const shortYear = Number(match[3]);
      const fullYear = shortYear < 100 ? 2000 + shortYear : shortYear;
      if (Number(match[2]) === month && fullYear === year) return true;
    }
    return false;
  }).length;
}

function clampGoal(value: number): number {
  return Math.min(60, Math.max(1, Math.round(value)));
}

export const DEFAULT_GOAL = 10;

// The stored goal: missing, 0 or not a number gives the default.
export function storedGoal(text: string): number {
  const value = Number(text.trim());
  if (!Number.isFinite(value) || value === 0 || text.trim() === "") return DEFAULT_GOAL;
  return clampGoal(value);
}

// A typed goal: 0 or not a number counts as 1; anything else is clamped to 1..60.
export function typedGoal(text: string): number {
  const value = Number(text.trim());
  if (!Number.isFinite(value) || value === 0 || text.trim() === "") return 1;
  return clampGoal(value);
}

export function goalPercent(efforts: number, goal: number): number {
  return Math.min(100, Math.round((efforts / Math.max(1, goal)) * 100));
}

export function monthName(now: Date): string {
  return new Intl.DateTimeFormat("de-CH", { month: "long" }).format(now);
}
