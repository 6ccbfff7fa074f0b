// For tests: a stand-in for the shell's bridge that records every call and answers from a
// table of handlers (a missing handler answers null). Events can be sent to the page.

import type { ShellBridge } from "./bridge";

export type Answer = (args: Record<string, unknown>) => unknown;

export interface FakeShell {
  calls: [string, Record<string, unknown>][];
  names(): string[];
  // The arguments of every call of the command `name`, in order.
  argsOf(name: string): Record<string, unknown>[];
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
    argsOf: (name) => calls.filter(([called]) => called === name).map(([, args]) => args),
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

// A stand-in for the shell's secret store whose file is too large to read until a store
// went through, and that refuses values longer than `longest`, as the shell refuses values
// over 64 KiB. `loads` counts the loads, `stored` names the keys of the stores that came.
export function unreadableSecretStore(held: Record<string, string>, longest: number) {
  let readable = false;
  const fake = {
    held,
    loads: 0,
    stored: [] as string[],
    async load(): Promise<Record<string, string>> {
      fake.loads++;
      if (!readable) throw "Geheime Einstellungen nicht lesbar: Die Datei ist zu gross.";
      return { ...held };
    },
    async store(key: string, value: string): Promise<void> {
      fake.stored.push(key);
      if (value.length > longest) throw "Geheime Einstellungen nicht gespeichert: Der Wert ist länger als 64 KiB.";
      held[key] = value;
      readable = true;
    },
  };
  return fake;
}
