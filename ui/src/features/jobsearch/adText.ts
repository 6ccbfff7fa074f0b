// Turning a listing into the workspace's job-ad text, and when a fetched page text
// replaces the listing's own description.

import type { JobListing } from "./listings";

export function codePointLength(text: string): number {
  return Array.from(text).length;
}

// The title, and on a second line company and place; empty parts and lines are left out.
export function adHeader(listing: Pick<JobListing, "title" | "company" | "location">): string {
  const second = [listing.company.trim(), listing.location.trim()].filter((part) => part !== "").join(" — ");
  return [listing.title.trim(), second].filter((line) => line !== "").join("\n");
}

// The header, an empty line and the body.
export function adText(header: string, body: string): string {
  return header === "" ? body : header + "\n\n" + body;
}

// The preview shows the fetched page text whenever it is longer at all.
export function previewTakesFetched(description: string, fetched: string): boolean {
  return codePointLength(fetched.trim()) > codePointLength(description.trim());
}

// Once the ad is in the workspace, the fetched text replaces the description only when it
// adds more than this many characters: a page text barely longer than the snippet is
// usually the same snippet with the page's navigation around it.
export const WORKSPACE_MIN_GAIN = 50;

export function workspaceTakesFetched(description: string, fetched: string): boolean {
  return codePointLength(fetched.trim()) - codePointLength(description.trim()) > WORKSPACE_MIN_GAIN;
}
