// What the page says aloud. A line that appears by itself (a result, a save, a failure, the
// number of applications a search finds) is drawn where it belongs, but a screen reader
// reads out only what changes inside a live region that was on the page before: a region
// that comes with its text is often not read at all. So the frame keeps two regions out of
// sight from the start, one that waits for the reader to finish and one for failures, and
// every such line passes its text to them.

class Announcer {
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
    this.#show(urgent, true);
  }

  // The line `from` has gone from the page.
  withdraw(from: object): void {
    for (const urgent of [false, true]) {
      if (this.#regions[urgent ? "urgent" : "polite"].lines.delete(from)) this.#show(urgent, false);
    }
  }

  #show(urgent: boolean, anew: boolean): void {
    const said = [...this.#regions[urgent ? "urgent" : "polite"].lines.values()].join(" ");
    // The same text again must be a change too, or the reader keeps quiet.
    const now = urgent ? this.urgent : this.polite;
    const next = anew && said !== "" && now === said ? `${said}\u00a0` : said;
    if (urgent) this.urgent = next;
    else this.polite = next;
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
}

// The action of a line that appears by itself: its text when it appears and whenever its
// text changes is said aloud.
export function announced(node: HTMLElement, options: AnnouncedOptions = {}) {
  let current = options;
  const say = () => announcer.say(node.textContent ?? "", current.urgent, node);
  if (!announcer.screenOpening) say();
  const watcher = new MutationObserver(say);
  watcher.observe(node, { childList: true, characterData: true, subtree: true });
  return {
    update(next: AnnouncedOptions) {
      current = next;
    },
    destroy() {
      watcher.disconnect();
      announcer.withdraw(node);
    },
  };
}
