// The service settings that the block "⚙️ KI-Einstellungen" edits: the AI access, the
// job-search services and the Zefix account. Values are trimmed on save; an empty value
// removes its key so the default applies. The secret ones reach the shell's secret store
// through the storage module and never local storage.

import { keys, secretKeys } from "../../lib/keys";
import { secretLoadFailure, storageRead, storageRemove, storageWrite } from "../../lib/storage";
import { PRICES } from "../ai/cost";
import { DEFAULT_MODEL } from "../ai/settings";

// The models with a price of their own; any other is typed in.
export const pricedModels: readonly string[] = Object.keys(PRICES);

// A stored endpoint that is blank after trimming selects direct mode; an empty or missing
// one is replaced by the default endpoint at the next start, so direct mode is kept as " ".
export const DIRECT_MODE_ENDPOINT = " ";

export interface ServiceSettings {
  apiKey: string;
  model: string;
  endpoint: string;
  direct: boolean;
  token: string;
  adzunaId: string;
  adzunaKey: string;
  joobleKey: string;
  rapidapiKey: string;
  careerjetAffid: string;
  zefixUser: string;
  zefixPass: string;
}

type Reader = (key: string, fallback: string) => string;

export function readServiceSettings(read: Reader = storageRead): ServiceSettings {
  const endpoint = read(keys.aiEndpoint, "");
  return {
    apiKey: read(keys.apiKey, ""),
    model: read(keys.model, DEFAULT_MODEL),
    endpoint: endpoint.trim(),
    direct: endpoint !== "" && endpoint.trim() === "",
    token: read(keys.aiToken, ""),
    adzunaId: read(keys.adzunaId, ""),
    adzunaKey: read(keys.adzunaKey, ""),
    joobleKey: read(keys.joobleKey, ""),
    rapidapiKey: read(keys.rapidapiKey, ""),
    careerjetAffid: read(keys.careerjetAffid, ""),
    zefixUser: read(keys.zefixUser, ""),
    zefixPass: read(keys.zefixPass, ""),
  };
}

// Why the typed endpoint cannot be saved, in German; "" when it can, or when none is used.
// The relay needs a whole address: one without its scheme would fail only at the first AI
// call, with the HTTP client's "relative URL without a base".
export function endpointProblem(settings: Pick<ServiceSettings, "endpoint" | "direct">): string {
  const endpoint = settings.endpoint.trim();
  if (settings.direct || endpoint === "") return "";
  const example = "z. B. https://…/v1/messages";
  if (!/^https?:\/\//i.test(endpoint))
    return `Nicht gespeichert: Die Endpunkt-Adresse „${endpoint}" muss mit „https://" oder „http://" beginnen (${example}).`;
  try {
    new URL(endpoint);
  } catch {
    return `Nicht gespeichert: „${endpoint}" ist keine gültige Endpunkt-Adresse — bitte auf Leerzeichen und Tippfehler prüfen (${example}).`;
  }
  return "";
}

// What save() writes: the key and its trimmed text, null to remove the key.
export function storedServiceSettings(settings: ServiceSettings): [string, string | null][] {
  const text = (value: string) => {
    const trimmed = value.trim();
    return trimmed === "" ? null : trimmed;
  };
  return [
    [keys.apiKey, text(settings.apiKey)],
    [keys.model, text(settings.model)],
    [keys.aiEndpoint, settings.direct ? DIRECT_MODE_ENDPOINT : text(settings.endpoint)],
    [keys.aiToken, text(settings.token)],
    [keys.adzunaId, text(settings.adzunaId)],
    [keys.adzunaKey, text(settings.adzunaKey)],
    [keys.joobleKey, text(settings.joobleKey)],
    [keys.rapidapiKey, text(settings.rapidapiKey)],
    [keys.careerjetAffid, text(settings.careerjetAffid)],
    [keys.zefixUser, text(settings.zefixUser)],
    [keys.zefixPass, text(settings.zefixPass)],
  ];
}

export function saveServiceSettings(settings: ServiceSettings): void {
  // While the stored secrets could not be loaded, an empty field says nothing about them,
  // so it removes none.
  const secretsUnknown = secretLoadFailure() !== null;
  for (const [key, value] of storedServiceSettings(settings)) {
    if (value !== null) storageWrite(key, value);
    else if (!(secretsUnknown && secretKeys.includes(key))) storageRemove(key);
  }
}

// The settings block's status line: a failed save of the secrets, else a failed load of
// them, else nothing.
export function secretStoreStatus(storeFailure: string | null, loadFailure: string | null = secretLoadFailure()): string {
  if (storeFailure !== null) return "Speichern fehlgeschlagen: " + storeFailure;
  if (loadFailure !== null)
    return "Schlüssel laden fehlgeschlagen: " + loadFailure + " — leere Felder löschen beim Speichern keine gespeicherten Schlüssel.";
  return "";
}
