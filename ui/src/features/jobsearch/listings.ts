// The listings as the search command answers them, and what the result list makes of
// them: the favourites filter, the sort orders and the meta line of a row.

import type { SortOrder } from "./catalogue";

export interface JobListing {
  title: string;
  company: string;
  location: string;
  url: string;
  description: string;
  source: string;
}

function text(value: unknown): string {
  return typeof value === "string" ? value : "";
}

// Reads one answer of the search command; anything but a list counts as no listings.
export function listingsFrom(answer: unknown): JobListing[] {
  if (!Array.isArray(answer)) return [];
  return answer
    .filter((item): item is Record<string, unknown> => typeof item === "object" && item !== null)
    .map((item) => ({
      title: text(item.title),
      company: text(item.company),
      location: text(item.location),
      url: text(item.url),
      description: text(item.description),
      source: text(item.source),
    }));
}

// Appends the listings that are not there yet; listings without a link cannot be told
// apart and are all kept.
export function mergeListings(current: readonly JobListing[], incoming: readonly JobListing[]): JobListing[] {
  const seen = new Set(current.map((listing) => listing.url).filter((url) => url !== ""));
  const merged = [...current];
  for (const listing of incoming) {
    if (listing.url !== "") {
      if (seen.has(listing.url)) continue;
      seen.add(listing.url);
    }
    merged.push(listing);
  }
  return merged;
}

export function isFavourite(listing: JobListing, favourites: readonly string[]): boolean {
  return listing.url !== "" && favourites.includes(listing.url);
}

// The favourites after a click on a listing's star; a listing without a link changes nothing.
export function toggledFavourites(favourites: readonly string[], listing: JobListing): string[] {
  if (listing.url === "") return [...favourites];
  return favourites.includes(listing.url)
    ? favourites.filter((url) => url !== listing.url)
    : [...favourites, listing.url];
}

const collator = new Intl.Collator("de-CH");

export interface ListView {
  sort: SortOrder;
  favouritesOnly: boolean;
  favourites: readonly string[];
}

// The rows to show, in order. The listings carry no publication time, so "neueste"
// keeps the load order like "standard". The sort is stable: equal keys keep load order.
export function visibleListings(listings: readonly JobListing[], view: ListView): JobListing[] {
  const shown = view.favouritesOnly ? listings.filter((listing) => isFavourite(listing, view.favourites)) : [...listings];
  switch (view.sort) {
    case "titel":
      return shown.sort((a, b) => collator.compare(a.title, b.title));
    case "firma":
      return shown.sort((a, b) => collator.compare(a.company, b.company));
    case "quelle":
      return shown.sort((a, b) => collator.compare(a.source, b.source));
    case "favoriten": {
      const rank = (listing: JobListing) => (isFavourite(listing, view.favourites) ? 0 : 1);
      return shown.sort((a, b) => rank(a) - rank(b));
    }
    default:
      return shown;
  }
}

// "Firma · Ort · Quelle", leaving out what is empty.
export function metaLine(listing: JobListing): string {
  return [listing.company, listing.location, listing.source].filter((part) => part.trim() !== "").join(" · ");
}
