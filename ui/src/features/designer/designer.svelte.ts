// The designer's working template lives as long as the page and is not stored; saving
// copies it into the own templates and does not reset it.

import type { TemplateRecord } from "../templates/templates";
import { templates } from "../templates/templates.svelte";
import { defaultWorkingTemplate, newTemplateId, savedTemplate } from "./designer";

class DesignerState {
  working = $state<TemplateRecord>(defaultWorkingTemplate());

  set<K extends keyof TemplateRecord>(field: K, value: TemplateRecord[K]): void {
    this.working = { ...this.working, [field]: value };
  }

  save(random: () => number = Math.random): TemplateRecord {
    const ids = templates.list.map((template) => template.id);
    const record = savedTemplate($state.snapshot(this.working), newTemplateId(ids, random));
    templates.setOwn([...templates.own, record]);
    templates.select(record.id);
    return record;
  }

  // No question: the selection stays and falls back to "klassisch" in the lookup.
  remove(id: string): void {
    templates.setOwn(templates.own.filter((template) => template.id !== id));
  }
}

export const designer = new DesignerState();
