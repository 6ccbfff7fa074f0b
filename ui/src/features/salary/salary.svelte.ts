// The salary screen's state; none of it is stored, so it lasts until the page reloads.

import type { AiContext } from "../ai/calls";
import { paidPresses, pressKeys } from "../ai/presses.svelte";
import { estimateSalary } from "./estimate";

class SalaryState {
  occupation = $state("");
  region = $state("");
  years = $state("");
  busy = $state(false);
  error = $state("");
  result = $state("");

  // Not while an estimate runs, nor a moment after one was answered (a double click).
  get canEstimate(): boolean {
    return !this.busy && !paidPresses.resting(pressKeys.salary) && this.occupation.trim() !== "";
  }

  // A failure keeps the previous estimate on screen.
  estimate(context?: AiContext): Promise<void> {
    if (!this.canEstimate) return Promise.resolve();
    return paidPresses.press(pressKeys.salary, async () => {
      this.error = "";
      this.busy = true;
      try {
        const outcome = await estimateSalary({ occupation: this.occupation, region: this.region, years: this.years }, context);
        if ("result" in outcome) this.result = outcome.result;
        else this.error = outcome.error;
      } finally {
        this.busy = false;
      }
    });
  }
}

export const salary = new SalaryState();
