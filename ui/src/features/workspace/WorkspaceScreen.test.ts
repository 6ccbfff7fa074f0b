import { fireEvent, render, screen } from "@testing-library/svelte";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { profile } from "../profile/profile.svelte";
import { manualResult } from "./generation";
import { letterCheck } from "./letterCheck.svelte";
import { nextSteps } from "./report";
import { workspaceScreen } from "./screen.svelte";
import { workspace } from "./workspace.svelte";
import WorkspaceScreen from "./WorkspaceScreen.svelte";

const REPORT = {
  score: 62,
  required_score: 40,
  present: [{ term: "SAP", required: false }],
  implicit: [],
  missing: [{ term: "Stapler", required: true }, { term: "Excel", required: false }],
  format_warnings: [],
  plausibility: { score: 72, tier: "plausibel", issues: [{ severity: "medium", message: "Datum in der Zukunft" }] },
  requested_documents: [],
  job_title: "",
  title_in_cv: false,
  outdated: [],
  summary: "<b>Zusammenfassung</b>",
};

// The template previews measure their width.
class NoResizeObserver {
  observe(): void {}
  unobserve(): void {}
  disconnect(): void {}
}

beforeEach(() => {
  vi.stubGlobal("ResizeObserver", NoResizeObserver);
  vi.spyOn(window, "scrollTo").mockImplementation(() => {});
  window.localStorage.clear();
  workspaceScreen.newApplication();
  workspace.cvText = "";
  workspaceScreen.interviewOpen = false;
  profile.record = {};
});
afterEach(() => {
  vi.restoreAllMocks();
  vi.unstubAllGlobals();
});

describe("workspace screen", () => {
  it("tells the next step as the texts are entered", async () => {
    render(WorkspaceScreen);
    expect(screen.getByText(nextSteps.enter)).toBeTruthy();
    await fireEvent.input(screen.getByLabelText("Dein Lebenslauf"), { target: { value: "x".repeat(30) } });
    await fireEvent.input(screen.getByLabelText("Stellenanzeige"), { target: { value: "y".repeat(30) } });
    expect(screen.getByText(nextSteps.analyse)).toBeTruthy();
  });

  it("shows the report with its dials, a starred required chip and the interview card closed", () => {
    workspace.cvText = "Mein Lebenslauf";
    workspace.jobText = "Eine Anzeige";
    workspace.report = REPORT;
    const { container } = render(WorkspaceScreen);
    expect([...container.querySelectorAll(".dial figcaption")].map((caption) => caption.textContent)).toEqual([
      "Gesamt-Match",
      "Pflicht-Anforderungen",
      "Plausibilität",
    ]);
    expect(screen.getByText("★ Stapler")).toBeTruthy();
    expect(screen.getByText("🟠 Hoch")).toBeTruthy();
    // The native summary is text, never markup.
    expect(screen.getByText("<b>Zusammenfassung</b>")).toBeTruthy();
    expect(container.querySelector(".missing-list")?.hasAttribute("open")).toBe(true);
    expect(container.querySelector(".present-list")?.hasAttribute("open")).toBe(false);
    expect(screen.getByRole("button", { name: "Fragen anzeigen ▼" })).toBeTruthy();
    expect(screen.queryByText("🚀 Einstieg & Motivation")).toBeNull();
  });

  it("shows a loaded result without a report, and marks the analysed letter in the layer as text", () => {
    const letter = "😀 <i>Sehr geehrte Damen und Herren</i>, ich bin teamfähig.";
    workspace.aiResult = manualResult(letter, "CV");
    letterCheck.report = {
      hits: [{ category: "A", severity: "hoch", snippet: "teamfähig", start: 48, end: 57, reason: "leer", fix: "Beispiel", auto: null }],
      konkretheit: 0.5,
      menschlichkeit: 40,
      summary: "Summe",
    };
    letterCheck.analysedText = letter;
    const { container } = render(WorkspaceScreen);
    expect(screen.getByText("💾 Bewerbung speichern")).toBeTruthy();
    const marks = [...container.querySelectorAll(".layer mark")].map((mark) => mark.textContent);
    expect(marks).toEqual(["teamfähig"]);
    expect(container.querySelector(".layer i")).toBeNull();
    expect(container.querySelector(".layer")?.getAttribute("aria-hidden")).toBe("true");
    expect(screen.getByText("Floskel")).toBeTruthy();
  });

  it("drops the marks once the letter differs from the analysed text", async () => {
    workspace.aiResult = manualResult("Ich bin teamfähig und motiviert.", "");
    letterCheck.analysedText = "Ich bin teamfähig und motiviert.";
    letterCheck.report = {
      hits: [{ category: "B", severity: "mittel", snippet: "teamfähig", start: 8, end: 17, reason: "", fix: "", auto: "kann gut im Team" }],
      konkretheit: 0,
      menschlichkeit: 80,
      summary: "",
    };
    const { container } = render(WorkspaceScreen);
    expect(container.querySelectorAll(".layer mark")).toHaveLength(1);
    await fireEvent.input(screen.getByLabelText("Motivationsschreiben (bearbeitbar)"), { target: { value: "Ich bin teamfähig und motiviert!" } });
    expect(container.querySelectorAll(".layer mark")).toHaveLength(0);
    const fix = screen.getByRole("button", { name: "✓ automatisch korrigieren („kann gut im Team“)" });
    expect((fix as HTMLButtonElement).disabled).toBe(true);
  });

  it.each([
    ["the follow-up questions", "📜 beantworten & Bewerbung neu erstellen", ".follow-up", "Bitte mindestens eine Rückfrage beantworten."],
    ["the shortening proposals", "✓ kürzen übernehmen", ".shortenings", "Textstelle für die Kürzung nicht exakt gefunden — bitte manuell anpassen."],
  ])("shows the refusal of %s beside them, not at the block's head", async (_case, label, card, message) => {
    workspace.aiResult = {
      ...manualResult("Brief", "CV"),
      rueckfragen: [{ frage: "Seit wann hast du den Staplerausweis?" }],
      kuerzungen: [{ titel: "Kürzer", vorher: "steht nicht im CV", nachher: "" }],
    };
    const { container } = render(WorkspaceScreen);
    await fireEvent.click(screen.getByRole("button", { name: label }));
    const line = screen.getByText(message);
    expect(line.closest(card)).toBeTruthy();
    expect(container.querySelector(".result-block")?.contains(line)).toBe(false);
  });

  it("heads the CV preview with the profile's name and contacts instead of the text's", () => {
    profile.record = { vorname: "Lea", nachname: "Profil", email: "lea@example.ch" };
    workspace.aiResult = manualResult("Brief", "Anna Muster\nanna@example.ch\n\nKURZPROFIL\nKauffrau.");
    const { container } = render(WorkspaceScreen);
    const preview = container.querySelector("#cv-print-area")!;
    expect(preview.querySelector(".cv-name")?.textContent?.trim()).toBe("Lea Profil");
    expect([...preview.querySelectorAll(".cv-contact")].map((line) => line.textContent)).toEqual(["lea@example.ch"]);
    expect(preview.textContent).not.toContain("Anna Muster");
  });

  it("shows repeated AI options and repeated requested documents instead of failing", () => {
    workspace.cvText = "Mein Lebenslauf";
    workspace.jobText = "Eine Anzeige";
    workspace.report = { ...REPORT, requested_documents: ["Foto", "Foto"] };
    workspace.aiResult = {
      ...manualResult("Brief", "CV"),
      rueckfragen: [{ frage: "Haben Sie einen Staplerausweis?", optionen: ["Ja", "Ja"] }],
    };
    const { container } = render(WorkspaceScreen);
    expect([...container.querySelectorAll(".follow-up option")].map((option) => option.textContent)).toEqual([
      "⚡ Schnellauswahl …",
      "Ja",
      "Ja",
    ]);
    expect(container.querySelectorAll(".documents .document")).toHaveLength(2);
  });
});
