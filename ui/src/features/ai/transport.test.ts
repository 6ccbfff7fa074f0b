import { afterEach, describe, expect, it, vi } from "vitest";
import { defaultTransport, relayResponse } from "./transport";

afterEach(() => {
  delete window.__merovant;
  vi.unstubAllGlobals();
});

describe("relay answers", () => {
  it.each([
    [199, false],
    [200, true],
    [204, true],
    [299, true],
    [300, false],
    [401, false],
    [529, false],
  ])("status %i is ok: %s", (status, ok) => {
    expect(relayResponse({ status, body: "" }).ok).toBe(ok);
  });

  it("reads the body as text and as JSON", async () => {
    const response = relayResponse({ status: 200, body: '{"content":[]}' });
    await expect(response.text()).resolves.toBe('{"content":[]}');
    await expect(response.json()).resolves.toEqual({ content: [] });
    await expect(relayResponse({ status: 200, body: "kein json" }).json()).rejects.toThrow(SyntaxError);
  });
});

describe("choosing the road", () => {
  it("posts through ai_post inside the shell", async () => {
    const invoke = vi.fn(async () => ({ status: 201, body: "x" }));
    window.__merovant = { invoke, listen: () => () => {}, channel: () => 0 };
    const fetch = vi.fn();
    vi.stubGlobal("fetch", fetch);
    const response = await defaultTransport("https://relay.example/ki", { a: "b" }, "{}");
    expect(invoke).toHaveBeenCalledWith("ai_post", { url: "https://relay.example/ki", headers: { a: "b" }, body: "{}" });
    expect(response.status).toBe(201);
    expect(fetch).not.toHaveBeenCalled();
  });

  it("passes the relay's German failure on", async () => {
    window.__merovant = { invoke: async () => Promise.reject("Verbindung zur KI fehlgeschlagen: error sending request"), listen: () => () => {}, channel: () => 0 };
    await expect(defaultTransport("u", {}, "{}")).rejects.toBe("Verbindung zur KI fehlgeschlagen: error sending request");
  });

  it("uses the browser's request outside the shell", async () => {
    const fetch = vi.fn(async () => new Response("{}", { status: 200 }));
    vi.stubGlobal("fetch", fetch);
    const response = await defaultTransport("https://api.anthropic.com/v1/messages", { "x-api-key": "k" }, "{}");
    expect(fetch).toHaveBeenCalledWith("https://api.anthropic.com/v1/messages", { method: "POST", headers: { "x-api-key": "k" }, body: "{}" });
    expect(response.ok).toBe(true);
  });
});
