// The message popup over every screen; party mode adds the confetti and the cheerful button.

class Popup {
  shown = $state<{ title: string; text: string; party: boolean } | null>(null);

  open(title: string, text: string, party = false): void {
    this.shown = { title, text, party };
  }

  close(): void {
    this.shown = null;
  }
}

export const popup = new Popup();
