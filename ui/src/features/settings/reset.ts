// The reset of all data from the settings screen: three questions, the store's reset
// (optionally moving the saved data into a backup folder), then exactly the keys the
// questions name go, and the page reloads. The first question names the work every reset
// removes (the current texts, the CV maker's form, the job favourites, the document cache);
// the second the saved data that "Ja, löschen" removes as well. Settings and preferences
// (keys, AI access, templates, goal, update history …) are kept, and so are the other
// accounts' kept copies and any key the page does not know.
//
// Closing the second or third question stops the reset, and so does a backup that fails:
// the user asked for a copy, so nothing is removed without one.

import { KEY_PREFIX, keys } from "../../lib/keys";
import { isStashKey, stashKey } from "../frame/perUserReset";

// What the reset does with a key of the page: removed by every reset as the work the first
// question names, removed only with the saved data, or kept.
export type ResetFate = { removed: "always"; named: string; storeCopy?: string } | { removed: "withSavedData" } | { removed: "never" };

const always = (named: string, storeCopy?: string): ResetFate => ({ removed: "always", named, ...(storeCopy ? { storeCopy } : {}) });
const WITH_SAVED_DATA: ResetFate = { removed: "withSavedData" };
const KEPT: ResetFate = { removed: "never" };

const CURRENT_APPLICATION = "Anschreiben und Lebenslauf der aktuellen Bewerbung (auch ein nicht gespeichertes KI-Ergebnis)";
const JOB_AD = "die Stellenanzeige mit ihrem Link";
const STUDIO_CV = "der Lebenslauf im Lebenslauf-Studio";

// Every key of the page with its fate; a key added to the page must be placed here.
export const resetFates: Readonly<Record<string, ResetFate>> = {
  [keys.cv]: always("dein Lebenslauf-Text", "Lebenslauf"),
  [keys.jobText]: always(JOB_AD, "Stellenanzeige"),
  [keys.jobUrl]: always(JOB_AD),
  [keys.editLetter]: always(CURRENT_APPLICATION),
  [keys.editCv]: always(CURRENT_APPLICATION),
  [keys.aiResult]: always(CURRENT_APPLICATION),
  [keys.loadedApplication]: always(CURRENT_APPLICATION),
  [keys.studioResult]: always(STUDIO_CV),
  [keys.studioCv]: always(STUDIO_CV),
  [keys.studioDraft]: always(STUDIO_CV),
  [keys.cvMaker]: always("das Formular von „✨ CV erstellen“", "CvMaker"),
  [keys.jobFavourites]: always("deine Job-Favoriten"),
  [keys.certificateReport]: always("der Dokumenten-Cache mit der Zeugnis-Auswertung"),

  [keys.applications]: WITH_SAVED_DATA,
  // The changes of the applications that the store has not answered yet.
  [keys.applicationChanges]: WITH_SAVED_DATA,
  [keys.profile]: WITH_SAVED_DATA,
  // Which of the two the store holds only in an older version; it goes with them.
  [keys.unsaved]: WITH_SAVED_DATA,
  // Whether local storage may hold writes that a full disk kept off it; the saves clear it.
  [keys.savesInDoubt]: KEPT,
  // A new customer is greeted again; a user who keeps the profile is not asked for a name.
  [keys.onboarded]: WITH_SAVED_DATA,

  [keys.apiKey]: KEPT,
  [keys.model]: KEPT,
  [keys.adzunaId]: KEPT,
  [keys.adzunaKey]: KEPT,
  [keys.joobleKey]: KEPT,
  [keys.rapidapiKey]: KEPT,
  [keys.careerjetAffid]: KEPT,
  [keys.zefixUser]: KEPT,
  [keys.zefixPass]: KEPT,
  [keys.aiEndpoint]: KEPT,
  [keys.aiToken]: KEPT,
  // The count and cost of the AI calls so far: the user's own bookkeeping of what was paid.
  [keys.aiCalls]: KEPT,
  [keys.aiCost]: KEPT,
  [keys.cvTemplate]: KEPT,
  [keys.customTemplates]: KEPT,
  [keys.phraseHighlight]: KEPT,
  [keys.guidedStart]: KEPT,
  [keys.monthlyGoal]: KEPT,
  [keys.navCollapsed]: KEPT,
  [keys.updateLog]: KEPT,
  [keys.lastVersion]: KEPT,
  [keys.pendingUpdate]: KEPT,
  [keys.updateDismissedVersion]: KEPT,
  [keys.moduleWorkTraining]: KEPT,
  [keys.moduleSheltered]: KEPT,
};

function fateOf(key: string): ResetFate {
  return Object.hasOwn(resetFates, key) ? resetFates[key] : KEPT;
}

// The work every reset removes, each named once, in the table's order.
export function namedOnReset(): string[] {
  const named: string[] = [];
  for (const fate of Object.values(resetFates)) if (fate.removed === "always" && !named.includes(fate.named)) named.push(fate.named);
  return named;
}

// The store's copies of the removed work, emptied so that a start does not bring them back.
export function storeCopiesEmptiedOnReset(): string[] {
  return Object.values(resetFates).flatMap((fate) => (fate.removed === "always" && fate.storeCopy ? [fate.storeCopy] : []));
}

function joinedAsList(parts: readonly string[]): string {
  return parts.length <= 1 ? parts.join("") : `${parts.slice(0, -1).join(", ")} und ${parts[parts.length - 1]}`;
}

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
  // Runs the reset with the page's saves held back (see saves.leave).
  leave(reset: () => Promise<boolean>): Promise<boolean>;
  // The active account, whose kept copies (if any) go with the rest; other accounts keep theirs.
  activeSlug: string | null;
}

// The keys that the local clean-up removes: what the questions named, also where it is kept
// for the active account under a key of its own, which a later switch would bring back.
export function keysRemovedOnReset(stored: readonly string[], keepSavedData: boolean, activeSlug: string | null): string[] {
  const activeStash = activeSlug === null ? null : stashKey(activeSlug, KEY_PREFIX);
  return stored.filter((key) => {
    let own = key;
    if (isStashKey(key)) {
      if (activeStash === null || !key.startsWith(activeStash)) return false;
      own = KEY_PREFIX + key.slice(activeStash.length);
    }
    const fate = fateOf(own);
    return fate.removed === "always" || (fate.removed === "withSavedData" && !keepSavedData);
  });
}

export const firstQuestion = [
  `Zurückgesetzt werden: ${joinedAsList(namedOnReset())}.`,
  "Deine Einstellungen (API-Schlüssel für Claude, Adzuna …, KI-Zugang, Vorlagen, RAV-Ziel) UND deine schreibgeschützten Originaldokumente bleiben erhalten.",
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
  let stopped = "";
  // From the store's reset on, no save of the page may bring back what it removed.
  await deps.leave(async () => {
    try {
      const summary = await deps.call<ResetSummary>("reset_all_data", { moveTo, clearSavedData });
      if (summary?.moved_to && summary.files_moved > 0) {
        await deps.message(`${summary.files_moved} Datei(en) gesichert nach:\n${summary.moved_to}`, {
          title: "Daten gesichert",
          kind: "info",
        });
      }
    } catch (error) {
      if (moveTo !== null) {
        stopped = "Zurücksetzen fehlgeschlagen: " + String(error);
        return false;
      }
    }
    for (const name of storeCopiesEmptiedOnReset()) await deps.call("save_app_data", { name, json: "" }).catch(() => {});
    for (const key of keysRemovedOnReset(deps.storedKeys(KEY_PREFIX), !clearSavedData, deps.activeSlug)) deps.remove(key);
    deps.reload();
    return true;
  });
  return stopped;
}
