// The update banner's state: one check per start, the download with its percentage, and
// "Später", which hides a version until a newer one is offered. Every failure of the check
// is silent; a failed installation is shown and may be tried again.

import type { UpdateEvent, UpdateOffer } from "../../lib/bridge";
import { keys } from "../../lib/keys";
import { storageRead, storageWrite } from "../../lib/storage";

export const UPDATE_FAILED = "Update fehlgeschlagen: ";

export interface UpdaterShell {
  check: () => Promise<UpdateOffer | null>;
  downloadAndInstall: (onEvent: (event: UpdateEvent) => void) => Promise<void>;
  restart: () => Promise<void>;
}

// Whether an answer of the check is worth a banner.
export function offerToShow(offer: UpdateOffer | null | undefined, dismissedVersion: string): UpdateOffer | null {
  if (!offer || typeof offer.version !== "string" || offer.version === "") return null;
  if (offer.version === offer.currentVersion) return null;
  if (offer.version === dismissedVersion) return null;
  return offer;
}

// Counts the downloaded bytes; the percentage stays 0 while the total is unknown.
export class DownloadProgress {
  #total = 0;
  #received = 0;

  take(event: UpdateEvent): void {
    if (event.event === "Started") {
      const length = event.data?.contentLength;
      this.#total = typeof length === "number" && length > 0 ? length : 0;
    } else if (event.event === "Progress") {
      const chunk = event.data?.chunkLength;
      if (typeof chunk === "number" && chunk > 0) this.#received += chunk;
    }
  }

  get percent(): number {
    if (this.#total <= 0) return 0;
    return Math.min(100, Math.round((this.#received / this.#total) * 100));
  }
}

export class UpdateBannerState {
  offer = $state<UpdateOffer | null>(null);
  installing = $state(false);
  percent = $state(0);
  error = $state("");
  hidden = $state(false);
  #active = true;
  #shell: UpdaterShell;

  constructor(shell: UpdaterShell) {
    this.#shell = shell;
  }

  get visible(): boolean {
    return this.offer !== null && !this.hidden;
  }

  // The banner went away; a check still under way shows nothing.
  leave(): void {
    this.#active = false;
  }

  async check(): Promise<void> {
    let answer: UpdateOffer | null;
    try {
      answer = await this.#shell.check();
    } catch {
      return;
    }
    if (!this.#active) return;
    this.offer = offerToShow(answer, storageRead(keys.updateDismissedVersion, ""));
  }

  later(): void {
    if (!this.offer) return;
    storageWrite(keys.updateDismissedVersion, this.offer.version);
    this.hidden = true;
  }

  async install(): Promise<void> {
    const offer = this.offer;
    if (!offer || this.installing) return;
    this.installing = true;
    this.error = "";
    this.percent = 0;
    const progress = new DownloadProgress();
    try {
      await this.#shell.downloadAndInstall((event) => {
        progress.take(event);
        this.percent = progress.percent;
      });
      storageWrite(keys.pendingUpdate, JSON.stringify({ version: offer.version, notes: offer.body ?? "" }));
      await this.#shell.restart();
    } catch (error) {
      this.error = UPDATE_FAILED + String(error);
      this.installing = false;
    }
  }
}
