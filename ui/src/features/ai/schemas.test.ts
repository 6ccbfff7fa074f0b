import { describe, expect, it } from "vitest";
import {
  checkCleanup,
  checkCv,
  checkGeneration,
  checkProfile,
  checkShortenings,
  checkStructure,
  cleanupSchema,
  cvSchema,
  generationSchema,
  profileSchema,
  structureSchema,
  type JsonSchema,
} from "./schemas";

// Every object level: all properties required, nothing else allowed.
function objectLevels(schema: JsonSchema, path = "$"): { path: string; schema: JsonSchema }[] {
  if (schema.type === "array") return objectLevels(schema.items, path + "[]");
  if (schema.type !== "object") return [];
  return [{ path, schema }, ...Object.entries(schema.properties).flatMap(([name, inner]) => objectLevels(inner, `${path}.${name}`))];
}

describe("answer schemas", () => {
  it.each([
    ["bewerbung", generationSchema, 4],
    ["lebenslauf", cvSchema, 3],
    ["profil", profileSchema, 1],
    ["dokument", cleanupSchema, 1],
    ["cv_struktur", structureSchema, 3],
  ] as const)("%s is strict at all %i object levels", (_name, schema, levels) => {
    const objects = objectLevels(schema);
    expect(objects).toHaveLength(levels);
    for (const { schema: level } of objects) {
      if (level.type !== "object") throw new Error("not an object");
      expect(level.required).toEqual(Object.keys(level.properties));
      expect(level.additionalProperties).toBe(false);
    }
  });

  it("lists the fields of the generation result in order", () => {
    expect(Object.keys((generationSchema as { properties: object }).properties)).toEqual([
      "anschreiben",
      "cv_optimiert",
      "cv_vorschlaege",
      "eingebaute_keywords",
      "hinweise",
      "rueckfragen",
      "kuerzungen",
    ]);
    expect(Object.keys((profileSchema as { properties: object }).properties)).toHaveLength(12);
  });
});

describe("result checks", () => {
  const letter = { anschreiben: "Sehr geehrte Damen und Herren", cv_optimiert: "CV", cv_vorschlaege: [], eingebaute_keywords: ["SAP"], hinweise: "", rueckfragen: [{ frage: "Pensum?", optionen: ["80 %"] }], kuerzungen: [] };
  it.each([
    ["a full letter", checkGeneration, letter, letter],
    ["missing lists are filled", checkGeneration, { anschreiben: "Brief", cv_optimiert: "CV" }, { anschreiben: "Brief", cv_optimiert: "CV", cv_vorschlaege: [], eingebaute_keywords: [], hinweise: "", rueckfragen: [], kuerzungen: [] }],
    ["a blank letter", checkGeneration, { ...letter, anschreiben: "  " }, null],
    ["a letter without the CV", checkGeneration, { anschreiben: "Brief", cv_vorschlaege: [] }, null],
    ["a letter with a blank CV", checkGeneration, { ...letter, cv_optimiert: "\n " }, null],
    ["a CV without the letter", checkGeneration, { cv_optimiert: "CV" }, null],
    ["a letter of the wrong type", checkGeneration, { ...letter, anschreiben: 5 }, null],
    ["a question list of the wrong type", checkGeneration, { ...letter, rueckfragen: [{ frage: "x", optionen: "Ja" }] }, null],
    ["a list instead of an object", checkGeneration, [letter], null],
    ["unknown properties are dropped", checkGeneration, { ...letter, extra: 1 }, letter],
    ["a CV without text", checkCv, { cv: "", aenderungen: [] }, null],
    ["a CV", checkCv, { cv: "LEBENSLAUF" }, { cv: "LEBENSLAUF", aenderungen: [], rueckfragen: [], hinweise: "", kuerzungen: [] }],
    ["a clean-up without klartext", checkCleanup, { sinnvoll: true, art: "zeugnis" }, null],
    ["a clean-up with a text flag", checkCleanup, { sinnvoll: "ja", klartext: "x" }, null],
    ["a clean-up", checkCleanup, { sinnvoll: true, klartext: "Text", art: "sonstiges" }, { sinnvoll: true, qualitaet: "", art: "sonstiges", klartext: "Text", warnung: "" }],
    ["a clean-up without the kind", checkCleanup, { sinnvoll: true, klartext: "Text" }, null],
    ["a clean-up with a blank text", checkCleanup, { sinnvoll: true, klartext: " ", art: "zeugnis" }, null],
    ["shortenings without the list", checkShortenings, { cv: "LEBENSLAUF", aenderungen: [] }, null],
    ["shortenings, none found", checkShortenings, { cv: "LEBENSLAUF", kuerzungen: [] }, { cv: "LEBENSLAUF", aenderungen: [], rueckfragen: [], hinweise: "", kuerzungen: [] }],
    ["a structure without sections", checkStructure, { name: "A", kontakt: [] }, null],
    ["a structure with a number bullet", checkStructure, { abschnitte: [{ titel: "X", eintraege: [{ bullets: [1] }] }] }, null],
    [
      "a structure",
      checkStructure,
      { name: "Anna", abschnitte: [{ titel: "SPRACHEN", eintraege: [{ text: "Deutsch" }] }] },
      { name: "Anna", kontakt: [], abschnitte: [{ titel: "SPRACHEN", eintraege: [{ datum: "", titel: "", firma: "", bullets: [], text: "Deutsch" }] }] },
    ],
  ] as const)("%s", (_name, check, value, expected) => {
    expect((check as (value: unknown) => unknown)(value)).toEqual(expected);
  });

  it("counts non-text profile fields as blank", () => {
    const result = checkProfile({ vorname: "Anna", nachname: null, telefon: 791234567, email: ["a@b.ch"], kinder: "1 Kind" });
    expect(result).toMatchObject({ vorname: "Anna", nachname: "", telefon: "", email: "", kinder: "1 Kind", nationalitaet: "" });
    expect(Object.keys(result!)).toHaveLength(12);
    expect(checkProfile("Anna")).toBeNull();
  });
});
