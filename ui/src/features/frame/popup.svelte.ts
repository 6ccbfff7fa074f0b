// The message popup over every screen; party mode adds the confetti and the cheerful button.

class Popup {
  shown = $state<{ title: string; text: string; party: boolean } | null>(null);
  // What ends with the popup: the celebration's sounds play while it stands, and closing it
  // is the way to stop them.
  #ending: (() => void) | null = null;

  open(title: string, text: string, party = false, ends?: () => void): void {
    this.#end();
    this.shown = { title, text, party };
    this.#ending = ends ?? null;
  }

  close(): void {
    this.#end();
    this.shown = null;
  }

  #end(): void {
    const ending = this.#ending;
    this.#ending = null;
    ending?.();
  }
}

export const popup = new Popup();
