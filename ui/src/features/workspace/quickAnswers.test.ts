import { describe, expect, it } from "vitest";
import { quickAnswers } from "./quickAnswers";

const WORKLOAD = ["50 %", "60 %", "80 %", "100 %", "flexibel"];
const START = ["Sofort", "In 1 Monat", "In 2 Monaten", "In 3 Monaten", "Nach Vereinbarung"];

describe("quick answers", () => {
  it.each([
    ["Welches Pensum wünschen Sie?", undefined, WORKLOAD],
    ["Ist ein Pensum von 80% denkbar?", undefined, WORKLOAD],
    ["Bevorzugen Sie 80 % oder 100 %?", undefined, WORKLOAD],
    ["Arbeiten Sie lieber Teilzeit?", undefined, []],
    ["Ab wann sind Sie verfügbar?", undefined, START],
    ["Wie lange ist Ihre Kündigungsfrist?", undefined, START],
    ["Haben Sie einen Führerausweis?", undefined, ["Ja", "Nein"]],
    ["  Sind Sie bereit, Schicht zu arbeiten?", undefined, ["Ja", "Nein"]],
    ["Haben Sie welche Zertifikate?", undefined, []],
    ["Haben Sie Erfahrung, und wie lange?", undefined, []],
    ["Warum diese Stelle?", undefined, []],
    ["Welches Deutsch-Niveau haben Sie?", ["C1", "B2"], ["C1", "B2"]],
    ["Haben Sie einen Führerausweis?", [], ["Ja", "Nein"]],
  ])("%j with %j", (question, options, expected) => {
    expect(quickAnswers(question, options)).toEqual(expected);
  });
});
