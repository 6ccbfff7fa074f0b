import { fireEvent, render, screen } from "@testing-library/svelte";
import { describe, expect, it } from "vitest";
import AiSettingsBlock from "./AiSettingsBlock.svelte";

describe("AI settings block", () => {
  it("keeps what was typed but not saved while another screen shows", async () => {
    window.localStorage.clear();
    const first = render(AiSettingsBlock);
    await fireEvent.input(first.container.querySelector("#setting-adzuna-id")!, { target: { value: "meine-id" } });
    first.unmount();
    const again = render(AiSettingsBlock);
    expect(again.container.querySelector<HTMLInputElement>("#setting-adzuna-id")!.value).toBe("meine-id");
    expect(window.localStorage.getItem("merovant_adzuna_id")).toBeNull();
  });

  it("refuses to save an endpoint without its scheme and says so beside the button", async () => {
    window.localStorage.clear();
    window.localStorage.setItem("merovant_ki_endpoint", "https://alt.example.ch/v1/messages");
    const block = render(AiSettingsBlock);
    const field = block.container.querySelector<HTMLInputElement>("#setting-endpoint")!;
    await fireEvent.input(field, { target: { value: "ki.example.ch/v1/messages" } });
    await fireEvent.click(screen.getByRole("button", { name: "💾 Einstellungen speichern" }));
    expect(block.container.querySelector("#ai-settings-status")?.textContent).toContain('muss mit „https://" oder „http://" beginnen');
    expect(field.getAttribute("aria-invalid")).toBe("true");
    expect(window.localStorage.getItem("merovant_ki_endpoint")).toBe("https://alt.example.ch/v1/messages");
    await fireEvent.input(field, { target: { value: "https://ki.example.ch/v1/messages" } });
    await fireEvent.click(screen.getByRole("button", { name: "💾 Einstellungen speichern" }));
    expect(block.container.querySelector("#ai-settings-status")).toBeNull();
    expect(window.localStorage.getItem("merovant_ki_endpoint")).toBe("https://ki.example.ch/v1/messages");
    block.unmount();
  });
});
