// The stored documents of the active user.

import { call } from "../../lib/bridge";

export interface DocEntry {
  name: string;
  size: number;
  kind: string;
}

class DocumentsState {
  list = $state<DocEntry[]>([]);
  status = $state("");

  async refresh(): Promise<void> {
    try {
      this.list = await call<DocEntry[]>("list_documents");
    } catch {
      // The list stays as it was.
    }
  }
}

export const documents = new DocumentsState();
