// The month that the RAV print view shows while it is printed: the one the user chose for
// the form, so the printed stand-in names the same month and rows; null lets the view take
// the form's own month.

import type { Month } from "./fillPlan";

class RavPrint {
  month = $state<Month | null>(null);
}

export const ravPrint = new RavPrint();
