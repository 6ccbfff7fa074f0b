// The page's one client for the AI service (Anthropic Messages API): it builds the request
// from the settings, sends it through an injected transport, reads a structured (JSON) or
// a plain-text answer and turns every failure into one German text, thrown as an Error.

import { DIRECT_HOST, DIRECT_URL, type AiSettings } from "./settings";

export interface AiResponse {
  ok: boolean;
  status: number;
  json(): Promise<unknown>;
  text(): Promise<string>;
}

// Rejects with the relay's German message or the browser's own error text.
export type AiTransport = (url: string, headers: Record<string, string>, body: string) => Promise<AiResponse>;

export interface Usage {
  input_tokens: number;
  output_tokens: number;
}

export interface StructuredResult<T> {
  result: T;
  // Only when the answer carried "usage".
  usage?: Usage;
}

export const DEFAULT_TOOL_DESCRIPTION = "Strukturierte Antwort gemäss Schema.";
export const INVALID_JSON = "Antwort war kein gültiges JSON.";
// An answer that lacks what the flow needs, or that the service cut off: nothing of it is
// taken, and asking again usually gives the whole answer.
export const INCOMPLETE_ANSWER = "Unvollständige KI-Antwort — bitte nochmals versuchen.";
export const EMPTY_ANSWER = "Leere Antwort von der KI.";
export const NO_JSON = "kein JSON in der Antwort";
const KEY_SUFFIX = " (Schlüssel ungültig?)";

export function errorText(error: unknown): string {
  if (error instanceof Error) return error.message;
  return String(error);
}

export function requestTarget(settings: AiSettings): { url: string; headers: Record<string, string> } {
  if (settings.endpoint !== undefined) {
    const headers: Record<string, string> = { "content-type": "application/json" };
    // The user's API key never goes to an endpoint; it only gets its own token.
    if (settings.token !== undefined) headers.authorization = `Bearer ${settings.token}`;
    return { url: settings.endpoint, headers };
  }
  return {
    url: DIRECT_URL,
    headers: {
      "content-type": "application/json",
      "x-api-key": settings.apiKey,
      "anthropic-version": "2023-06-01",
      "anthropic-dangerous-direct-browser-access": "true",
    },
  };
}

export interface Tool {
  name: string;
  description: string;
  schema: unknown;
}

export function requestBody(model: string, maxTokens: number, system: string, prompt: string, tool?: Tool): string {
  const body: Record<string, unknown> = {
    model,
    max_tokens: maxTokens,
    system,
    messages: [{ role: "user", content: prompt }],
  };
  if (tool) {
    body.tools = [{ name: tool.name, description: tool.description, input_schema: tool.schema }];
    body.tool_choice = { type: "tool", name: tool.name };
  }
  return JSON.stringify(body);
}

const NETWORK_WORDS = [
  "failed to fetch",
  "error sending request",
  "connection closed",
  "sendrequest",
  "connection reset",
  "network",
  "timed out",
  "timeout",
  "dns",
];

// A VPN filter or a virus scanner that cuts the connection shows up as one of these words.
export function isNetworkError(text: string): boolean {
  const lower = text.toLowerCase();
  return NETWORK_WORDS.some((word) => lower.includes(word));
}

export function blockedConnectionMessage(detail?: string): string {
  const text =
    "Verbindung zur KI wurde blockiert — meist ein VPN mit Web-Filter (z. B. NordVPN „Threat Protection“) oder ein Virenscanner. Lösung: VPN kurz trennen ODER " +
    `„${DIRECT_HOST}“` +
    " in dessen Ausnahmen/Allowlist eintragen, dann erneut versuchen.";
  return detail ? `${text} (Technisch: ${detail})` : text;
}

function tryParse(text: string): { ok: true; value: unknown } | { ok: false; error: string } {
  try {
    return { ok: true, value: JSON.parse(text) };
  } catch (error) {
    return { ok: false, error: errorText(error) };
  }
}

// The JSON inside an answer text: the first fenced block, else the whole text, else the
// stretch from the first "{" to the last "}".
export function extractJson(text: string): unknown {
  const fence = /```(?:json)?([\s\S]*?)```/i.exec(text);
  const candidate = (fence ? fence[1] : text).trim();
  const whole = tryParse(candidate);
  if (whole.ok) return whole.value;
  const first = candidate.indexOf("{");
  const last = candidate.lastIndexOf("}");
  if (first !== -1 && last > first) {
    const inner = tryParse(candidate.slice(first, last + 1));
    if (inner.ok) return inner.value;
    throw new Error(inner.error);
  }
  throw new Error(NO_JSON);
}

interface Block {
  type?: unknown;
  input?: unknown;
  text?: unknown;
}

function blocks(answer: unknown): Block[] {
  if (typeof answer !== "object" || answer === null) return [];
  const content = (answer as { content?: unknown }).content;
  return Array.isArray(content) ? content.filter((block): block is Block => typeof block === "object" && block !== null) : [];
}

function firstText(answer: unknown): string {
  const block = blocks(answer).find((entry) => entry.type === "text");
  return typeof block?.text === "string" ? block.text : "";
}

// The stop reasons with which the service says the answer ended before it was complete:
// the token limit, or the model's context window.
const CUT_OFF_REASONS: readonly unknown[] = ["max_tokens", "model_context_window_exceeded"];

export function wasCutOff(answer: unknown): boolean {
  return typeof answer === "object" && answer !== null && CUT_OFF_REASONS.includes((answer as { stop_reason?: unknown }).stop_reason);
}

function count(value: unknown): number {
  return typeof value === "number" && Number.isFinite(value) ? value : 0;
}

function usageOf(answer: unknown): Usage | undefined {
  if (typeof answer !== "object" || answer === null || !("usage" in answer)) return undefined;
  const usage = (answer as { usage?: unknown }).usage;
  if (typeof usage !== "object" || usage === null) return undefined;
  const record = usage as { input_tokens?: unknown; output_tokens?: unknown };
  return { input_tokens: count(record.input_tokens), output_tokens: count(record.output_tokens) };
}

async function statusError(response: AiResponse): Promise<string> {
  let text = "";
  try {
    text = await response.text();
  } catch {
    text = "";
  }
  let message = "HTTP " + response.status;
  const parsed = tryParse(text);
  if (parsed.ok && typeof parsed.value === "object" && parsed.value !== null) {
    const error = (parsed.value as { error?: unknown }).error;
    if (typeof error === "object" && error !== null) {
      const detail = (error as { message?: unknown }).message;
      if (typeof detail === "string") message += ": " + detail;
    }
  }
  return message;
}

function transportMessage(error: unknown, fullStop: boolean): string {
  const text = errorText(error);
  if (isNetworkError(text)) return blockedConnectionMessage(text);
  return `Verbindung zur KI fehlgeschlagen (${text})${fullStop ? "." : ""}`;
}

export interface StructuredRequest<T> {
  system: string;
  prompt: string;
  schema: unknown;
  tool: string;
  maxTokens: number;
  description?: string;
  // Turns the raw answer into the call's result, or null when it is incomplete.
  check?: (value: unknown) => T | null;
}

// First with the tool forced, then once more without it, reading the JSON from the text.
export async function structuredCall<T>(
  settings: AiSettings,
  request: StructuredRequest<T>,
  transport: AiTransport,
): Promise<StructuredResult<T>> {
  const { url, headers } = requestTarget(settings);
  const tool: Tool = {
    name: request.tool,
    description: request.description ?? DEFAULT_TOOL_DESCRIPTION,
    schema: request.schema,
  };
  const attempts = [
    requestBody(settings.model, request.maxTokens, request.system, request.prompt, tool),
    requestBody(settings.model, request.maxTokens, request.system, request.prompt),
  ];
  let lastError = "";
  for (const body of attempts) {
    let response: AiResponse;
    try {
      response = await transport(url, { ...headers }, body);
    } catch (error) {
      lastError = transportMessage(error, true);
      continue;
    }
    if (!response.ok) {
      const message = await statusError(response);
      if (response.status === 401 || response.status === 403) throw new Error(message + KEY_SUFFIX);
      lastError = message;
      continue;
    }
    // A body that is not JSON at all is no answer of the service; trying again would not help.
    const answer = await response.json();
    // A cut-off answer may still hold valid JSON, of half a letter.
    if (wasCutOff(answer)) {
      lastError = INCOMPLETE_ANSWER;
      continue;
    }
    const toolBlock = blocks(answer).find((block) => block.type === "tool_use");
    let value: unknown;
    if (toolBlock && toolBlock.input !== undefined && toolBlock.input !== null) {
      value = toolBlock.input;
    } else {
      try {
        value = extractJson(firstText(answer));
      } catch {
        lastError = INVALID_JSON;
        continue;
      }
    }
    let result = value as T;
    if (request.check) {
      const checked = request.check(value);
      if (checked === null) {
        lastError = INCOMPLETE_ANSWER;
        continue;
      }
      result = checked;
    }
    const usage = usageOf(answer);
    return usage ? { result, usage } : { result };
  }
  throw new Error(lastError);
}

export interface PlainRequest {
  system: string;
  prompt: string;
  maxTokens: number;
}

// One attempt without tools; the answer's first text block is the result.
export async function plainCall(settings: AiSettings, request: PlainRequest, transport: AiTransport): Promise<string> {
  const { url, headers } = requestTarget(settings);
  const body = requestBody(settings.model, request.maxTokens, request.system, request.prompt);
  let response: AiResponse;
  try {
    response = await transport(url, { ...headers }, body);
  } catch (error) {
    throw new Error(transportMessage(error, false));
  }
  if (!response.ok) {
    const message = await statusError(response);
    throw new Error(response.status === 401 ? message + KEY_SUFFIX : message);
  }
  const answer = await response.json();
  if (wasCutOff(answer)) throw new Error(INCOMPLETE_ANSWER);
  const text = firstText(answer);
  if (text === "") throw new Error(EMPTY_ANSWER);
  return text;
}
