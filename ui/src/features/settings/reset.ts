// The reset of all data from the settings screen: three questions, the store's reset
// (optionally moving the saved data into a backup folder), then every "merovant_" key goes
// except the nine service settings and, when the user keeps the saved data, the
// applications list and the profile (with the note of which of them the store holds only
// in an older version); the page reloads.
//
// Closing the second or third question stops the reset, and so does a backup that fails:
// the user asked for a copy, so nothing is removed without one.

import { KEY_PREFIX, keys, settingsKeptOnReset } from "../../lib/keys";
import { isStashKey, stashKey } from "../frame/perUserReset";

export interface ResetSummary {
  files_removed: number;
  files_moved: number;
  moved_to: string | null;
}

type MessageKind = "info" | "warning" | "error";

export interface ResetDependencies {
  confirm(text: string, options: { title: string; kind: MessageKind; okLabel: string; cancelLabel: string }): Promise<boolean>;
  ask(
    text: string,
    options: { title: string; kind: MessageKind; okLabel: string; noLabel: string; cancelLabel: string },
  ): Promise<"ok" | "no" | "cancel">;
  chooseFolder(title: string): Promise<string | null>;
  call<T>(name: string, args: Record<string, unknown>): Promise<T>;
  message(text: string, options: { title: string; kind: MessageKind }): Promise<void>;
  storedKeys(prefix: string): string[];
  remove(key: string): void;
  reload(): void;
  // The active account, whose kept copies (if any) go with the rest; other accounts keep theirs.
  activeSlug: string | null;
}

// The keys that the local clean-up removes.
export function keysRemovedOnReset(stored: readonly string[], keepSavedData: boolean, activeSlug: string | null): string[] {
  const kept = new Set(settingsKeptOnReset);
  if (keepSavedData) {
    kept.add(keys.applications);
    kept.add(keys.profile);
    // The store keeps its files too; an older one of them must not replace the local copy.
    kept.add(keys.unsaved);
  }
  const activeStash = activeSlug === null ? null : stashKey(activeSlug, KEY_PREFIX);
  return stored.filter((key) => {
    if (!key.startsWith(KEY_PREFIX) || kept.has(key)) return false;
    if (isStashKey(key)) return activeStash !== null && key.startsWith(activeStash);
    return true;
  });
}

const firstQuestion = [
  "Zurückgesetzt werden: der aktuelle Lebenslauf- und Anzeigen-Text sowie der Dokumenten-Cache.",
  "Deine API-Schlüssel (Claude, Adzuna …) UND deine schreibgeschützten Originaldokumente bleiben erhalten.",
  "Im nächsten Schritt fragen wir, ob auch deine Bewerbungen + Profil gelöscht werden sollen.",
].join("\n\n");

const secondQuestion =
  "Sollen auch deine gespeicherten Bewerbungen + RAV-Liste und dein Profil gelöscht werden?\n\n" +
  "• Ja, löschen: alles weg — wie ein neuer Kunde.\n" +
  "• Nein, behalten: Bewerbungen, RAV-Liste und Profil bleiben erhalten.";

const backupQuestion =
  "Möchtest du deine Bewerbungen + RAV-Liste + Profil vorher in einen Ordner sichern? So kannst du sie später wieder zurückholen.";

// Resolves with the status line to show when the reset stopped with a failure; after a
// finished reset the page reloads.
export async function resetAllData(deps: ResetDependencies): Promise<string> {
  const go = await deps.confirm(firstQuestion, {
    title: "App zurücksetzen?",
    kind: "warning",
    okLabel: "Weiter",
    cancelLabel: "Abbrechen",
  });
  if (!go) return "";
  const clearing = await deps.ask(secondQuestion, {
    title: "Bewerbungen + RAV + Profil löschen?",
    kind: "warning",
    okLabel: "Ja, löschen",
    noLabel: "Nein, behalten",
    cancelLabel: "Abbrechen",
  });
  if (clearing === "cancel") return "";
  const clearSavedData = clearing === "ok";
  let moveTo: string | null = null;
  if (clearSavedData) {
    const backup = await deps.ask(backupQuestion, {
      title: "Vorher sichern?",
      kind: "info",
      okLabel: "Sichern (Ordner wählen)",
      noLabel: "Ohne Sicherung löschen",
      cancelLabel: "Abbrechen",
    });
    if (backup === "cancel") return "";
    if (backup === "ok") {
      moveTo = await deps.chooseFolder("Zielordner für die Sicherung wählen");
      if (!moveTo) return "";
    }
  }
  try {
    const summary = await deps.call<ResetSummary>("reset_all_data", { moveTo, clearSavedData });
    if (summary?.moved_to && summary.files_moved > 0) {
      await deps.message(`${summary.files_moved} Datei(en) gesichert nach:\n${summary.moved_to}`, {
        title: "Daten gesichert",
        kind: "info",
      });
    }
  } catch (error) {
    if (moveTo !== null) return "Zurücksetzen fehlgeschlagen: " + String(error);
  }
  for (const key of keysRemovedOnReset(deps.storedKeys(KEY_PREFIX), !clearSavedData, deps.activeSlug)) deps.remove(key);
  deps.reload();
  return "";
}
