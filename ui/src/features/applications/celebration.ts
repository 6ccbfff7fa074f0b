// The sounds of a job offer: a fanfare at once, applause from 1.5 s on and a second, softer
// fanfare at 24 s, each fading out on its own schedule. Only one celebration plays at a
// time: a new one silences the one before. A sound the engine refuses to play is skipped.
//
// Every sound starts inside the click that set the celebration off: the web view lets an
// element that began playing there sound later, but refuses one whose first start comes
// seconds after the click. So a later cue plays muted from the click on and, at its time,
// starts again from the top with its volume.

import { pageClock, type Timers } from "../../lib/clock";

export interface Sound {
  volume: number;
  muted: boolean;
  currentTime: number;
  play(): Promise<void> | void;
  pause(): void;
}

interface Cue {
  at: number;
  src: string;
  volume: number;
  // When the fade starts, counted from the sound's own start, and how long it takes.
  fadeAfter: number;
  fadeFor: number;
}

export const CELEBRATION_CUES: readonly Cue[] = [
  { at: 0, src: "/fanfare.ogg", volume: 0.6, fadeAfter: 5000, fadeFor: 1000 },
  { at: 1500, src: "/applause.ogg", volume: 0.55, fadeAfter: 30000, fadeFor: 3000 },
  { at: 24000, src: "/fanfare.ogg", volume: 0.5, fadeAfter: 4000, fadeFor: 1000 },
];

const FADE_STEPS = 14;

export class Celebration {
  #createSound: (src: string) => Sound;
  #clock: Timers;
  #timers = new Set<unknown>();
  #sounds = new Set<Sound>();

  constructor(createSound: (src: string) => Sound = (src) => new Audio(src), clock: Timers = pageClock) {
    this.#createSound = createSound;
    this.#clock = clock;
  }

  start(): void {
    this.stop();
    for (const cue of CELEBRATION_CUES) {
      const sound = this.#begin(cue);
      if (sound === null) continue;
      if (cue.at === 0) this.#fadeLater(sound, cue);
      else this.#after(cue.at, () => this.#sound(sound, cue));
    }
  }

  stop(): void {
    for (const timer of this.#timers) this.#clock.clearTimeout(timer);
    this.#timers.clear();
    for (const sound of this.#sounds) {
      try {
        sound.pause();
      } catch {
        // A sound that cannot be paused has ended on its own.
      }
    }
    this.#sounds.clear();
  }

  #after(milliseconds: number, run: () => void): void {
    const timer = this.#clock.setTimeout(() => {
      this.#timers.delete(timer);
      run();
    }, milliseconds);
    this.#timers.add(timer);
  }

  // A new element per cue, so the second fanfare never waits for the first; a cue that is
  // not due yet plays muted. Null when the element cannot be made or started.
  #begin(cue: Cue): Sound | null {
    let sound: Sound;
    try {
      sound = this.#createSound(cue.src);
      if (cue.at === 0) sound.volume = cue.volume;
      else sound.muted = true;
      this.#play(sound);
    } catch {
      return null;
    }
    // A refusal arrives later, through the promise, and forgets the sound again.
    this.#sounds.add(sound);
    return sound;
  }

  #play(sound: Sound): void {
    const started = sound.play();
    if (started && typeof started.catch === "function") started.catch(() => this.#forget(sound));
  }

  // A muted cue's time has come: from the top, at its volume.
  #sound(sound: Sound, cue: Cue): void {
    if (!this.#sounds.has(sound)) return;
    try {
      sound.currentTime = 0;
      sound.volume = cue.volume;
      sound.muted = false;
      this.#play(sound);
    } catch {
      this.#forget(sound);
      return;
    }
    this.#fadeLater(sound, cue);
  }

  #fadeLater(sound: Sound, cue: Cue): void {
    this.#after(cue.fadeAfter, () => this.#fade(sound, cue.volume, cue.fadeFor));
  }

  #forget(sound: Sound): void {
    this.#sounds.delete(sound);
  }

  // Fourteen equal steps, at least 10 ms apart; the sound is paused after the last.
  #fade(sound: Sound, from: number, duration: number): void {
    if (!this.#sounds.has(sound)) return;
    const interval = Math.max(10, duration / FADE_STEPS);
    const step = (index: number): void => {
      if (!this.#sounds.has(sound)) return;
      try {
        sound.volume = Math.max(0, from * (1 - index / FADE_STEPS));
      } catch {
        // Keep stepping; the pause at the end still silences it.
      }
      if (index < FADE_STEPS) {
        this.#after(interval, () => step(index + 1));
        return;
      }
      try {
        sound.pause();
      } catch {
        // Already stopped.
      }
      this.#sounds.delete(sound);
    };
    this.#after(interval, () => step(1));
  }
}

export const celebration = new Celebration();
