// A clock for tests that moves only when the test moves it; what is due runs on the move.

import type { PressClock } from "./presses.svelte";

export interface ManualClock extends PressClock {
  advance(milliseconds: number): void;
}

export function manualClock(start = 1_000_000): ManualClock {
  let now = start;
  let due: { at: number; run: () => void }[] = [];
  return {
    now: () => now,
    after(milliseconds, run) {
      due.push({ at: now + milliseconds, run });
    },
    advance(milliseconds) {
      now += milliseconds;
      const ready = due.filter((entry) => entry.at <= now);
      due = due.filter((entry) => entry.at > now);
      for (const entry of ready) entry.run();
    },
  };
}
