// How an AI request leaves the page: inside the desktop program through the relay command
// `ai_post`, which answers every HTTP status; in a plain browser with the browser's own
// request.

import { call, inShell } from "../../lib/bridge";
import type { AiResponse, AiTransport } from "./client";

interface AiPostResult {
  status: number;
  body: string;
}

export function relayResponse(result: AiPostResult): AiResponse {
  const body = typeof result.body === "string" ? result.body : "";
  return {
    ok: result.status >= 200 && result.status <= 299,
    status: result.status,
    json: async () => JSON.parse(body) as unknown,
    text: async () => body,
  };
}

export const relayTransport: AiTransport = async (url, headers, body) =>
  relayResponse(await call<AiPostResult>("ai_post", { url, headers, body }));

export const browserTransport: AiTransport = (url, headers, body) => fetch(url, { method: "POST", headers, body });

// Decided per request, so the choice follows the page's surroundings.
export const defaultTransport: AiTransport = (url, headers, body) =>
  inShell() ? relayTransport(url, headers, body) : browserTransport(url, headers, body);
