// What the frame does for the screen that shows: the window's title names it, and a screen
// chosen moves focus to its heading, so a reader hears where the user is now.

import { focusHeading } from "../../lib/focus";
import { accountEntries, navGroups, type ViewKey } from "./views";

const PRODUCT = "Kestrune";

// The sidebar's label of a screen; the users screen, which the sidebar labels with the
// active user's name, is "Benutzer".
export function screenName(view: ViewKey): string {
  const entry = [...navGroups.flatMap((group) => group.entries), ...accountEntries].find((item) => item.view === view);
  return entry?.label ?? PRODUCT;
}

export function windowTitle(view: ViewKey): string {
  return `${screenName(view)} – ${PRODUCT}`;
}

// Moves focus to the first-level heading of `main` (the screen's one); false when there is none.
export function focusScreenHeading(main: ParentNode | null): boolean {
  const heading = main?.querySelector<HTMLElement>("h1");
  if (!heading) return false;
  focusHeading(heading);
  return document.activeElement === heading;
}

export type ZoomStep = "in" | "out" | "reset";

// Ctrl and +, - or 0 (also on the number block) ask the window for a larger, smaller or the
// usual zoom, as in a browser; Ctrl+Alt stays the typed character's (AltGr).
export function zoomStep(event: Pick<KeyboardEvent, "key" | "ctrlKey" | "metaKey" | "altKey">): ZoomStep | null {
  if (!(event.ctrlKey || event.metaKey) || event.altKey) return null;
  if (event.key === "+" || event.key === "=") return "in";
  if (event.key === "-") return "out";
  if (event.key === "0") return "reset";
  return null;
}
