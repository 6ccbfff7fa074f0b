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

describe("the ad, its link and the application it was loaded from", () => {
  const ADLER = "Köchin EFZ 100%\nHotel Adler, Zürich\n\nWir suchen eine Köchin mit Erfahrung in der à-la-carte-Küche.";
  const POST = "Servicefachfrau 60%\nRestaurant Post, Thun\n\nDu bedienst unsere Gäste freundlich und speditiv.";
  const LINK = "https://jobs.example/adler";
  const record = { id: "1", titel: "Köchin EFZ 100%", datum: "5.1.2026", job: ADLER, url: LINK, status: "beworben", art: "", anschreiben: "", cv_optimiert: "" };

  async function loaded() {
    const workspace = await freshWorkspace();
    const { applications } = await import("../applications/applications.svelte");
    applications.list = [record];
    workspace.loadJob(ADLER, LINK);
    workspace.loadedApplication = applications.list[0];
    return workspace;
  }

  // Each way the ad can change, the link and the loaded application after it.
  it.each<[string, (workspace: Awaited<ReturnType<typeof loaded>>) => void, string, boolean]>([
    ["another ad pasted over it drops both", (w) => (w.jobText = POST), "", false],
    ["an edit keeps both", (w) => (w.jobText = ADLER.replace("Erfahrung", "viel Erfahrung")), LINK, true],
    ["a cleared field keeps both", (w) => (w.jobText = ""), LINK, true],
    ["a cleared field, then another ad, drops both", (w) => ((w.jobText = ""), (w.jobText = POST)), "", false],
    ["a cleared field, then the same ad again, keeps both", (w) => ((w.jobText = ""), (w.jobText = ADLER)), LINK, true],
    ["another ad with its own link keeps that link and ends the loaded application", (w) => w.loadJob(POST, "https://jobs.example/post"), "https://jobs.example/post", false],
    ["the same ad fetched again with its link keeps both", (w) => w.loadJob(ADLER + "\nKontakt: Frau Muster", LINK), LINK, true],
    ["a link typed into an emptied field belongs to the ad that comes", (w) => ((w.jobText = ""), (w.jobUrl = "https://jobs.example/post"), (w.jobText = POST)), "https://jobs.example/post", false],
  ])("%s", async (_name, change, link, stillLoaded) => {
    const workspace = await loaded();
    change(workspace);
    expect(workspace.jobUrl).toBe(link);
    expect(window.localStorage.getItem(keys.jobUrl)).toBe(link);
    expect(workspace.loadedApplication?.id ?? null).toBe(stillLoaded ? "1" : null);
  });

  it("a link typed into a new application stays with the first ad pasted", async () => {
    const workspace = await loaded();
    workspace.clearApplication();
    workspace.jobUrl = "https://jobs.example/post";
    workspace.jobText = POST;
    expect([workspace.jobUrl, workspace.loadedApplication]).toEqual(["https://jobs.example/post", null]);
  });

  it("keeps the ad and the loaded application over a restart", async () => {
    const workspace = await loaded();
    workspace.jobText = ADLER + " Korrigiert.";
    expect(window.localStorage.getItem(keys.jobText)).toBe(ADLER + " Korrigiert.");
    expect(window.localStorage.getItem(keys.loadedApplication)).toBe("1");
    const restarted = await freshWorkspace();
    const { applications } = await import("../applications/applications.svelte");
    applications.list = [record];
    expect([restarted.jobText, restarted.jobUrl, restarted.loadedApplication?.id]).toEqual([ADLER + " Korrigiert.", LINK, "1"]);
    // The restored ad is the one a new paste is compared with.
    restarted.jobText = POST;
    expect([restarted.jobUrl, restarted.loadedApplication]).toEqual(["", null]);
    expect(window.localStorage.getItem(keys.loadedApplication)).toBeNull();
  });
});
