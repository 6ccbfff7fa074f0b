// The text of a rejection: commands reject with their German message text, page code
// throws Error objects; both are shown behind a prefix of the failed step.
export function errorText(error: unknown): string {
  if (error instanceof Error) return error.message;
  return String(error);
}

// A failure behind the prefix of its step; a message that names that step already (the
// store's "Löschen fehlgeschlagen: …") keeps it once.
export function failureLine(prefix: string, error: unknown): string {
  const text = errorText(error);
  return text.startsWith(prefix) ? text : prefix + text;
}
