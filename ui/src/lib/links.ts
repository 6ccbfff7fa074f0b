// Opening a link in the system's browser: "https://" goes in front of a link without a
// scheme, the shell's opener is tried first, and a plain browser window is the fallback
// (outside the desktop program, or when the shell refuses). Links are opened from
// buttons, never put into an href, so an outside address never becomes page markup.

import { openUrl } from "./bridge";
import { workspace } from "../features/workspace/workspace.svelte";

// The meta line under a listed link's name: its note and its address without the scheme.
export function linkMeta(link: { note: string; url: string }): string {
  return `${link.note} · ${link.url.replace(/^[a-z][a-z0-9+.-]*:\/\//i, "")}`;
}

export function normaliseLink(url: string): string {
  const trimmed = url.trim();
  if (trimmed === "") return "";
  return /^https?:\/\//i.test(trimmed) ? trimmed : "https://" + trimmed;
}

// Opens the given link, or the workspace's job link when none is given; an empty link
// does nothing. Never rejects.
export async function openLink(url?: string): Promise<void> {
  const target = normaliseLink(url ?? workspace.jobUrl);
  if (target === "") return;
  try {
    await openUrl(target);
  } catch {
    try {
      window.open(target, "_blank", "noopener,noreferrer");
    } catch {
      // Nothing more can be done for a link that no browser takes.
    }
  }
}
