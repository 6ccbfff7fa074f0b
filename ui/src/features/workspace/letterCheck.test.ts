import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import {
  autoFix,
  categoryLook,
  humanityColour,
  LetterCheckScheduler,
  markRuns,
  readLetterReport,
  rgba,
  shortSnippet,
  showsMarks,
  summaryLine,
  type FloskelHit,
  type FloskelReport,
} from "./letterCheck";

function hit(start: number, end: number, severity = "mittel", extra: Partial<FloskelHit> = {}): FloskelHit {
  return { category: "A", severity, snippet: "", start, end, reason: "", fix: "", auto: null, ...extra };
}

function runs(text: string, hits: FloskelHit[]) {
  return markRuns(text, hits).map((run) => [run.text, run.hit === null ? null : hits.indexOf(run.hit)]);
}

describe("mark runs", () => {
  it.each([
    ["no hits", "abc", [], [["abc", null]]],
    ["one hit", "abcdef", [hit(1, 3)], [["a", null], ["bc", 0], ["def", null]]],
    ["the heavier severity wins the overlap", "abcdef", [hit(0, 4, "mittel"), hit(2, 6, "hoch")], [["ab", 0], ["cdef", 1]]],
    ["also when it comes first", "abcdef", [hit(2, 6, "hoch"), hit(0, 4, "mittel")], [["ab", 1], ["cdef", 0]]],
    ["equal weights keep the earlier hit", "abcdef", [hit(0, 4), hit(2, 6)], [["abcd", 0], ["ef", 1]]],
    ["unknown severities weigh 1", "abcd", [hit(0, 4, "?"), hit(1, 2, "niedrig")], [["abcd", 0]]],
    ["offsets past the end are clamped", "abc", [hit(-3, 99)], [["abc", 0]]],
    ["adjacent hits stay apart", "abcd", [hit(0, 2), hit(2, 4)], [["ab", 0], ["cd", 1]]],
  ])("%s", (_name, text, hits, expected) => {
    expect(runs(text, hits)).toEqual(expected);
  });

  it("counts code points, so an emoji before a hit leaves the mark on its words", () => {
    expect(runs("😀😀 Floskel hier", [hit(3, 10)])).toEqual([["😀😀 ", null], ["Floskel", 0], [" hier", null]]);
  });
});

describe("automatic fix", () => {
  const text = "😀 Ich bin teamfähig und motiviert.";
  const fix = hit(10, 19, "hoch", { auto: "arbeite gern im Team" });

  it("replaces the hit's code points", () => {
    expect(autoFix(text, text, fix)).toBe("😀 Ich bin arbeite gern im Team und motiviert.");
  });

  it.each([
    ["a hit without automatic text", text, text, hit(10, 19)],
    ["a letter changed since the check", text + " ", text, fix],
    ["a hit past the end", text, text, hit(10, 999, "hoch", { auto: "x" })],
  ])("refuses %s", (_name, editor, analysed, candidate) => {
    expect(autoFix(editor, analysed, candidate)).toBeNull();
  });

  it("keeps a dollar sign of the replacement as it is", () => {
    expect(autoFix("ab", "ab", hit(0, 1, "hoch", { auto: "$&" }))).toBe("$&b");
  });
});

describe("card texts", () => {
  it.each([
    ["A", "Floskel", "#f25c5c"],
    ["E", "CH-Regel", "#5b96f7"],
    ["Z", "Z", "#999"],
  ])("category %s", (category, label, colour) => {
    expect(categoryLook(category)).toEqual({ label, colour });
  });

  it("cuts the snippet at 60 code points", () => {
    expect(shortSnippet("x".repeat(60))).toBe("x".repeat(60));
    expect(shortSnippet("😀".repeat(61))).toBe("😀".repeat(60) + "…");
  });

  it.each([
    [75, "#16a34a"],
    [74, "#f59e0b"],
    [50, "#f59e0b"],
    [49, "#f25c5c"],
  ])("humanity %i", (value, colour) => {
    expect(humanityColour(value)).toBe(colour);
  });

  it("writes colours and the summary line", () => {
    expect(rgba("#ef4444", 0.22)).toBe("rgba(239, 68, 68, 0.22)");
    expect(rgba("#888", 0.85)).toBe("rgba(136, 136, 136, 0.85)");
    expect(summaryLine({ hits: [hit(0, 1), hit(1, 2)], konkretheit: 0.456, menschlichkeit: 60, summary: "" })).toBe(
      "Konkretheit 46% · 2 Hinweis(e)",
    );
  });

  it("shows marks only for the analysed text with hits and the switch on", () => {
    const report: FloskelReport = { hits: [hit(0, 1)], konkretheit: 0, menschlichkeit: 0, summary: "" };
    expect(showsMarks(true, report, "a", "a")).toBe(true);
    expect(showsMarks(false, report, "a", "a")).toBe(false);
    expect(showsMarks(true, report, "a", "ab")).toBe(false);
    expect(showsMarks(true, { ...report, hits: [] }, "a", "a")).toBe(false);
    expect(showsMarks(true, null, "a", "a")).toBe(false);
  });

  it("reads a report with a missing automatic text as null", () => {
    const report = readLetterReport({ hits: [{ category: "B", severity: "hoch", start: 1, end: 2, auto: null }], konkretheit: 0.5 });
    expect(report.hits[0]).toEqual({ category: "B", severity: "hoch", snippet: "", start: 1, end: 2, reason: "", fix: "", auto: null });
    expect([report.menschlichkeit, report.summary]).toEqual([0, ""]);
  });
});

describe("check scheduler", () => {
  const report: FloskelReport = { hits: [], konkretheit: 1, menschlichkeit: 90, summary: "gut" };
  let analyse: ReturnType<typeof vi.fn<(text: string) => Promise<FloskelReport>>>;
  let accepted: [FloskelReport | null, string][];
  let scheduler: LetterCheckScheduler;

  beforeEach(() => {
    vi.useFakeTimers();
    analyse = vi.fn<(text: string) => Promise<FloskelReport>>(async () => report);
    accepted = [];
    scheduler = new LetterCheckScheduler(analyse, (value, text) => accepted.push([value, text]));
  });
  afterEach(() => vi.useRealTimers());

  it("never sends 29 characters and sends 30 after 700 ms", async () => {
    scheduler.changed("  " + "x".repeat(29) + "  ");
    await vi.advanceTimersByTimeAsync(5000);
    expect(analyse).not.toHaveBeenCalled();
    expect(accepted).toEqual([[null, ""]]);
    scheduler.changed("x".repeat(30));
    await vi.advanceTimersByTimeAsync(699);
    expect(analyse).not.toHaveBeenCalled();
    await vi.advanceTimersByTimeAsync(1);
    expect(analyse).toHaveBeenCalledWith("x".repeat(30));
    expect(accepted.at(-1)).toEqual([report, "x".repeat(30)]);
  });

  it("sends once after three seconds of typing without a pause", async () => {
    let text = "x".repeat(30);
    for (let elapsed = 0; elapsed < 3000; elapsed += 200) {
      text += "y";
      scheduler.changed(text);
      await vi.advanceTimersByTimeAsync(200);
    }
    expect(analyse).not.toHaveBeenCalled();
    await vi.advanceTimersByTimeAsync(700);
    expect(analyse.mock.calls).toEqual([[text]]);
  });

  it("drops a waiting check when the letter becomes short", async () => {
    scheduler.changed("x".repeat(40));
    await vi.advanceTimersByTimeAsync(300);
    scheduler.changed("kurz");
    await vi.advanceTimersByTimeAsync(2000);
    expect(analyse).not.toHaveBeenCalled();
    expect(accepted).toEqual([[null, ""]]);
  });

  it("keeps the previous report when a check fails", async () => {
    analyse.mockRejectedValueOnce("kaputt");
    scheduler.changed("x".repeat(40));
    await vi.advanceTimersByTimeAsync(700);
    expect(accepted).toEqual([]);
  });

  it("takes the answer that arrives last", async () => {
    let answerFirst: (value: FloskelReport) => void = () => {};
    analyse.mockImplementationOnce(() => new Promise((resolve) => (answerFirst = resolve)));
    scheduler.changed("a".repeat(40));
    await vi.advanceTimersByTimeAsync(700);
    scheduler.changed("b".repeat(40));
    await vi.advanceTimersByTimeAsync(700);
    answerFirst({ ...report, summary: "spät" });
    await vi.advanceTimersByTimeAsync(0);
    expect(accepted.map(([value, text]) => [value?.summary, text[0]])).toEqual([
      ["gut", "b"],
      ["spät", "a"],
    ]);
  });
});
