// The likely interview questions in five groups; the second group comes from the report's
// present and required missing terms. Pure.

import type { AtsReport } from "./report";

export interface InterviewQuestion {
  frage: string;
  tipp: string;
}

export interface InterviewGroup {
  kategorie: string;
  fragen: InterviewQuestion[];
}

const q = (frage: string, tipp = ""): InterviewQuestion => ({ frage, tipp });

const OPENING: InterviewGroup = {
  kategorie: "🚀 Einstieg & Motivation",
  fragen: [
    q(
      "Erzählen Sie kurz von sich und Ihrem Werdegang.",
      "Max. 2 Minuten, roter Faden: Ausbildung → relevante Erfahrung → warum diese Stelle. Nichts Privates.",
    ),
    q("Warum bewerben Sie sich für genau diese Stelle?", "Verbinde deine Stärken mit den Anforderungen. Zeig, dass du die Firma kennst."),
    q("Was wissen Sie über unser Unternehmen?", "Vorher recherchieren! 2–3 konkrete Fakten nennen (Tätigkeit, Standorte, Werte)."),
  ],
};

const PERSONAL: InterviewGroup = {
  kategorie: "💬 Persönlich & Verhalten",
  fragen: [
    q(
      "Was sind Ihre grössten Stärken — mit einem Beispiel?",
      "Wähle Stärken, die zur Stelle passen, und belege jede mit einem kurzen Beispiel.",
    ),
    q(
      "Was ist eine Schwäche, an der Sie arbeiten?",
      "Echte, aber unkritische Schwäche + wie du daran arbeitest. Keine Floskel wie ‚zu perfektionistisch'.",
    ),
    q(
      "Erzählen Sie von einer schwierigen Situation und wie Sie sie gelöst haben.",
      "STAR-Methode: Situation, Aufgabe, Aktion, Resultat. Zeig Lösungsorientierung.",
    ),
    q("Wie gehen Sie mit Stress oder Termindruck um?", "Konkrete Strategie (Prioritäten setzen, Ruhe bewahren) + ein Beispiel."),
  ],
};

const DELICATE: InterviewGroup = {
  kategorie: "⚠️ Heikle Fragen (gut vorbereiten!)",
  fragen: [
    q(
      "Warum verlassen Sie Ihre jetzige Stelle / woher kommt die Lücke im Lebenslauf?",
      "Positiv formulieren (Weiterentwicklung). Nie schlecht über den alten Arbeitgeber. Lücke ehrlich + was du gemacht hast.",
    ),
    q(
      "Was sind Ihre Lohnvorstellungen?",
      "Vorher den marktüblichen Lohn in der Schweiz recherchieren (z. B. mit dem Lohnrechner von jobs.ch). Eine Spanne nennen, verhandelbar bleiben.",
    ),
    q("Ab wann wären Sie verfügbar?", "Kündigungsfrist nennen, Flexibilität signalisieren."),
  ],
};

const YOUR_QUESTIONS: InterviewGroup = {
  kategorie: "🙋 Deine Rückfragen an den Arbeitgeber",
  fragen: [
    q("Wie sieht ein typischer Arbeitstag in dieser Rolle aus?", "Stell mindestens 2 dieser Fragen — zeigt echtes Interesse."),
    q("Wie ist das Team aufgestellt, mit dem ich arbeiten würde?"),
    q("Was sind die wichtigsten Ziele in den ersten 3 Monaten?"),
    q("Wie sehen die nächsten Schritte im Bewerbungsprozess aus?", "Gute Schlussfrage — zeigt Verbindlichkeit."),
  ],
};

export function interviewGroups(report: Pick<AtsReport, "present" | "missing">): InterviewGroup[] {
  const technical: InterviewQuestion[] = [
    ...report.present
      .slice(0, 4)
      .map((entry) =>
        q(
          `Erzählen Sie von Ihrer Erfahrung mit ${entry.term}.`,
          "Konkretes Beispiel nach STAR: Situation, Aufgabe, was DU gemacht hast, Resultat.",
        ),
      ),
    ...report.missing
      .filter((entry) => entry.required)
      .slice(0, 3)
      .map((entry) =>
        q(
          `Die Stelle verlangt „${entry.term}" — wie decken Sie das ab?`,
          "Ehrlich bleiben: zeig etwas Verwandtes aus deiner Erfahrung + Lernbereitschaft.",
        ),
      ),
  ];
  if (technical.length === 0)
    technical.push(
      q("Welche Ihrer Erfahrungen passen am besten zu dieser Stelle?", "Wähle 2–3 Punkte aus dem Inserat und belege sie mit Beispielen."),
    );
  return [OPENING, { kategorie: "🛠️ Fachlich (zur Stelle)", fragen: technical }, PERSONAL, DELICATE, YOUR_QUESTIONS];
}
