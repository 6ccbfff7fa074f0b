// The CV structure as the native PDF writer takes it. The AI's answer may leave fields
// out or send null, which the native decoder refuses; a bad structure cached once would
// fail every later layout export, so it is made whole before it is cached and sent.

import type { CvEintrag, CvStruktur } from "../ai";

function text(value: unknown): string {
  return typeof value === "string" ? value : "";
}

function texts(value: unknown): string[] {
  return Array.isArray(value) ? value.filter((item): item is string => typeof item === "string") : [];
}

function records(value: unknown): Record<string, unknown>[] {
  return Array.isArray(value)
    ? value.filter((item): item is Record<string, unknown> => typeof item === "object" && item !== null && !Array.isArray(item))
    : [];
}

function entry(value: Record<string, unknown>): CvEintrag {
  return {
    datum: text(value.datum),
    titel: text(value.titel),
    firma: text(value.firma),
    bullets: texts(value.bullets),
    text: text(value.text),
  };
}

export function normaliseStructure(value: unknown): CvStruktur {
  const source = typeof value === "object" && value !== null && !Array.isArray(value) ? (value as Record<string, unknown>) : {};
  return {
    name: text(source.name),
    kontakt: texts(source.kontakt),
    abschnitte: records(source.abschnitte).map((section) => ({
      titel: text(section.titel),
      eintraege: records(section.eintraege).map(entry),
    })),
  };
}
