import { fireEvent, render } from "@testing-library/svelte";
import { flushSync } from "svelte";
import { afterEach, describe, expect, it } from "vitest";
import { GOOD_LUCK_TITLE, goodLuckTexts, languageOf } from "../applications/texts";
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

  it("gives each good-luck text that is not German its language, for a reader to speak it by", () => {
    const { container } = render(MessagePopup);
    const spoken = goodLuckTexts.map((text) => {
      popup.open(GOOD_LUCK_TITLE, text);
      flushSync();
      return container.querySelector("#popup-text")?.getAttribute("lang") ?? "de";
    });
    expect(spoken).toEqual(goodLuckTexts.map((text) => languageOf(text) ?? "de"));
    expect(spoken.filter((language) => language !== "de")).toEqual(["fr", "fr", "fr", "it", "it", "it", "en", "en", "en"]);
  });

  it("closes on a click beside the card, not on the card nor after selecting its text", async () => {
    const { container, getByRole } = render(MessagePopup);
    popup.open("Gespeichert", "Die Bewerbung ist in deiner Liste.");
    flushSync();
    const backdrop = container.querySelector<HTMLElement>(".backdrop")!;
    const card = getByRole("dialog");
    await fireEvent.mouseDown(card);
    await fireEvent.mouseUp(card);
    await fireEvent.click(card);
    expect(popup.shown).not.toBeNull();
    // Selecting the message's text from the card out beside it.
    await fireEvent.mouseDown(card);
    await fireEvent.mouseUp(backdrop);
    await fireEvent.click(backdrop);
    expect(popup.shown).not.toBeNull();
    await fireEvent.mouseDown(backdrop);
    await fireEvent.mouseUp(backdrop);
    await fireEvent.click(backdrop);
    expect(popup.shown).toBeNull();
  });
});
