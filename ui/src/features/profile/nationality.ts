// The nationality as the profile keeps it: a German country name. The normaliser turns a
// country code into its name and leaves every other text as the user wrote it.

import { countries, countryCodes } from "./countries";

export function normaliseNationality(text: string): string {
  const trimmed = text.trim();
  const letters = trimmed.toLowerCase().replace(/[^a-z]/g, "");
  if ((letters.length === 2 || letters.length === 3) && Object.hasOwn(countryCodes, letters)) return countryCodes[letters];
  return trimmed;
}

const swissWords = ["ch", "swiss", "suisse", "svizzera"];

export function isForeignNationality(text: string): boolean {
  const normalised = normaliseNationality(text).trim().toLowerCase();
  return normalised !== "" && !normalised.includes("schweiz") && !swissWords.includes(normalised);
}

// Countries that begin with the typed text first, then those that contain it elsewhere,
// each group in list order; an empty field offers the whole list.
export function countrySuggestions(typed: string): string[] {
  const needle = typed.trim().toLowerCase();
  if (needle === "") return [...countries];
  const starting: string[] = [];
  const containing: string[] = [];
  for (const country of countries) {
    const name = country.toLowerCase();
    if (name.startsWith(needle)) starting.push(country);
    else if (name.includes(needle)) containing.push(country);
  }
  return [...starting, ...containing];
}
