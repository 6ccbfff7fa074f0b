import { describe, expect, it } from "vitest";
import { interviewGroups } from "./interview";
import type { KeywordHit } from "./report";

function hit(term: string, required = false): KeywordHit {
  return { term, norm: term, weight: 1, required, category: "skill", count: 1 };
}

describe("interview questions", () => {
  it("asks about four present and three required missing terms", () => {
    const groups = interviewGroups({
      present: ["A", "B", "C", "D", "E"].map((term) => hit(term)),
      missing: [hit("x"), hit("R1", true), hit("R2", true), hit("R3", true), hit("R4", true)],
    });
    expect(groups.map((group) => group.kategorie)).toEqual([
      "🚀 Einstieg & Motivation",
      "🛠️ Fachlich (zur Stelle)",
      "💬 Persönlich & Verhalten",
      "⚠️ Heikle Fragen (gut vorbereiten!)",
      "🙋 Deine Rückfragen an den Arbeitgeber",
    ]);
    expect(groups[1].fragen.map((question) => question.frage)).toEqual([
      "Erzählen Sie von Ihrer Erfahrung mit A.",
      "Erzählen Sie von Ihrer Erfahrung mit B.",
      "Erzählen Sie von Ihrer Erfahrung mit C.",
      "Erzählen Sie von Ihrer Erfahrung mit D.",
      'Die Stelle verlangt „R1" — wie decken Sie das ab?',
      'Die Stelle verlangt „R2" — wie decken Sie das ab?',
      'Die Stelle verlangt „R3" — wie decken Sie das ab?',
    ]);
    expect(groups[1].fragen[4].tipp).toBe("Ehrlich bleiben: zeig etwas Verwandtes aus deiner Erfahrung + Lernbereitschaft.");
  });

  it("falls back to one general question", () => {
    expect(interviewGroups({ present: [], missing: [hit("optional")] })[1].fragen).toEqual([
      { frage: "Welche Ihrer Erfahrungen passen am besten zu dieser Stelle?", tipp: "Wähle 2–3 Punkte aus dem Inserat und belege sie mit Beispielen." },
    ]);
  });

  it("keeps the fixed groups' questions and empty tips", () => {
    const groups = interviewGroups({ present: [], missing: [] });
    expect(groups[2].fragen[1].tipp).toBe("Echte, aber unkritische Schwäche + wie du daran arbeitest. Keine Floskel wie ‚zu perfektionistisch'.");
    expect(groups[3].fragen[1].tipp.endsWith("Eine Spanne nennen, verhandelbar bleiben.")).toBe(true);
    expect(groups[4].fragen.map((question) => question.tipp === "")).toEqual([false, true, true, false]);
  });
});
