// A button that starts a paid AI call takes one press at a time: none while its action runs,
// and none for a moment after the service answered. With a service that answers quickly the
// second press of a double click comes after the answer, when the button is free again, and
// would pay for the same call twice and replace the first answer with the second.
//
// press(key, action) runs the button's action unless a press of that key is refused now;
// answered(key, call) wraps the paid call itself, and once it is answered (or has failed)
// the key rests for QUIET_AFTER_ANSWER_MS. resting(key) says so, for the button to show
// itself disabled meanwhile. The clock is the page's own; tests set one they move by hand.

import { type Clock, pageClock } from "../../lib/clock";

export const QUIET_AFTER_ANSWER_MS = 800;

export class PaidPresses {
  clock: Clock = pageClock;
  // Neither needs to be watched: the buttons follow their busy flags and #resting.
  #running: Record<string, boolean> = {};
  #restUntil: Record<string, number> = {};
  #resting = $state<Record<string, boolean>>({});

  // True while a press of the key does nothing: its action runs, or its answer just came.
  refused(key: string): boolean {
    return this.#running[key] === true || this.clock.now() < (this.#restUntil[key] ?? Number.NEGATIVE_INFINITY);
  }

  // For the button: the key rests after an answer (its running state is the action's own busy flag).
  resting(key: string): boolean {
    return this.#resting[key] === true;
  }

  // Runs the action of a press; a press while the key is refused is dropped.
  async press(key: string, action: () => Promise<void>): Promise<void> {
    if (this.refused(key)) return;
    this.#running[key] = true;
    try {
      await action();
    } finally {
      this.#running[key] = false;
    }
  }

  // The paid call of a press: once it is answered, or has failed, the key rests a moment.
  async answered<T>(key: string, call: () => Promise<T>): Promise<T> {
    try {
      return await call();
    } finally {
      this.#rest(key);
    }
  }

  #rest(key: string): void {
    const until = this.clock.now() + QUIET_AFTER_ANSWER_MS;
    this.#restUntil[key] = until;
    this.#resting[key] = true;
    this.clock.setTimeout(() => {
      // A later answer rests longer; its own timer frees the button.
      if (this.#restUntil[key] === until) this.#resting[key] = false;
    }, QUIET_AFTER_ANSWER_MS);
  }

  // Forgets every rest (tests, between cases).
  reset(): void {
    this.#running = {};
    this.#restUntil = {};
    this.#resting = {};
  }
}

export const paidPresses = new PaidPresses();

// Keys of the paid calls outside the workspace's and the studio's flows.
export const pressKeys = {
  documentCleanUp: "documentCleanUp",
  salary: "salary",
  onboarding: "onboarding",
  layoutStructure: "layoutStructure",
} as const;
