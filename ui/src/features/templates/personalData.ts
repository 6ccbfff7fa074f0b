// What of a personal-data section ("Persönliche Daten", "Kontakt" …) the CV's header
// already shows. The header can show the name, the address, phone, e-mail, LinkedIn, birth
// date, nationality and permit; a line of the section leaves the CV only when the header
// shows everything that the line says. A driving licence, the civil status, anything the
// header does not show, or a line that is hard to read, stays.

export type HeaderKind = "name" | "address" | "phone" | "email" | "linkedin" | "birth" | "nationality" | "permit";

export const everyHeaderKind: ReadonlySet<HeaderKind> = new Set<HeaderKind>([
  "name",
  "address",
  "phone",
  "email",
  "linkedin",
  "birth",
  "nationality",
  "permit",
]);

// Labels, lower-cased and without a trailing point.
const labelKinds = new Map<string, HeaderKind>([
  ["name", "name"],
  ["vorname", "name"],
  ["nachname", "name"],
  ["familienname", "name"],
  ["vor- und nachname", "name"],
  ["adresse", "address"],
  ["anschrift", "address"],
  ["wohnadresse", "address"],
  ["strasse", "address"],
  ["plz", "address"],
  ["ort", "address"],
  ["plz ort", "address"],
  ["plz/ort", "address"],
  ["wohnort", "address"],
  ["tel", "phone"],
  ["telefon", "phone"],
  ["telefonnummer", "phone"],
  ["mobile", "phone"],
  ["mobil", "phone"],
  ["mobiltelefon", "phone"],
  ["handy", "phone"],
  ["natel", "phone"],
  ["phone", "phone"],
  ["e-mail", "email"],
  ["email", "email"],
  ["mail", "email"],
  ["e-mail-adresse", "email"],
  ["linkedin", "linkedin"],
  ["geburtsdatum", "birth"],
  ["geboren", "birth"],
  ["geb", "birth"],
  ["geburtstag", "birth"],
  ["jahrgang", "birth"],
  ["nationalität", "nationality"],
  ["staatsangehörigkeit", "nationality"],
  ["staatsbürgerschaft", "nationality"],
  ["bewilligung", "permit"],
  ["aufenthaltsbewilligung", "permit"],
  ["arbeitsbewilligung", "permit"],
  ["aufenthaltsstatus", "permit"],
]);

function labelKey(label: string): string {
  return label.trim().toLowerCase().replace(/\.$/, "").replace(/\s+/g, " ");
}

// The kinds a label names ("Telefon / E-Mail" names two), or null when any part of it is
// something else.
function kindsOfLabel(label: string): HeaderKind[] | null {
  const key = labelKey(label);
  const whole = labelKinds.get(key);
  if (whole) return [whole];
  const parts = key.split(/\s*(?:[/,&+]|\bund\b)\s*/).filter((part) => part !== "");
  if (parts.length < 2) return null;
  const kinds = parts.map((part) => labelKinds.get(part.replace(/\.$/, "")));
  return kinds.every((kind) => kind !== undefined) ? (kinds as HeaderKind[]) : null;
}

const valuePatterns: [RegExp, HeaderKind][] = [
  [/^[\w.%+-]+@[\w.-]+\.[a-z]{2,}$/i, "email"],
  [/^(?:https?:\/\/)?(?:[\w-]+\.)?linkedin\.com\/\S*$/i, "linkedin"],
  // At least nine digits and nothing but the signs of a phone number.
  [/^(?=(?:\D*\d){9})\+?[\d\s/().-]+$/, "phone"],
  [/^\d{1,2}\.\s?\d{1,2}\.\s?\d{4}$/, "birth"],
  // Street and house number; postal code and place.
  [/^[\p{L}.' -]*(?:strasse|str\.|gasse|weg|platz|allee|rain|ring|quai|stutz)\s+\d+\s?[a-z]?$/iu, "address"],
  [/^(?:CH-)?\d{4}\s+\p{L}[\p{L}. -]*$/u, "address"],
];

// One piece of a line: "Label: value" says what its label names; a piece without a label
// is a value of the header ("8000 Zürich", "+41 79 000 00 00") or a label followed by its
// value ("Tel. 079 000 00 00", "Bewilligung B"); null for anything else.
function kindsOfPiece(piece: string): HeaderKind[] | null {
  const labelled = /^([^:]+):/.exec(piece);
  // A link's "https:" is no label.
  if (labelled && !/^https?$/i.test(labelled[1])) return kindsOfLabel(labelled[1]);
  const value = valuePatterns.find(([pattern]) => pattern.test(piece));
  if (value) return [value[1]];
  const leading = /^([\p{L}-]+\.?)\s+\S/u.exec(piece);
  return leading ? kindsOfLabel(leading[1]) : null;
}

// "Bahnhofstrasse 1, 8000 Zürich · Tel. …", "Nationalität: DE, Bewilligung B".
const pieceSeparator = /\s+[·|•–]\s+|\s*[,;]\s+/;

function pieces(line: string): string[] {
  return line
    .trim()
    .split(pieceSeparator)
    .map((piece) => piece.trim())
    .filter((piece) => piece !== "");
}

// What a line says of the header's kinds, or null when it says anything else too.
function kindsOfLine(line: string): HeaderKind[] | null {
  const found: HeaderKind[] = [];
  for (const piece of pieces(line)) {
    const kinds = kindsOfPiece(piece);
    if (kinds === null) return null;
    found.push(...kinds);
  }
  return found.length > 0 ? found : null;
}

// The kinds a header shows: its name, and what its contact lines hold.
export function headerKinds(name: string, contacts: readonly string[]): Set<HeaderKind> {
  const kinds = new Set<HeaderKind>(name.trim() === "" ? [] : ["name"]);
  for (const piece of contacts.flatMap(pieces)) for (const kind of kindsOfPiece(piece) ?? []) kinds.add(kind);
  return kinds;
}

// True when the header shows everything that the line says, so the CV can do without it.
export function shownInHeader(line: string, shown: ReadonlySet<HeaderKind> = everyHeaderKind): boolean {
  const kinds = kindsOfLine(line);
  return kinds !== null && kinds.every((kind) => shown.has(kind));
}
