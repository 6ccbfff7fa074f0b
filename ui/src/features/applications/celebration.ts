// The sounds of a job offer: a fanfare at once, applause from 1.5 s on and a second, softer
// fanfare at 24 s, each fading out on its own schedule. Only one celebration plays at a
// time: a new one silences the one before. A sound the engine refuses to play is skipped.

export interface Sound {
  volume: number;
  play(): Promise<void> | void;
  pause(): void;
}

export interface CelebrationClock {
  setTimeout(run: () => void, milliseconds: number): unknown;
  clearTimeout(timer: unknown): void;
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

const browserClock: CelebrationClock = {
  setTimeout: (run, milliseconds) => setTimeout(run, milliseconds),
  clearTimeout: (timer) => clearTimeout(timer as ReturnType<typeof setTimeout>),
};

export class Celebration {
  #createSound: (src: string) => Sound;
  #clock: CelebrationClock;
  #timers = new Set<unknown>();
  #sounds = new Set<Sound>();

  constructor(createSound: (src: string) => Sound = (src) => new Audio(src), clock: CelebrationClock = browserClock) {
    this.#createSound = createSound;
    this.#clock = clock;
  }

  start(): void {
    this.stop();
    for (const cue of CELEBRATION_CUES) {
      if (cue.at === 0) this.#play(cue);
      else this.#after(cue.at, () => this.#play(cue));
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

  // A new element per play, so the second fanfare never waits for the first.
  #play(cue: Cue): void {
    let sound: Sound;
    try {
      sound = this.#createSound(cue.src);
      sound.volume = cue.volume;
      const started = sound.play();
      if (started && typeof started.catch === "function") started.catch(() => this.#forget(sound));
    } catch {
      return;
    }
    this.#sounds.add(sound);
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
