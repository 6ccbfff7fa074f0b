import { fireEvent, render, screen } from "@testing-library/svelte";
import { describe, expect, it, vi } from "vitest";
import StatusSelect from "./StatusSelect.svelte";

// What the field does at an arrow key on its closed list: it shows the next choice and says
// so by a change, in the key's own handling.
async function arrow(field: HTMLSelectElement, value: string): Promise<void> {
  field.dispatchEvent(new KeyboardEvent("keydown", { key: "ArrowDown", bubbles: true, cancelable: true }));
  await fireEvent.change(field, { target: { value } });
}

function field(): HTMLSelectElement {
  return screen.getByRole("combobox", { name: "Status der Bewerbung" }) as HTMLSelectElement;
}

describe("the status selector", () => {
  it("takes nothing while the keys look through the choices, then the one confirmed with Enter", async () => {
    const choose = vi.fn();
    render(StatusSelect, { value: "beworben", choose });
    for (const status of ["Eingangsbestätigung erhalten", "Antwort erhalten", "Vorstellungsgespräch", "Absage"]) await arrow(field(), status);
    expect(choose).not.toHaveBeenCalled();
    expect(field().value).toBe("Absage");
    const enter = new KeyboardEvent("keydown", { key: "Enter", bubbles: true, cancelable: true });
    field().dispatchEvent(enter);
    expect(enter.defaultPrevented).toBe(true);
    expect(choose).toHaveBeenCalledTimes(1);
    expect(choose).toHaveBeenCalledWith("Absage");
  });

  it.each([
    { what: "leaving the field takes the choice the keys reached", leave: "blur", taken: ["Antwort erhalten"] },
    { what: "Escape goes back to the stored status", leave: "Escape", taken: [] },
  ])("$what", async ({ leave, taken }) => {
    const choose = vi.fn();
    render(StatusSelect, { value: "beworben", choose });
    await arrow(field(), "Antwort erhalten");
    if (leave === "blur") await fireEvent.blur(field());
    else await fireEvent.keyDown(field(), { key: "Escape" });
    expect(choose.mock.calls.map(([status]) => status)).toEqual(taken);
    if (leave === "Escape") {
      expect(field().value).toBe("beworben");
      await fireEvent.blur(field());
      expect(choose).not.toHaveBeenCalled();
    }
  });

  it("takes a choice from the opened list at once, and a key that comes back to the stored one changes nothing", async () => {
    const choose = vi.fn();
    render(StatusSelect, { value: "beworben", choose });
    await fireEvent.change(field(), { target: { value: "Zusage" } });
    expect(choose).toHaveBeenCalledWith("Zusage");
    choose.mockClear();
    await arrow(field(), "beworben");
    await fireEvent.keyDown(field(), { key: "Enter" });
    await fireEvent.blur(field());
    expect(choose).not.toHaveBeenCalled();
  });
});
