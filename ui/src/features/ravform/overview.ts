// The plain overview of the applications that a user not registered with the RAV exports
// as a PDF: a head and one fixed-width line per application, earliest first.

import type { Application } from "../applications/applications.svelte";
import { cutCodePoints, codePointLength } from "../applications/display";
import { swissDate } from "../applications/manualEntry";
import { statusOf } from "../../lib/statusColors";
import { overviewSelection, profileName, type ProfileRecord } from "./fillPlan";

export const OVERVIEW_FILE_NAME = "Meine-Bewerbungen.pdf";
export const OVERVIEW_TITLE = "Meine Bewerbungen";

// Cut and padded by code points: the PDF writer rejects a text with half an emoji.
function column(text: string, cut: number, width: number): string {
  const kept = cutCodePoints(text, cut);
  return kept + " ".repeat(Math.max(0, width - codePointLength(kept)));
}

export function overviewText(apps: readonly Application[], profile: ProfileRecord, now: Date): string {
  const selection = overviewSelection(apps, now);
  const lines = ["MEINE BEWERBUNGEN — ÜBERSICHT"];
  const name = profileName(profile, "first-last");
  if (name !== "") lines.push(name);
  lines.push("Erstellt am: " + swissDate(now) + "      Total: " + selection.length);
  lines.push("");
  lines.push("Datum        Stelle / Firma                          Status            Inserat-Link");
  lines.push("-".repeat(81));
  for (const record of [...selection].reverse()) {
    const title = (record.titel ?? "").replace(/\s+/g, " ");
    lines.push(
      column(record.datum ?? "", 12, 12) +
        " " +
        column(title, 38, 39) +
        " " +
        column(statusOf(record.status), 16, 17) +
        " " +
        (record.url ? record.url : "—"),
    );
  }
  return lines.join("\n");
}
