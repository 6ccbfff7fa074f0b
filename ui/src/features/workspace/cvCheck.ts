// The Swiss CV check: which of the usual items a CV has, what it had better leave out, and
// notes on gaps between periods, the e-mail address and named references. A pure function
// of the CV text, the profile and the current month; the patterns' letter, digit and
// word-boundary classes are ASCII, like every pattern of the page.

export type ProfileFields = Readonly<Record<string, string | undefined>>;

export interface CheckItem {
  label: string;
  ok: boolean;
}

export interface CvCheck {
  pflicht: CheckItem[];
  empfohlen: CheckItem[];
  nogos: { label: string }[];
  hinweise: string[];
  pflichtOk: number;
  pflichtTotal: number;
}

function isSet(profile: ProfileFields, field: string): boolean {
  return (profile[field] ?? "").trim() !== "";
}

function containsAny(text: string, words: readonly string[]): boolean {
  return words.some((word) => text.includes(word));
}

const NOGO_GROUPS: readonly { label: string; words: readonly string[] }[] = [
  { label: "Lohn-/Gehaltsvorstellung", words: ["lohnvorstellung", "gehaltsvorstellung", "salärvorstellung", "gewünschter lohn"] },
  {
    label: "Konfession / Religion",
    words: ["konfession", "religionszugehörigkeit", "römisch-katholisch", "röm.-kath", "evangelisch-reformiert"],
  },
  { label: "AHV-Nummer", words: ["ahv-nr", "ahv-nummer", "ahv nummer", "756."] },
  { label: "Gesundheitszustand", words: ["gesundheitszustand", "diagnose"] },
  { label: "Politische Ausrichtung", words: ["politische ausrichtung", "parteimitglied", "politische partei"] },
];

// The Swiss further-studies certificates as written, in capitals: the article "das" and
// words such as "Cash" or "Maschine" name none.
const FURTHER_STUDIES = /\b(?:CAS|DAS|MAS)\b/;

const MAX_GAP_NOTES = 3;
const MIN_GAP_MONTHS = 4;
const MAX_SPAN_MONTHS = 720;

const PERIOD = /(\d{1,2})[./](\d{4})\s*(?:-|–|—|bis)\s*(?:(\d{1,2})[./](\d{4})|(heute|laufend|aktuell|jetzt))/gi;

interface Period {
  start: number;
  end: number;
}

function monthIndex(month: number, year: number): number {
  return year * 12 + month - 1;
}

function validMonth(month: number): boolean {
  return month >= 1 && month <= 12;
}

// "MM.YYYY", as the gap note writes a month.
export function monthLabel(index: number): string {
  const month = (index % 12) + 1;
  return `${String(month).padStart(2, "0")}.${Math.floor(index / 12)}`;
}

function periods(raw: string, now: Date): Period[] {
  const found: Period[] = [];
  const currentMonth = monthIndex(now.getMonth() + 1, now.getFullYear());
  for (const match of raw.matchAll(PERIOD)) {
    const startMonth = Number(match[1]);
    if (!validMonth(startMonth)) continue;
    const start = monthIndex(startMonth, Number(match[2]));
    let end = currentMonth;
    if (match[3] !== undefined) {
      const endMonth = Number(match[3]);
      if (!validMonth(endMonth)) continue;
      end = monthIndex(endMonth, Number(match[4]));
    }
    if (end < start || end - start >= MAX_SPAN_MONTHS) continue;
    found.push({ start, end });
  }
  // Array.prototype.sort is stable: periods that start together keep the text's order.
  return found.sort((a, b) => a.start - b.start);
}

// Neighbours in start order, each pair on its own: a long earlier period does not hide a gap
// between two later ones.
export function gapNotes(raw: string, now: Date): string[] {
  const sorted = periods(raw, now);
  const notes: string[] = [];
  for (let index = 0; index + 1 < sorted.length && notes.length < MAX_GAP_NOTES; index++) {
    const gap = sorted[index + 1].start - sorted[index].end;
    if (gap > MIN_GAP_MONTHS)
      notes.push(
        `Lücke von ca. ${gap} Monaten zwischen ${monthLabel(sorted[index].end)} und ${monthLabel(sorted[index + 1].start)} — im CV kurz erwähnen (z. B. Weiterbildung, Reise, Familie).`,
      );
  }
  return notes;
}

const EMAIL = /[\w.+-]+@[\w.-]+\.\w{2,}/;

export const EMAIL_NOTE = "Tipp: Eine E-Mail wie vorname.nachname@… wirkt professioneller.";

export function emailNote(raw: string, profile: ProfileFields): string | null {
  const address = ((profile.email ?? "").trim() || (raw.match(EMAIL)?.[0] ?? "")).toLowerCase().trim();
  if (address === "") return null;
  const first = (profile.vorname ?? "").trim().toLowerCase();
  const last = (profile.nachname ?? "").trim().toLowerCase();
  if (first === "" && last === "") return null;
  const local = address.split("@")[0];
  const named = (first.length >= 3 && local.includes(first)) || (last.length >= 3 && local.includes(last));
  return named ? null : EMAIL_NOTE;
}

export const REFERENCES_NOTE =
  "Referenzen genannt: Frag jede Referenzperson VORHER, ob du sie angeben darfst (Pflicht-Etikette in der Schweiz). Rund 87 % der Arbeitgeber kontaktieren Referenzen wirklich — meist vor dem 2. Gespräch. Tipp: „Referenzen auf Anfrage“ reicht meist; Namen nur, wenn das Inserat es verlangt.";

const REFERENCES_ON_REQUEST = /referenz\w*[^\n]{0,40}(?:auf anfrage|auf wunsch|auf nachfrage|gerne bekannt)/;
const ON_REQUEST_REFERENCES = /(?:auf anfrage|auf wunsch|auf nachfrage)[^\n]{0,40}referenz/;

export function referencesNote(cv: string): string | null {
  if (!cv.includes("referenz")) return null;
  if (REFERENCES_ON_REQUEST.test(cv) || ON_REQUEST_REFERENCES.test(cv)) return null;
  return REFERENCES_NOTE;
}

export function cvCheck(raw: string, profile: ProfileFields, now: Date): CvCheck {
  const cv = raw.toLowerCase();
  const pflicht: CheckItem[] = [
    { label: "Name", ok: isSet(profile, "vorname") && isSet(profile, "nachname") },
    { label: "Adresse", ok: isSet(profile, "adresse") },
    { label: "PLZ / Ort", ok: isSet(profile, "plzort") || /\b\d{4}\s+[a-zäöü]/.test(cv) },
    { label: "Telefon", ok: isSet(profile, "telefon") || /(?:\+41|0\d\d)[\d\s]{6,}/.test(raw) },
    { label: "E-Mail", ok: isSet(profile, "email") || /\S+@\S+\.\S+/.test(raw) },
    { label: "Geburtsdatum", ok: isSet(profile, "geburtsdatum") || /\b\d{2}\.\d{2}\.\d{4}\b/.test(raw) },
    { label: "Nationalität", ok: isSet(profile, "nationalitaet") || containsAny(cv, ["nationalität", "staatsangehörig"]) },
    {
      label: "Berufserfahrung",
      ok: containsAny(cv, ["berufserfahrung", "erfahrung", "arbeitgeber", "tätigkeit", "anstellung", "beschäftigung"]),
    },
    {
      label: "Ausbildung",
      ok: containsAny(cv, ["ausbildung", "lehre", "studium", "matura", "efz", "diplom", "bachelor", "master"]),
    },
    {
      label: "Sprachen mit Niveau",
      ok:
        cv.includes("sprache") &&
        containsAny(cv, ["muttersprache", "fliessend", "verhandlungssicher", "grundkenntnisse", "c1", "c2", "b2", "b1", "a2"]),
    },
  ];
  const empfohlen: CheckItem[] = [
    { label: "Foto", ok: isSet(profile, "foto") },
    { label: "Kurzprofil (3-4 Zeilen)", ok: containsAny(cv, ["kurzprofil", "zusammenfassung", "über mich"]) },
    { label: "LinkedIn", ok: isSet(profile, "linkedin") || cv.includes("linkedin") },
    {
      label: "Weiterbildungen / Zertifikate",
      ok: containsAny(cv, ["weiterbildung", "zertifikat"]) || FURTHER_STUDIES.test(raw),
    },
  ];
  const nogos = NOGO_GROUPS.filter((group) => containsAny(cv, group.words)).map((group) => ({ label: group.label }));
  const hinweise = [...gapNotes(raw, now)];
  const email = emailNote(raw, profile);
  if (email) hinweise.push(email);
  const references = referencesNote(cv);
  if (references) hinweise.push(references);
  return {
    pflicht,
    empfohlen,
    nogos,
    hinweise,
    pflichtOk: pflicht.filter((item) => item.ok).length,
    pflichtTotal: pflicht.length,
  };
}
