// The labels of the document kinds, used wherever the page shows a kind. A kind without a
// label (for example "sonstiges" from the AI clean-up) is shown as it is.

export const kindLabels: Readonly<Record<string, string>> = {
  lebenslauf: "Lebenslauf",
  arbeitszeugnis: "Arbeitszeugnis",
  weiterbildung: "Weiterbildung/Diplom",
  zeugnis: "Zeugnis/Zertifikat",
  anschreiben: "Motivationsschreiben",
  stellenanzeige: "Stellenanzeige",
  unbekannt: "unklar",
  datei: "Datei",
};

export function kindLabel(kind: string): string {
  return Object.hasOwn(kindLabels, kind) ? kindLabels[kind] : kind;
}

// The kinds whose presence starts the automatic certificate check.
export const certificateKinds: readonly string[] = ["arbeitszeugnis", "weiterbildung", "zeugnis"];
