// The page-wide button feedback: a button shows "✓ " and a short word in place of its label
// while the key equals its own (1500 ms after a copy, 1800 ms after a save).

class Feedback {
  key = $state("");
  #timer: ReturnType<typeof setTimeout> | undefined;

  show(key: string, milliseconds: number): void {
    this.key = key;
    clearTimeout(this.#timer);
    this.#timer = setTimeout(() => {
      if (this.key === key) this.key = "";
    }, milliseconds);
  }
}

export const feedback = new Feedback();
export const COPY_FEEDBACK_MS = 1500;
export const SAVE_FEEDBACK_MS = 1800;
