// One press at a time for a paid call: none while its action runs, none for a moment after
// its answer (the second press of a double click on a quick service), and a press again after.
import { describe, expect, it } from "vitest";
import { PaidPresses, QUIET_AFTER_ANSWER_MS } from "./presses.svelte";
import { manualClock } from "./testClock";

function gate() {
  const presses = new PaidPresses();
  const clock = manualClock();
  presses.clock = clock;
  let calls = 0;
  let answer: () => void = () => {};
  // A press whose action sends one paid call and waits for its answer.
  const pressPaid = (key = "k") =>
    presses.press(key, () =>
      presses.answered(key, async () => {
        calls++;
        await new Promise<void>((resolve) => (answer = resolve));
      }),
    );
  return { presses, clock, pressPaid, calls: () => calls, answer: () => answer() };
}

describe("a paid call's press", () => {
  it("takes no second press while the call runs", async () => {
    const g = gate();
    const first = g.pressPaid();
    expect(g.presses.refused("k")).toBe(true);
    await g.pressPaid();
    expect(g.calls()).toBe(1);
    g.answer();
    await first;
  });

  it.each([
    { waited: 0, calls: 1, resting: true },
    { waited: 1, calls: 1, resting: true },
    { waited: QUIET_AFTER_ANSWER_MS - 1, calls: 1, resting: true },
    { waited: QUIET_AFTER_ANSWER_MS, calls: 2, resting: false },
    { waited: 60_000, calls: 2, resting: false },
  ])("a press $waited ms after the answer: $calls call(s) in all", async ({ waited, calls, resting }) => {
    const g = gate();
    const first = g.pressPaid();
    g.answer();
    await first;
    g.clock.advance(waited);
    expect(g.presses.resting("k")).toBe(resting);
    const second = g.pressPaid();
    expect(g.calls()).toBe(calls);
    g.answer();
    await second;
  });

  it("rests after a failed call too", async () => {
    const g = gate();
    await g.presses.press("k", () => g.presses.answered("k", () => Promise.reject(new Error("HTTP 500")))).catch(() => {});
    expect([g.presses.refused("k"), g.presses.resting("k")]).toEqual([true, true]);
    g.clock.advance(QUIET_AFTER_ANSWER_MS);
    expect([g.presses.refused("k"), g.presses.resting("k")]).toEqual([false, false]);
  });

  it("does not rest when nothing was sent (a refusal, a no to a question)", async () => {
    const g = gate();
    await g.presses.press("k", async () => {});
    expect([g.presses.refused("k"), g.presses.resting("k")]).toEqual([false, false]);
  });

  it("rests only the key that was answered", async () => {
    const g = gate();
    const first = g.pressPaid("a");
    g.answer();
    await first;
    expect([g.presses.refused("a"), g.presses.refused("b")]).toEqual([true, false]);
  });

  it("a later answer rests from its own time", async () => {
    const g = gate();
    await g.presses.answered("k", async () => {});
    g.clock.advance(500);
    await g.presses.answered("k", async () => {});
    // The first answer's moment is over; the second one's is not.
    g.clock.advance(QUIET_AFTER_ANSWER_MS - 500);
    expect([g.presses.refused("k"), g.presses.resting("k")]).toEqual([true, true]);
    g.clock.advance(500);
    expect([g.presses.refused("k"), g.presses.resting("k")]).toEqual([false, false]);
  });
});
