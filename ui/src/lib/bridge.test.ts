import { afterEach, describe, expect, it, vi } from "vitest";
import { call, confirm, downloadAndInstall, message, onDragDrop, type ShellBridge } from "./bridge";

function install(answer: (name: string, args: Record<string, unknown>) => Promise<unknown>) {
  const listeners = new Map<string, (payload: unknown) => void>();
  const channels: ((payload: unknown) => void)[] = [];
  const bridge: ShellBridge = {
    invoke: vi.fn((name: string, args: Record<string, unknown> = {}) => answer(name, args)),
    listen: (event, handler) => {
      listeners.set(event, handler);
      return () => listeners.delete(event);
    },
    channel: (handler) => channels.push(handler) - 1,
  };
  window.__merovant = bridge;
  return { bridge, listeners, channels };
}

afterEach(() => {
  delete window.__merovant;
});

describe("call", () => {
  it("sends an empty object by default and resolves with the answer", async () => {
    const { bridge } = install(async () => ({ score: 3 }));
    await expect(call("list_users")).resolves.toEqual({ score: 3 });
    expect(bridge.invoke).toHaveBeenCalledWith("list_users", {});
  });

  it("rejects with the message text", async () => {
    install(async () => Promise.reject("Benutzer nicht gefunden"));
    await expect(call("switch_user", { slug: "x" })).rejects.toBe("Benutzer nicht gefunden");
  });

  it("rejects with a text when the shell is missing", async () => {
    await expect(call("list_users")).rejects.toBe("Die Verbindung zum Programm fehlt.");
  });
});

describe("confirm", () => {
  const cases: {
    options: Parameters<typeof confirm>[1];
    pressed: string;
    buttons: unknown;
    result: boolean;
  }[] = [
    { options: {}, pressed: "Yes", buttons: "YesNo", result: true },
    { options: {}, pressed: "No", buttons: "YesNo", result: false },
    { options: { okLabel: "Löschen" }, pressed: "Löschen", buttons: { ok: "Löschen", cancel: "No" }, result: true },
    { options: { cancelLabel: "Abbrechen" }, pressed: "Yes", buttons: { ok: "Yes", cancel: "Abbrechen" }, result: true },
    { options: { okLabel: "OK", cancelLabel: "Abbrechen" }, pressed: "Abbrechen", buttons: { ok: "OK", cancel: "Abbrechen" }, result: false },
  ];
  it.each(cases)("buttons $buttons, pressed $pressed", async ({ options, pressed, buttons, result }) => {
    const { bridge } = install(async () => pressed);
    await expect(confirm("Wirklich?", options)).resolves.toBe(result);
    expect(bridge.invoke).toHaveBeenCalledWith("plugin:dialog|message", expect.objectContaining({ message: "Wirklich?", buttons }));
  });
});

describe("message", () => {
  it("takes a title text or options and turns an OK label into one button", async () => {
    const { bridge } = install(async () => "Ok");
    await message("Gespeichert", "Hinweis");
    expect(bridge.invoke).toHaveBeenLastCalledWith("plugin:dialog|message", expect.objectContaining({ title: "Hinweis", buttons: "Ok" }));
    await message("Gespeichert", { okLabel: "Danke" });
    expect(bridge.invoke).toHaveBeenLastCalledWith("plugin:dialog|message", expect.objectContaining({ buttons: { ok: "Danke" } }));
  });
});

describe("events", () => {
  it("hands update progress of the download channel to the handler", async () => {
    const { bridge, channels } = install(async (_name, args) => {
      channels[args.channel as number]({ event: "Started", data: { contentLength: 10 } });
      channels[args.channel as number]({ event: "Progress", data: { chunkLength: 10 } });
      return null;
    });
    const seen: string[] = [];
    await downloadAndInstall((event) => seen.push(event.event));
    expect(seen).toEqual(["Started", "Progress"]);
    expect(bridge.invoke).toHaveBeenCalledWith("plugin:updater|download_and_install", { channel: 0 });
  });

  it("subscribes to drag-and-drop and undoes the subscription", () => {
    const { listeners } = install(async () => null);
    const drops: unknown[] = [];
    const unsubscribe = onDragDrop((event) => drops.push(event));
    listeners.get("drag-drop")?.({ type: "drop", paths: ["/tmp/a.pdf"] });
    expect(drops).toEqual([{ type: "drop", paths: ["/tmp/a.pdf"] }]);
    unsubscribe();
    expect(listeners.has("drag-drop")).toBe(false);
  });
});
