import { describe, expect, it } from "vitest";
import {
  blockedConnectionMessage,
  extractJson,
  isNetworkError,
  plainCall,
  requestBody,
  requestTarget,
  structuredCall,
  type StructuredRequest,
} from "./client";
import type { AiSettings } from "./settings";
import { scriptedTransport, textAnswer, toolAnswer, type Scripted } from "./testTransport";

const direct: AiSettings = { apiKey: "sk-test", model: "claude-sonnet-4-6" };
const schema = { type: "object", properties: { a: { type: "number" } }, required: ["a"], additionalProperties: false };
const request: StructuredRequest<unknown> = { system: "S", prompt: "P", schema, tool: "probe", maxTokens: 100 };
const blockedDetail = (detail: string) => blockedConnectionMessage(detail);

describe("structured call", () => {
  const cases: {
    name: string;
    script: Scripted[];
    check?: (value: unknown) => unknown;
    result?: unknown;
    usage?: unknown;
    error?: string;
    requests: number;
  }[] = [
    { name: "tool_use input", script: [{ status: 200, body: toolAnswer({ a: 1 }, { input_tokens: 5, output_tokens: 7 }) }], result: { a: 1 }, usage: { input_tokens: 5, output_tokens: 7 }, requests: 1 },
    { name: "fenced json block", script: [{ status: 200, body: textAnswer('Hier:\n```JSON\n{"a": 2}\n```\nfertig') }], result: { a: 2 }, requests: 1 },
    { name: "prose around an object", script: [{ status: 200, body: textAnswer('Gern. {"a": 3} Viel Erfolg!') }], result: { a: 3 }, requests: 1 },
    { name: "no braces in either answer", script: [{ status: 200, body: textAnswer("Keine Ahnung.") }, { status: 200, body: textAnswer("Immer noch nicht.") }], error: "Antwort war kein gültiges JSON.", requests: 2 },
    { name: "400 then text JSON", script: [{ status: 400, body: '{"error":{"message":"tools not supported"}}' }, { status: 200, body: textAnswer('{"a": 4}') }], result: { a: 4 }, requests: 2 },
    { name: "401 stops at once", script: [{ status: 401, body: '{"type":"error","error":{"type":"authentication_error","message":"invalid x-api-key"}}' }], error: "HTTP 401: invalid x-api-key (Schlüssel ungültig?)", requests: 1 },
    { name: "403 stops at once", script: [{ status: 403, body: "Forbidden" }], error: "HTTP 403 (Schlüssel ungültig?)", requests: 1 },
    { name: "529 then 200", script: [{ status: 529, body: '{"error":{"message":"Overloaded"}}' }, { status: 200, body: toolAnswer({ a: 5 }) }], result: { a: 5 }, requests: 2 },
    { name: "529 twice keeps the last error", script: [{ status: 500, body: "" }, { status: 529, body: '{"error":{"message":"Overloaded"}}' }], error: "HTTP 529: Overloaded", requests: 2 },
    { name: "OK body that is not JSON", script: [{ status: 200, body: "<html>proxy</html>" }], error: "Unexpected token", requests: 1 },
    { name: "Failed to fetch", script: [{ fail: "TypeError: FAILED TO FETCH" }, { fail: "TypeError: FAILED TO FETCH" }], error: blockedDetail("TypeError: FAILED TO FETCH"), requests: 2 },
    {
      name: "relay dns error",
      script: [{ fail: "x" }, { fail: "Verbindung zur KI fehlgeschlagen: error sending request for url (https://api.anthropic.com/v1/messages) | client error (Connect) | dns error: failed to lookup address" }],
      error: blockedDetail("Verbindung zur KI fehlgeschlagen: error sending request for url (https://api.anthropic.com/v1/messages) | client error (Connect) | dns error: failed to lookup address"),
      requests: 2,
    },
    { name: "other transport error", script: [{ fail: "kaputt" }, { fail: "Die Verbindung zum Programm fehlt." }], error: "Verbindung zur KI fehlgeschlagen (Die Verbindung zum Programm fehlt.).", requests: 2 },
    { name: "transport error then success", script: [{ fail: "kaputt" }, { status: 200, body: textAnswer('{"a": 6}') }], result: { a: 6 }, requests: 2 },
    { name: "empty content", script: [{ status: 200, body: '{"content":[]}' }, { status: 200, body: '{"content":[]}' }], error: "Antwort war kein gültiges JSON.", requests: 2 },
    { name: "tool_use without input reads the text", script: [{ status: 200, body: '{"content":[{"type":"tool_use"},{"type":"text","text":"{\\"a\\":7}"}]}' }], result: { a: 7 }, requests: 1 },
    {
      name: "failed result check",
      script: [{ status: 200, body: toolAnswer({ a: "x" }) }, { status: 200, body: toolAnswer({ b: 1 }) }],
      check: (value) => (typeof (value as { a?: unknown }).a === "number" ? value : null),
      error: "Unvollständige KI-Antwort — bitte nochmals versuchen.",
      requests: 2,
    },
    {
      name: "result check passes on the second attempt",
      script: [{ status: 200, body: toolAnswer({}) }, { status: 200, body: textAnswer('{"a": 8}', { output_tokens: 3 }) }],
      check: (value) => (typeof (value as { a?: unknown }).a === "number" ? value : null),
      result: { a: 8 },
      usage: { input_tokens: 0, output_tokens: 3 },
      requests: 2,
    },
  ];

  it.each(cases)("$name", async ({ script, check, result, usage, error, requests }) => {
    const { transport, seen } = scriptedTransport(script);
    const call = structuredCall(direct, { ...request, check: check as StructuredRequest<unknown>["check"] }, transport);
    if (error !== undefined) {
      await expect(call).rejects.toThrow(error);
    } else {
      const answer = await call;
      expect(answer.result).toEqual(result);
      expect(answer.usage).toEqual(usage);
      if (usage === undefined) expect("usage" in answer).toBe(false);
    }
    expect(seen).toHaveLength(requests);
    expect(seen[0].body.tools).toEqual([{ name: "probe", description: "Strukturierte Antwort gemäss Schema.", input_schema: schema }]);
    expect(seen[0].body.tool_choice).toEqual({ type: "tool", name: "probe" });
    if (requests > 1) {
      expect(Object.keys(seen[1].body)).toEqual(["model", "max_tokens", "system", "messages"]);
    }
  });

  it("puts the body keys in order and forces the tool on the first attempt only", async () => {
    const { transport, seen } = scriptedTransport([{ status: 400, body: "" }, { status: 200, body: textAnswer('{"a":1}') }]);
    await structuredCall(direct, { ...request, description: "Eigene Beschreibung." }, transport);
    expect(Object.keys(seen[0].body)).toEqual(["model", "max_tokens", "system", "messages", "tools", "tool_choice"]);
    expect(seen[0].raw.startsWith('{"model":"claude-sonnet-4-6","max_tokens":100,"system":"S","messages":[{"role":"user","content":"P"}]')).toBe(true);
    expect((seen[0].body.tools as { description: string }[])[0].description).toBe("Eigene Beschreibung.");
  });
});

describe("plain call", () => {
  const cases: { name: string; script: Scripted[]; result?: string; error?: string }[] = [
    { name: "text answer", script: [{ status: 200, body: textAnswer("CHF 80 000") }], result: "CHF 80 000" },
    { name: "401 carries the key hint", script: [{ status: 401, body: '{"error":{"message":"invalid x-api-key"}}' }], error: "HTTP 401: invalid x-api-key (Schlüssel ungültig?)" },
    { name: "403 has no key hint", script: [{ status: 403, body: '{"error":{"message":"forbidden"}}' }], error: "HTTP 403: forbidden" },
    { name: "500 without message", script: [{ status: 500, body: "oops" }], error: "HTTP 500" },
    { name: "empty text", script: [{ status: 200, body: textAnswer("") }], error: "Leere Antwort von der KI." },
    { name: "no text block", script: [{ status: 200, body: toolAnswer({}) }], error: "Leere Antwort von der KI." },
    { name: "transport error without full stop", script: [{ fail: "kaputt" }], error: "Verbindung zur KI fehlgeschlagen (kaputt)" },
    { name: "timeout", script: [{ fail: "operation timed out" }], error: blockedDetail("operation timed out") },
  ];
  it.each(cases)("$name", async ({ script, result, error }) => {
    const { transport, seen } = scriptedTransport(script);
    const call = plainCall(direct, { system: "S", prompt: "P", maxTokens: 900 }, transport);
    if (error !== undefined) {
      const failure = await call.then(
        () => null,
        (reason: Error) => reason.message,
      );
      expect(failure).toBe(error);
    } else {
      await expect(call).resolves.toBe(result);
    }
    expect(seen).toHaveLength(1);
    expect(Object.keys(seen[0].body)).toEqual(["model", "max_tokens", "system", "messages"]);
    expect(seen[0].body.max_tokens).toBe(900);
  });
});

describe("request target", () => {
  it.each([
    {
      name: "direct mode sends the key headers",
      settings: { apiKey: "sk-1", model: "m" },
      url: "https://api.anthropic.com/v1/messages",
      headers: { "content-type": "application/json", "x-api-key": "sk-1", "anthropic-version": "2023-06-01", "anthropic-dangerous-direct-browser-access": "true" },
    },
    {
      name: "direct mode with an empty key still sends x-api-key",
      settings: { apiKey: "", model: "m" },
      url: "https://api.anthropic.com/v1/messages",
      headers: { "content-type": "application/json", "x-api-key": "", "anthropic-version": "2023-06-01", "anthropic-dangerous-direct-browser-access": "true" },
    },
    {
      name: "endpoint with token",
      settings: { apiKey: "sk-1", model: "m", endpoint: "http://127.0.0.1:9/ki", token: "t0k" },
      url: "http://127.0.0.1:9/ki",
      headers: { "content-type": "application/json", authorization: "Bearer t0k" },
    },
    {
      name: "endpoint without token",
      settings: { apiKey: "sk-1", model: "m", endpoint: "http://127.0.0.1:9/ki" },
      url: "http://127.0.0.1:9/ki",
      headers: { "content-type": "application/json" },
    },
  ])("$name", ({ settings, url, headers }) => {
    const target = requestTarget(settings);
    expect(target.url).toBe(url);
    expect(target.headers).toEqual(headers);
  });

  it("names the tool fields in order", () => {
    const body = JSON.parse(requestBody("m", 10, "s", "p", { name: "t", description: "d", schema: {} }));
    expect(Object.keys(body)).toEqual(["model", "max_tokens", "system", "messages", "tools", "tool_choice"]);
    expect(Object.keys(body.tools[0])).toEqual(["name", "description", "input_schema"]);
  });
});

describe("network-error test", () => {
  it.each([
    ["TypeError: Failed to fetch", true],
    ["error sending request for url (https://x)", true],
    ["Connection closed before message completed", true],
    ["SendRequest", true],
    ["connection reset by peer", true],
    ["NetworkError when attempting to fetch resource.", true],
    ["operation timed out", true],
    ["Timeout", true],
    ["dns error: failed to lookup address", true],
    ["Die Verbindung zum Programm fehlt.", false],
    ["HTTP-Client-Fehler: builder error", false],
    ["Load failed", false],
  ])("%j → %j", (text, expected) => {
    expect(isNetworkError(text)).toBe(expected);
  });

  it("names the service host and appends the detail", () => {
    expect(blockedConnectionMessage()).toBe(
      "Verbindung zur KI wurde blockiert — meist ein VPN mit Web-Filter (z. B. NordVPN „Threat Protection“) oder ein Virenscanner. Lösung: VPN kurz trennen ODER „api.anthropic.com“ in dessen Ausnahmen/Allowlist eintragen, dann erneut versuchen.",
    );
    expect(blockedConnectionMessage("dns")).toMatch(/erneut versuchen\. \(Technisch: dns\)$/);
  });
});

describe("JSON extraction", () => {
  it.each([
    ['{"a":1}', { a: 1 }],
    ['  ```json\n{"a":1}\n```  ', { a: 1 }],
    ['```\n[1,2]\n```', [1, 2]],
    ['Vorher ```json {"a":1} ``` und ```json {"a":2} ```', { a: 1 }],
    ['Text {"a": {"b": 2}} Text', { a: { b: 2 } }],
    ["42", 42],
  ])("%j", (text, expected) => {
    expect(extractJson(text)).toEqual(expected);
  });

  it.each([
    ["ohne Klammern", "kein JSON in der Antwort"],
    ["} verkehrt {", "kein JSON in der Antwort"],
    ["{ kaputt }", "JSON"],
  ])("%j fails", (text, message) => {
    expect(() => extractJson(text)).toThrow(message);
  });
});
