// The page-wide template choice, the user's own templates and the photo toggle. Every
// picker but the sample screen's writes the same selection; own templates and the
// selection are shared by all users and survive a user switch.

import { keys } from "../../lib/keys";
import { storageRead, storageReadJson, storageWrite } from "../../lib/storage";
import {
  DEFAULT_TEMPLATE_ID,
  isTemplateRecord,
  setOwnTemplates,
  templateList,
  templateLookup,
  type TemplateRecord,
} from "./templates";

function readOwnTemplates(): TemplateRecord[] {
  const stored = storageReadJson<unknown>(keys.customTemplates, []);
  return Array.isArray(stored) ? stored.filter(isTemplateRecord) : [];
}

class TemplateState {
  own = $state<TemplateRecord[]>([]);
  selectedId = $state(storageRead(keys.cvTemplate, DEFAULT_TEMPLATE_ID));
  // On at every start and not stored; where it is off no photo reaches the CV renderer.
  photo = $state(true);

  constructor() {
    this.#register(readOwnTemplates());
  }

  #register(list: TemplateRecord[]): void {
    setOwnTemplates(list);
    this.own = list;
  }

  // Reads `own` so that a screen showing the list follows a save or a delete.
  get list(): TemplateRecord[] {
    void this.own;
    return templateList();
  }

  lookup(id: string): TemplateRecord {
    void this.own;
    return templateLookup(id);
  }

  select(id: string): void {
    this.selectedId = id;
    storageWrite(keys.cvTemplate, id);
  }

  setOwn(list: TemplateRecord[]): void {
    this.#register(list.filter(isTemplateRecord));
    storageWrite(keys.customTemplates, JSON.stringify(this.own));
  }
}

export const templates = new TemplateState();
