// A clock for tests that moves only when the test moves it; what is due runs on the move.

import type { Clock } from "../../lib/clock";

export interface ManualClock extends Clock {
  advance(milliseconds: number): void;
}

export function manualClock(start = 1_000_000): ManualClock {
  let now = start;
  let next = 1;
  let due: { handle: number; at: number; run: () => void }[] = [];
  return {
    now: () => now,
    setTimeout(run, milliseconds) {
      due.push({ handle: next, at: now + milliseconds, run });
      return next++;
    },
    clearTimeout(handle) {
      due = due.filter((entry) => entry.handle !== handle);
    },
    advance(milliseconds) {
      now += milliseconds;
      const ready = due.filter((entry) => entry.at <= now);
      due = due.filter((entry) => entry.at > now);
      for (const entry of ready) entry.run();
    },
  };
}
