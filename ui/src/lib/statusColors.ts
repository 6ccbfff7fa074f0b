// The statuses of an application, in the order of every status selector and of the
// counts line, with their badge colours. Any other status gets the first row's colours.
// The texts are a shade lighter than the backgrounds' own hue, so that they stand out from
// the dark panels by 4.5:1.

export const STATUSES = [
  "beworben",
  "Eingangsbestätigung erhalten",
  "Antwort erhalten",
  "Vorstellungsgespräch",
  "Absage",
  "Zusage",
] as const;

const colours: Record<string, { background: string; text: string }> = {
  beworben: { background: "rgba(59,130,246,.15)", text: "#5b96f7" },
  "Eingangsbestätigung erhalten": { background: "rgba(59,130,246,.15)", text: "#5b96f7" },
  "Antwort erhalten": { background: "rgba(59,130,246,.15)", text: "#5b96f7" },
  Vorstellungsgespräch: { background: "rgba(22,163,74,.14)", text: "#22b357" },
  Absage: { background: "rgba(148,163,184,.18)", text: "#9aa2b1" },
  Zusage: { background: "rgba(22,163,74,.18)", text: "#22b357" },
};

// A missing status counts as "beworben" everywhere.
export function statusOf(status: string | undefined | null): string {
  return status ? status : "beworben";
}

export function statusColours(status: string | undefined | null): { background: string; text: string } {
  return colours[statusOf(status)] ?? colours.beworben;
}
