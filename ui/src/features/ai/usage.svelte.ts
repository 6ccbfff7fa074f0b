// The running count and cost of counted AI calls. Each counted result first withdraws the
// export confirmation, so the next export after new AI text asks the user again.

import { keys } from "../../lib/keys";
import { storageRead, storageWrite } from "../../lib/storage";
import { exportConfirmation } from "../frame/exportConfirmation.svelte";
import type { Usage } from "./client";
import { costLine, costOf, storedNumber } from "./cost";

class AiUsage {
  // Empty until the first counted call of this page load; the workspace shows it behind "🧮 ".
  costLine = $state("");

  // The totals are read at this moment, not at the call's start, so two calls that finish
  // close together both count.
  record(usage: Usage | undefined, model: string): void {
    exportConfirmation.withdraw();
    if (!usage) return;
    const cost = costOf(model, usage.input_tokens, usage.output_tokens);
    const calls = storedNumber(storageRead(keys.aiCalls, "0")) + 1;
    const total = storedNumber(storageRead(keys.aiCost, "0")) + cost;
    storageWrite(keys.aiCalls, String(calls));
    storageWrite(keys.aiCost, String(total));
    this.costLine = costLine(cost, usage, calls, total);
  }
}

export const aiUsage = new AiUsage();
