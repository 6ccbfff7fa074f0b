// One busy flag per AI entry point of the workspace and the CV studio. A flag only stops
// its own second start; different entry points may run side by side.

import { paidPresses } from "./presses.svelte";

export type FlowKey = "letterCreate" | "letterRecreate" | "cvCreate" | "cvAnswers" | "cvShorten";

class AiBusy {
  letterCreate = $state(false);
  letterRecreate = $state(false);
  cvCreate = $state(false);
  cvAnswers = $state(false);
  cvShorten = $state(false);

  // The button is off while its flow runs and for a moment after its answer came.
  blocked(key: FlowKey): boolean {
    return this[key] || paidPresses.resting(key);
  }
}

export const aiBusy = new AiBusy();

// Button label and the label while the flow runs.
export const flowLabels: Readonly<Record<FlowKey, { idle: string; busy: string }>> = {
  letterCreate: { idle: "Mit KI erstellen", busy: "Erstelle …" },
  letterRecreate: { idle: "📜 beantworten & Bewerbung neu erstellen", busy: "📜 baue ein …" },
  cvCreate: { idle: "✨ Lebenslauf verbessern", busy: "📜 Kestrune schreibt …" },
  cvAnswers: { idle: "✅ Antworten in den CV einbauen", busy: "📜 baut ein …" },
  cvShorten: { idle: "✂️ Auf 2–3 Seiten kürzen", busy: "📜 sucht Kürzungen …" },
};

// The create button's label in mode "erstellen".
export const CV_CREATE_LABEL = "🆕 Lebenslauf erstellen";
