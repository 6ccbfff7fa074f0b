// The progress line's steps from the shared state, for the start screen and the workspace.

import { applications } from "../applications/applications.svelte";
import type { ViewKey } from "../frame/views";
import { app } from "../frame/app.svelte";
import { profile } from "../profile/profile.svelte";
import { workspace } from "../workspace/workspace.svelte";
import { applicationSteps, currentStepIndex, type Step } from "./progress";

function result(): { anschreiben?: unknown } | null {
  const value = workspace.aiResult;
  return typeof value === "object" && value !== null ? (value as { anschreiben?: unknown }) : null;
}

export function currentSteps(): Step[] {
  return applicationSteps({
    firstName: profile.field("vorname"),
    lastName: profile.field("nachname"),
    jobText: workspace.jobText,
    result: result(),
    editLetter: workspace.editLetter,
    editCv: workspace.editCv,
    cvText: workspace.cvText,
    applicationCount: applications.list.length,
  });
}

export { currentStepIndex };

export function jumpTo(step: { view: ViewKey }): void {
  app.open(step.view);
}
