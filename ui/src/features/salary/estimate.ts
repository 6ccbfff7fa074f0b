// The salary check: the fixed list of Swiss salary calculators and the quick AI estimate,
// a plain-text call whose answer is shown as it comes. Nothing here is stored or counted.

import { currentContext, type AiContext } from "../ai/calls";
import { errorText, plainCall } from "../ai/client";
import { paidPresses, pressKeys } from "../ai/presses.svelte";
import { hasAiAccess } from "../ai/settings";

export interface Calculator {
  name: string;
  url: string;
  note: string;
}

export const calculators: readonly Calculator[] = [
  {
    name: "Salarium (Bund / BFS)",
    url: "https://www.gate.bfs.admin.ch/salarium/public/index.html",
    note: "offizieller Lohnrechner des Bundes",
  },
  { name: "lohncheck.ch", url: "https://www.lohncheck.ch", note: "Lohnvergleich nach Beruf & Region" },
  { name: "jobs.ch Lohnrechner", url: "https://www.jobs.ch/de/lohnrechner/", note: "Lohnrechner von jobs.ch" },
  { name: "lohnrechner.ch", url: "https://www.lohnrechner.ch", note: "Löhne nach Branche" },
  { name: "jobup.ch salaire (Romandie)", url: "https://www.jobup.ch/fr/salaire/", note: "für die Westschweiz" },
];

export const SALARY_SYSTEM_PROMPT = [
  "Du bist ein nüchterner Schweizer Lohn-Experte. Gib eine GROBE Brutto-Jahreslohn-Bandbreite in CHF für den Schweizer Arbeitsmarkt. Erfinde keine Scheingenauigkeit und sei ehrlich über Unsicherheit. Schreibe auf Deutsch (Deutschschweiz, 'ss' statt scharfem s). Schliesse IMMER mit dem Hinweis, dass dies nur eine grobe Schätzung ist und mit einem offiziellen Lohnrechner (z. B. Salarium des Bundes) zu prüfen ist.",
  "GIB ZUSÄTZLICH den ungefähren Brutto-MONATSLOHN an — und zwar für BEIDE üblichen Varianten: bei 12 Monatslöhnen (Jahreslohn geteilt durch 12) UND bei 13 Monatslöhnen (Jahreslohn geteilt durch 13; ein 13. Monatslohn ist in der Schweiz häufig). Stelle Jahres- und Monatswerte kurz und übersichtlich dar (z. B. als kleine Aufstellung), gerundet auf runde Hundert.",
].join("\n\n");

export interface SalaryQuestion {
  occupation: string;
  region: string;
  years: string;
}

// The three values go in as typed; only an empty one is replaced.
export function salaryPrompt(question: SalaryQuestion): string {
  return [
    "Beruf/Funktion: " + (question.occupation !== "" ? question.occupation : "(nicht angegeben)"),
    "Region/Kanton: " + (question.region !== "" ? question.region : "Schweiz allgemein"),
    "Berufserfahrung: " + (question.years !== "" ? question.years : "unbekannt") + " Jahre.",
    "Gib eine realistische Brutto-Jahreslohn-Bandbreite (CHF), dazu den Brutto-Monatslohn bei 12 und bei 13 Monatslöhnen, plus kurze Einordnung.",
  ].join("\n");
}

export const NO_KEY_MESSAGE = "Kein KI-Schlüssel hinterlegt — trag ihn unter Einstellungen → ⚙️ KI-Einstellungen ein.";
export const FAILURE_PREFIX = "Lohn-Schätzung fehlgeschlagen: ";

export type EstimateOutcome = { result: string } | { error: string };

export async function estimateSalary(question: SalaryQuestion, context: AiContext = currentContext()): Promise<EstimateOutcome> {
  if (!hasAiAccess(context.settings)) return { error: NO_KEY_MESSAGE };
  try {
    const text = await paidPresses.answered(pressKeys.salary, () =>
      plainCall(context.settings, { system: SALARY_SYSTEM_PROMPT, prompt: salaryPrompt(question), maxTokens: 900 }, context.transport),
    );
    return { result: text };
  } catch (error) {
    return { error: FAILURE_PREFIX + errorText(error) };
  }
}
