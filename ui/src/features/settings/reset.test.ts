import { describe, expect, it, vi } from "vitest";
import { keys, perUserKeys, settingsKeptOnReset } from "../../lib/keys";
import { firstQuestion, keysRemovedOnReset, namedOnReset, resetAllData, resetFates, type ResetDependencies } from "./reset";

const everyKey = [...Object.values(keys), "merovant_u_bert_cv", "merovant_u_anna_cv", "merovant_u_anna_bewerbungen", "merovant_neu_unbekannt", "fremd_key"];

// The work every reset removes, as the first question names it.
const WORK = [keys.cv, keys.jobText, keys.jobUrl, keys.editLetter, keys.editCv, keys.aiResult, keys.loadedApplication, keys.studioResult, keys.studioCv, keys.studioDraft, keys.cvMaker, keys.jobFavourites, keys.certificateReport];
const SAVED_DATA = [keys.applications, keys.applicationChanges, keys.profile, keys.unsaved, keys.onboarded];

describe("keysRemovedOnReset", () => {
  it("places every key of the page, so none is removed without being named", () => {
    expect(Object.keys(resetFates).sort()).toEqual(Object.values(keys).sort());
  });

  it.each<[string, boolean, string[]]>([
    ["„Nein, behalten“ removes the named work and the active account's kept copy of it", true, [...WORK, "merovant_u_anna_cv"]],
    ["„Ja, löschen“ removes the saved data and the onboarding flag as well", false, [...WORK, ...SAVED_DATA, "merovant_u_anna_cv", "merovant_u_anna_bewerbungen"]],
  ])("%s", (_name, keepSavedData, removed) => {
    expect(keysRemovedOnReset(everyKey, keepSavedData, "anna").sort()).toEqual(removed.sort());
  });

  it("keeps the settings, the AI access and its cost totals, the preferences and every key it does not know", () => {
    const removed = keysRemovedOnReset(everyKey, false, "anna");
    for (const key of [...settingsKeptOnReset, keys.aiEndpoint, keys.aiToken, keys.aiCalls, keys.aiCost, keys.customTemplates, keys.updateLog, "merovant_neu_unbekannt", "merovant_u_bert_cv", "fremd_key"])
      expect(removed).not.toContain(key);
  });

  it("removes every working copy of the account that the user switch keeps", () => {
    expect(keysRemovedOnReset(everyKey, false, null)).toEqual(expect.arrayContaining([...perUserKeys]));
  });
});

describe("the first question", () => {
  it("names everything every reset removes", () => {
    expect(firstQuestion).toBe(
      "Zurückgesetzt werden: dein Lebenslauf-Text, die Stellenanzeige mit ihrem Link, Anschreiben und Lebenslauf der aktuellen Bewerbung (auch ein nicht gespeichertes KI-Ergebnis), der Lebenslauf im Lebenslauf-Studio, das Formular von „✨ CV erstellen“, deine Job-Favoriten und der Dokumenten-Cache mit der Zeugnis-Auswertung.\n\n" +
        "Deine Einstellungen (API-Schlüssel für Claude, Adzuna …, KI-Zugang, Vorlagen, RAV-Ziel) UND deine schreibgeschützten Originaldokumente bleiben erhalten.\n\n" +
        "Im nächsten Schritt fragen wir, ob auch deine Bewerbungen + Profil gelöscht werden sollen.",
    );
    for (const named of namedOnReset()) expect(firstQuestion).toContain(named);
  });
});

function dependencies(answers: { first?: boolean; second?: "ok" | "no" | "cancel"; backup?: "ok" | "no" | "cancel"; folder?: string | null }) {
  const removed: string[] = [];
  const calls: [string, Record<string, unknown>][] = [];
  const messages: string[] = [];
  let answer: () => Promise<unknown> = async () => ({ files_removed: 0, files_moved: 2, moved_to: "/tmp/x/Meine Bewerbungsunterlagen" });
  const deps: ResetDependencies = {
    confirm: vi.fn(async () => answers.first ?? true),
    ask: vi.fn(async (_text, options) => (options.title === "Vorher sichern?" ? (answers.backup ?? "no") : (answers.second ?? "no"))),
    chooseFolder: vi.fn(async () => answers.folder ?? null),
    call: vi.fn(async (name: string, args: Record<string, unknown>) => {
      calls.push([name, args]);
      return answer();
    }) as ResetDependencies["call"],
    message: vi.fn(async (text: string) => {
      messages.push(text);
    }),
    storedKeys: () => ["merovant_cv", "merovant_model", "merovant_bewerbungen"],
    remove: (key) => removed.push(key),
    reload: vi.fn(),
    leave: vi.fn(async (reset: () => Promise<boolean>) => reset()),
    activeSlug: "anna",
  };
  return { deps, removed, calls, messages, failWith: (error: string) => (answer = async () => Promise.reject(error)) };
}

// The store's copies of the CV text, the ad and the CV maker's form would come back at the
// next start without.
const emptiedCopies = ["Lebenslauf", "Stellenanzeige", "CvMaker"].map((name) => ["save_app_data", { name, json: "" }]);

describe("resetAllData", () => {
  it.each([
    { answers: { first: false }, asked: 0 },
    { answers: { second: "cancel" as const }, asked: 1 },
    { answers: { second: "ok" as const, backup: "cancel" as const }, asked: 2 },
    { answers: { second: "ok" as const, backup: "ok" as const, folder: null }, asked: 2 },
  ])("stops without a change: $answers", async ({ answers, asked }) => {
    const { deps, removed, calls } = dependencies(answers);
    await expect(resetAllData(deps)).resolves.toBe("");
    expect(deps.ask).toHaveBeenCalledTimes(asked);
    expect(calls).toEqual([]);
    expect(removed).toEqual([]);
    expect(deps.reload).not.toHaveBeenCalled();
    expect(deps.leave).not.toHaveBeenCalled();
  });

  // A save tried again after the store's reset would bring back what the reset removed.
  it.each<[string, Parameters<typeof dependencies>[0], string | null, boolean]>([
    ["a reset", { second: "ok", backup: "no" }, null, true],
    ["a reset whose backup fails", { second: "ok", backup: "ok", folder: "/nur-lesbar" }, "Keine Berechtigung", false],
  ])("runs %s with the page's saves held, and lets them go on when it stops", async (_, answers, failure, left) => {
    const { deps, calls, failWith } = dependencies(answers);
    if (failure !== null) failWith(failure);
    let held = false;
    const heldCalls: boolean[] = [];
    const call = deps.call;
    deps.call = (async (name: string, args: Record<string, unknown>) => {
      heldCalls.push(held);
      return call(name, args);
    }) as ResetDependencies["call"];
    deps.leave = vi.fn(async (reset: () => Promise<boolean>) => {
      held = true;
      const result = await reset();
      held = false;
      return result;
    });
    await resetAllData(deps);
    expect(calls.length).toBeGreaterThan(0);
    expect(heldCalls.every((inside) => inside)).toBe(true);
    await expect(vi.mocked(deps.leave).mock.results[0].value).resolves.toBe(left);
  });

  it("keeps the saved data on \"Nein, behalten\"", async () => {
    const { deps, removed, calls } = dependencies({ second: "no" });
    await resetAllData(deps);
    expect(calls).toEqual([["reset_all_data", { moveTo: null, clearSavedData: false }], ...emptiedCopies]);
    expect(removed).toEqual(["merovant_cv"]);
    expect(deps.reload).toHaveBeenCalledOnce();
  });

  it("moves the saved data into the chosen folder and says so", async () => {
    const { deps, removed, calls, messages } = dependencies({ second: "ok", backup: "ok", folder: "/tmp/x" });
    await resetAllData(deps);
    expect(calls).toEqual([["reset_all_data", { moveTo: "/tmp/x", clearSavedData: true }], ...emptiedCopies]);
    expect(messages).toEqual(["2 Datei(en) gesichert nach:\n/tmp/x/Meine Bewerbungsunterlagen"]);
    expect(removed).toEqual(["merovant_cv", "merovant_bewerbungen"]);
  });

  it("stops before the local clean-up when the chosen backup fails", async () => {
    const { deps, removed, failWith } = dependencies({ second: "ok", backup: "ok", folder: "/nur-lesbar" });
    failWith("Zielordner nicht erstellbar: Keine Berechtigung");
    await expect(resetAllData(deps)).resolves.toBe("Zurücksetzen fehlgeschlagen: Zielordner nicht erstellbar: Keine Berechtigung");
    expect(removed).toEqual([]);
    expect(deps.reload).not.toHaveBeenCalled();
  });

  it("goes on with the local clean-up when the store's reset fails without a backup", async () => {
    const { deps, removed, failWith } = dependencies({ second: "ok", backup: "no" });
    failWith("Dokumente-Ordner nicht gefunden");
    await expect(resetAllData(deps)).resolves.toBe("");
    expect(removed).toEqual(["merovant_cv", "merovant_bewerbungen"]);
    expect(deps.reload).toHaveBeenCalledOnce();
  });
});
