import { describe, expect, it } from "vitest";
import { applyEndpointDefault, defaultEndpoint, hasAiAccess, readAiSettings } from "./settings";

function store(entries: Record<string, string>) {
  const values = new Map(Object.entries(entries));
  return {
    values,
    read: (key: string, fallback: string) => values.get(key) ?? fallback,
    write: (key: string, text: string) => void values.set(key, text),
  };
}

describe("AI settings", () => {
  it.each<{ stored: Record<string, string>; settings: object; access: boolean }>([
    { stored: {}, settings: { apiKey: "", model: "claude-sonnet-4-6" }, access: false },
    { stored: { merovant_anthropic_key: " sk-1 " }, settings: { apiKey: " sk-1 ", model: "claude-sonnet-4-6" }, access: true },
    { stored: { merovant_anthropic_key: "   " }, settings: { apiKey: "   ", model: "claude-sonnet-4-6" }, access: false },
    {
      stored: { merovant_ki_endpoint: "  https://relay.example/ki/v1/messages ", merovant_ki_token: "  tok ", merovant_model: "claude-haiku-4-5" },
      settings: { apiKey: "", model: "claude-haiku-4-5", endpoint: "https://relay.example/ki/v1/messages", token: "tok" },
      access: true,
    },
    { stored: { merovant_ki_endpoint: " ", merovant_ki_token: "tok" }, settings: { apiKey: "", model: "claude-sonnet-4-6", token: "tok" }, access: false },
  ])("$stored", ({ stored, settings, access }) => {
    const read = readAiSettings(store(stored).read);
    expect(read).toEqual(settings);
    expect(hasAiAccess(read)).toBe(access);
  });
});

// The onboarding and the documents block check the stored settings before they call.
describe("hasAiAccess of the stored settings", () => {
  it.each([
    [{}, false],
    [{ merovant_anthropic_key: "  " }, false],
    [{ merovant_ki_endpoint: " " }, false],
    [{ merovant_anthropic_key: "sk" }, true],
    [{ merovant_ki_endpoint: "https://ki.example.ch/ki/v1/messages" }, true],
  ])("%j → %s", (values, access) => {
    const read = (key: string, fallback: string) => (values as Record<string, string>)[key] ?? fallback;
    expect(hasAiAccess(readAiSettings(read))).toBe(access);
  });
});

describe("endpoint default", () => {
  it.each([
    { host: "", stored: undefined, after: undefined },
    { host: "", stored: "", after: "" },
    { host: "relay.example", stored: undefined, after: "https://relay.example/ki/v1/messages" },
    { host: "relay.example", stored: "", after: "https://relay.example/ki/v1/messages" },
    { host: "relay.example", stored: " ", after: " " },
    { host: "relay.example", stored: "http://127.0.0.1:8080/x", after: "http://127.0.0.1:8080/x" },
  ])("host $host, stored $stored", ({ host, stored, after }) => {
    const { values, read, write } = store(stored === undefined ? {} : { merovant_ki_endpoint: stored });
    applyEndpointDefault(host, read, write);
    expect(values.get("merovant_ki_endpoint")).toBe(after);
  });

  it("is empty in a build without a relay host", () => {
    expect(defaultEndpoint("  ")).toBe("");
  });
});
