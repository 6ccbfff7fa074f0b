// The page's one behaviour of a modal dialog, as its card's action (`use:modal`): focus moves
// into the dialog when it opens (its first control, or its heading), Tab and Shift+Tab stay
// inside it, everything else on the page is inert while it stands, Escape does what its
// cancel or close button does, and focus goes back to the control that opened it once it
// closes (or, when that control went meanwhile, to where it stood). Dialogs may stand over
// each other (the popup over the onboarding); only the top one holds the keys and the page
// behind. Each dialog holds its own announcement regions while it stands (announce.svelte.ts).

import { announcer } from "./announce.svelte";
import { focusHeading, giveBack, openerOf, placeOf, tabStops, type Place } from "./focus";

export { tabStops };

export interface ModalOptions {
  // What Escape does: the action of the dialog's cancel or close button. Without one,
  // Escape leaves the dialog open.
  cancel?: () => void;
  // Where focus goes when the dialog opens: its first control (the default) or its heading
  // (the element that names the dialog), for a dialog whose text comes before its controls.
  start?: "control" | "heading";
  // A dialog that shows one step after another: each new step takes focus anew, on its
  // heading, so a reader hears which step opened.
  step?: string;
}

interface Open {
  node: HTMLElement;
  options: ModalOptions;
  opener: HTMLElement | null;
  openerPlace: Place | null;
  // Closes the dialog's own announcement regions.
  closeRegions?: () => void;
}

const stack: Open[] = [];
// What this module made inert for the top dialog, to be given back exactly.
let madeInert: Element[] = [];
let watchers: MutationObserver[] = [];

function heading(node: HTMLElement): HTMLElement | null {
  const id = node.getAttribute("aria-labelledby");
  return (id ? document.getElementById(id) : null) ?? node.querySelector<HTMLElement>("h1, h2, h3");
}

function focusStart(entry: Open, start: "control" | "heading"): void {
  const { node } = entry;
  const target = start === "heading" ? heading(node) : (tabStops(node)[0] ?? heading(node));
  focusHeading(target ?? node, start === "heading");
}

function giveBackInert(): void {
  for (const element of madeInert) element.removeAttribute("inert");
  madeInert = [];
  for (const watcher of watchers) watcher.disconnect();
  watchers = [];
}

// Everything beside the path from the top dialog up to the body is made inert; what the page
// adds beside that path while the dialog stands (a band, a notice) becomes inert too.
function holdPageBehind(): void {
  giveBackInert();
  const top = stack.at(-1);
  if (!top || !top.node.isConnected) return;
  for (let inside: Element = top.node; inside.parentElement && inside !== document.body; inside = inside.parentElement) {
    const parent: Element = inside.parentElement;
    for (const sibling of Array.from(parent.children)) {
      if (sibling === inside || sibling.hasAttribute("inert") || sibling instanceof HTMLScriptElement) continue;
      // The page's announcements go on: a reader hears a line that a dialog's action writes.
      if (sibling.hasAttribute("data-announcer")) continue;
      sibling.setAttribute("inert", "");
      madeInert.push(sibling);
    }
    const watcher = new MutationObserver(() => holdPageBehind());
    watcher.observe(parent, { childList: true });
    watchers.push(watcher);
  }
}

function onKey(event: KeyboardEvent): void {
  const top = stack.at(-1);
  if (!top || event.defaultPrevented) return;
  if (event.key === "Escape") {
    // A control that uses Escape itself (an open list of suggestions) claims it first.
    if (!top.options.cancel) return;
    event.preventDefault();
    top.options.cancel();
    return;
  }
  if (event.key !== "Tab" || event.altKey || event.ctrlKey || event.metaKey) return;
  const stops = tabStops(top.node);
  const active = document.activeElement;
  if (stops.length === 0) {
    event.preventDefault();
    top.node.focus();
    return;
  }
  const first = stops[0];
  const last = stops[stops.length - 1];
  const inside = active instanceof Node && top.node.contains(active);
  if (!inside) {
    event.preventDefault();
    (event.shiftKey ? last : first).focus();
  } else if (event.shiftKey && (active === first || active === top.node)) {
    event.preventDefault();
    last.focus();
  } else if (!event.shiftKey && active === last) {
    event.preventDefault();
    first.focus();
  }
}

function opened(entry: Open): void {
  if (stack.length === 0) document.addEventListener("keydown", onKey);
  stack.push(entry);
  entry.closeRegions = announcer.openDialog(entry.node);
  holdPageBehind();
  focusStart(entry, entry.options.start ?? "control");
}

function closed(entry: Open): void {
  const index = stack.indexOf(entry);
  if (index < 0) return;
  stack.splice(index, 1);
  entry.closeRegions?.();
  if (stack.length === 0) document.removeEventListener("keydown", onKey);
  holdPageBehind();
  giveBack(entry.node, entry.opener, entry.openerPlace);
}

export function modal(node: HTMLElement, options: ModalOptions = {}) {
  const opener = openerOf(node);
  const entry: Open = { node, options, opener, openerPlace: opener ? placeOf(opener) : null };
  opened(entry);
  return {
    update(next: ModalOptions) {
      const stepped = next.step !== entry.options.step;
      entry.options = next;
      if (stepped) focusStart(entry, next.start ?? "heading");
    },
    destroy() {
      closed(entry);
    },
  };
}
