import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { keys } from "../../lib/keys";
import { manualResult } from "./generation";
import { duplicateOf } from "./panes";

async function freshWorkspace() {
  vi.resetModules();
  return (await import("./workspace.svelte")).workspace;
}

beforeEach(() => window.localStorage.clear());

describe("workspace state", () => {
  it("restores the stored result in its full shape without touching the editors", async () => {
    window.localStorage.setItem(keys.aiResult, JSON.stringify({ anschreiben: "KI-Brief", cv_optimiert: "KI-CV", hinweise: 3 }));
    window.localStorage.setItem(keys.editLetter, "Mein Brief");
    const workspace = await freshWorkspace();
    expect(workspace.aiResult).toEqual(manualResult("KI-Brief", "KI-CV"));
    expect(workspace.editLetter).toBe("Mein Brief");
    expect(JSON.parse(window.localStorage.getItem(keys.aiResult) ?? "")).toEqual(manualResult("KI-Brief", "KI-CV"));
    // The same result again (a reload of the same application) keeps the edited letter.
    workspace.aiResult = manualResult("KI-Brief", "KI-CV");
    expect(workspace.editLetter).toBe("Mein Brief");
  });

  it.each([["{kaputt"], ['"Text"'], ["[1]"]])("counts the stored value %s as no result", async (stored) => {
    window.localStorage.setItem(keys.aiResult, stored);
    const workspace = await freshWorkspace();
    expect(workspace.aiResult).toBeNull();
    expect(window.localStorage.getItem(keys.aiResult)).toBeNull();
  });

  it("fills the editors from a result with another pair and clears the deselected keywords", async () => {
    const workspace = await freshWorkspace();
    workspace.deselected = ["SAP"];
    workspace.aiResult = { anschreiben: "Brief 1", cv_optimiert: "CV 1" };
    expect([workspace.editLetter, workspace.editCv, workspace.deselected]).toEqual(["Brief 1", "CV 1", []]);
    workspace.editLetter = "Brief 1 bearbeitet";
    workspace.deselected = ["SAP"];
    workspace.aiResult = { ...manualResult("Brief 1", "CV 1"), hinweise: "neu" };
    expect([workspace.editLetter, workspace.deselected]).toEqual(["Brief 1 bearbeitet", ["SAP"]]);
    workspace.aiResult = manualResult("Brief 1", "CV 2");
    expect([workspace.editLetter, workspace.editCv]).toEqual(["Brief 1", "CV 2"]);
    expect(window.localStorage.getItem(keys.editLetter)).toBe("Brief 1");
  });

  it("changes the result without refilling the editors and keeps them when it is cleared", async () => {
    const workspace = await freshWorkspace();
    workspace.aiResult = manualResult("Brief", "CV lang");
    workspace.editLetter = "Eigener Brief";
    workspace.updateResult(manualResult("Brief", "CV kurz"));
    expect([workspace.editLetter, workspace.editCv, workspace.aiResult?.cv_optimiert]).toEqual(["Eigener Brief", "CV lang", "CV kurz"]);
    workspace.aiResult = null;
    expect(workspace.editLetter).toBe("Eigener Brief");
    expect(window.localStorage.getItem(keys.aiResult)).toBeNull();
  });

  it("starts a new application with everything but the CV cleared, and fills the editors again", async () => {
    const workspace = await freshWorkspace();
    workspace.cvText = "Mein CV";
    workspace.jobText = "Koch";
    workspace.jobUrl = "https://x";
    workspace.aiResult = manualResult("Brief", "CV");
    workspace.answers = { 0: "Ja" };
    workspace.clearApplication();
    expect([workspace.cvText, workspace.jobText, workspace.jobUrl, workspace.aiResult, workspace.editLetter, workspace.editCv]).toEqual([
      "Mein CV",
      "",
      "",
      null,
      "",
      "",
    ]);
    expect(workspace.answers).toEqual({});
    workspace.aiResult = manualResult("Brief", "CV");
    expect(workspace.editLetter).toBe("Brief");
  });
});

describe("the ad's job title before any analysis", () => {
  const employerFirst = "Transporte Wälti AG\nChauffeur Kat. C/CE 100%\nText";

  async function followed(answers: Record<string, string>) {
    vi.useFakeTimers();
    const workspace = await freshWorkspace();
    const asked: string[] = [];
    window.__merovant = {
      invoke: async (name: string, args: Record<string, unknown> = {}) => {
        if (name !== "analyze_text") return null;
        expect(args.cv).toBe("");
        asked.push(String(args.job));
        return { job_title: answers[String(args.job)] ?? "" };
      },
      listen: () => () => {},
      channel: () => 0,
    };
    return { workspace, asked };
  }

  afterEach(() => {
    vi.useRealTimers();
    delete window.__merovant;
  });

  it("asks the analysis once the ad rests for 400 ms, and names the position the saved application carries", async () => {
    const { workspace, asked } = await followed({ [employerFirst]: "Chauffeur Kat. C/CE" });
    let cancel = workspace.followTitle("Transporte");
    workspace.jobText = "Transporte";
    cancel();
    workspace.jobText = employerFirst;
    cancel = workspace.followTitle(employerFirst);
    await vi.advanceTimersByTimeAsync(399);
    expect(asked).toEqual([]);
    await vi.advanceTimersByTimeAsync(1);
    expect(asked).toEqual([employerFirst]);
    expect(workspace.jobTitle()).toBe("Chauffeur Kat. C/CE");
    const saved = [{ titel: "Chauffeur Kat. C/CE", datum: "5.2.2026" }];
    expect(duplicateOf("", workspace.jobText, saved, workspace.jobTitle())?.datum).toBe("5.2.2026");
    // The same ad again asks nothing more.
    workspace.followTitle(employerFirst);
    await vi.advanceTimersByTimeAsync(1000);
    expect(asked).toHaveLength(1);
  });

  it("drops an answer for an ad that was changed meanwhile, and falls back to the report's title", async () => {
    const { workspace } = await followed({ [employerFirst]: "Chauffeur Kat. C/CE" });
    workspace.jobText = employerFirst;
    workspace.followTitle(employerFirst);
    workspace.report = { job_title: "Disponent" };
    workspace.jobText = employerFirst + " geändert";
    await vi.advanceTimersByTimeAsync(400);
    expect(workspace.jobTitle()).toBe("Disponent");
  });

  it("leaves a blank ad alone", async () => {
    const { workspace, asked } = await followed({});
    workspace.followTitle("  \n ");
    await vi.advanceTimersByTimeAsync(1000);
    expect([asked, workspace.jobTitle()]).toEqual([[], ""]);
  });
});
