// "Laden →": puts a saved application back into the workspace, so its job ad, link, letter
// and CV can be worked on again. The workspace's duplicate warning opens records this way too.

import { replaceDoors } from "../ai/flows";
import { app } from "../frame/app.svelte";
import { workspace } from "../workspace/workspace.svelte";
import type { Application } from "./applications.svelte";

// The generation result that a loaded record stands for: its letter and CV, nothing else.
// The shortening proposals are an empty list too, so the result has every field a fresh one has.
export function loadedResult(record: Application): Record<string, unknown> {
  return {
    anschreiben: record.anschreiben ?? "",
    cv_optimiert: record.cv_optimiert ?? "",
    cv_vorschlaege: [],
    eingebaute_keywords: [],
    hinweise: "",
    rueckfragen: [],
    kuerzungen: [],
  };
}

// Asks first when the workspace's letter or CV holds edits or a result that are not saved,
// else when its ad field holds text of the user's own; no leaves the workspace as it is and
// stays on this screen.
export async function loadApplication(record: Application): Promise<void> {
  const may = workspace.askToLeaveJob(record.job ?? "", replaceDoors.loadApplication, replaceDoors.adFromApplication);
  if (may !== true && !(await may)) return;
  workspace.loadJob(record.job ?? "", record.url ?? "");
  // The next save offers to update this record rather than file it a second time.
  workspace.loadedApplication = record;
  workspace.report = null;
  workspace.replaceResult(loadedResult(record));
  app.open("bewerbung");
  try {
    window.scrollTo({ top: 0, behavior: "smooth" });
  } catch {
    // An engine without scrolling has nothing to scroll.
  }
}
