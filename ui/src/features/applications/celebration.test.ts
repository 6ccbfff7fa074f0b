import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { Celebration, type Sound } from "./celebration";

class FakeSound implements Sound {
  static made: FakeSound[] = [];
  log: string[] = [];
  paused = false;
  #volume = 1;
  #muted = false;
  constructor(
    public src: string,
    private refuse: boolean,
  ) {
    FakeSound.made.push(this);
  }
  get volume(): number {
    return this.#volume;
  }
  set volume(value: number) {
    this.#volume = value;
    this.log.push(`${Date.now()}:${value.toFixed(4)}`);
  }
  get muted(): boolean {
    return this.#muted;
  }
  set muted(value: boolean) {
    this.#muted = value;
    this.log.push(`${Date.now()}:${value ? "muted" : "unmuted"}`);
  }
  get currentTime(): number {
    return 0;
  }
  set currentTime(value: number) {
    this.log.push(`${Date.now()}:from ${value}`);
  }
  play(): Promise<void> {
    this.log.push(`${Date.now()}:play`);
    return this.refuse ? Promise.reject(new Error("NotAllowedError")) : Promise.resolve();
  }
  pause(): void {
    this.paused = true;
    this.log.push(`${Date.now()}:pause`);
  }
}

// Timers take whole milliseconds, so each step of a 1000 ms fade comes after 71 ms.
function fadeLog(start: number, from: number, duration: number): string[] {
  const interval = Math.floor(Math.max(10, duration / 14));
  const log: string[] = [];
  for (let step = 1; step <= 14; step++) log.push(`${start + step * interval}:${Math.max(0, from * (1 - step / 14)).toFixed(4)}`);
  log.push(`${start + 14 * interval}:pause`);
  return log;
}

describe("Celebration", () => {
  beforeEach(() => {
    vi.useFakeTimers({ now: 0 });
    FakeSound.made = [];
  });
  afterEach(() => {
    vi.useRealTimers();
  });

  it("starts every sound at the click, the later ones muted until their time, each fading on its schedule", async () => {
    const celebration = new Celebration((src) => new FakeSound(src, false));
    celebration.start();
    // Inside the click: all three are made and started, before any timer runs.
    expect(FakeSound.made.map((sound) => [sound.src, sound.log])).toEqual([
      ["/fanfare.ogg", ["0:0.6000", "0:play"]],
      ["/applause.ogg", ["0:muted", "0:play"]],
      ["/fanfare.ogg", ["0:muted", "0:play"]],
    ]);
    await vi.advanceTimersByTimeAsync(40000);
    expect(FakeSound.made).toHaveLength(3);
    const [first, applause, second] = FakeSound.made;
    expect(first.log).toEqual(["0:0.6000", "0:play", ...fadeLog(5000, 0.6, 1000)]);
    expect(applause.log).toEqual(["0:muted", "0:play", "1500:from 0", "1500:0.5500", "1500:unmuted", "1500:play", ...fadeLog(31500, 0.55, 3000)]);
    expect(second.log).toEqual(["0:muted", "0:play", "24000:from 0", "24000:0.5000", "24000:unmuted", "24000:play", ...fadeLog(28000, 0.5, 1000)]);
  });

  it("skips a sound whose play is refused and plays the others", async () => {
    const celebration = new Celebration((src) => new FakeSound(src, src === "/applause.ogg"));
    celebration.start();
    await vi.advanceTimersByTimeAsync(40000);
    const applause = FakeSound.made[1];
    expect(applause.log).toEqual(["0:muted", "0:play"]);
    expect(FakeSound.made[2].paused).toBe(true);
  });

  it("skips a sound that cannot be made", async () => {
    const celebration = new Celebration((src) => {
      if (src === "/fanfare.ogg") throw new Error("no audio");
      return new FakeSound(src, false);
    });
    celebration.start();
    await vi.advanceTimersByTimeAsync(40000);
    expect(FakeSound.made.map((sound) => sound.src)).toEqual(["/applause.ogg"]);
  });

  it("silences the running celebration when a new one starts", async () => {
    const celebration = new Celebration((src) => new FakeSound(src, false));
    celebration.start();
    await vi.advanceTimersByTimeAsync(2000);
    celebration.start();
    const firstRun = FakeSound.made.slice(0, 3);
    expect(firstRun.every((sound) => sound.paused)).toBe(true);
    await vi.advanceTimersByTimeAsync(40000);
    // The first run's timers are gone: its muted second fanfare never sounds.
    expect(FakeSound.made).toHaveLength(6);
    expect(firstRun[2].log.some((entry) => entry.endsWith("unmuted"))).toBe(false);
  });
});
