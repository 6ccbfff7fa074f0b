// The answer schemas of the structured calls, strict at every level (every property
// required, no other property allowed), and the checks that turn a raw answer into a
// result the screens can rely on.

export type JsonSchema =
  | { type: "string" }
  | { type: "boolean" }
  | { type: "array"; items: JsonSchema }
  | { type: "object"; properties: Record<string, JsonSchema>; required: string[]; additionalProperties: false };

const text: JsonSchema = { type: "string" };
const flag: JsonSchema = { type: "boolean" };
const list = (items: JsonSchema): JsonSchema => ({ type: "array", items });
const record = (properties: Record<string, JsonSchema>): JsonSchema => ({
  type: "object",
  properties,
  required: Object.keys(properties),
  additionalProperties: false,
});

const shortening = record({ titel: text, vorher: text, nachher: text });

export const generationSchema = record({
  anschreiben: text,
  cv_optimiert: text,
  cv_vorschlaege: list(record({ bereich: text, vorschlag: text })),
  eingebaute_keywords: list(text),
  hinweise: text,
  rueckfragen: list(record({ frage: text, optionen: list(text) })),
  kuerzungen: list(shortening),
});

export const cvSchema = record({
  cv: text,
  aenderungen: list(text),
  rueckfragen: list(record({ punkt: text, frage: text, beispiel: text })),
  hinweise: text,
  kuerzungen: list(shortening),
});

// The twelve personal fields that the profile extraction reads from a CV; the onboarding
// merges them over the profile.
export const PROFILE_FIELDS = [
  "vorname",
  "nachname",
  "adresse",
  "plzort",
  "telefon",
  "email",
  "geburtsdatum",
  "nationalitaet",
  "aufenthaltsstatus",
  "linkedin",
  "zivilstand",
  "kinder",
] as const;

export const profileSchema = record(Object.fromEntries(PROFILE_FIELDS.map((field) => [field, text])));

export const cleanupSchema = record({ sinnvoll: flag, qualitaet: text, art: text, klartext: text, warnung: text });

export const structureSchema = record({
  name: text,
  kontakt: list(text),
  abschnitte: list(
    record({
      titel: text,
      eintraege: list(record({ datum: text, titel: text, firma: text, bullets: list(text), text })),
    }),
  ),
});

export interface Shortening {
  titel: string;
  vorher: string;
  nachher: string;
}

export interface GenerationResult {
  anschreiben: string;
  cv_optimiert: string;
  cv_vorschlaege: { bereich: string; vorschlag: string }[];
  eingebaute_keywords: string[];
  hinweise: string;
  rueckfragen: { frage: string; optionen: string[] }[];
  kuerzungen: Shortening[];
}

export interface CvResult {
  cv: string;
  aenderungen: string[];
  rueckfragen: { punkt: string; frage: string; beispiel: string }[];
  hinweise: string;
  kuerzungen: Shortening[];
}

export type ProfileExtraction = Record<(typeof PROFILE_FIELDS)[number], string>;

export interface CleanupResult {
  sinnvoll: boolean;
  qualitaet: string;
  art: string;
  klartext: string;
  warnung: string;
}

export interface CvEintrag {
  datum: string;
  titel: string;
  firma: string;
  bullets: string[];
  text: string;
}

export interface CvStruktur {
  name: string;
  kontakt: string[];
  abschnitte: { titel: string; eintraege: CvEintrag[] }[];
}

const INVALID = Symbol("invalid");

function emptyOf(schema: JsonSchema): unknown {
  switch (schema.type) {
    case "string":
      return "";
    case "boolean":
      return false;
    case "array":
      return [];
    case "object":
      return Object.fromEntries(Object.entries(schema.properties).map(([name, inner]) => [name, emptyOf(inner)]));
  }
}

// The answer read through the schema: a value of another type makes the whole answer
// invalid; a missing property gets its empty value (a text answer, read without the tool,
// sometimes leaves one out); properties the schema does not know are dropped.
function conform(schema: JsonSchema, value: unknown): unknown {
  switch (schema.type) {
    case "string":
      return typeof value === "string" ? value : INVALID;
    case "boolean":
      return typeof value === "boolean" ? value : INVALID;
    case "array": {
      if (!Array.isArray(value)) return INVALID;
      const items = value.map((item) => conform(schema.items, item));
      return items.includes(INVALID) ? INVALID : items;
    }
    case "object": {
      if (typeof value !== "object" || value === null || Array.isArray(value)) return INVALID;
      const source = value as Record<string, unknown>;
      const result: Record<string, unknown> = {};
      for (const [name, inner] of Object.entries(schema.properties)) {
        if (!Object.hasOwn(source, name) || source[name] === undefined || source[name] === null) {
          result[name] = emptyOf(inner);
          continue;
        }
        const conformed = conform(inner, source[name]);
        if (conformed === INVALID) return INVALID;
        result[name] = conformed;
      }
      return result;
    }
  }
}

function conformed<T>(schema: JsonSchema, value: unknown): T | null {
  const result = conform(schema, value);
  return result === INVALID ? null : (result as T);
}

// The texts a flow takes over must be there and hold something; the lists may be left out
// (they are then empty), since an answer without proposals or questions is whole.
function hasText(value: unknown, field: string): boolean {
  const text = (value as Record<string, unknown>)[field];
  return typeof text === "string" && text.trim() !== "";
}

function holds(value: unknown, texts: readonly string[], lists: readonly string[] = []): boolean {
  if (typeof value !== "object" || value === null || Array.isArray(value)) return false;
  return texts.every((field) => hasText(value, field)) && lists.every((field) => Array.isArray((value as Record<string, unknown>)[field]));
}

// The letter and the CV both fill an editor: an answer without either is not taken.
export function checkGeneration(value: unknown): GenerationResult | null {
  return holds(value, ["anschreiben", "cv_optimiert"]) ? conformed<GenerationResult>(generationSchema, value) : null;
}

export function checkCv(value: unknown): CvResult | null {
  return holds(value, ["cv"]) ? conformed<CvResult>(cvSchema, value) : null;
}

// The shortening call is asked for its proposals; an answer without the list says nothing
// about whether there are any.
export function checkShortenings(value: unknown): CvResult | null {
  return holds(value, ["cv"], ["kuerzungen"]) ? conformed<CvResult>(cvSchema, value) : null;
}

// Every field is text; one of another type counts as blank rather than spoiling the rest.
export function checkProfile(value: unknown): ProfileExtraction | null {
  if (typeof value !== "object" || value === null || Array.isArray(value)) return null;
  const source = value as Record<string, unknown>;
  return Object.fromEntries(
    PROFILE_FIELDS.map((field) => [field, typeof source[field] === "string" ? source[field] : ""]),
  ) as ProfileExtraction;
}

// The clean text replaces the document's text and the kind is stored with it: both must be there.
export function checkCleanup(value: unknown): CleanupResult | null {
  return holds(value, ["klartext", "art"]) ? conformed<CleanupResult>(cleanupSchema, value) : null;
}

export function checkStructure(value: unknown): CvStruktur | null {
  if (typeof value !== "object" || value === null || !Array.isArray((value as { abschnitte?: unknown }).abschnitte)) return null;
  return conformed<CvStruktur>(structureSchema, value);
}
