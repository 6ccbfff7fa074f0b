import { fireEvent, render } from "@testing-library/svelte";
import { flushSync } from "svelte";
import { afterEach, describe, expect, it } from "vitest";
import SaveFailures from "./SaveFailures.svelte";
import { saves } from "./saves.svelte";

afterEach(() => saves.reset());

const NOTE = "Nicht lesbar, aufbewahrt als „/home/anna/Dokumente/Merovant/Benutzer/anna/Lebenslauf.beschädigt-2026-01-04.json“: ungültige UTF-8-Zeichenfolge an Byte 14";

describe("the band", () => {
  it("names a kept record file until the user has read it, without the retry hint of a failing save", async () => {
    const { container, getByRole } = render(SaveFailures);
    expect(container.querySelector("#save-failures")).toBeNull();
    saves.noteKept("Lebenslauf", NOTE);
    saves.noteKept("Lebenslauf", NOTE);
    flushSync();
    const lines = [...container.querySelectorAll(".kept-line")].map((line) => line.textContent);
    expect(lines).toEqual([`⚠️ Lebenslauf: ${NOTE}`]);
    expect(container.textContent).toContain("nicht überschrieben, sondern unter dem genannten Namen aufbewahrt");
    expect(container.textContent).not.toContain("versucht es bei jeder Änderung");
    await fireEvent.click(getByRole("button", { name: "Verstanden" }));
    expect(container.querySelector("#save-failures")).toBeNull();
  });
});
