import { fireEvent, render, screen } from "@testing-library/svelte";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { keys } from "../../lib/keys";
import JobPreview from "./JobPreview.svelte";
import JobSearchScreen from "./JobSearchScreen.svelte";
import { jobSearch } from "./jobSearch.svelte";
import type { JobListing } from "./listings";

function listing(index: number, extra: Partial<JobListing> = {}): JobListing {
  return {
    title: `Stelle ${index}`,
    company: "Muster AG",
    location: "Bern",
    url: `https://jobs.example/${index}`,
    description: "<b>fett</b> Beschreibung",
    source: "Arbeitnow",
    ...extra,
  };
}

function installSearch(answer: (args: Record<string, unknown>) => unknown) {
  const invoke = vi.fn(async (name: string, args: Record<string, unknown> = {}) => {
    if (name === "search_jobs") return answer(args);
    if (name === "fetch_job_url") return Promise.reject("Seite nicht erreichbar: x");
    return null;
  });
  window.__merovant = { invoke, listen: () => () => {}, channel: () => 0 };
  return invoke;
}

beforeEach(() => {
  window.localStorage.clear();
  jobSearch.closePreview();
  jobSearch.results = [];
  jobSearch.keyword = "";
  jobSearch.place = "";
  jobSearch.message = "";
  jobSearch.favourites = [];
  jobSearch.favouritesOnly = false;
});
afterEach(() => delete window.__merovant);

describe("job search screen", () => {
  it("offers the source choice only with more than one source", async () => {
    const { unmount } = render(JobSearchScreen);
    expect(screen.queryByLabelText("Jobquelle")).toBeNull();
    expect(screen.getByText(/Weitere Jobquellen \(Adzuna, Jooble, Google Jobs …\)/)).toBeTruthy();
    unmount();
    window.localStorage.setItem(keys.joobleKey, "j");
    render(JobSearchScreen);
    const choice = screen.getByLabelText("Jobquelle") as HTMLSelectElement;
    expect([...choice.options].map((option) => option.textContent)).toEqual(["Arbeitnow — gratis", "Jooble"]);
  });

  it("searches on Enter and shows the rows, the count and Mehr laden after a full page", async () => {
    installSearch(() => Array.from({ length: 50 }, (_, index) => listing(index + 1)));
    render(JobSearchScreen);
    const keyword = screen.getByLabelText("Beruf / Stichwort");
    await fireEvent.input(keyword, { target: { value: "Koch" } });
    await fireEvent.keyDown(keyword, { key: "Enter" });
    expect(await screen.findByText("50 Stellen geladen")).toBeTruthy();
    expect(screen.getByRole("button", { name: "⬇️ Mehr laden" })).toBeTruthy();
    expect(screen.getAllByText("Muster AG · Bern · Arbeitnow")).toHaveLength(50);
  });

  it("counts the stored favourites and shows the hint when none is loaded", async () => {
    installSearch(() => [listing(1)]);
    jobSearch.favourites = ["https://elsewhere.example/1", "https://elsewhere.example/2"];
    render(JobSearchScreen);
    await fireEvent.input(screen.getByLabelText("Beruf / Stichwort"), { target: { value: "Koch" } });
    await fireEvent.click(screen.getByRole("button", { name: "Suchen" }));
    const filter = await screen.findByLabelText("nur Favoriten ⭐ (2)");
    await fireEvent.click(filter);
    expect(screen.getByText("Noch keine Favoriten — markier Stellen mit ⭐.")).toBeTruthy();
  });

  it("shows the ad text in the preview as text, never as markup", async () => {
    installSearch(() => [listing(1, { url: "" })]);
    render(JobSearchScreen);
    render(JobPreview);
    await fireEvent.input(screen.getByLabelText("Beruf / Stichwort"), { target: { value: "Koch" } });
    await fireEvent.click(screen.getByRole("button", { name: "Suchen" }));
    expect(screen.getByRole("button", { name: "Zu Favoriten merken" })).toHaveProperty("disabled", true);
    await fireEvent.click(await screen.findByRole("button", { name: "👁️ Vorschau" }));
    const dialog = screen.getByRole("dialog");
    expect(dialog.querySelector("pre")?.textContent).toBe("<b>fett</b> Beschreibung");
    expect(dialog.querySelector("b")).toBeNull();
    expect(screen.queryByRole("button", { name: "↗ Im Browser" })).toBeNull();
    await fireEvent.click(screen.getByRole("button", { name: "Schliessen" }));
    expect(screen.queryByRole("dialog")).toBeNull();
  });
});
