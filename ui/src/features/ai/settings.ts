// The AI settings as the client uses them: read afresh from storage for every call, so a
// change in the settings block applies to the next request without a reload.

import { keys } from "../../lib/keys";
import { storageRead, storageWrite } from "../../lib/storage";

export const DEFAULT_MODEL = "claude-sonnet-4-6";
// The clean-up of stored documents always runs on the small model, whatever is set.
export const DOCUMENT_MODEL = "claude-haiku-4-5";

export const DIRECT_HOST = "api.anthropic.com";
export const DIRECT_URL = `https://${DIRECT_HOST}/v1/messages`;
export const RELAY_PATH = "/ki/v1/messages";

export interface AiSettings {
  // As stored: a key is never trimmed, because the service compares it byte for byte.
  apiKey: string;
  model: string;
  // Trimmed; absent when blank. A present endpoint selects endpoint mode.
  endpoint?: string;
  token?: string;
}

export type StorageReader = (key: string, fallback: string) => string;
export type StorageWriter = (key: string, text: string) => void;

function present(text: string): string | undefined {
  const trimmed = text.trim();
  return trimmed === "" ? undefined : trimmed;
}

export function readAiSettings(read: StorageReader = storageRead): AiSettings {
  const settings: AiSettings = {
    apiKey: read(keys.apiKey, ""),
    model: read(keys.model, DEFAULT_MODEL),
  };
  const endpoint = present(read(keys.aiEndpoint, ""));
  const token = present(read(keys.aiToken, ""));
  if (endpoint !== undefined) settings.endpoint = endpoint;
  if (token !== undefined) settings.token = token;
  return settings;
}

// The key check of every entry point: nothing is sent while neither a key nor an
// endpoint is set.
export function hasAiAccess(settings: AiSettings): boolean {
  return settings.apiKey.trim() !== "" || settings.endpoint !== undefined;
}

// The product's own relay host comes from the page build (VITE_AI_RELAY_HOST). Our build
// leaves it empty: then no default endpoint is written and the page talks to the service
// directly with the user's key, so no CV or certificate text goes to a third party unless
// the user sets an endpoint up.
export const RELAY_HOST: string = String(import.meta.env.VITE_AI_RELAY_HOST ?? "").trim();

export function defaultEndpoint(host: string): string {
  const trimmed = host.trim();
  return trimmed === "" ? "" : `https://${trimmed}${RELAY_PATH}`;
}

// Run once at start. A stored value that is not empty stays, so a blank (" ") keeps the
// user's choice of direct mode.
export function applyEndpointDefault(
  host: string = RELAY_HOST,
  read: StorageReader = storageRead,
  write: StorageWriter = storageWrite,
): void {
  const endpoint = defaultEndpoint(host);
  if (endpoint === "") return;
  if (read(keys.aiEndpoint, "") !== "") return;
  write(keys.aiEndpoint, endpoint);
}
