import { render, screen } from "@testing-library/svelte";
import { describe, expect, it } from "vitest";
import ManualPanel from "./ManualPanel.svelte";

describe("manual take-over panel", () => {
  it("tells the user to click the button that is there", () => {
    const { container } = render(ManualPanel);
    const buttons = screen.getAllByRole("button").map((button) => button.textContent?.trim());
    const quoted = [...(container.querySelector("ol")?.textContent ?? "").matchAll(/„([^“"]+)[“"]/g)].map((found) => found[1]);
    expect(quoted).toEqual(["→ Übernehmen (Vorschau & Export)"]);
    expect(buttons).toContain(quoted[0]);
  });
});
