// How a screen's status line is shown: a line that begins with "✓" is a success, one that
// names a failure ("fehlgeschlagen") or a refusal ("Nicht gespeichert: …") an error, every
// other line a muted hint.
export type StatusTone = "ok" | "error" | "hint";

export function statusTone(line: string): StatusTone {
  if (line.startsWith("✓")) return "ok";
  if (line.includes("fehlgeschlagen") || line.startsWith("Nicht gespeichert")) return "error";
  return "hint";
}
