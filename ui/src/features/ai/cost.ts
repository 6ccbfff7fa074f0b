// What AI calls cost: US dollars per million tokens by model, and the line that shows the
// last call and the running total with its Swiss-franc value.

import type { Usage } from "./client";

interface Price {
  input: number;
  output: number;
}

export const PRICES: Readonly<Record<string, Price>> = {
  "claude-sonnet-4-6": { input: 3, output: 15 },
  "claude-haiku-4-5": { input: 1, output: 5 },
  "claude-opus-4-8": { input: 5, output: 25 },
  "claude-fable-5": { input: 10, output: 50 },
};
// A model the table does not know is priced like the default model.
const FALLBACK_PRICE: Price = { input: 3, output: 15 };
export const USD_TO_CHF = 0.88;

export function costOf(model: string, inputTokens: number, outputTokens: number): number {
  const price = Object.hasOwn(PRICES, model) ? PRICES[model] : FALLBACK_PRICE;
  return (inputTokens / 1_000_000) * price.input + (outputTokens / 1_000_000) * price.output;
}

export function costLine(cost: number, usage: Usage, calls: number, total: number): string {
  return (
    `Dieser Aufruf: ~$${cost.toFixed(3)} (${usage.input_tokens}→${usage.output_tokens} Tokens)` +
    ` · Total: ${calls} Aufrufe, ~$${total.toFixed(2)} (≈ CHF ${(total * USD_TO_CHF).toFixed(2)})`
  );
}

// A stored counter that is not a number counts as 0.
export function storedNumber(text: string): number {
  const value = Number(text.trim());
  return text.trim() !== "" && Number.isFinite(value) ? value : 0;
}
