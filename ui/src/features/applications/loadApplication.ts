// "Laden →": puts a saved application back into the workspace, so its job ad, link, letter
// and CV can be worked on again. The workspace's duplicate warning opens records this way too.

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

export function loadApplication(record: Application): void {
  workspace.jobText = record.job ?? "";
  workspace.jobUrl = record.url ?? "";
  workspace.report = null;
  workspace.aiResult = loadedResult(record);
  app.open("bewerbung");
  try {
    window.scrollTo({ top: 0, behavior: "smooth" });
  } catch {
    // An engine without scrolling has nothing to scroll.
  }
}
