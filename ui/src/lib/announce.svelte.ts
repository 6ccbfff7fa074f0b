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
  // The lines said in this task, each under the line it came from: lines that appear
  // together (two warnings after one paste) are read together, not the last one alone, and
  // a line whose text changes again is read with its newest text only.
  #together = { polite: new Map<object, string>(), urgent: new Map<object, string>() };

  say(text: string, urgent = false, from: object = {}): void {
    const line = text.trim();
    if (line === "") return;
    const lines = this.#together[urgent ? "urgent" : "polite"];
    if (lines.size === 0) setTimeout(() => lines.clear(), 0);
    lines.delete(from);
    lines.set(from, line);
    const said = [...lines.values()].join(" ");
    // The same text again must be a change too, or the reader keeps quiet.
    const now = urgent ? this.urgent : this.polite;
    const next = now === said ? `${said}\u00a0` : said;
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
    },
  };
}
