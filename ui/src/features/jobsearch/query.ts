// What a search asks for: the query text from the form and the places it runs for.

export const QUERY_TOO_SHORT = "Bitte einen Suchbegriff eingeben oder eine Branche wählen.";
export const WORK_TRAINING_WORD = "Arbeitstraining";

export interface QueryParts {
  keyword: string;
  // The chosen occupation's query word ("" for none).
  occupation: string;
  // The Pensum value, not its label ("" for all).
  pensum: string;
  // True only when the work-training module is on and its box is ticked.
  workTraining: boolean;
}

export function buildQuery(parts: QueryParts): string {
  return [parts.keyword.trim(), parts.occupation, parts.pensum, parts.workTraining ? WORK_TRAINING_WORD : ""]
    .filter((part) => part !== "")
    .join(" ")
    .trim();
}

export function queryAccepted(query: string): boolean {
  return Array.from(query).length >= 2;
}

// The services take one place per search, so the typed place and every added region
// each get a search of their own and the answers are merged. The typed place is sent
// trimmed: a trailing blank would empty Arbeitnow's results, which match the place as
// a substring. Without any place there is one search without a location.
export function searchLocations(place: string, addedRegions: readonly string[]): string[] {
  const locations: string[] = [];
  const seen = new Set<string>();
  for (const candidate of [place, ...addedRegions]) {
    const location = candidate.trim();
    const key = location.toLocaleLowerCase("de-CH");
    if (location === "" || seen.has(key)) continue;
    seen.add(key);
    locations.push(location);
  }
  return locations.length ? locations : [""];
}

// Adds a region chip unless the same name is already there.
export function withRegion(addedRegions: readonly string[], name: string): string[] {
  const region = name.trim();
  if (region === "" || addedRegions.includes(region)) return [...addedRegions];
  return [...addedRegions, region];
}
