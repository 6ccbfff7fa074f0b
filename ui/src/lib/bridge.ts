// The page's road to the desktop program. The shell injects `window.__merovant` before
// the page's own script; every command and every shell function goes through its
// `invoke`, which resolves with the answer and rejects with the message text.

export interface DragDropEvent {
  type: "enter" | "over" | "drop" | "leave";
  paths?: string[];
  position?: { x: number; y: number };
}

export type UpdateEvent =
  | { event: "Started"; data: { contentLength?: number | null } }
  | { event: "Progress"; data: { chunkLength: number } }
  | { event: "Finished"; data?: Record<string, never> };

export interface UpdateOffer {
  version: string;
  currentVersion: string;
  body?: string | null;
  date?: string | null;
}

export interface ShellBridge {
  invoke(name: string, args?: Record<string, unknown>): Promise<unknown>;
  listen(event: string, handler: (payload: unknown) => void): () => void;
  channel(handler: (payload: unknown) => void): number;
}

declare global {
  interface Window {
    __merovant?: ShellBridge;
  }
}

// True inside the desktop program; a plain browser has no bridge and no commands.
export function inShell(): boolean {
  return typeof window !== "undefined" && !!window.__merovant;
}

function shell(): ShellBridge {
  const bridge = window.__merovant;
  if (!bridge) throw "Die Verbindung zum Programm fehlt.";
  return bridge;
}

export async function call<T = unknown>(name: string, args: Record<string, unknown> = {}): Promise<T> {
  return (await shell().invoke(name, args)) as T;
}

export interface DialogFilter {
  name: string;
  extensions: string[];
}

export function openDialog(options: {
  multiple?: boolean;
  directory?: boolean;
  filters?: DialogFilter[];
  title?: string;
}): Promise<string | string[] | null> {
  return call("plugin:dialog|open", options);
}

export function saveDialog(options: { defaultPath?: string; filters?: DialogFilter[]; title?: string }): Promise<string | null> {
  return call("plugin:dialog|save", options);
}

type MessageKind = "info" | "warning" | "error";
type Buttons = "Ok" | "OkCancel" | "YesNo" | "YesNoCancel" | { ok: string; no?: string; cancel?: string };

function showMessage(
  message: string,
  title: string | undefined,
  kind: MessageKind | undefined,
  buttons: Buttons,
): Promise<string | null> {
  return call<string | null>("plugin:dialog|message", { message, title, kind, buttons });
}

// True exactly when the pressed button carries the OK label.
export async function confirm(
  text: string,
  options: { title?: string; kind?: MessageKind; okLabel?: string; cancelLabel?: string } = {},
): Promise<boolean> {
  const custom = options.okLabel !== undefined || options.cancelLabel !== undefined;
  const okLabel = custom ? (options.okLabel ?? "Yes") : "Yes";
  const buttons: Buttons = custom ? { ok: okLabel, cancel: options.cancelLabel ?? "No" } : "YesNo";
  const pressed = await showMessage(text, options.title, options.kind, buttons);
  return pressed === okLabel;
}

// A question with three answers; closing the dialog counts as cancelling it.
export async function ask(
  text: string,
  options: { title?: string; kind?: MessageKind; okLabel: string; noLabel: string; cancelLabel: string },
): Promise<"ok" | "no" | "cancel"> {
  const pressed = await showMessage(text, options.title, options.kind, {
    ok: options.okLabel,
    no: options.noLabel,
    cancel: options.cancelLabel,
  });
  if (pressed === options.okLabel) return "ok";
  if (pressed === options.noLabel) return "no";
  return "cancel";
}

export async function message(
  text: string,
  options: string | { title?: string; kind?: MessageKind; okLabel?: string } = {},
): Promise<void> {
  const settings = typeof options === "string" ? { title: options } : options;
  const buttons: Buttons = settings.okLabel !== undefined ? { ok: settings.okLabel } : "Ok";
  await showMessage(text, settings.title, settings.kind, buttons);
}

export function openUrl(url: string): Promise<void> {
  return call("plugin:opener|open_url", { url });
}

export function getVersion(): Promise<string> {
  return call<string>("plugin:app|version");
}

export function checkUpdate(): Promise<UpdateOffer | null> {
  return call("plugin:updater|check");
}

export function downloadAndInstall(onEvent: (event: UpdateEvent) => void): Promise<void> {
  const channel = shell().channel((payload) => onEvent(payload as UpdateEvent));
  return call("plugin:updater|download_and_install", { channel });
}

export function restart(): Promise<void> {
  return call("plugin:process|restart");
}

export function exit(code = 0): Promise<void> {
  return call("plugin:process|exit", { code });
}

// Prints the page as it stands (A4, no margins); resolves once the print has finished or
// was cancelled, which window.print() in the web view cannot tell.
export function printPage(orientation: "portrait" | "landscape" = "portrait"): Promise<"printed" | "cancelled"> {
  return call("plugin:print|print", { orientation });
}

// The characters of a text that no installed font holds, which a print would leave out or
// show as empty boxes.
export function missingGlyphs(text: string): Promise<string[]> {
  return call<string[]>("plugin:print|missing_glyphs", { text });
}

// The shell's secret store for the secret settings (see storage.ts).
export const shellSecrets = {
  load: () => call<Record<string, string>>("plugin:secrets|load"),
  store: async (key: string, value: string) => {
    await call("plugin:secrets|store", { key, value });
  },
};

export function onDragDrop(handler: (event: DragDropEvent) => void): () => void {
  return shell().listen("drag-drop", (payload) => handler(payload as DragDropEvent));
}

// The shell's word on a page download (an <a download> of the page's own blob: address):
// saved where the user chose, cancelled in the save dialog, failed (with the shell's German
// error text) or refused.
export interface DownloadEvent {
  state: string;
  name?: string;
  path?: string;
  error?: string;
  url?: string;
}

export function onDownload(handler: (event: DownloadEvent) => void): () => void {
  return shell().listen("download", (payload) => handler(payload as DownloadEvent));
}
