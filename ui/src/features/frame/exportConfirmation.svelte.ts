// The confirmation that stands before file exports: the first export after a page load or
// after a counted AI result is held back until the user confirms that the document is
// correct; later exports run at once.

class ExportConfirmation {
  confirmed = $state(false);
  // The held-back export while the dialog is open.
  pending = $state<(() => void) | null>(null);

  // Runs the export now when the confirmation stands, else after the user confirms.
  request(run: () => void): void {
    if (this.confirmed) {
      run();
      return;
    }
    this.pending = run;
  }

  confirm(): void {
    const run = this.pending;
    this.confirmed = true;
    this.pending = null;
    run?.();
  }

  cancel(): void {
    this.pending = null;
  }

  // Each counted AI result withdraws the confirmation.
  withdraw(): void {
    this.confirmed = false;
  }
}

export const exportConfirmation = new ExportConfirmation();
