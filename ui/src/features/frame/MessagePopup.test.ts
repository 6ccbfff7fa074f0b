import { fireEvent, render } from "@testing-library/svelte";
import { flushSync } from "svelte";
import { afterEach, describe, expect, it } from "vitest";
import MessagePopup from "./MessagePopup.svelte";
import { popup } from "./popup.svelte";

afterEach(() => popup.close());

describe("MessagePopup", () => {
  it.each([
    [false, "Danke, Kestrune 📜", 0, false],
    [true, "Juhuu! 🎉", 70, true],
  ])("party %s", async (party, button, pieces, cheer) => {
    const { container, getByRole } = render(MessagePopup);
    popup.open("Zusage!", "Gratuliere — die Stelle gehört dir.", party);
    flushSync();
    expect(getByRole("dialog").textContent).toContain("Gratuliere — die Stelle gehört dir.");
    expect(getByRole("button").textContent).toBe(button);
    expect(container.querySelectorAll(".confetti span")).toHaveLength(pieces);
    expect(container.textContent!.includes("🎉🎊🥳")).toBe(cheer);
    await fireEvent.click(getByRole("button"));
    expect(popup.shown).toBeNull();
  });

  it("closes on a click beside the card, not on the card", async () => {
    const { container, getByRole } = render(MessagePopup);
    popup.open("Gespeichert", "Die Bewerbung ist in deiner Liste.");
    flushSync();
    await fireEvent.click(getByRole("dialog"));
    expect(popup.shown).not.toBeNull();
    await fireEvent.click(container.querySelector(".backdrop")!);
    expect(popup.shown).toBeNull();
  });
});
