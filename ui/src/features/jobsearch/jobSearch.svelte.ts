// The job search's state: the form, the loaded listings with their paging, the
// favourites, the preview, and handing a listing to the workspace. It lives here rather
// than in the screen so that leaving the screen keeps the results.

import { call } from "../../lib/bridge";
import { keys } from "../../lib/keys";
import { storageRead, storageReadJson, storageWrite } from "../../lib/storage";
import { replaceDoors } from "../ai/flows";
import { app } from "../frame/app.svelte";
import { workspace } from "../workspace/workspace.svelte";
import { adHeader, adText, previewTakesFetched, workspaceTakesFetched } from "./adText";
import type { SortOrder } from "./catalogue";
import { listingsFrom, mergeListings, toggledFavourites, visibleListings, type JobListing } from "./listings";
import { buildQuery, queryAccepted, QUERY_TOO_SHORT, searchLocations, withRegion } from "./query";
import {
  availableSources,
  effectiveSource,
  FREE_SOURCE,
  readSourceSettings,
  type JobSource,
  type JobSourceId,
} from "./sources";

export const PAGE_SIZE = 50;
export const NO_RESULTS_FREE =
  "Keine Treffer. Die Gratis-Quelle (Arbeitnow) hat wenig Schweizer Stellen — such direkt auf jobs.ch " +
  "oder hol dir in den Einstellungen (⚙️) einen gratis Adzuna-Schlüssel für echte CH-Treffer.";
export const NO_RESULTS = "Keine Treffer — anderen Begriff/Ort oder andere Quelle probieren.";
export const NO_MORE_RESULTS = "Keine weiteren Treffer.";
export const SEARCH_FAILED = "Suche fehlgeschlagen: ";

// One place that a search runs for, with the size of the last page it answered.
interface LocationState {
  location: string;
  lastCount: number;
}

// What filled the list: "Mehr laden" repeats exactly this, whatever the form says now.
interface SearchBasis {
  query: string;
  source: JobSourceId;
  locations: LocationState[];
}

export interface Preview {
  listing: JobListing;
  text: string;
  busy: boolean;
}

function isStringList(value: unknown): value is string[] {
  return Array.isArray(value) && value.every((item) => typeof item === "string");
}

class JobSearch {
  keyword = $state("");
  place = $state("");
  occupation = $state("");
  regions = $state<string[]>([]);
  pensum = $state("");
  workTraining = $state(false);
  results = $state<JobListing[]>([]);
  page = $state(0);
  lastPageSize = $state(0);
  busy = $state<"search" | "more" | null>(null);
  message = $state("");
  sort = $state<SortOrder>("standard");
  favouritesOnly = $state(false);
  favourites = $state<string[]>(storageReadJson(keys.jobFavourites, [], isStringList));
  preview = $state<Preview | null>(null);

  // The stored settings as last read; refreshed whenever the screen shows and before each search.
  sources = $state<JobSource[]>(availableSources(readSourceSettings()));
  workTrainingModule = $state(storageRead(keys.moduleWorkTraining, "") === "1");
  #selected = $state<JobSourceId>(FREE_SOURCE);
  #basis: SearchBasis | null = null;
  #previewToken = 0;
  #loadToken = 0;

  get source(): JobSourceId {
    return effectiveSource(this.#selected, this.sources);
  }
  set source(id: JobSourceId) {
    this.#selected = effectiveSource(id, this.sources);
  }

  get onlyFreeSource(): boolean {
    return this.sources.length === 1;
  }

  get visible(): JobListing[] {
    return visibleListings(this.results, {
      sort: this.sort,
      favouritesOnly: this.favouritesOnly,
      favourites: this.favourites,
    });
  }

  get canLoadMore(): boolean {
    return this.results.length > 0 && this.lastPageSize >= PAGE_SIZE;
  }

  // Reads the job-service keys and the module switch again; a selected source whose keys
  // went away falls back to the free one for good.
  refreshSettings(): void {
    this.sources = availableSources(readSourceSettings());
    this.workTrainingModule = storageRead(keys.moduleWorkTraining, "") === "1";
    if (this.#selected !== this.source) this.#selected = FREE_SOURCE;
  }

  addRegion(name: string): void {
    this.regions = withRegion(this.regions, name);
  }

  removeRegion(name: string): void {
    this.regions = this.regions.filter((region) => region !== name);
  }

  // A new search from the form; does nothing while a search runs (Enter in a field).
  async search(): Promise<void> {
    if (this.busy) return;
    this.message = "";
    const query = buildQuery({
      keyword: this.keyword,
      occupation: this.occupation,
      pensum: this.pensum,
      workTraining: this.workTrainingModule && this.workTraining,
    });
    if (!queryAccepted(query)) {
      this.message = QUERY_TOO_SHORT;
      return;
    }
    this.refreshSettings();
    const basis: SearchBasis = {
      query,
      source: this.source,
      locations: searchLocations(this.place, this.regions).map((location) => ({ location, lastCount: 0 })),
    };
    this.#basis = basis;
    this.results = [];
    this.page = 0;
    this.lastPageSize = 0;
    await this.#run(basis, basis.locations, 1, "search");
  }

  // The next page of the search that filled the list.
  async more(): Promise<void> {
    const basis = this.#basis;
    if (this.busy || !basis) return;
    this.message = "";
    const locations = basis.locations.filter((state) => state.lastCount >= PAGE_SIZE);
    if (!locations.length) return;
    await this.#run(basis, locations, this.page + 1, "more");
  }

  async #run(basis: SearchBasis, locations: LocationState[], page: number, kind: "search" | "more"): Promise<void> {
    this.busy = kind;
    try {
      const settings = readSourceSettings();
      const answers = await Promise.allSettled(
        locations.map((state) =>
          call("search_jobs", {
            source: basis.source,
            query: basis.query,
            location: state.location,
            ...settings,
            page,
          }),
        ),
      );
      if (this.#basis !== basis) return;
      let received = 0;
      let failure: unknown = null;
      let merged = this.results;
      answers.forEach((answer, index) => {
        if (answer.status === "rejected") {
          failure ??= answer.reason;
          return;
        }
        const listings = listingsFrom(answer.value);
        locations[index].lastCount = listings.length;
        received += listings.length;
        merged = mergeListings(merged, listings);
      });
      if (answers.some((answer) => answer.status === "fulfilled")) {
        this.results = merged;
        // A place whose further page failed is asked for that page again next time.
        if (failure === null || kind === "search") this.page = page;
        this.lastPageSize = Math.max(...basis.locations.map((state) => state.lastCount));
      }
      if (failure !== null) this.message = SEARCH_FAILED + String(failure);
      else if (received === 0) this.message = kind === "more" ? NO_MORE_RESULTS : this.onlyFreeSource ? NO_RESULTS_FREE : NO_RESULTS;
    } finally {
      this.busy = null;
    }
  }

  isFavourite(listing: JobListing): boolean {
    return listing.url !== "" && this.favourites.includes(listing.url);
  }

  toggleFavourite(listing: JobListing): void {
    if (listing.url === "") return;
    this.favourites = toggledFavourites(this.favourites, listing);
    storageWrite(keys.jobFavourites, JSON.stringify(this.favourites));
  }

  // Shows the listing's own text at once and, with a link, the fuller page text when it
  // comes; an answer for a preview that was closed or replaced meanwhile is dropped.
  async openPreview(listing: JobListing): Promise<void> {
    const token = ++this.#previewToken;
    const hasUrl = listing.url.trim() !== "";
    this.preview = { listing, text: listing.description, busy: hasUrl };
    if (!hasUrl) return;
    let fetched: string | null = null;
    try {
      fetched = String(await call("fetch_job_url", { url: listing.url }));
    } catch {
      fetched = null;
    }
    if (token !== this.#previewToken || !this.preview) return;
    const text = fetched !== null && previewTakesFetched(listing.description, fetched) ? fetched.trim() : this.preview.text;
    this.preview = { ...this.preview, text, busy: false };
  }

  closePreview(): void {
    this.#previewToken++;
    this.preview = null;
  }

  // Puts the listing into the workspace and opens it; with a link the fuller page text
  // follows when it adds enough. A late answer is applied only while the job-ad text is
  // still what this load wrote and no newer load started.
  async loadIntoApp(listing: JobListing): Promise<void> {
    // The workspace's result leaves the screen with the old job, and the ad field takes the
    // new one: unsaved work goes on yes only.
    const header = adHeader(listing);
    const written = adText(header, listing.description);
    const may = workspace.askToLeaveJob(written, replaceDoors.jobSearch, replaceDoors.adFromJobSearch);
    if (may !== true && !(await may)) return;
    const token = ++this.#loadToken;
    // The hit's link, or none: the link of the job before belongs to that job.
    workspace.loadJob(written, listing.url);
    workspace.loadedApplication = null;
    const hasUrl = listing.url.trim() !== "";
    workspace.report = null;
    workspace.aiResult = null;
    app.open("bewerbung");
    scrollToTop();
    if (!hasUrl) {
      workspace.adLoading = false;
      return;
    }
    workspace.adLoading = true;
    try {
      const fetched = String(await call("fetch_job_url", { url: listing.url }));
      if (token === this.#loadToken && workspace.jobText === written && workspaceTakesFetched(listing.description, fetched))
        workspace.loadJob(adText(header, fetched.trim()), listing.url);
    } catch {
      // The listing's own description stays.
    } finally {
      if (token === this.#loadToken) workspace.adLoading = false;
    }
  }
}

function scrollToTop(): void {
  try {
    window.scrollTo({ top: 0, behavior: "smooth" });
  } catch {
    // jsdom and old engines have no scrolling.
  }
}

export const jobSearch = new JobSearch();
