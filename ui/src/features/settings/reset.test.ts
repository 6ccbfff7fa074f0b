import { describe, expect, it, vi } from "vitest";
import { keys, perUserKeys, settingsKeptOnReset } from "../../lib/keys";
import { keysRemovedOnReset, resetAllData, type ResetDependencies } from "./reset";

const everyKey = [...Object.values(keys), "merovant_u_bert_cv", "merovant_u_anna_cv", "fremd_key"];

describe("keysRemovedOnReset", () => {
  it("keeps the nine settings and removes every other key of the page", () => {
    const removed = keysRemovedOnReset(everyKey, false, "anna");
    const left = everyKey.filter((key) => !removed.includes(key));
    expect(left.sort()).toEqual([...settingsKeptOnReset, "merovant_u_bert_cv", "fremd_key"].sort());
    expect(removed).toContain("merovant_ki_token");
    expect(removed).toContain("merovant_update_log");
    expect(removed).toContain("merovant_onboarded");
  });

  it("also keeps the applications and the profile when the saved data stays", () => {
    const removed = keysRemovedOnReset(everyKey, true, null);
    const left = everyKey.filter((key) => !removed.includes(key));
    expect(left.sort()).toEqual(
      [...settingsKeptOnReset, keys.applications, keys.profile, keys.unsaved, "merovant_u_bert_cv", "merovant_u_anna_cv", "fremd_key"].sort(),
    );
    expect(removed).toEqual(expect.arrayContaining(perUserKeys.filter((key) => !([keys.applications, keys.profile, keys.unsaved] as string[]).includes(key))));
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
    activeSlug: "anna",
  };
  return { deps, removed, calls, messages, failWith: (error: string) => (answer = async () => Promise.reject(error)) };
}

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
  });

  it("keeps the saved data on \"Nein, behalten\"", async () => {
    const { deps, removed, calls } = dependencies({ second: "no" });
    await resetAllData(deps);
    expect(calls).toEqual([["reset_all_data", { moveTo: null, clearSavedData: false }]]);
    expect(removed).toEqual(["merovant_cv"]);
    expect(deps.reload).toHaveBeenCalledOnce();
  });

  it("moves the saved data into the chosen folder and says so", async () => {
    const { deps, removed, calls, messages } = dependencies({ second: "ok", backup: "ok", folder: "/tmp/x" });
    await resetAllData(deps);
    expect(calls).toEqual([["reset_all_data", { moveTo: "/tmp/x", clearSavedData: true }]]);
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
