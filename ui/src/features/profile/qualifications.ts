// The profile's qualifications as lines for the analysis input and the AI prompts, which
// append them to the CV text; only what the user filled in appears.

import type { Profile } from "./profile.svelte";

function text(record: Profile, field: string): string {
  const value = record[field];
  return typeof value === "string" ? value : "";
}

function isSet(value: string): boolean {
  return value.trim() !== "";
}

export function profileQualificationsBlock(record: Profile): string {
  const lines: string[] = [];
  const licence = text(record, "fuehrerausweis").trim();
  if (licence) lines.push("Führerausweis Kategorien: " + licence);
  if (isSet(text(record, "czv"))) lines.push("CZV (Chauffeurausweis / obligatorische Weiterbildung): vorhanden, gültig");
  const further = text(record, "weitere_qualifikationen");
  if (isSet(further)) lines.push("Weitere Ausweise/Qualifikationen: " + further);
  const languages = text(record, "sprachen");
  if (isSet(languages)) lines.push("Sprachkenntnisse (mit Niveau): " + languages);
  const references = text(record, "referenzen");
  if (text(record, "referenzen_modus") === "angeben" && isSet(references))
    lines.push("Referenzen (vom Bewerber freigegeben — in den CV aufnehmen): " + references);
  return lines.join("\n");
}
