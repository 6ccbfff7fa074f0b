import { beforeEach, describe, expect, it } from "vitest";
import { exportConfirmation } from "../frame/exportConfirmation.svelte";
import { structuredCall } from "./client";
import { scriptedTransport, toolAnswer } from "./testTransport";
import { aiUsage } from "./usage.svelte";

beforeEach(() => {
  window.localStorage.clear();
  aiUsage.costLine = "";
  exportConfirmation.confirm();
});

describe("recording usage", () => {
  it("counts the call, adds its cost and writes the line", () => {
    window.localStorage.setItem("merovant_ki_calls", "4");
    window.localStorage.setItem("merovant_ki_cost", "0.5");
    aiUsage.record({ input_tokens: 1200, output_tokens: 800 }, "claude-sonnet-4-6");
    expect(exportConfirmation.confirmed).toBe(false);
    expect(window.localStorage.getItem("merovant_ki_calls")).toBe("5");
    expect(Number(window.localStorage.getItem("merovant_ki_cost"))).toBeCloseTo(0.5156, 10);
    expect(aiUsage.costLine).toBe("Dieser Aufruf: ~$0.016 (1200→800 Tokens) · Total: 5 Aufrufe, ~$0.52 (≈ CHF 0.45)");
  });

  it("withdraws the confirmation but counts nothing without usage", () => {
    window.localStorage.setItem("merovant_ki_calls", "2");
    aiUsage.record(undefined, "claude-sonnet-4-6");
    expect(exportConfirmation.confirmed).toBe(false);
    expect(window.localStorage.getItem("merovant_ki_calls")).toBe("2");
    expect(window.localStorage.getItem("merovant_ki_cost")).toBeNull();
    expect(aiUsage.costLine).toBe("");
  });

  it("starts again from 0 when a stored counter is no number", () => {
    window.localStorage.setItem("merovant_ki_calls", "viele");
    window.localStorage.setItem("merovant_ki_cost", "");
    aiUsage.record({ input_tokens: 0, output_tokens: 0 }, "claude-haiku-4-5");
    expect(window.localStorage.getItem("merovant_ki_calls")).toBe("1");
    expect(aiUsage.costLine).toBe("Dieser Aufruf: ~$0.000 (0→0 Tokens) · Total: 1 Aufrufe, ~$0.00 (≈ CHF 0.00)");
  });

  it("counts two calls that finish together", async () => {
    const settings = { apiKey: "k", model: "claude-sonnet-4-6" };
    const request = { system: "s", prompt: "p", schema: {}, tool: "t", maxTokens: 10 };
    const one = scriptedTransport([{ status: 200, body: toolAnswer({}, { input_tokens: 1000, output_tokens: 0 }) }]);
    const two = scriptedTransport([{ status: 200, body: toolAnswer({}, { input_tokens: 0, output_tokens: 1000 }) }]);
    await Promise.all(
      [one, two].map(async ({ transport }) => {
        const answer = await structuredCall(settings, request, transport);
        aiUsage.record(answer.usage, settings.model);
      }),
    );
    expect(window.localStorage.getItem("merovant_ki_calls")).toBe("2");
    expect(Number(window.localStorage.getItem("merovant_ki_cost"))).toBeCloseTo(0.018, 10);
  });
});
