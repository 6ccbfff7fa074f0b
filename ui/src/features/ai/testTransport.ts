// A scripted AI transport for tests: answers the requests in turn and keeps what it saw.

import type { AiResponse, AiTransport } from "./client";
import { relayResponse } from "./transport";

export type Scripted = { status: number; body: string } | { fail: string };

export interface SeenRequest {
  url: string;
  headers: Record<string, string>;
  body: Record<string, unknown>;
  raw: string;
}

export function scriptedTransport(script: Scripted[]): { transport: AiTransport; seen: SeenRequest[] } {
  const seen: SeenRequest[] = [];
  const queue = [...script];
  const transport: AiTransport = async (url, headers, raw): Promise<AiResponse> => {
    seen.push({ url, headers, body: JSON.parse(raw) as Record<string, unknown>, raw });
    const next = queue.shift();
    if (!next) throw new Error("no scripted answer left");
    if ("fail" in next) throw next.fail;
    return relayResponse(next);
  };
  return { transport, seen };
}

export function toolAnswer(input: unknown, usage?: { input_tokens?: number; output_tokens?: number }): string {
  return JSON.stringify({ content: [{ type: "tool_use", name: "x", input }], ...(usage ? { usage } : {}) });
}

export function textAnswer(text: string, usage?: { input_tokens?: number; output_tokens?: number }): string {
  return JSON.stringify({ content: [{ type: "text", text }], ...(usage ? { usage } : {}) });
}
