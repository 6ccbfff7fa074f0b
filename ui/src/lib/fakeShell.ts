// For tests: a stand-in for the shell's bridge that records every call and answers from a
// table of handlers (a missing handler answers null). Events can be sent to the page.

import type { ShellBridge } from "./bridge";

export type Answer = (args: Record<string, unknown>) => unknown;

export interface FakeShell {
  calls: [string, Record<string, unknown>][];
  names(): string[];
  answer(name: string, handler: Answer): void;
  emit(event: string, payload: unknown): void;
  uninstall(): void;
}

export function installFakeShell(handlers: Record<string, Answer> = {}): FakeShell {
  const table = new Map(Object.entries(handlers));
  const listeners = new Map<string, Set<(payload: unknown) => void>>();
  const calls: [string, Record<string, unknown>][] = [];
  const bridge: ShellBridge = {
    async invoke(name, args = {}) {
      calls.push([name, args]);
      const handler = table.get(name);
      return handler ? await handler(args) : null;
    },
    listen(event, handler) {
      if (!listeners.has(event)) listeners.set(event, new Set());
      listeners.get(event)!.add(handler);
      return () => listeners.get(event)?.delete(handler);
    },
    channel: () => 0,
  };
  window.__merovant = bridge;
  return {
    calls,
    names: () => calls.map(([name]) => name),
    answer: (name, handler) => table.set(name, handler),
    emit: (event, payload) => listeners.get(event)?.forEach((handler) => handler(payload)),
    uninstall: () => {
      delete window.__merovant;
    },
  };
}

// Rejects like a command that fails with its German message.
export function fails(message: string): Answer {
  return () => Promise.reject(message);
}
