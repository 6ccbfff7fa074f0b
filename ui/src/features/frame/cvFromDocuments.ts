// The CV text taken from the stored documents: the joined texts of every document of kind
// "lebenslauf" without their "=== name ===" header lines.

import { call } from "../../lib/bridge";
import { askToReplaceFields, replaceDoors } from "../ai/flows";
import { workspace } from "../workspace/workspace.svelte";

// A header line goes together with the white space after it, so two CVs stay one blank
// line apart instead of gaining the header's line as a second one.
export function withoutHeaderLines(text: string): string {
  const kept: string[] = [];
  let afterHeader = false;
  for (const line of text.split("\n")) {
    if (line.startsWith("=== ") && line.endsWith(" ===")) {
      afterHeader = true;
      continue;
    }
    if (afterHeader) {
      const rest = line.trimStart();
      if (rest === "") continue;
      kept.push(rest);
      afterHeader = false;
    } else {
      kept.push(line);
    }
  }
  return kept.join("\n").trim();
}

// Resolves true when a CV was found and became the workspace's CV text. Automatic (at
// start, into an empty field) it is silent when none is found; by button it says so in the
// workspace's note, and it replaces a CV text of the user's own only on yes.
export async function loadCvFromDocuments(automatic: boolean): Promise<boolean> {
  let text: string;
  try {
    text = withoutHeaderLines(String((await call<string>("documents_text", { kinds: ["lebenslauf"] })) ?? ""));
  } catch {
    return false;
  }
  if (text === "") {
    if (!automatic)
      workspace.cvNote = "Kein Lebenslauf in deinen Dokumenten gefunden — füge ihn unter Mein Profil → Dokumente hinzu.";
    return false;
  }
  if (!automatic && !(await askToReplaceFields([workspace.cvChange(text)], replaceDoors.cvFromDocuments))) return false;
  workspace.loadCv(text);
  workspace.cvNote = automatic
    ? "✓ Lebenslauf automatisch aus deinen Dokumenten geladen."
    : "✓ Lebenslauf aus deinen Dokumenten geladen.";
  return true;
}
