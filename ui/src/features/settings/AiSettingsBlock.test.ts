import { fireEvent, render, screen, waitFor } from "@testing-library/svelte";
import { afterEach, describe, expect, it } from "vitest";
import { unreadableSecretStore } from "../../lib/fakeShell";
import { loadSecrets, resetSecretsForTests } from "../../lib/storage";
import { feedback } from "../frame/feedback.svelte";
import AiSettingsBlock from "./AiSettingsBlock.svelte";

afterEach(() => {
  resetSecretsForTests();
  // A save's "✓ gespeichert" outlasts its test.
  feedback.key = "";
});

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

  it("shows why the secrets are missing, removes none of them, and a failed save", async () => {
    window.localStorage.clear();
    const store = unreadableSecretStore({}, 20);
    await loadSecrets(store);
    const block = render(AiSettingsBlock);
    const status = () => block.container.querySelector("#ai-settings-status")?.textContent ?? "";
    expect(status()).toBe(
      "Schlüssel laden fehlgeschlagen: Geheime Einstellungen nicht lesbar: Die Datei ist zu gross. — leere Felder löschen beim Speichern keine gespeicherten Schlüssel.",
    );

    const key = block.container.querySelector("#setting-api-key")!;
    await fireEvent.input(key, { target: { value: "sk-ant-ein-ganzes-Dokument" } });
    await fireEvent.click(block.getByText("💾 Einstellungen speichern"));
    await waitFor(() =>
      expect(status()).toBe("Speichern fehlgeschlagen: Geheime Einstellungen nicht gespeichert: Der Wert ist länger als 64 KiB."),
    );
    // Only what was typed went to the store: the empty fields stand for secrets it could not read.
    expect(store.stored).toEqual(["merovant_anthropic_key"]);

    await fireEvent.input(key, { target: { value: "sk-ant-1" } });
    await fireEvent.click(block.getByText("💾 Einstellungen speichern"));
    await waitFor(() => expect(block.getByText("✓ gespeichert")).toBeTruthy());
    expect(status()).toBe("");
    expect(store.loads).toBe(2);
    expect(store.held).toEqual({ merovant_anthropic_key: "sk-ant-1" });
  });
});
