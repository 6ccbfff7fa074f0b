import { render } from "@testing-library/svelte";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import StatusLine from "./StatusLine.svelte";

let scrolled: ReturnType<typeof vi.fn>;
beforeEach(() => {
  scrolled = vi.fn();
  Element.prototype.scrollIntoView = scrolled as unknown as Element["scrollIntoView"];
});
afterEach(() => {
  delete (Element.prototype as Partial<Element>).scrollIntoView;
});

describe("StatusLine", () => {
  it("brings a line that answers a click into view at each new message, not when its screen opens", async () => {
    const view = render(StatusLine, { text: "Bitte mindestens eine Rückfrage beantworten.", reveal: 3 });
    expect(scrolled).not.toHaveBeenCalled();
    await view.rerender({ text: "Bitte mindestens eine Rückfrage beantworten.", reveal: 4 });
    expect(scrolled).toHaveBeenCalledTimes(1);
    expect(scrolled).toHaveBeenCalledWith({ block: "nearest" });
    await view.rerender({ text: "", reveal: 4 });
    await view.rerender({ text: "Einarbeiten fehlgeschlagen: HTTP 500", reveal: 5 });
    expect(scrolled).toHaveBeenCalledTimes(2);
    expect(view.container.querySelector(".status")?.className).toContain("error");
  });

  it("leaves a line without the token where it is", async () => {
    const view = render(StatusLine, { text: "✓ Umbenannt." });
    await view.rerender({ text: "Umbenennen fehlgeschlagen: x" });
    expect(scrolled).not.toHaveBeenCalled();
  });
});
