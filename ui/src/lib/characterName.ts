// A character as a message names it: itself, and its code where it shows as nothing (a
// control, a space or a joiner) or leans on the one before (a combining mark).
export function characterName(character: string): string {
  const code = "U+" + character.codePointAt(0)!.toString(16).toUpperCase().padStart(4, "0");
  return /^[\p{C}\p{Z}\p{M}]$/u.test(character) ? `${code}` : `„${character}“`;
}
