// The job-search services the user can choose. Arbeitnow needs no key; the others only
// appear once their keys are stored. The keys are read from storage on every use, so a
// key entered or removed in the settings counts at once.

import { keys } from "../../lib/keys";
import { storageRead } from "../../lib/storage";

export type JobSourceId = "arbeitnow" | "adzuna" | "jooble" | "jsearch" | "careerjet";

export interface JobSource {
  id: JobSourceId;
  label: string;
}

// The five stored values, sent with every search whatever the source.
export interface JobSourceSettings {
  adzunaId: string;
  adzunaKey: string;
  joobleKey: string;
  rapidapiKey: string;
  careerjetAffid: string;
}

export const FREE_SOURCE: JobSourceId = "arbeitnow";

export function readSourceSettings(): JobSourceSettings {
  return {
    adzunaId: storageRead(keys.adzunaId, ""),
    adzunaKey: storageRead(keys.adzunaKey, ""),
    joobleKey: storageRead(keys.joobleKey, ""),
    rapidapiKey: storageRead(keys.rapidapiKey, ""),
    careerjetAffid: storageRead(keys.careerjetAffid, ""),
  };
}

function present(value: string): boolean {
  return value.trim() !== "";
}

export function availableSources(settings: JobSourceSettings): JobSource[] {
  const sources: JobSource[] = [{ id: "arbeitnow", label: "Arbeitnow — gratis" }];
  if (present(settings.adzunaId) && present(settings.adzunaKey)) sources.push({ id: "adzuna", label: "Adzuna CH" });
  if (present(settings.joobleKey)) sources.push({ id: "jooble", label: "Jooble" });
  if (present(settings.rapidapiKey)) sources.push({ id: "jsearch", label: "JSearch / Google Jobs" });
  if (present(settings.careerjetAffid)) sources.push({ id: "careerjet", label: "Careerjet CH" });
  return sources;
}

// The selection as it counts: a source whose keys went away falls back to the free one.
export function effectiveSource(selected: JobSourceId, available: readonly JobSource[]): JobSourceId {
  return available.some((source) => source.id === selected) ? selected : FREE_SOURCE;
}
