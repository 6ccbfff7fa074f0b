// What the page says aloud. A line that appears by itself (a result, a save, a failure, the
// number of applications a search finds) is drawn where it belongs, but a screen reader
// reads out only what changes inside a live region that was on the page before: a region
// that comes with its text is often not read at all, and a line that is a region of its own
// besides is read twice. So the frame keeps two regions out of sight from the start, one
// that waits for the reader to finish and one for failures, and every such line passes its
// text to them.
//
// While a modal dialog stands, a reader hears nothing outside it (the dialog is marked
// modal, so the rest of the page leaves the reader's view), the page's regions included.
// Each dialog therefore gets a pair of regions of its own when it opens, and what is said
// while it stands goes into the top dialog's pair.

export type Region = "polite" | "urgent";

// How long a dialog's new regions stand empty before they take text: a region must be known
// to the reader before its text changes, or the change is not read.
export const STANDING_MS = 150;

interface DialogRegions {
  elements: Record<Region, HTMLElement>;
  // What the regions are to show, written once they stand.
  text: Record<Region, string>;
  standing: boolean;
  timer: ReturnType<typeof setTimeout>;
}

function regionElement(region: Region): HTMLElement {
  const element = document.createElement("div");
  element.className = "visually-hidden";
  element.setAttribute("role", region === "urgent" ? "alert" : "status");
  element.setAttribute("data-announcer", region);
  return element;
}

class Announcer {
  // The texts of the page's own two regions (the frame draws them).
  polite = $state("");
  urgent = $state("");
  // While a screen is being drawn, the lines it brings with it are old news.
  #screenOpening = false;
  // What each region holds, under the line each text came from. Lines said in one task are
  // read together (two warnings after one paste), not the last one alone; a line whose text
  // changes again is read with its newest text only; a line that leaves the page takes its
  // text out of the region, so the region never holds what the page no longer shows.
  #regions = {
    polite: { lines: new Map<object, string>(), fresh: false },
    urgent: { lines: new Map<object, string>(), fresh: false },
  };
  #dialogs: DialogRegions[] = [];

  say(text: string, urgent = false, from: object = {}): void {
    const line = text.trim();
    if (line === "") return;
    const region = this.#regions[urgent ? "urgent" : "polite"];
    if (!region.fresh) {
      region.lines.clear();
      region.fresh = true;
      setTimeout(() => (region.fresh = false), 0);
    }
    region.lines.delete(from);
    region.lines.set(from, line);
    this.#show(urgent ? "urgent" : "polite", true);
  }

  // The line `from` has gone from the page.
  withdraw(from: object): void {
    for (const region of ["polite", "urgent"] as const) {
      if (this.#regions[region].lines.delete(from)) this.#show(region, false);
    }
  }

  #current(region: Region): string {
    const top = this.#dialogs.at(-1);
    return top ? top.text[region] : this[region];
  }

  #write(region: Region, text: string): void {
    const top = this.#dialogs.at(-1);
    if (!top) {
      this[region] = text;
      return;
    }
    top.text[region] = text;
    // Written after the task, so that a line said twice in it changes the region once.
    if (top.standing) queueMicrotask(() => this.#flush(top));
  }

  #flush(dialog: DialogRegions): void {
    for (const region of ["polite", "urgent"] as const) {
      const element = dialog.elements[region];
      if (element.textContent !== dialog.text[region]) element.textContent = dialog.text[region];
    }
  }

  #show(region: Region, anew: boolean): void {
    const said = [...this.#regions[region].lines.values()].join(" ");
    // The same text again must be a change too, or the reader keeps quiet.
    const now = this.#current(region);
    this.#write(region, anew && said !== "" && now === said ? `${said}\u00a0` : said);
  }

  // The regions a reader hears changed (a dialog opened or closed): what was said in this
  // very task goes on into them (a save's line and the popup it opens); older lines are done.
  #retarget(): void {
    for (const region of ["polite", "urgent"] as const) {
      const lines = this.#regions[region];
      if (!lines.fresh) lines.lines.clear();
      this.#write(region, [...lines.lines.values()].join(" "));
    }
  }

  // Called when a modal dialog opens: its own pair of regions, inside it; returns what
  // closes them again, once the dialog closes.
  openDialog(dialog: HTMLElement): () => void {
    // What the page's regions would still say is theirs alone: the reader hears it in the dialog.
    this.polite = "";
    this.urgent = "";
    const entry: DialogRegions = {
      elements: { polite: regionElement("polite"), urgent: regionElement("urgent") },
      text: { polite: "", urgent: "" },
      standing: false,
      timer: setTimeout(() => {
        entry.standing = true;
        this.#flush(entry);
      }, STANDING_MS),
    };
    dialog.append(entry.elements.polite, entry.elements.urgent);
    this.#dialogs.push(entry);
    this.#retarget();
    return () => {
      clearTimeout(entry.timer);
      entry.elements.polite.remove();
      entry.elements.urgent.remove();
      const index = this.#dialogs.indexOf(entry);
      if (index < 0) return;
      this.#dialogs.splice(index, 1);
      this.#retarget();
    };
  }

  // Called as a screen opens: what it shows at once is read with the screen, not announced.
  screenOpens(): void {
    this.#screenOpening = true;
    setTimeout(() => (this.#screenOpening = false), 0);
  }

  get screenOpening(): boolean {
    return this.#screenOpening;
  }
}

export const announcer = new Announcer();

export interface AnnouncedOptions {
  // A failure: said at once, over what the reader is saying.
  urgent?: boolean;
  // Changes with every new message of the line: the line is said again even when its text
  // is the one it had (the same refusal after a second press).
  token?: number;
  // A line that follows typing (a search's count): said only once its text has stood still
  // this many milliseconds, so that the reader does not queue the counts of every key.
  settle?: number;
}

// The action of a line that appears by itself: its text when it appears and whenever its
// text changes is said aloud.
export function announced(node: HTMLElement, options: AnnouncedOptions = {}) {
  let current = options;
  let timer: ReturnType<typeof setTimeout> | undefined;
  const sayNow = () => announcer.say(node.textContent ?? "", current.urgent, node);
  const say = () => {
    clearTimeout(timer);
    if (current.settle) timer = setTimeout(sayNow, current.settle);
    else sayNow();
  };
  if (!announcer.screenOpening) say();
  const watcher = new MutationObserver(say);
  watcher.observe(node, { childList: true, characterData: true, subtree: true });
  return {
    update(next: AnnouncedOptions) {
      const anew = next.token !== current.token;
      current = next;
      if (anew) say();
    },
    destroy() {
      clearTimeout(timer);
      watcher.disconnect();
      announcer.withdraw(node);
    },
  };
}
