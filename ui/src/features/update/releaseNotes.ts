// What each version brought, for the update history when a release came without notes.
// Each entry is its lines joined with a line break.

const lines: Record<string, string[]> = {
  "0.0.9": [
    "🎉 Neuer Name & Look: Die App heisst jetzt „Kestrune\" — mit neuem Logo und frischem grünem Design.",
    "📁 Aufgeräumte Bewerbungs-Liste: Stellentitel über die volle Breite, farbige Status-Plakette, und die Firma wird automatisch aus dem Inserat angezeigt.",
    "📜 Echtheits-Check erweitert: erkennt jetzt auch Französisch & Italienisch, mehr Floskeln/KI-Marker, und markiert die Fundstellen farbig direkt im Anschreiben.",
  ],
  "0.0.8": [
    "✨ Neu „CV erstellen\": Lebenslauf per Formular zusammenklicken (mit Foto) — live in jeder Vorlage, als PDF.",
    "🎨 Neu „Vorlagen-Designer\": eigene CV-Vorlage gestalten (Schrift, Farbe, Stil) und überall verwenden.",
    "🎯 Neuer Reiter „Arbeitstraining\": Anlaufstellen für Wiedereingliederung/IV (auch nach Burnout) + passende Option in der Jobsuche.",
    "🔎 Bessere Schlagwörter: noch mehr Müll raus (Tracking-Codes, Floskeln, Ortsnamen); Begriffe aus mehreren Wörtern werden erkannt; 11 Muster-Lebensläufe.",
    "🛡️ Bot-/Cloudflare-Prüfseiten beim Inserat-Laden werden sauber abgefangen.",
    "🆕 Update-Verlauf zeigt zu jeder Version, was neu war.",
  ],
  "0.0.7": [
    "📚 6 neue Muster-Lebensläufe (Koch, Maurer, Hauswart/Reinigung, Produktion, Coiffeuse, Schreiner) — jetzt 11 Beispiele quer durch die Branchen.",
    "🎯 Mehrwort-Schlagwörter: Begriffe aus mehreren Wörtern wie „MS Office\", „technisches Verständnis\" oder „selbstständige Arbeitsweise\" werden jetzt als ein Stichwort erkannt und im Lebenslauf abgeglichen.",
  ],
  "0.0.6": [
    "🎯 Bessere Schlagwort-Erkennung — nur noch echte Stichwörter: Floskeln, Orts-/Kantonsnamen, Ansprechpartner-Namen und gegenderte Füllwörter werden aussortiert. Singular/Mehrzahl desselben Worts erscheint nur einmal, der Stellentitel zählt nicht mehr als „fehlend\".",
    "🤖 ATS-Check für die Stelle — Kestrune erkennt aus Inserat/Link, ob die Bewerbung von einem System (ATS) gelesen wird, und empfiehlt die passende Vorlage.",
    "💾 Lebenslauf bleibt erhalten — dauerhaft pro Benutzer gespeichert, auch beim Benutzerwechsel.",
    "🔎 Vorlagen-Suche — über 50 Vorlagen nach Name/Stil durchsuchbar.",
  ],
  "0.0.5": [
    "🎨 Über 50 ATS-sichere Lebenslauf-Vorlagen (Farben & Schriften).",
    "📚 Neuer Reiter „Muster-Lebensläufe\" mit Beispielen zur Inspiration.",
    "🆕 Update-Verlauf in den Einstellungen.",
  ],
  "0.0.4": ["🐛 Absturz bei der ersten KI-Aktion behoben.", "💾 Speichern & Auto-Behalten: Texte gehen beim Wechseln nicht mehr verloren."],
  "0.0.3": ["🏷️ Schlagwort-Review: eingebaute Schlagwörter als anklickbare Chips."],
  "0.0.2": ["🔎 Jobsuche: Sortierung nach Veröffentlichung + mehrere Regionen."],
  "0.0.1": [
    "🚀 Sauberer Beta-Neustart mit allen Grundfunktionen (KI-Anschreiben & -Lebenslauf, eigenes PDF, Jobsuche, RAV-Liste, mehrere Profile, Auto-Updater).",
  ],
};

export const releaseNotes: Readonly<Record<string, string>> = Object.fromEntries(
  Object.entries(lines).map(([version, entry]) => [version, entry.join("\n")]),
);

export function releaseNotesFor(version: string): string {
  return Object.hasOwn(releaseNotes, version) ? releaseNotes[version] : "";
}
