// Where keyboard focus goes when what held it leaves the page. A control that is removed
// while it has focus (a deleted card, a closed note, the last row of a list) leaves focus on
// the document's body: the next Tab starts again at the top of the window, and a screen
// reader says nothing at all. So focus moves to the control that now stands where the removed
// one stood (the next one on, else the one before it), or to the screen's heading when the
// screen has none; a part of the page that closes after a button opened it (a form, a row to
// rename in) gives focus back to that button instead.

const FOCUSABLE = [
  "a[href]",
  "button",
  "input",
  "select",
  "textarea",
  "iframe",
  "summary",
  "[contenteditable]",
  "[tabindex]",
].join(",");

function laidOut(): boolean {
  return document.documentElement.getClientRects().length > 0;
}

// The elements of `root` that Tab stops at, in document order.
export function tabStops(root: ParentNode): HTMLElement[] {
  const layout = laidOut();
  return Array.from(root.querySelectorAll<HTMLElement>(FOCUSABLE)).filter((element) => {
    if (element.tabIndex < 0 || element.closest("[inert]")) return false;
    if ((element as HTMLButtonElement).disabled) return false;
    if (element instanceof HTMLInputElement && element.type === "hidden") return false;
    if (element.closest("[hidden]")) return false;
    // The content of a closed disclosure is not shown; its summary is.
    const disclosure = element.closest("details");
    if (disclosure && !disclosure.open && element.tagName !== "SUMMARY") return false;
    // Shown elements only; a document without layout (the tests' emulated one) shows all.
    return !layout || element.getClientRects().length > 0;
  });
}

// Where an element stands: each of its ancestors up to the body with the child on the way
// down and the sibling before that child, as they were when the place was taken.
export type Place = { parent: Element; child: Element; before: Element | null }[];

export function placeOf(element: Element): Place {
  const place: Place = [];
  for (let child = element; child.parentElement && child !== document.body; child = child.parentElement) {
    place.push({ parent: child.parentElement, child, before: child.previousElementSibling });
  }
  return place;
}

// Focus on an element that only a script focuses (a heading): it takes focus without
// becoming a Tab stop.
export function focusHeading(heading: HTMLElement, preventScroll = true): void {
  if (heading.tabIndex < 0 && !heading.hasAttribute("tabindex")) heading.setAttribute("tabindex", "-1");
  heading.focus({ preventScroll });
}

function follows(reference: Node, node: Node): boolean {
  return (reference.compareDocumentPosition(node) & Node.DOCUMENT_POSITION_FOLLOWING) !== 0;
}

// Moves focus to where an element that has gone stood: within the dialog, the screen or the
// page it was part of, the first control after its place, else the last one before it, else
// that part's heading. False when the place is not on the page any more at all.
export function focusNear(place: Place): boolean {
  const level = place.find((entry) => entry.parent.isConnected);
  if (!level) return false;
  const { parent } = level;
  const before = level.before?.isConnected && level.before.parentElement === parent ? level.before : null;
  const part = parent.closest<HTMLElement>("[role=dialog]") ?? parent.closest<HTMLElement>("main") ?? document.body;
  const stops = tabStops(part);
  const after = (stop: HTMLElement) =>
    before ? follows(before, stop) && !before.contains(stop) : parent.contains(stop) || follows(parent, stop);
  const next = stops.find(after) ?? stops.filter((stop) => !after(stop)).at(-1);
  if (next) {
    next.focus();
    return document.activeElement === next;
  }
  const heading =
    part.getAttribute("role") === "dialog"
      ? document.getElementById(part.getAttribute("aria-labelledby") ?? "")
      : part.querySelector<HTMLElement>("h1");
  if (!heading) return false;
  focusHeading(heading);
  return document.activeElement === heading;
}

// Focus has nowhere to be: on the body, or on an element that left the page or lies inside
// what is going (`leaving`).
function lost(leaving?: Element): boolean {
  const active = document.activeElement;
  return !active || active === document.body || !active.isConnected || (leaving?.contains(active) ?? false);
}

let last: { element: Element; place: Place } | null = null;
let previous: Element | null = null;

// The control that opened a part of the page that is appearing now: the one with focus,
// or, when a control of that part took focus first, the one that had it before; when focus
// had fallen to the body meanwhile (a control that was switched off while it had focus), the
// control that had it last.
export function openerOf(node: Element): HTMLElement | null {
  const active = document.activeElement;
  const fallen = !active || active === document.body;
  const opener = fallen ? (last?.element ?? null) : node.contains(active) ? previous : active;
  return opener instanceof HTMLElement && opener !== document.body && opener.isConnected && !node.contains(opener)
    ? opener
    : null;
}

// Whether a control can take focus back: on the page, not behind a dialog, not switched off.
function canTakeFocus(control: HTMLElement): boolean {
  return control.isConnected && !control.closest("[inert]") && !(control as HTMLButtonElement).disabled;
}

// Once the page has drawn what closing `node` changed: focus back on the opener, unless it
// went somewhere on purpose meanwhile (a screen that opened moves it to its heading); when
// the opener has gone or is switched off, to the control nearest to where it stands.
export function giveBack(node: Element, opener: HTMLElement | null, openerPlace: Place | null): void {
  if (!lost(node)) return;
  queueMicrotask(() => {
    if (!lost(node)) return;
    if (opener && canTakeFocus(opener)) opener.focus();
    else if (opener?.isConnected) focusNear(placeOf(opener));
    else if (openerPlace) focusNear(openerPlace);
  });
}

// A part of the page that a button opens and that closes again (a form, a row to rename
// in, a result to take or discard): when it closes with focus inside it, focus goes back
// to the button that opened it.
export function givesFocusBack(node: HTMLElement) {
  const opener = openerOf(node);
  const place = opener ? placeOf(opener) : null;
  return {
    destroy() {
      giveBack(node, opener, place);
    },
  };
}

// Follows focus over the whole page and catches it when the control that had it is
// removed. Returns the function that stops following.
export function followFocus(): () => void {
  let pending = false;
  const noted = (event: FocusEvent) => {
    if (!(event.target instanceof Element) || event.target === last?.element) return;
    previous = last?.element ?? null;
    last = { element: event.target, place: placeOf(event.target) };
  };
  // After every part of the page had its turn: a dialog giving focus back, a screen
  // focusing its heading.
  const rescue = () => {
    pending = false;
    if (last && !last.element.isConnected && lost()) focusNear(last.place);
  };
  const watcher = new MutationObserver(() => {
    if (pending || !last || last.element.isConnected || !lost()) return;
    pending = true;
    setTimeout(rescue, 0);
  });
  document.addEventListener("focusin", noted);
  watcher.observe(document.body, { childList: true, subtree: true });
  return () => {
    document.removeEventListener("focusin", noted);
    watcher.disconnect();
    last = null;
    previous = null;
  };
}
