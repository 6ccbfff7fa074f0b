// The must-haves of a job ad (experience, degree, licences, languages, work permit) and
// whether the CV and the profile cover them. Pure; the patterns' letter, digit and
// word-boundary classes are ASCII.

import type { ProfileFields } from "./cvCheck";

export interface Requirement {
  label: string;
  detail: string;
  met: "yes" | "check";
}

const EXPERIENCE: readonly RegExp[] = [
  /(?:mind\.?|mindestens|min\.?)\s*(\d{1,2})\s*\+?\s*jahr/,
  /(\d{1,2})\s*\+\s*jahr/,
  /(\d{1,2})\s*jahre?\s+(?:berufs)?erfahrung/,
  /(\d{1,2})\s*\+?\s*years/,
];

const DEGREES: readonly { pattern: RegExp; name: string }[] = [
  { pattern: /master|\bmas\b/, name: "Master" },
  { pattern: /bachelor|fachhochschul|hochschulabschluss|\bstudium\b/, name: "Studium / Bachelor" },
  { pattern: /diplom/, name: "Diplom" },
  {
    pattern: /efz|fähigkeitszeugnis|faehigkeitszeugnis|abgeschlossene lehre|abgeschlossene berufslehre|grundbildung/,
    name: "Berufslehre / EFZ",
  },
];

const LICENCES: readonly { pattern: RegExp; name: string }[] = [
  // A category only as a word of its own followed by a licence class ("Kat. C/CE",
  // "Kategorie B", "Kat C1E"): "Zertifikate" and "Lohnkategorie" ask for no licence.
  {
    pattern: /führerausweis|fuehrerausweis|fahrausweis|fahrbewilligung|\b(?:kategorie|kat\.?)\s*[bcde]1?e?\b/,
    name: "Führerausweis",
  },
  { pattern: /\bczv\b|chauffeurausweis/, name: "CZV" },
  { pattern: /zertifik|\blizenz|berechtigung/, name: "Zertifikat / Lizenz" },
];

const LANGUAGES: readonly { pattern: RegExp; name: string }[] = [
  { pattern: /deutsch/, name: "Deutsch" },
  { pattern: /englisch/, name: "Englisch" },
  { pattern: /französisch|franzoesisch/, name: "Französisch" },
  { pattern: /italienisch/, name: "Italienisch" },
];

const LEVEL_WORDS = ["muttersprache", "verhandlungssicher", "fliessend", "gut", "c1", "c2", "b2", "erforderlich", "vorausgesetzt"];
const WINDOW_BEFORE = 12;
const WINDOW_AFTER = 45;

const WORK_PERMIT = /arbeitsbewilligung|aufenthaltsbewilligung|niederlassungsbewilligung|work permit|bewilligung\s*[bcg]\b/;

// The CV and every profile value but the photo: a photo's base64 text holds "efz" or "mas"
// by chance often enough to tick a degree nobody has.
export function ownText(cvText: string, profile: ProfileFields): string {
  const values = Object.entries(profile)
    .filter(([field, value]) => field !== "foto" && typeof value === "string")
    .map(([, value]) => value as string);
  return [cvText, ...values].join(" ").toLowerCase();
}

function met(pattern: RegExp, own: string): "yes" | "check" {
  return pattern.test(own) ? "yes" : "check";
}

export function jobRequirements(jobText: string, cvText: string, profile: ProfileFields): Requirement[] {
  const ad = jobText.toLowerCase();
  const own = ownText(cvText, profile);
  const found: Requirement[] = [];

  for (const pattern of EXPERIENCE) {
    const match = ad.match(pattern);
    if (!match) continue;
    // Years of experience cannot be read reliably from a CV: always left to the user.
    found.push({ label: "Berufserfahrung", detail: `mindestens ${match[1]} Jahre verlangt`, met: "check" });
    break;
  }

  const degree = DEGREES.find((entry) => entry.pattern.test(ad));
  if (degree) found.push({ label: "Abschluss", detail: `${degree.name} erwartet`, met: met(degree.pattern, own) });

  for (const licence of LICENCES)
    if (licence.pattern.test(ad)) found.push({ label: licence.name, detail: "in der Stelle verlangt", met: met(licence.pattern, own) });

  for (const language of LANGUAGES) {
    const match = language.pattern.exec(ad);
    if (!match) continue;
    const window = ad.slice(Math.max(0, match.index - WINDOW_BEFORE), match.index + WINDOW_AFTER);
    if (LEVEL_WORDS.some((word) => window.includes(word)))
      found.push({ label: "Sprache", detail: `${language.name} – gutes Niveau verlangt`, met: met(language.pattern, own) });
  }

  if (WORK_PERMIT.test(ad)) {
    const covered =
      (profile.aufenthaltsstatus ?? "").trim() !== "" || ["bewilligung", "schweizer", "niederlassung"].some((word) => own.includes(word));
    found.push({ label: "Arbeitsbewilligung", detail: "wird verlangt", met: covered ? "yes" : "check" });
  }
  return found;
}
