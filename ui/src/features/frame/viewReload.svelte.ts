// When the view's process ends, the shell reloads the page in a new process; the reloaded
// page asks once why, and says so at the top of the window until the user closes the note.

import { call } from "../../lib/bridge";

const BECAUSE: Readonly<Record<string, string>> = {
  crashed: "sie abgestürzt ist",
  memory: "sie mehr Arbeitsspeicher brauchte, als das System ihr gibt",
  ended: "sie von aussen beendet wurde",
};

// The note for the shell's reason; null when the page was not reloaded by the shell. A
// reason this page does not know yet still gets a note.
export function reloadNotice(reason: unknown): string | null {
  if (typeof reason !== "string" || reason === "") return null;
  const because = Object.hasOwn(BECAUSE, reason) ? BECAUSE[reason] : "ihr Prozess beendet wurde";
  return `Die Ansicht wurde neu geladen, weil ${because}. Deine Eingaben sind wieder da, soweit sie gespeichert waren.`;
}

class ViewReload {
  notice = $state<string | null>(null);

  async ask(): Promise<void> {
    try {
      this.notice = reloadNotice(await call<unknown>("plugin:app|reload_reason"));
    } catch {
      // A shell without the question never reloads by itself.
    }
  }

  close(): void {
    this.notice = null;
  }
}

export const viewReload = new ViewReload();
