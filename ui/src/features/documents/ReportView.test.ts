import { render } from "@testing-library/svelte";
import { describe, expect, it } from "vitest";
import type { ZeugnisReport } from "./documents.svelte";
import ReportView from "./ReportView.svelte";

const base: ZeugnisReport = { notes: [], flags: [], schluss_warm: false, keine_codierung: false, chars: 40 };

function lines(report: ZeugnisReport): string[] {
  const { container } = render(ReportView, { report });
  return [...container.querySelectorAll("p, .flags > b")].map((element) => element.textContent!.replace(/\s+/g, " ").trim());
}

describe("ReportView", () => {
  it.each<[string, ZeugnisReport, string[]]>([
    ["a short text without findings", base, ["📊 Keine Standard-Notenformel im Text.", "○ Keine warme Schlussformel — wirkt distanziert/kühl."]],
    [
      "a graded certificate with a warm closing",
      {
        ...base,
        chars: 900,
        best_note: 6,
        schluss_warm: true,
        notes: [
          { formel: "stets zu unserer vollsten Zufriedenheit", note: 6, bezeichnung: "sehr gut" },
          { formel: "zu unserer Zufriedenheit", note: 4, bezeichnung: "genügend" },
        ],
      },
      [
        "📊 Erkannte Bewertung: Note 6 / 6 (sehr gut)",
        'Note 6 · sehr gut — „stets zu unserer vollsten Zufriedenheit"',
        'Note 4 · genügend — „zu unserer Zufriedenheit"',
        "✓ Warme Schlussformel — gutes Zeichen.",
        "✓ Keine versteckten Negativ-Codes.",
      ],
    ],
    [
      "a descriptive certificate with coded phrases",
      {
        ...base,
        chars: 700,
        beschreibend: "wohlwollend",
        keine_codierung: true,
        flags: [{ phrase: "bemühte sich", bedeutung: "hat es nicht geschafft" }],
      },
      [
        "📊 Keine Standard-Notenformel im Text.",
        "🧠 Beschreibend: wohlwollend",
        "✓ Erklärt selbst: keine Geheimcodes/Codierungen.",
        "○ Keine warme Schlussformel — wirkt distanziert/kühl.",
        "🚩 Versteckte Hinweise (1)",
        '„bemühte sich" — hat es nicht geschafft',
      ],
    ],
  ])("%s", (_case, report, shown) => {
    expect(lines(report)).toEqual(shown);
  });
});
