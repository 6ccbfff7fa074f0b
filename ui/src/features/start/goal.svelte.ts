// The monthly goal of job-search efforts (1 to 60), kept in local storage.

import { keys } from "../../lib/keys";
import { storageRead, storageWrite } from "../../lib/storage";
import { storedGoal, typedGoal } from "./progress";

class MonthlyGoal {
  value = $state(storedGoal(storageRead(keys.monthlyGoal, "")));

  set(typed: string): void {
    this.value = typedGoal(typed);
    storageWrite(keys.monthlyGoal, String(this.value));
  }
}

export const monthlyGoal = new MonthlyGoal();
