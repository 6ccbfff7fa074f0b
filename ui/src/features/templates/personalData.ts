// What of a personal-data section ("Persönliche Daten", "Kontakt" …) the CV's header
// already shows: the name, the address, phone, e-mail, LinkedIn, birth date, nationality
// and permit. Only such lines leave the section; a driving licence, the civil status or
// anything else stays in the CV, so a doubt keeps the line.

// Labels, lower-cased and without a trailing point, of what the header shows.
const headerLabels = new Set([
  "name",
  "vorname",
  "nachname",
  "familienname",
  "vor- und nachname",
  "adresse",
  "anschrift",
  "wohnadresse",
  "strasse",
  "plz",
  "ort",
  "plz ort",
  "plz/ort",
  "wohnort",
  "tel",
  "telefon",
  "telefonnummer",
  "mobile",
  "mobil",
  "mobiltelefon",
  "handy",
  "natel",
  "phone",
  "e-mail",
  "email",
  "mail",
  "e-mail-adresse",
  "linkedin",
  "geburtsdatum",
  "geboren",
  "geb",
  "geburtstag",
  "jahrgang",
  "nationalität",
  "staatsangehörigkeit",
  "staatsbürgerschaft",
  "bewilligung",
  "aufenthaltsbewilligung",
  "arbeitsbewilligung",
  "aufenthaltsstatus",
]);

function isHeaderLabel(label: string): boolean {
  const key = label.trim().toLowerCase().replace(/\.$/, "").replace(/\s+/g, " ");
  if (headerLabels.has(key)) return true;
  // "Telefon / E-Mail", "Geburtsdatum, Nationalität": shown only when every part is.
  const parts = key.split(/\s*(?:[/,&+]|\bund\b)\s*/).filter((part) => part !== "");
  return parts.length > 1 && parts.every((part) => headerLabels.has(part.replace(/\.$/, "")));
}

const valuePatterns = [
  // e-mail address
  /^[\w.%+-]+@[\w.-]+\.[a-z]{2,}$/i,
  // LinkedIn address
  /^(?:https?:\/\/)?(?:[\w-]+\.)?linkedin\.com\/\S*$/i,
  // phone number (at least nine digits, nothing but the signs of a number)
  /^(?=(?:\D*\d){9})\+?[\d\s/().-]+$/,
  // date such as a birth date
  /^\d{1,2}\.\s?\d{1,2}\.\s?\d{4}$/,
  // street and house number
  /^[\p{L}.' -]*(?:strasse|str\.|gasse|weg|platz|allee|rain|ring|quai|stutz)\s+\d+\s?[a-z]?$/iu,
  // postal code and place
  /^(?:CH-)?\d{4}\s+\p{L}[\p{L}. -]*$/u,
];

// One piece of a line: "Label: value" is shown when the header shows the label; a piece
// without a label when it is a value of the header ("8000 Zürich", "+41 79 000 00 00") or a
// header label followed by its value ("Tel. 079 000 00 00", "Bewilligung B").
function isHeaderPiece(piece: string): boolean {
  const labelled = /^([^:]+):/.exec(piece);
  // A link's "https:" is no label.
  if (labelled && !/^https?$/i.test(labelled[1])) return isHeaderLabel(labelled[1]);
  if (valuePatterns.some((pattern) => pattern.test(piece))) return true;
  const leading = /^([\p{L}-]+\.?)\s+\S/u.exec(piece);
  return leading !== null && isHeaderLabel(leading[1]);
}

// Pieces of one line: "Bahnhofstrasse 1, 8000 Zürich · Tel. …", "Nationalität: DE, Bewilligung B".
const pieceSeparator = /\s+[·|•–]\s+|\s*[,;]\s+/;

// True when the header shows everything of the line, so the CV can do without it.
export function shownInHeader(line: string): boolean {
  const pieces = line
    .trim()
    .split(pieceSeparator)
    .map((piece) => piece.trim())
    .filter((piece) => piece !== "");
  return pieces.length > 0 && pieces.every(isHeaderPiece);
}
