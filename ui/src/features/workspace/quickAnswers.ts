// Ready answers for the AI's follow-up questions: the question's own options, else a set
// that fits the question's wording (workload, start date, yes or no). Pure.

const WORKLOAD = ["50 %", "60 %", "80 %", "100 %", "flexibel"];
const START = ["Sofort", "In 1 Monat", "In 2 Monaten", "In 3 Monaten", "Nach Vereinbarung"];
const YES_NO = ["Ja", "Nein"];

const YES_NO_OPENINGS = ["haben sie", "hast du", "besitzt du", "besitzen sie", "verfügst du", "verfugst du", "sind sie", "bist du", "gibt es"];
const OPEN_QUESTION_WORDS = ["welch", "wie viele", "wie lange", "was ", "warum", "woher"];

function containsAny(text: string, words: readonly string[]): boolean {
  return words.some((word) => text.includes(word));
}

export function quickAnswers(question: string, options?: readonly string[] | null): string[] {
  if (options && options.length > 0) return [...options];
  const text = question.trim().toLowerCase();
  if (
    (containsAny(text, ["pensum", "teilzeit", "vollzeit"]) || /\d{2,3}\s*%/.test(text)) &&
    containsAny(text, ["welch", "wunsch", "bevorzug", "pensum"])
  )
    return [...WORKLOAD];
  if (containsAny(text, ["verfügbar", "verfugbar", "ab wann", "eintritt", "antritt", "startdatum", "kündigungsfrist", "kundigungsfrist"]))
    return [...START];
  if (YES_NO_OPENINGS.some((opening) => text.startsWith(opening)) && !containsAny(text, OPEN_QUESTION_WORDS)) return [...YES_NO];
  return [];
}
