import { configure } from "@testing-library/svelte";
import { beforeEach } from "vitest";
import { paidPresses } from "../features/ai/presses.svelte";
import { pageClock } from "./clock";

// A busy machine (a CI runner with two cores, several test workers beside the builds) can
// take seconds to render a screen in the emulated document; the finders wait for what a
// test expects instead of failing at the library's one-second default.
configure({ asyncUtilTimeout: 15_000 });

// jsdom measures nothing and has no ResizeObserver; a component's size binding
// (bind:offsetHeight) only needs one to exist.
globalThis.ResizeObserver ??= class {
  observe(): void {}
  unobserve(): void {}
  disconnect(): void {}
};

// jsdom evaluates no media queries: every one (the narrow window's sidebar) is false. Some
// tests run without a document at all.
if (typeof window !== "undefined") {
  window.matchMedia ??= (query: string) =>
    ({
      matches: false,
      media: query,
      onchange: null,
      addEventListener() {},
      removeEventListener() {},
      addListener() {},
      removeListener() {},
      dispatchEvent: () => false,
    }) as MediaQueryList;
}

// A paid call's button rests a moment after its answer; each test starts with every button free.
beforeEach(() => {
  paidPresses.reset();
  paidPresses.clock = pageClock;
});
