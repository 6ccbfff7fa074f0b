import { fireEvent, render, screen } from "@testing-library/svelte";
import { afterEach, describe, expect, it, vi } from "vitest";
import SalaryScreen from "./SalaryScreen.svelte";
import { salary } from "./salary.svelte";

afterEach(() => {
  delete window.__merovant;
  window.localStorage.clear();
  salary.occupation = "";
  salary.result = "";
  salary.error = "";
});

function installRelay(body: string, status = 200) {
  const invoke = vi.fn(async () => ({ status, body }));
  window.__merovant = { invoke, listen: () => () => {}, channel: () => 0 };
  return invoke;
}

describe("salary screen", () => {
  it("keeps the estimate button off while the occupation is blank", async () => {
    render(SalaryScreen);
    const button = screen.getByRole("button", { name: "KI-Schätzung" });
    expect(button).toHaveProperty("disabled", true);
    await fireEvent.input(screen.getByLabelText("Beruf / Funktion"), { target: { value: "   " } });
    expect(button).toHaveProperty("disabled", true);
    await fireEvent.input(screen.getByLabelText("Beruf / Funktion"), { target: { value: "Koch" } });
    expect(button).toHaveProperty("disabled", false);
  });

  it("posts through the relay and shows the answer as text", async () => {
    window.localStorage.setItem("merovant_anthropic_key", "sk-test");
    const invoke = installRelay(JSON.stringify({ content: [{ type: "text", text: "<b>CHF 60 000</b>\nZeile 2" }] }));
    render(SalaryScreen);
    await fireEvent.input(screen.getByLabelText("Beruf / Funktion"), { target: { value: "Koch" } });
    await fireEvent.click(screen.getByRole("button", { name: "KI-Schätzung" }));
    const result = await screen.findByText((_, element) => element?.classList.contains("result") ?? false);
    expect(result.textContent).toBe("<b>CHF 60 000</b>\nZeile 2");
    expect(result.querySelector("b")).toBeNull();
    expect(invoke).toHaveBeenCalledWith("ai_post", expect.objectContaining({ url: "https://api.anthropic.com/v1/messages" }));
    expect(window.localStorage.getItem("merovant_ki_calls")).toBeNull();
  });

  it("keeps the previous result after a failure", async () => {
    window.localStorage.setItem("merovant_anthropic_key", "sk-test");
    installRelay('{"error":{"message":"invalid x-api-key"}}', 401);
    salary.result = "alte Schätzung";
    render(SalaryScreen);
    await fireEvent.input(screen.getByLabelText("Beruf / Funktion"), { target: { value: "Koch" } });
    await fireEvent.click(screen.getByRole("button", { name: "KI-Schätzung" }));
    expect(await screen.findByText("Lohn-Schätzung fehlgeschlagen: HTTP 401: invalid x-api-key (Schlüssel ungültig?)")).toBeTruthy();
    expect(screen.getByText("alte Schätzung")).toBeTruthy();
  });

  it("opens a calculator through the shell's opener", async () => {
    const invoke = installRelay("");
    render(SalaryScreen);
    await fireEvent.click(screen.getByRole("button", { name: /Salarium \(Bund \/ BFS\) ↗/ }));
    expect(invoke).toHaveBeenCalledWith("plugin:opener|open_url", { url: "https://www.gate.bfs.admin.ch/salarium/public/index.html" });
  });
});
