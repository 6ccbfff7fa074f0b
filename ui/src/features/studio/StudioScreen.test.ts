import { fireEvent, render, screen } from "@testing-library/svelte";
import { tick } from "svelte";
import { beforeEach, describe, expect, it } from "vitest";
import type { CvResult } from "../ai";
import StudioScreen from "./StudioScreen.svelte";
import { studio } from "./studio.svelte";

function result(fields: Partial<CvResult>): CvResult {
  return { cv: "CV-Text", aenderungen: [], rueckfragen: [], hinweise: "", kuerzungen: [], ...fields };
}

function card(text: string): HTMLElement {
  return screen.getByText(text).closest(".card") as HTMLElement;
}

beforeEach(() => {
  studio.message = "";
  studio.result = null;
  studio.input = "";
  studio.mode = "verbessern";
  studio.tab = "text";
});

describe("studio screen", () => {
  it("shows the refusal of working the answers in beside the questions, not at the main button", async () => {
    studio.screen.accept(result({ rueckfragen: [{ punkt: "Führung", frage: "Wie viele Personen?", beispiel: "8" }] }));
    render(StudioScreen);
    await fireEvent.click(screen.getByRole("button", { name: "✅ Antworten in den CV einbauen" }));
    const line = screen.getByText("Bitte mindestens eine Rückfrage beantworten.");
    expect(line.closest(".card")).toBe(card("Wie viele Personen?"));
    expect(line.closest(".card")).not.toBe(card("Dein Lebenslauf"));
  });

  it.each([
    ["a hint", "Kestrune hat keine sinnvollen Kürzungen gefunden — der Lebenslauf ist evtl. schon knapp, oder kürze von Hand.", "hint"],
    ["the missing key", "Kein KI-Schlüssel hinterlegt. Trag ihn in den Einstellungen ein.", "hint"],
    ["a failure", "Lebenslauf-KI fehlgeschlagen: Zeitüberschreitung", "error"],
  ])("shows %s in its own colour", async (_case, text, tone) => {
    render(StudioScreen);
    studio.screen.say(text);
    await tick();
    expect(screen.getByText(text).className).toBe(`status ${tone}`);
  });

  it("shows a refusal of the bad input below the main button", async () => {
    render(StudioScreen);
    await fireEvent.click(screen.getByRole("button", { name: "✨ Lebenslauf verbessern" }));
    expect(card("Bitte deinen Lebenslauf einfügen oder aus den Dokumenten laden.")).toBe(card("Dein Lebenslauf"));
  });
});
