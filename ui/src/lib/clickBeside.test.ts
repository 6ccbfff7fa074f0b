import { describe, expect, it, vi } from "vitest";
import { clickBeside } from "./clickBeside";

describe("click beside an overlay's card", () => {
  const backdrop = document.createElement("div");
  const card = document.createElement("div");
  backdrop.append(card);

  function press(on: HTMLElement, release: HTMLElement, close: () => void): void {
    Object.assign(backdrop, clickBeside(close));
    on.dispatchEvent(new MouseEvent("mousedown", { bubbles: true }));
    release.dispatchEvent(new MouseEvent("mouseup", { bubbles: true }));
    // The browser sends the click to the nearest element that holds both ends of the press.
    (on === release ? on : backdrop).dispatchEvent(new MouseEvent("click", { bubbles: true }));
  }

  it.each([
    { what: "pressed and released on the backdrop", on: backdrop, release: backdrop, closes: 1 },
    { what: "pressed on the card, released beside it", on: card, release: backdrop, closes: 0 },
    { what: "pressed beside the card, released on it", on: backdrop, release: card, closes: 0 },
    { what: "pressed and released on the card", on: card, release: card, closes: 0 },
  ])("$what → closes $closes time(s)", ({ on, release, closes }) => {
    const close = vi.fn();
    press(on, release, close);
    expect(close).toHaveBeenCalledTimes(closes);
  });
});
