import { describe, expect, it, vi } from "vitest";
import { busy } from "./busy";

function button(): { element: HTMLButtonElement; pressed: ReturnType<typeof vi.fn> } {
  const element = document.body.appendChild(Object.assign(document.createElement("button"), { textContent: "ATS-Check starten" }));
  const pressed = vi.fn();
  // The page's handlers sit above the button, as the framework's delegated ones do.
  document.body.addEventListener("click", pressed);
  return { element, pressed };
}

describe("a busy button", () => {
  it("keeps focus, tells the reader it is off and busy, and takes no press until its work ends", () => {
    const { element, pressed } = button();
    element.focus();
    const action = busy(element, true);
    expect(document.activeElement).toBe(element);
    expect(element.disabled).toBe(false);
    expect([element.getAttribute("aria-disabled"), element.getAttribute("aria-busy")]).toEqual(["true", "true"]);
    element.click();
    expect(pressed).not.toHaveBeenCalled();
    action.update(false);
    expect([element.getAttribute("aria-disabled"), element.getAttribute("aria-busy")]).toEqual([null, null]);
    element.click();
    expect(pressed).toHaveBeenCalledTimes(1);
    action.destroy();
    document.body.removeEventListener("click", pressed);
    element.remove();
  });

  it("takes no press on the text inside it either", () => {
    const { element, pressed } = button();
    const label = element.appendChild(document.createElement("span"));
    const action = busy(element, true);
    label.click();
    expect(pressed).not.toHaveBeenCalled();
    action.destroy();
    label.click();
    expect(pressed).toHaveBeenCalledTimes(1);
    document.body.removeEventListener("click", pressed);
    element.remove();
  });
});
