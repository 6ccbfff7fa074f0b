import { beforeEach, describe, expect, it, vi } from "vitest";
import { keys } from "../../lib/keys";
import { manualResult } from "./generation";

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
