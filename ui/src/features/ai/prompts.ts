// The user prompts of the AI calls, assembled from the user's texts. Pure functions: the
// headings, blank lines and placeholder lines are part of what the model reads.

export type ProfileRecord = Record<string, unknown>;

function field(profile: ProfileRecord | null | undefined, name: string): string {
  const value = profile?.[name];
  return typeof value === "string" ? value.trim() : "";
}

// The applicant's data for the letterhead (short form) or the CV head (full form).
export function applicantBlock(profile: ProfileRecord | null | undefined, form: "short" | "full"): string {
  const lines: string[] = [];
  const name = [field(profile, "vorname"), field(profile, "nachname")].filter((part) => part !== "").join(" ");
  if (name !== "") lines.push(name);
  const labelled = (label: string, key: string) => {
    const value = field(profile, key);
    if (value !== "") lines.push(label + value);
  };
  labelled("", "adresse");
  labelled("", "plzort");
  labelled("Tel: ", "telefon");
  labelled("E-Mail: ", "email");
  if (form === "full") {
    labelled("Geburtsdatum: ", "geburtsdatum");
    labelled("Nationalität: ", "nationalitaet");
    labelled("Aufenthaltsbewilligung: ", "aufenthaltsstatus");
    labelled("Zivilstand: ", "zivilstand");
  }
  return lines.join("\n");
}

export const QUALIFICATIONS_HEADING = "--- Führerausweis & Qualifikationen (aus meinem Profil) ---";

export function cvWithQualifications(cv: string, qualifications: string): string {
  return qualifications === "" ? cv : `${cv}\n\n${QUALIFICATIONS_HEADING}\n${qualifications}`;
}

export interface Question {
  frage?: string;
  punkt?: string;
}

// One line per answered question; the workspace labels by "frage", the CV studio by "punkt".
export function answersText(
  questions: readonly Question[],
  answers: Readonly<Record<number, string | undefined>>,
  label: "frage" | "punkt",
): string {
  const lines: string[] = [];
  questions.forEach((question, index) => {
    const answer = (answers[index] ?? "").trim();
    if (answer === "") return;
    lines.push(`- ${question[label] ?? ""}: ${answer}`);
  });
  return lines.join("\n");
}

// "14. Dezember 2026", as the letterhead wants it.
export function longDate(date: Date): string {
  return new Intl.DateTimeFormat("de-CH", { day: "numeric", month: "long", year: "numeric" }).format(date);
}

export interface KeywordEntry {
  term: string;
}

export interface KeywordReport {
  missing?: readonly KeywordEntry[];
  implicit?: readonly KeywordEntry[];
}

// The terms the letter should work in: every missing one, then every implicit one.
export function missingKeywords(report: KeywordReport | null | undefined): string[] {
  if (!report) return [];
  return [...(report.missing ?? []), ...(report.implicit ?? [])].map((entry) => entry.term);
}

export const TONES = [
  "sachlich-professionell",
  "modern-motiviert",
  "herzlich-persönlich",
  "selbstbewusst-überzeugend",
  "kurz-prägnant",
] as const;

export interface LetterInput {
  // Already followed by the profile qualifications block.
  cv: string;
  job: string;
  missing: readonly string[];
  tone: string;
  certificates: string;
  profile: ProfileRecord | null | undefined;
  date: string;
  answers: string;
}

export function letterPrompt(input: LetterInput): string {
  const parts: string[] = ["Hier sind die Unterlagen.", "", "=== LEBENSLAUF (IST-ZUSTAND) ===", input.cv];
  if (input.certificates.trim() !== "") {
    parts.push("", "=== ZEUGNISSE / BELEGTE QUALIFIKATIONEN (echt — du DARFST dich darauf stützen) ===", input.certificates);
  }
  parts.push("", "=== STELLENANZEIGE ===", input.job);
  parts.push("", "=== FEHLENDE SCHLAGWÖRTER (laut ATS-Check) ===", input.missing.length ? input.missing.join(", ") : "(keine erkannt)");
  const applicant = applicantBlock(input.profile, "short");
  parts.push(
    "",
    "=== BEWERBER (für den Briefkopf — NUR diese Angaben verwenden, nichts erfinden) ===",
    applicant !== "" ? applicant : "(keine persönlichen Angaben hinterlegt — verwende Platzhalter in [eckigen Klammern])",
    "Heutiges Datum: " + (input.date !== "" ? input.date : "(unbekannt — [Datum] als Platzhalter setzen)"),
  );
  if (input.answers.trim() !== "") {
    parts.push(
      "",
      "=== ANTWORTEN DES BEWERBERS AUF OFFENE RÜCKFRAGEN ===",
      "Arbeite diese Antworten verbindlich in Anschreiben UND cv_optimiert ein (ersetze die zugehörigen Platzhalter/Lücken). Nichts dazuerfinden. Bereits geklärte Punkte NICHT erneut als Rückfrage stellen.",
      input.answers,
    );
  }
  parts.push(
    "",
    "AUFGABE:",
    `1. Schreibe ein überzeugendes, ATS-taugliches Motivationsschreiben (Tonalität: ${input.tone}) auf Deutsch für den Schweizer Arbeitsmarkt, zugeschnitten auf genau diese Stelle. Beginne mit einem korrekten Schweizer Briefkopf: oben der Absenderblock (Bewerberdaten), dann der Empfänger aus der Anzeige, soweit erkennbar, dann Ort und Datum, dann der Betreff. Verwende nur die hinterlegten Bewerberdaten und erfinde keine Kontaktangaben.`,
    '2. "cv_vorschlaege": konkrete Vorschläge, wie der Lebenslauf angepasst werden sollte, damit die fehlenden und tatsächlich zutreffenden Schlagwörter natürlich vorkommen; jeder mit "bereich" (z. B. Berufserfahrung, Kenntnisse) und "vorschlag".',
    '3. "eingebaute_keywords": welche der fehlenden Schlagwörter du tatsächlich verwendet hast.',
    '4. "hinweise": die Schlagwörter, die du weggelassen hast, weil der Lebenslauf sie nicht belegt, dazu weitere kurze Tipps.',
    '5. "cv_optimiert": der vollständige Lebenslauf, neu geschrieben mit demselben wahren Inhalt: ATS-tauglich, einspaltig, klare Standard-Überschriften (z. B. Persönliche Daten, Berufserfahrung, Ausbildung, Kenntnisse), die zutreffenden Schlagwörter natürlich eingebaut, keine Tabellen, nichts erfunden.',
    '6. "rueckfragen": Fehlen Informationen, die für eine starke Bewerbung wichtig sind (z. B. ob ein Ausweis oder Zertifikat vorhanden ist, Verfügbarkeit, Sprachniveau, Lohnvorstellung), erfinde nichts, sondern stelle kurze, konkrete Fragen. Jeder Eintrag hat "frage" (eine kurze, direkte Frage in der Sie-Form) und "optionen" (eine Liste): bei einer Frage mit wenigen festen Antworten genau diese Auswahl, z. B. Pensum ["50 %","60 %","80 %","100 %"], Verfügbarkeit ["Sofort","In 1 Monat","In 2 Monaten","Nach Vereinbarung"], Ja/Nein ["Ja","Nein"], ein Sprachniveau ["Muttersprache","C2","C1","B2","B1","A2","A1"]. Bei mehreren Sprachen eine Frage pro Sprache. Freie Antworten (z. B. Warum-Fragen) bekommen eine leere Liste. Ist nichts unklar, ist "rueckfragen" eine leere Liste.',
    '7. "kuerzungen": Was du in "cv_optimiert" kürzen, löschen oder zusammenfassen möchtest, wendest du dort nicht an, sondern listest es hier auf, jedes mit "titel", "vorher" (der exakte aktuelle Text) und "nachher" (der gekürzte Text). Der Bewerber entscheidet. Wird nichts gekürzt, ist die Liste leer.',
    "",
    "Erfinde nichts. Nutze nur Informationen aus dem Lebenslauf. Bei Unklarheiten: nachfragen.",
  );
  return parts.join("\n");
}

export interface CvInput {
  mode: "verbessern" | "erstellen";
  input: string;
  profile: ProfileRecord | null | undefined;
  certificates: string;
  answers: string;
  // A number of A4 pages; only when shortening is asked for.
  pageTarget?: number;
}

export function cvPrompt(input: CvInput): string {
  const parts: string[] = [];
  if (input.pageTarget !== undefined) {
    parts.push(
      "Der folgende Lebenslauf ist ZU LANG für den Schweizer Standard (max 3 Seiten, ideal 2). " +
        `Schlage unter "kuerzungen" genug konkrete Kürzungen vor, damit er auf etwa ${input.pageTarget} A4-Seiten passt, in dieser Priorität: ` +
        "(1) Stationen, die älter als etwa zehn Jahre sind, auf 1–2 Zeilen straffen (Position, Firma und Zeitraum bleiben), " +
        "(2) doppelte oder sehr ähnliche Bullet-Points zusammenfassen, " +
        "(3) Selbstverständliches oder Nebensächliches entfernen. " +
        'Gib "cv" unverändert zurück (nicht umschreiben). Alle Kürzungen nur als Vorschläge, jede mit "titel", ' +
        '"vorher" (der exakte aktuelle Text, unverändert kopiert) und "nachher" (der gekürzte Text; leer heisst, die Passage fällt weg). ' +
        'Nichts erfinden, nichts direkt in "cv" löschen; der Bewerber entscheidet, was übernommen wird.',
    );
  } else if (input.mode === "verbessern") {
    parts.push(
      "VERBESSERE den folgenden Lebenslauf (Struktur, Formulierung, ATS-Tauglichkeit, Schweizer Standard). Inhalte WAHR lassen, nichts erfinden.",
    );
  } else {
    parts.push("ERSTELLE aus den folgenden Angaben einen vollständigen, sauberen Lebenslauf.");
  }
  const applicant = applicantBlock(input.profile, "full");
  parts.push(
    "",
    "=== BEWERBERDATEN (für den Kopf — nur diese verwenden) ===",
    applicant !== "" ? applicant : "(keine Profil-Angaben hinterlegt — Platzhalter in [eckigen Klammern] verwenden)",
  );
  if (input.certificates.trim() !== "") {
    parts.push("", "=== ZEUGNISSE / BELEGE (echt, du DARFST dich darauf stützen) ===", input.certificates);
  }
  if (input.answers.trim() !== "") {
    parts.push(
      "",
      "=== ANTWORTEN DES BEWERBERS AUF OFFENE PUNKTE ===",
      "Arbeite diese Antworten verbindlich in den Lebenslauf ein (ersetze die zugehörigen Platzhalter/Lücken). Nichts dazuerfinden. Bereits geklärte Punkte NICHT erneut als Rückfrage stellen.",
      input.answers,
    );
  }
  const heading = input.mode === "verbessern" ? "BESTEHENDER LEBENSLAUF" : "ANGABEN / STICHWORTE";
  parts.push("", `=== ${heading} ===`, input.input !== "" ? input.input : "(leer)");
  return parts.join("\n");
}

export function profilePrompt(cv: string): string {
  return `LEBENSLAUF:\n${cv !== "" ? cv : "(leer)"}`;
}

export function documentPrompt(text: string): string {
  return `Hier ist der eingelesene Text eines Dokuments:\n\n${text}\n\nBereite ihn nach den Regeln auf.`;
}

export function structurePrompt(cv: string): string {
  return `Wandle diesen Lebenslauf in die JSON-Struktur um:\n\n${cv !== "" ? cv : "(leer)"}`;
}

export interface CvFormFields {
  berufserfahrung?: string;
  ausbildung?: string;
  kenntnisse?: string;
  sprachen?: string;
}

// The studio's form as input for "create": one labelled part per filled field.
export function formInput(fields: CvFormFields): string {
  const parts: [string, string | undefined][] = [
    ["BERUFSERFAHRUNG:", fields.berufserfahrung],
    ["AUSBILDUNG:", fields.ausbildung],
    ["KENNTNISSE:", fields.kenntnisse],
    ["SPRACHEN:", fields.sprachen],
  ];
  return parts
    .filter(([, value]) => (value ?? "").trim() !== "")
    .map(([label, value]) => `${label}\n${(value ?? "").trim()}`)
    .join("\n\n");
}
