// The cover letter's authenticity check: the phrase report of analyze_letter, the runs of
// marked text the highlight layer shows, the automatic fix of one hit, and the scheduler
// that sends the letter once it stood still for 700 ms. Offsets count code points.

export interface FloskelHit {
  category: string;
  severity: string;
  snippet: string;
  start: number;
  end: number;
  reason: string;
  fix: string;
  auto?: string | null;
}

export interface FloskelReport {
  hits: FloskelHit[];
  konkretheit: number;
  menschlichkeit: number;
  summary: string;
}

// Each colour names its category in small bold letters on the card: each reads at 4.5:1 or
// more there.
export const CATEGORIES: Readonly<Record<string, { label: string; colour: string }>> = {
  A: { label: "Floskel", colour: "#f25c5c" },
  B: { label: "Hülse", colour: "#f59e0b" },
  C: { label: "KI-Stil", colour: "#b76ef8" },
  D: { label: "Schluss", colour: "#f25c5c" },
  E: { label: "CH-Regel", colour: "#5b96f7" },
};

const UNKNOWN_COLOUR = "#999";

export function categoryLook(category: string): { label: string; colour: string } {
  return Object.hasOwn(CATEGORIES, category) ? CATEGORIES[category] : { label: category, colour: UNKNOWN_COLOUR };
}

export function severityWeight(severity: string): number {
  if (severity === "hoch") return 3;
  if (severity === "mittel") return 2;
  return 1;
}

// "#ef4444" at an opacity → "rgba(239, 68, 68, 0.22)".
export function rgba(colour: string, opacity: number): string {
  const hex = colour.replace("#", "");
  const full = hex.length === 3 ? [...hex].map((digit) => digit + digit).join("") : hex;
  const value = Number.parseInt(full, 16);
  return `rgba(${(value >> 16) & 255}, ${(value >> 8) & 255}, ${value & 255}, ${opacity})`;
}

export interface Run {
  text: string;
  hit: FloskelHit | null;
}

// Cuts the text into runs of equal marking. Where hits overlap the heavier severity wins,
// and of two equal ones the earlier hit in the report; offsets past the text are clamped.
export function markRuns(text: string, hits: readonly FloskelHit[]): Run[] {
  const points = Array.from(text);
  const slots: (FloskelHit | null)[] = points.map(() => null);
  const clamp = (value: number) => Math.min(Math.max(Number.isFinite(value) ? Math.trunc(value) : 0, 0), points.length);
  for (const hit of hits) {
    const end = clamp(hit.end);
    for (let position = clamp(hit.start); position < end; position++) {
      const holder = slots[position];
      if (holder === null || severityWeight(hit.severity) > severityWeight(holder.severity)) slots[position] = hit;
    }
  }
  const runs: Run[] = [];
  points.forEach((point, position) => {
    const last = runs[runs.length - 1];
    if (last && last.hit === slots[position]) last.text += point;
    else runs.push({ text: point, hit: slots[position] });
  });
  return runs;
}

// The layer shows marks only for the text the report was made for.
export function showsMarks(switchOn: boolean, report: FloskelReport | null, analysedText: string, editorText: string): boolean {
  return switchOn && report !== null && report.hits.length > 0 && analysedText === editorText;
}

// The letter with one hit replaced by its automatic text, or null when the hit has none,
// runs past the text, or the letter changed since the check (its offsets would land on
// other words).
export function autoFix(editorText: string, analysedText: string, hit: FloskelHit): string | null {
  if (typeof hit.auto !== "string") return null;
  if (editorText !== analysedText) return null;
  const points = Array.from(editorText);
  if (hit.end > points.length || hit.start < 0 || hit.start > hit.end) return null;
  return points.slice(0, hit.start).join("") + hit.auto + points.slice(hit.end).join("");
}

export const SNIPPET_LENGTH = 60;

export function shortSnippet(snippet: string): string {
  const points = Array.from(snippet);
  return points.length > SNIPPET_LENGTH ? points.slice(0, SNIPPET_LENGTH).join("") + "…" : snippet;
}

export function humanityColour(value: number): string {
  if (value >= 75) return "#16a34a";
  if (value >= 50) return "#f59e0b";
  return "#f25c5c";
}

export function summaryLine(report: FloskelReport): string {
  return `Konkretheit ${Math.round(report.konkretheit * 100)}% · ${report.hits.length} Hinweis(e)`;
}

export const CHECK_DELAY_MS = 700;
export const MIN_LETTER_LENGTH = 30;

export interface Timers {
  set(run: () => void, milliseconds: number): unknown;
  clear(handle: unknown): void;
}

export const realTimers: Timers = {
  set: (run, milliseconds) => setTimeout(run, milliseconds),
  clear: (handle) => clearTimeout(handle as ReturnType<typeof setTimeout>),
};

// Sends the letter 700 ms after its last change; a shorter letter clears the report at once
// and drops a check still waiting. Answers are not matched to requests: the last to arrive
// wins; a failed check keeps the previous report.
export class LetterCheckScheduler {
  #timer: unknown = null;
  readonly #analyse: (text: string) => Promise<FloskelReport>;
  readonly #accept: (report: FloskelReport | null, text: string) => void;
  readonly #timers: Timers;

  constructor(
    analyse: (text: string) => Promise<FloskelReport>,
    accept: (report: FloskelReport | null, text: string) => void,
    timers: Timers = realTimers,
  ) {
    this.#analyse = analyse;
    this.#accept = accept;
    this.#timers = timers;
  }

  changed(text: string): void {
    if (this.#timer !== null) this.#timers.clear(this.#timer);
    this.#timer = null;
    if (Array.from(text.trim()).length < MIN_LETTER_LENGTH) {
      this.#accept(null, "");
      return;
    }
    this.#timer = this.#timers.set(() => {
      this.#timer = null;
      this.#analyse(text).then(
        (report) => this.#accept(report, text),
        () => {},
      );
    }, CHECK_DELAY_MS);
  }
}

function hitOf(value: unknown): FloskelHit | null {
  if (typeof value !== "object" || value === null) return null;
  const source = value as Record<string, unknown>;
  const text = (field: string) => (typeof source[field] === "string" ? (source[field] as string) : "");
  const offset = (field: string) => (typeof source[field] === "number" ? (source[field] as number) : 0);
  return {
    category: text("category"),
    severity: text("severity"),
    snippet: text("snippet"),
    start: offset("start"),
    end: offset("end"),
    reason: text("reason"),
    fix: text("fix"),
    auto: typeof source.auto === "string" ? source.auto : null,
  };
}

export function readLetterReport(value: unknown): FloskelReport {
  const source = (typeof value === "object" && value !== null ? value : {}) as Record<string, unknown>;
  return {
    hits: Array.isArray(source.hits) ? source.hits.map(hitOf).filter((hit): hit is FloskelHit => hit !== null) : [],
    konkretheit: typeof source.konkretheit === "number" ? source.konkretheit : 0,
    menschlichkeit: typeof source.menschlichkeit === "number" ? source.menschlichkeit : 0,
    summary: typeof source.summary === "string" ? source.summary : "",
  };
}
