import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { keys } from "../../lib/keys";
import { storageRead } from "../../lib/storage";
import { app } from "../frame/app.svelte";
import { workspace } from "../workspace/workspace.svelte";
import { jobSearch, NO_MORE_RESULTS, NO_RESULTS, NO_RESULTS_FREE } from "./jobSearch.svelte";
import type { JobListing } from "./listings";

interface Pending {
  name: string;
  args: Record<string, unknown>;
  resolve: (value: unknown) => void;
  reject: (reason: unknown) => void;
}

let pending: Pending[];

function installBridge() {
  pending = [];
  window.__merovant = {
    invoke: (name, args = {}) =>
      new Promise((resolve, reject) => {
        pending.push({ name, args, resolve, reject });
      }),
    listen: () => () => {},
    channel: () => 0,
  };
}

function calls(name: string): Pending[] {
  return pending.filter((entry) => entry.name === name);
}

const flush = () => new Promise((resolve) => setTimeout(resolve, 0));

function listing(index: number, extra: Partial<JobListing> = {}): JobListing {
  return {
    title: `Stelle ${index}`,
    company: "Muster AG",
    location: "Bern",
    url: `https://jobs.example/${index}`,
    description: `Beschreibung ${index}`,
    source: "Arbeitnow",
    ...extra,
  };
}

function page(from: number, count: number): JobListing[] {
  return Array.from({ length: count }, (_, offset) => listing(from + offset));
}

function resetForm() {
  jobSearch.closePreview();
  jobSearch.keyword = "";
  jobSearch.place = "";
  jobSearch.occupation = "";
  jobSearch.regions = [];
  jobSearch.pensum = "";
  jobSearch.workTraining = false;
  jobSearch.results = [];
  jobSearch.message = "";
  jobSearch.favouritesOnly = false;
  jobSearch.sort = "standard";
  jobSearch.source = "arbeitnow";
}

beforeEach(() => {
  window.localStorage.clear();
  installBridge();
  resetForm();
  jobSearch.refreshSettings();
});

afterEach(() => {
  delete window.__merovant;
});

async function answerSearch(...answers: (JobListing[] | { fail: string })[]) {
  const open = calls("search_jobs").filter((entry) => !("done" in entry));
  answers.forEach((answer, index) => {
    const entry = open[index];
    Object.assign(entry, { done: true });
    if ("fail" in answer) entry.reject(answer.fail);
    else entry.resolve(answer);
  });
  await flush();
}

describe("search", () => {
  it("refuses a query under two characters without calling anything", async () => {
    jobSearch.keyword = " a ";
    await jobSearch.search();
    expect(jobSearch.message).toBe("Bitte einen Suchbegriff eingeben oder eine Branche wählen.");
    expect(pending).toEqual([]);
  });

  it("sends all five stored values as text, the trimmed place and the page as a number", async () => {
    window.localStorage.setItem(keys.adzunaId, "id-1");
    window.localStorage.setItem(keys.adzunaKey, "key-1");
    jobSearch.refreshSettings();
    jobSearch.source = "adzuna";
    jobSearch.keyword = "a";
    jobSearch.pensum = "100%";
    jobSearch.place = "Bern ";
    const running = jobSearch.search();
    expect(calls("search_jobs").map((entry) => entry.args)).toEqual([
      {
        source: "adzuna",
        query: "a 100%",
        location: "Bern",
        adzunaId: "id-1",
        adzunaKey: "key-1",
        joobleKey: "",
        rapidapiKey: "",
        careerjetAffid: "",
        page: 1,
      },
    ]);
    await answerSearch(page(1, 3));
    await running;
    expect(jobSearch.results.map((item) => item.title)).toEqual(["Stelle 1", "Stelle 2", "Stelle 3"]);
  });

  it("adds the work-training word only with the module on and the box ticked", async () => {
    jobSearch.keyword = "Koch";
    jobSearch.workTraining = true;
    void jobSearch.search();
    window.localStorage.setItem(keys.moduleWorkTraining, "1");
    await answerSearch([]);
    jobSearch.refreshSettings();
    void jobSearch.search();
    await answerSearch([]);
    expect(calls("search_jobs").map((entry) => entry.args.query)).toEqual(["Koch", "Koch Arbeitstraining"]);
  });

  it.each<[string, number, boolean]>([
    ["a page of exactly 50 offers more", 50, true],
    ["a page of 49 does not", 49, false],
  ])("%s", async (_name, count, more) => {
    jobSearch.keyword = "Koch";
    const running = jobSearch.search();
    await answerSearch(page(1, count));
    await running;
    expect(jobSearch.canLoadMore).toBe(more);
  });

  it("empties the list at once, and shows the busy state until the answer", async () => {
    jobSearch.results = page(1, 2);
    jobSearch.keyword = "Koch";
    const running = jobSearch.search();
    expect(jobSearch.results).toEqual([]);
    expect(jobSearch.busy).toBe("search");
    await jobSearch.search();
    expect(calls("search_jobs")).toHaveLength(1);
    await answerSearch(page(1, 1));
    await running;
    expect(jobSearch.busy).toBeNull();
  });

  it("loads more with the query, place and source of the search that filled the list", async () => {
    window.localStorage.setItem(keys.joobleKey, "j");
    jobSearch.refreshSettings();
    jobSearch.source = "jooble";
    jobSearch.keyword = "Koch";
    jobSearch.place = "Thun";
    const first = jobSearch.search();
    await answerSearch(page(1, 50));
    await first;
    jobSearch.keyword = "Maurer";
    jobSearch.place = "Basel";
    jobSearch.source = "arbeitnow";
    const second = jobSearch.more();
    expect(jobSearch.busy).toBe("more");
    expect(calls("search_jobs")[1].args).toMatchObject({ source: "jooble", query: "Koch", location: "Thun", page: 2 });
    await answerSearch(page(51, 10));
    await second;
    expect(jobSearch.results).toHaveLength(60);
    expect(jobSearch.page).toBe(2);
    expect(jobSearch.canLoadMore).toBe(false);
  });

  it.each<[string, string[], string]>([
    ["only the free source", [], NO_RESULTS_FREE],
    ["several sources", [keys.rapidapiKey], NO_RESULTS],
  ])("no listings with %s", async (_name, stored, text) => {
    for (const key of stored) window.localStorage.setItem(key, "x");
    jobSearch.keyword = "Koch";
    const running = jobSearch.search();
    await answerSearch([]);
    await running;
    expect(jobSearch.message).toBe(text);
  });

  it("says so when a further page is empty", async () => {
    jobSearch.keyword = "Koch";
    const first = jobSearch.search();
    await answerSearch(page(1, 50));
    await first;
    const second = jobSearch.more();
    await answerSearch([]);
    await second;
    expect(jobSearch.message).toBe(NO_MORE_RESULTS);
    expect(jobSearch.results).toHaveLength(50);
  });

  it("shows a failure behind its prefix, leaves a new list empty and a longer list as it was", async () => {
    jobSearch.keyword = "Koch";
    const first = jobSearch.search();
    await answerSearch({ fail: "Netzwerkfehler: error sending request" });
    await first;
    expect(jobSearch.message).toBe("Suche fehlgeschlagen: Netzwerkfehler: error sending request");
    expect(jobSearch.results).toEqual([]);
    expect(jobSearch.busy).toBeNull();

    const again = jobSearch.search();
    await answerSearch(page(1, 50));
    await again;
    const more = jobSearch.more();
    await answerSearch({ fail: "Adzuna HTTP 401 Unauthorized" });
    await more;
    expect(jobSearch.message).toBe("Suche fehlgeschlagen: Adzuna HTTP 401 Unauthorized");
    expect(jobSearch.results).toHaveLength(50);
    expect(jobSearch.page).toBe(1);
    expect(jobSearch.canLoadMore).toBe(true);
  });

  it("searches the typed place and each added region, merging the answers", async () => {
    jobSearch.keyword = "Koch";
    jobSearch.place = "Baden";
    jobSearch.addRegion("Zürich");
    jobSearch.addRegion("Zürich");
    jobSearch.addRegion("Luzern");
    const running = jobSearch.search();
    expect(calls("search_jobs").map((entry) => entry.args.location)).toEqual(["Baden", "Zürich", "Luzern"]);
    await answerSearch(page(1, 2), [listing(2), listing(3)], { fail: "Netzwerkfehler: x" });
    await running;
    expect(jobSearch.results.map((item) => item.title)).toEqual(["Stelle 1", "Stelle 2", "Stelle 3"]);
    expect(jobSearch.message).toBe("Suche fehlgeschlagen: Netzwerkfehler: x");
  });

  it("asks a further page only of the places whose last page was full", async () => {
    jobSearch.keyword = "Koch";
    jobSearch.regions = ["Zürich", "Bern"];
    const first = jobSearch.search();
    await answerSearch(page(1, 50), page(100, 3));
    await first;
    const second = jobSearch.more();
    expect(calls("search_jobs").slice(2).map((entry) => [entry.args.location, entry.args.page])).toEqual([["Zürich", 2]]);
    await answerSearch(page(51, 1));
    await second;
    expect(jobSearch.results).toHaveLength(54);
  });
});

describe("sources", () => {
  it("falls back to the free source as soon as the selected source's key goes", async () => {
    window.localStorage.setItem(keys.adzunaId, "i");
    window.localStorage.setItem(keys.adzunaKey, "k");
    jobSearch.refreshSettings();
    jobSearch.source = "adzuna";
    expect(jobSearch.source).toBe("adzuna");
    window.localStorage.removeItem(keys.adzunaKey);
    jobSearch.refreshSettings();
    expect(jobSearch.source).toBe("arbeitnow");
    window.localStorage.setItem(keys.adzunaKey, "k");
    jobSearch.refreshSettings();
    expect(jobSearch.source).toBe("arbeitnow");
  });

  it("reads the keys again when a search starts", async () => {
    jobSearch.source = "jooble";
    window.localStorage.setItem(keys.joobleKey, "j");
    jobSearch.keyword = "Koch";
    void jobSearch.search();
    expect(calls("search_jobs")[0].args).toMatchObject({ source: "arbeitnow", joobleKey: "j" });
    await answerSearch([]);
    expect(jobSearch.message).toBe(NO_RESULTS);
  });
});

describe("favourites", () => {
  it("stores a marked link at once and ignores a listing without link", () => {
    jobSearch.favourites = [];
    jobSearch.toggleFavourite(listing(1));
    expect(JSON.parse(storageRead(keys.jobFavourites, ""))).toEqual(["https://jobs.example/1"]);
    jobSearch.toggleFavourite(listing(2, { url: "" }));
    expect(jobSearch.favourites).toEqual(["https://jobs.example/1"]);
    jobSearch.toggleFavourite(listing(1));
    expect(JSON.parse(storageRead(keys.jobFavourites, ""))).toEqual([]);
  });
});

describe("preview", () => {
  it("shows a listing without link at once, not busy, without fetching", async () => {
    await jobSearch.openPreview(listing(1, { url: "" }));
    expect(jobSearch.preview).toMatchObject({ text: "Beschreibung 1", busy: false });
    expect(pending).toEqual([]);
  });

  it.each<[string, string | { fail: string }, string]>([
    ["a longer page text wins", "  Beschreibung 1 mit mehr Text  ", "Beschreibung 1 mit mehr Text"],
    ["an equally long page text does not", "Beschreibung 9", "Beschreibung 1"],
    ["a failure keeps the description", { fail: "Seite nicht erreichbar: x" }, "Beschreibung 1"],
  ])("%s", async (_name, answer, text) => {
    const opening = jobSearch.openPreview(listing(1));
    expect(jobSearch.preview?.busy).toBe(true);
    const [entry] = calls("fetch_job_url");
    expect(entry.args).toEqual({ url: "https://jobs.example/1" });
    if (typeof answer === "string") entry.resolve(answer);
    else entry.reject(answer.fail);
    await opening;
    expect(jobSearch.preview).toMatchObject({ text, busy: false });
  });

  it("drops an answer that comes after the preview moved to another listing or closed", async () => {
    const first = jobSearch.openPreview(listing(1));
    const second = jobSearch.openPreview(listing(2));
    calls("fetch_job_url")[0].resolve("Ein viel längerer Text für die erste Stelle");
    await first;
    expect(jobSearch.preview).toMatchObject({ listing: { title: "Stelle 2" }, text: "Beschreibung 2", busy: true });
    jobSearch.closePreview();
    calls("fetch_job_url")[1].resolve("Ein viel längerer Text für die zweite Stelle");
    await second;
    expect(jobSearch.preview).toBeNull();
  });
});

describe("load into the workspace", () => {
  const description = "Wir suchen einen Koch.";
  beforeEach(() => {
    workspace.jobText = "";
    workspace.jobUrl = "https://alt.example";
    workspace.report = { score: 40 };
    workspace.aiResult = { letter: "x" };
    app.view = "jobsuche";
    vi.stubGlobal("scrollTo", vi.fn());
  });
  afterEach(() => vi.unstubAllGlobals());

  it("writes header and description, clears the results and opens the workspace; no link, no fetch", async () => {
    await jobSearch.loadIntoApp(listing(1, { url: "", description }));
    expect(workspace.jobText).toBe("Stelle 1\nMuster AG — Bern\n\nWir suchen einen Koch.");
    // The link of the job before belongs to that job.
    expect(workspace.jobUrl).toBe("");
    expect(workspace.report).toBeNull();
    expect(workspace.aiResult).toBeNull();
    expect(app.view).toBe("bewerbung");
    expect(window.scrollTo).toHaveBeenCalledWith({ top: 0, behavior: "smooth" });
    expect(workspace.adLoading).toBe(false);
    expect(pending).toEqual([]);
  });

  it.each<[string, number, boolean]>([
    ["equal", 0, false],
    ["+1", 1, false],
    ["+50", 50, false],
    ["+51", 51, true],
  ])("a fetched text %s characters longer", async (_name, extra, replaced) => {
    const fetched = description + "x".repeat(extra);
    const loading = jobSearch.loadIntoApp(listing(1, { description, company: "", location: "" }));
    expect(workspace.jobUrl).toBe("https://jobs.example/1");
    expect(workspace.adLoading).toBe(true);
    calls("fetch_job_url")[0].resolve(fetched);
    await loading;
    expect(workspace.jobText).toBe("Stelle 1\n\n" + (replaced ? fetched : description));
    expect(workspace.adLoading).toBe(false);
  });

  it("keeps a text the user edited meanwhile", async () => {
    const loading = jobSearch.loadIntoApp(listing(1, { description }));
    workspace.jobText = "Mein eigener Text";
    calls("fetch_job_url")[0].resolve(description + "x".repeat(80));
    await loading;
    expect(workspace.jobText).toBe("Mein eigener Text");
  });

  it("drops the late answer of an older load and keeps the newer one's loading flag", async () => {
    const older = jobSearch.loadIntoApp(listing(1, { description }));
    const newer = jobSearch.loadIntoApp(listing(2, { description }));
    // The first hit's ad stands in the field: the second asks over it.
    await flush();
    calls("plugin:dialog|message")[0].resolve("Ja, ersetzen");
    await flush();
    calls("fetch_job_url")[0].resolve(description + "x".repeat(80));
    await older;
    expect(workspace.jobText).toBe("Stelle 2\nMuster AG — Bern\n\n" + description);
    expect(workspace.adLoading).toBe(true);
    calls("fetch_job_url")[1].reject("Seite nicht erreichbar: x");
    await newer;
    expect(workspace.jobText).toBe("Stelle 2\nMuster AG — Bern\n\n" + description);
    expect(workspace.adLoading).toBe(false);
  });
});
