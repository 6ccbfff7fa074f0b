// The page's timers, as the parts that wait for a moment take them: the window's own, or in
// tests a clock that moves only when the test moves it.
export interface Timers {
  setTimeout(run: () => void, milliseconds: number): unknown;
  clearTimeout(handle: unknown): void;
}

export interface Clock extends Timers {
  now(): number;
}

// The window's own timers, looked up at each call (so a test's fake timers apply).
export const pageClock: Clock = {
  now: () => Date.now(),
  setTimeout: (run, milliseconds) => setTimeout(run, milliseconds),
  clearTimeout: (handle) => clearTimeout(handle as ReturnType<typeof setTimeout>),
};
