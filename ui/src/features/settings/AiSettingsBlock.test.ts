import { fireEvent, render } from "@testing-library/svelte";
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
});
