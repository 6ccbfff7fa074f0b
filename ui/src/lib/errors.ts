// The text of a rejection: commands reject with their German message text, page code
// throws Error objects; both are shown behind a prefix of the failed step.
export function errorText(error: unknown): string {
  if (error instanceof Error) return error.message;
  return String(error);
}
