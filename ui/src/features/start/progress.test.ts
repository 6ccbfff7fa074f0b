import { describe, expect, it } from "vitest";
import {
  applicationSteps,
  currentStepIndex,
  effortsThisMonth,
  goalPercent,
  monthName,
  storedGoal,
  typedGoal,
  type ProgressInput,
} from "./progress";

const empty: ProgressInput = {
  firstName: "",
  lastName: "",
  jobText: "",
  result: null,
  editLetter: "",
  editCv: "",
  cvText: "",
  applicationCount: 0,
};

describe("applicationSteps", () => {
  it.each<{ input: Partial<ProgressInput>; done: boolean[]; current: number }>([
    { input: {}, done: [false, false, false, false, false], current: 0 },
    { input: { firstName: "Anna", lastName: " " }, done: [false, false, false, false, false], current: 0 },
    { input: { firstName: "Anna", lastName: "Muster" }, done: [true, false, false, false, false], current: 1 },
    { input: { jobText: "  \n" }, done: [false, false, false, false, false], current: 0 },
    { input: { result: { anschreiben: "" } }, done: [false, false, false, false, false], current: 0 },
    { input: { result: { anschreiben: "Sehr geehrte" } }, done: [false, false, true, false, false], current: 0 },
    { input: { editLetter: " ", result: { anschreiben: "Brief" } }, done: [false, false, true, false, false], current: 0 },
    { input: { jobText: "Koch EFZ", result: { anschreiben: "Brief" } }, done: [false, true, true, false, false], current: 0 },
    { input: { editCv: "", cvText: "CV" }, done: [false, false, false, true, false], current: 0 },
    { input: { applicationCount: 1 }, done: [false, false, false, false, true], current: 0 },
    {
      input: { firstName: "A", lastName: "B", jobText: "Inserat", editLetter: "Brief", editCv: "CV", applicationCount: 3 },
      done: [true, true, true, true, true],
      current: 4,
    },
  ])("$input", ({ input, done, current }) => {
    const steps = applicationSteps({ ...empty, ...input });
    expect(steps.map((step) => step.done)).toEqual(done);
    expect(currentStepIndex(steps)).toBe(current);
  });

  it("opens the views and labels of the five steps", () => {
    expect(applicationSteps(empty).map((step) => [step.key, step.label, step.view])).toEqual([
      ["profil", "Profil", "profil"],
      ["stelle", "Stelle", "bewerbung"],
      ["anschreiben", "Anschreiben", "bewerbung"],
      ["lebenslauf", "Lebenslauf", "lebenslauf"],
      ["senden", "Prüfen & senden", "bewerbungen"],
    ]);
  });
});

describe("effortsThisMonth", () => {
  const january2026 = new Date(2026, 0, 20);
  it.each([
    [["3.1.26"], 1],
    [["03.01.2026"], 1],
    [["31.12.2025"], 0],
    [["3.1.2025"], 0],
    [["beworben am 14.1.2026, Antwort 2.2.2026"], 1],
    [["2.2.2026 / 14.1.2026"], 1],
    [["2026-01-14"], 0],
    [["", "Januar"], 0],
    [["5.1.26", "6.1.26", "1.2.26"], 2],
  ])("%j → %i", (dates, count) => {
    expect(effortsThisMonth(dates, january2026)).toBe(count);
  });
});

describe("goal entries", () => {
  it.each([
    ["", 10],
    ["0", 10],
    ["zehn", 10],
    ["12", 12],
    ["75", 60],
    ["-3", 1],
  ])("stored %j → %i", (text, goal) => {
    expect(storedGoal(text)).toBe(goal);
  });

  it.each([
    ["0", 1],
    ["abc", 1],
    ["", 1],
    ["75", 60],
    ["7", 7],
    ["60", 60],
    ["-4", 1],
  ])("typed %j → %i", (text, goal) => {
    expect(typedGoal(text)).toBe(goal);
  });

  it.each([
    [1, 10, 10],
    [10, 10, 100],
    [12, 10, 100],
    [1, 3, 33],
    [2, 3, 67],
    [0, 0, 0],
  ])("%i of %i → %i %%", (efforts, goal, percent) => {
    expect(goalPercent(efforts, goal)).toBe(percent);
  });

  it("names the month in Swiss German", () => {
    expect(monthName(new Date(2026, 2, 1))).toBe("März");
  });
});
