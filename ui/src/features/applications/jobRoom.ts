// What the card offers for the public employment service's portal (job-room): one copy
// button per field, and the choices to pick there.

import { resultOf, wayOf, workloadLabel, workloadOf } from "../ravform/mappings";
import type { Application } from "./applications.svelte";
import { recordCompany } from "./display";
import { readEmployer, type EmployerOf } from "./employers.svelte";

export interface CopyField {
  label: string;
  value: string;
}

// "Wann" and "Stelle" always; every other field only when the record has it.
export function jobRoomFields(record: Application, employerOf: EmployerOf = readEmployer): CopyField[] {
  const optional: [string, string | undefined][] = [
    ["Link", record.url],
    ["PLZ/Ort", record.plzort],
    ["Kontakt", record.kontakt],
    ["E-Mail", record.email],
    ["Tel.", record.telefon],
  ];
  const fields: CopyField[] = [{ label: "Wann", value: record.datum ?? "" }];
  const company = recordCompany(record, employerOf);
  if (company !== "") fields.push({ label: "Wo (Firma)", value: company });
  fields.push({ label: "Stelle", value: record.titel ?? "" });
  for (const [label, value] of optional) if (value && value.trim() !== "") fields.push({ label, value: value.trim() });
  return fields;
}

export interface JobRoomChoices {
  way: string;
  assigned: "Ja" | "Nein";
  workload: string;
  result: string;
}

export function jobRoomChoices(record: Application): JobRoomChoices {
  return {
    way: wayOf(record.art),
    assigned: record.zuweisung ? "Ja" : "Nein",
    workload: workloadLabel(workloadOf(record.job)),
    result: resultOf(record.status),
  };
}
