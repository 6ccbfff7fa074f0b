// The CV maker's form and the CV text it turns into. The text follows the page's CV text
// conventions, so every template renders it and the AI and the ATS check read it.

export interface JobRow {
  rolle: string;
  firma: string;
  ort: string;
  von: string;
  bis: string;
  bullets: string;
}

export interface SchoolRow {
  titel: string;
  institution: string;
  von: string;
  bis: string;
}

export interface LanguageRow {
  sprache: string;
  niveau: string;
}

export interface CvMakerRecord {
  vorname: string;
  nachname: string;
  adresse: string;
  plzort: string;
  tel: string;
  email: string;
  geburtsdatum: string;
  nationalitaet: string;
  kurzprofil: string;
  erfahrung: JobRow[];
  ausbildung: SchoolRow[];
  sprachen: LanguageRow[];
  kenntnisse: string;
  fuehrerausweise: string;
  foto: string;
}

export type TextField = Exclude<keyof CvMakerRecord, "erfahrung" | "ausbildung" | "sprachen">;

const textFields: readonly TextField[] = [
  "vorname",
  "nachname",
  "adresse",
  "plzort",
  "tel",
  "email",
  "geburtsdatum",
  "nationalitaet",
  "kurzprofil",
  "kenntnisse",
  "fuehrerausweise",
  "foto",
];

const jobFields = ["rolle", "firma", "ort", "von", "bis", "bullets"] as const;
const schoolFields = ["titel", "institution", "von", "bis"] as const;
const languageFields = ["sprache", "niveau"] as const;

function emptyRow<F extends string>(fields: readonly F[]): Record<F, string> {
  return Object.fromEntries(fields.map((field) => [field, ""])) as Record<F, string>;
}

export const emptyJob = (): JobRow => emptyRow(jobFields);
export const emptySchool = (): SchoolRow => emptyRow(schoolFields);
export const emptyLanguage = (): LanguageRow => emptyRow(languageFields);

export function emptyRecord(): CvMakerRecord {
  return {
    vorname: "",
    nachname: "",
    adresse: "",
    plzort: "",
    tel: "",
    email: "",
    geburtsdatum: "",
    nationalitaet: "",
    kurzprofil: "",
    erfahrung: [emptyJob()],
    ausbildung: [emptySchool()],
    sprachen: [emptyLanguage()],
    kenntnisse: "",
    fuehrerausweise: "",
    foto: "",
  };
}

// Rows that are not objects are dropped and fields that are not text become empty, so a
// damaged stored record can neither break the form nor the text it builds.
function rowsOf<F extends string>(value: unknown, fields: readonly F[]): Record<F, string>[] {
  if (!Array.isArray(value)) return [emptyRow(fields)];
  const rows = value
    .filter((row): row is Record<string, unknown> => typeof row === "object" && row !== null && !Array.isArray(row))
    .map((row) => Object.fromEntries(fields.map((field) => [field, typeof row[field] === "string" ? row[field] : ""])));
  return rows.length > 0 ? (rows as Record<F, string>[]) : [emptyRow(fields)];
}

// The stored record laid over the defaults: missing or mistyped fields take their default.
export function mergeRecord(stored: unknown): CvMakerRecord {
  const record = emptyRecord();
  if (typeof stored !== "object" || stored === null || Array.isArray(stored)) return record;
  const source = stored as Record<string, unknown>;
  for (const field of textFields) {
    const value = source[field];
    if (typeof value === "string") record[field] = value;
  }
  if ("erfahrung" in source) record.erfahrung = rowsOf(source.erfahrung, jobFields);
  if ("ausbildung" in source) record.ausbildung = rowsOf(source.ausbildung, schoolFields);
  if ("sprachen" in source) record.sprachen = rowsOf(source.sprachen, languageFields);
  return record;
}

function nonEmpty(parts: string[]): string[] {
  return parts.filter((part) => part !== "");
}

function period(von: string, bis: string): string {
  return nonEmpty([von.trim(), bis.trim()]).join(" – ");
}

// A dated line gets bars so the parser reads it as an entry; an undated one stays a line
// of title and place with the period, if any, after two blanks.
export function entryLine(when: string, title: string, place: string): string {
  if (/\d{4}/.test(when)) return [when, title, place].join(" | ");
  const line = nonEmpty([title, place]).join(" · ");
  return when === "" ? line : `${line}  ${when}`;
}

function bulletLines(bullets: string): string[] {
  return bullets
    .split("\n")
    .map((line) => line.trim())
    .filter((line) => line !== "")
    .map((line) => "• " + line.replace(/^[-•–*]\s*/, ""));
}

export function cvTextOfRecord(record: CvMakerRecord): string {
  const lines: string[] = [];
  const name = nonEmpty([record.vorname.trim(), record.nachname.trim()]).join(" ");
  if (name !== "") lines.push(name);
  const tel = record.tel.trim();
  const contact = nonEmpty([record.adresse, record.plzort, tel === "" ? "" : `Tel: ${tel}`, record.email.trim()]).join(" · ");
  if (contact !== "") lines.push(contact);
  const birth = record.geburtsdatum.trim();
  const nationality = record.nationalitaet.trim();
  const personal = nonEmpty([birth === "" ? "" : `Geburtsdatum: ${birth}`, nationality === "" ? "" : `Nationalität: ${nationality}`]).join(" · ");
  if (personal !== "") lines.push(personal);
  lines.push("");

  if (record.kurzprofil.trim() !== "") lines.push("KURZPROFIL", record.kurzprofil.trim(), "");

  const jobs = record.erfahrung.filter((row) => row.rolle.trim() !== "" || row.firma.trim() !== "");
  if (jobs.length > 0) {
    lines.push("BERUFSERFAHRUNG");
    for (const job of jobs) {
      lines.push(entryLine(period(job.von, job.bis), job.rolle.trim(), nonEmpty([job.firma.trim(), job.ort.trim()]).join(", ")));
      lines.push(...bulletLines(job.bullets));
    }
    lines.push("");
  }

  const schools = record.ausbildung.filter((row) => row.titel.trim() !== "" || row.institution.trim() !== "");
  if (schools.length > 0) {
    lines.push("AUSBILDUNG");
    for (const school of schools) lines.push(entryLine(period(school.von, school.bis), school.titel.trim(), school.institution.trim()));
    lines.push("");
  }

  const languages = record.sprachen.filter((row) => row.sprache.trim() !== "");
  if (languages.length > 0) {
    lines.push("SPRACHEN");
    for (const language of languages) {
      const level = language.niveau.trim();
      lines.push(level === "" ? language.sprache.trim() : `${language.sprache.trim()}: ${level}`);
    }
    lines.push("");
  }

  if (record.kenntnisse.trim() !== "") lines.push("KENNTNISSE", record.kenntnisse.trim(), "");
  if (record.fuehrerausweise.trim() !== "") lines.push("FÜHRERAUSWEISE", record.fuehrerausweise.trim(), "");

  return lines.join("\n").trim();
}

// The maker's field, the profile field it takes over from, and the field's label in the form.
const profileFields: readonly [TextField, string, string][] = [
  ["vorname", "vorname", "Vorname"],
  ["nachname", "nachname", "Nachname"],
  ["adresse", "adresse", "Adresse"],
  ["plzort", "plzort", "PLZ / Ort"],
  ["tel", "telefon", "Telefon"],
  ["email", "email", "E-Mail"],
  ["geburtsdatum", "geburtsdatum", "Geburtsdatum"],
  ["nationalitaet", "nationalitaet", "Nationalität / Bewilligung"],
  ["foto", "foto", "Foto"],
];

function profileValue(profile: Readonly<Record<string, unknown>>, source: string): string | null {
  const value = profile[source];
  return typeof value === "string" && value.trim() !== "" ? value : null;
}

// Takes what the profile holds and never blanks a field the profile leaves empty.
export function takeOverProfile(record: CvMakerRecord, profile: Readonly<Record<string, unknown>>): CvMakerRecord {
  const next = { ...record };
  for (const [field, source] of profileFields) {
    const value = profileValue(profile, source);
    if (value !== null) next[field] = value;
  }
  return next;
}

// Each field the take-over would change and what it holds now and would hold, by its label.
export function profileTakeOverChanges(
  record: CvMakerRecord,
  profile: Readonly<Record<string, unknown>>,
): { label: string; current: string; next: string }[] {
  return profileFields.flatMap(([field, source, label]) => {
    const value = profileValue(profile, source);
    return value === null ? [] : [{ label, current: record[field], next: value }];
  });
}
