// A fixed text in pieces after each "/" and "_", where a line may break inside a long token
// ("Vorname_Nachname_Lebenslauf.pdf", "Interesse/Unternehmensbezug") without cutting a word:
// the view puts a <wbr> between the pieces. Browsers break after neither by themselves.
export function breakPoints(text: string): string[] {
  return text.split(/(?<=[/_])/);
}
