import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { fails, installFakeShell, type FakeShell } from "../../lib/fakeShell";
import { nearlyFullStorage } from "../../lib/testStorage";
import { applications } from "../applications/applications.svelte";
import { cvMaker } from "../cvmaker/cvmaker.svelte";
import { profile } from "../profile/profile.svelte";
import { workspace } from "../workspace/workspace.svelte";
import { saves, STORAGE_FULL } from "./saves.svelte";

const DISK_FULL = "Speichern fehlgeschlagen: Kein Speicherplatz mehr frei (os error 28)";
// The line names the step once: the store's own "Speichern fehlgeschlagen: " gives way to it.
const DISK_FULL_REASON = "Kein Speicherplatz mehr frei (os error 28)";

let shell: FakeShell;

beforeEach(() => {
  localStorage.clear();
  saves.reset();
});
afterEach(() => {
  shell?.uninstall();
  vi.restoreAllMocks();
});

// The fake shell answers within the current task; this lets those answers arrive.
function answered(): Promise<void> {
  return new Promise((resolve) => setTimeout(resolve, 0));
}

describe("a failed save of the app data", () => {
  it.each([
    ["the applications", () => applications.save([{ id: "1", titel: "Koch", datum: "", job: "", status: "", art: "", anschreiben: "", cv_optimiert: "" }]), "Bewerbungen", "Speichern der Bewerbungen fehlgeschlagen: "],
    ["the profile", () => profile.setField("vorname", "Anna"), "Profil", "Speichern des Profils fehlgeschlagen: "],
  ])("of %s shows one line, notes the store's copy as older, and both go with the next good save", async (_, change, name, prefix) => {
    shell = installFakeShell({ save_app_data: fails(DISK_FULL) });
    change();
    await answered();
    expect(saves.lines).toEqual([prefix + DISK_FULL_REASON]);
    expect(localStorage.getItem("merovant_unsaved")).toBe(JSON.stringify([name]));
    const shown = saves.failures;
    change();
    await answered();
    // The same failure again leaves the line as it was: nothing new is announced.
    expect(saves.failures).toBe(shown);
    shell.answer("save_app_data", () => null);
    change();
    await vi.waitFor(() => expect(saves.lines).toEqual([]));
    expect(localStorage.getItem("merovant_unsaved")).toBeNull();
  });

  it("goes by the answer to the latest save when answers come late", async () => {
    const answers: ((failure: string | null) => void)[] = [];
    shell = installFakeShell({
      save_app_data: () => new Promise((resolve, reject) => answers.push((failure) => (failure === null ? resolve(null) : reject(failure)))),
    });
    profile.setField("vorname", "A");
    profile.setField("vorname", "An");
    await vi.waitFor(() => expect(answers).toHaveLength(2));
    answers[1](DISK_FULL);
    answers[0](null);
    await vi.waitFor(() => expect(saves.lines).toEqual(["Speichern des Profils fehlgeschlagen: " + DISK_FULL_REASON]));
    expect(localStorage.getItem("merovant_unsaved")).toBe('["Profil"]');
  });
});

describe("a failed local save", () => {
  it.each([
    ["the CV text", () => (workspace.cvText = "Mein CV " + Math.random()), "Speichern des Lebenslaufs fehlgeschlagen: "],
    ["the CV maker", () => cvMaker.patch({ vorname: "Anna " + Math.random() }), "Speichern des CV-Formulars fehlgeschlagen: "],
  ])("of %s shows one line until a write goes in", (_, change, prefix) => {
    const full = nearlyFullStorage(0);
    change();
    const shown = saves.failures;
    expect(saves.lines).toEqual([prefix + STORAGE_FULL]);
    change();
    expect(saves.failures).toBe(shown);
    full.mockRestore();
    change();
    expect(saves.lines).toEqual([]);
  });
});
