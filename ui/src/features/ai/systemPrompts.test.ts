import { describe, expect, it } from "vitest";
import {
  CLEANUP_SYSTEM_PROMPT,
  CV_SYSTEM_PROMPT,
  LETTER_SYSTEM_PROMPT,
  PROFILE_SYSTEM_PROMPT,
  STRUCTURE_SYSTEM_PROMPT,
} from "./systemPrompts";

const prompts = [
  {
    name: "letter",
    text: LETTER_SYSTEM_PROMPT,
    opening: "Du bist ein erfahrener Bewerbungs-Coach für den Schweizer Arbeitsmarkt.",
    closing: "Antworte AUSSCHLIESSLICH im geforderten JSON-Format.",
    inOrder: [
      "EISERNE REGELN:",
      "Lieber ehrlich als beeindruckend.",
      "LÖSCHEN/KÜRZEN IST VERBOTEN ohne Freigabe:",
      "PLAUSIBILITÄT:",
      'Betreff „Bewerbung als …"',
      "ANREDE mit Kontaktperson:",
      '"Sehr geehrte Frau Muster,"',
      '"Sehr geehrter Herr Muster,"',
      '"Sehr geehrte Damen und Herren,"',
      "ANSCHREIBEN-AUFBAU (5 Schritte):",
      '"PS:"',
      "ANSCHREIBEN-STIL:",
      "ATS-BEST-PRACTICES für",
      "(aus Recherche zu Bewerber-Filtern):",
      "====, ----, ____, ####, ****",
      "SPRACHEN:",
      '"CZV (Chauffeur-Zulassungsverordnung)"',
      '"Führerausweis Kategorie C/CE"',
      "WICHTIG Deutschschweiz:",
      "SCHWEIZER CV-STANDARD für",
      "(Reihenfolge + Inhalte nach CH-Konventionen 2026):",
      "Reihenfolge:",
      "NIEMALS aufnehmen (No-Gos, Diskriminierungsgefahr):",
      "Länge:",
      "REFERENZEN:",
      '"Referenzen: auf Anfrage"',
      '"Frage jede Referenzperson vorher um Erlaubnis"',
      "87 %",
      "REFERENZEN-QUALITÄT (genauso kritisch prüfen wie die Zeugnisse):",
      '"bemühte sich", "zur Zufriedenheit", "im Grossen und Ganzen"',
    ],
  },
  {
    name: "CV",
    text: CV_SYSTEM_PROMPT,
    opening: "Du bist ein erfahrener Schweizer Bewerbungs-Coach und Lebenslauf-Experte (Deutschschweiz).",
    closing: "Antworte AUSSCHLIESSLICH im geforderten JSON-Format.",
    inOrder: [
      "EISERNE REGELN (Ehrlichkeit):",
      '"[bitte ergänzen]"',
      '"[Niveau bitte ergänzen]"',
      "NAME:",
      "LÖSCHEN/KÜRZEN IST VERBOTEN ohne Freigabe:",
      "AUFBAU & REIHENFOLGE (Schweizer Standard, antichronologisch = neuste zuerst):",
      '"Nationalität: Deutschland, Bewilligung B, gültig bis 12/2026"',
      "Als [Berufsbezeichnung] verfüge ich über [X Jahre] Erfahrung in [Bereich]. Mein Fokus liegt auf\n[Kernkompetenz 1] und [Kernkompetenz 2]. Mit meiner [Stärke] möchte ich [Ziel/Mehrwert].",
      '"Zeitraum MM.JJJJ–MM.JJJJ | Position | Firma + Ort"',
      "(EFZ)",
      "(Muttersprache / C1-C2 verhandlungssicher / B2 fliessend / B1 gut / A1-A2 Grund)",
      '"Referenzen: auf Anfrage"',
      "REIHENFOLGE-AUSNAHME:",
      "BULLET POINTS (stark):",
      "beraten, betreut, geführt, geleitet, organisiert, koordiniert, eingeführt, optimiert, umgesetzt, implementiert, realisiert, erzielt, gesteigert, gesenkt, akquiriert, verhandelt, geschult, entwickelt, verantwortet, aufgebaut",
      '"war zuständig für"',
      '("5-jährige Erfahrung" statt "langjährige")',
      "ATS-SICHER (Pflicht):",
      '"CZV (Chauffeur-Zulassungsverordnung)"',
      "NIEMALS aufnehmen (CH-Recht Art. 328b OR / DSG / Gleichstellungsgesetz — nicht stellenrelevant):",
      "LÜCKEN:",
      '"Weiterbildung", "Familienzeit", "Neuorientierung"',
      "AUSGABE (JSON):",
      '"cv":',
      '"aenderungen":',
      '"Datumsformat auf MM.JJJJ vereinheitlicht", "Aufgaben in Erfolgs-Bullets mit Aktionsverben"',
      '"rueckfragen":',
      '"Sprachniveau Englisch/Französisch"',
      '"Welches Niveau hast du in Englisch und Französisch?"',
      '"Englisch B1, Französisch A2"',
      "höchstens 10",
      '"hinweise":',
      '"kuerzungen":',
    ],
  },
  {
    name: "profile",
    text: PROFILE_SYSTEM_PROMPT,
    opening: "Du liest einen Lebenslauf und extrahierst NUR die persönlichen Stammdaten für ein Bewerber-Profil.",
    closing: "Antworte AUSSCHLIESSLICH im geforderten JSON-Format mit genau diesen Feldern.",
    inOrder: [
      "REGELN:",
      '"vorname" / "nachname"',
      '"adresse"',
      '"plzort"',
      '"8000 Zürich"',
      '"telefon"',
      '"email"',
      '"geburtsdatum"',
      "TT.MM.JJJJ",
      '"nationalitaet"',
      '"Schweiz", "Italien", "Deutschland"',
      '"it" oder "de"',
      '"aufenthaltsstatus"',
      '"B", "C", "G"',
      '"linkedin"',
      '"zivilstand"',
      '"ledig", "verheiratet"',
      '"kinder"',
      '"2 Kinder (3 & 14 Jahre)"',
      '"ss" statt "ß"',
    ],
  },
  {
    name: "clean-up",
    text: CLEANUP_SYSTEM_PROMPT,
    opening: "Du bereitest ein eingelesenes Bewerbungsdokument auf (oft per Texterkennung/OCR aus einem Scan gewonnen).",
    closing: "Antworte AUSSCHLIESSLICH im geforderten JSON-Format.",
    inOrder: [
      "AUFGABE:",
      '("sinnvoll": true)',
      '("sinnvoll": false)',
      '"klartext"',
      "keine Zusammenfassung",
      '"ss" statt "ß"',
      '"art": genau eines von lebenslauf | arbeitszeugnis | weiterbildung | zeugnis | anschreiben | stellenanzeige | sonstiges',
      '"qualitaet":',
      '"warnung":',
    ],
  },
  {
    name: "structure",
    text: STRUCTURE_SYSTEM_PROMPT,
    opening: "Du liest einen Lebenslauf und wandelst ihn in eine maschinenlesbare JSON-Struktur um.",
    closing: "Antworte AUSSCHLIESSLICH im geforderten JSON-Format.",
    inOrder: [
      "REGELN:",
      "erfinde nichts, lass nichts weg, verbessere nichts",
      '"name":',
      '"kontakt":',
      '"abschnitte":',
      "KURZPROFIL, BERUFSERFAHRUNG, AUSBILDUNG, WEITERBILDUNGEN, SPRACHEN, KENNTNISSE, REFERENZEN",
      '"eintraege"',
      '"datum"',
      '"titel"',
      '"firma"',
      '"bullets"',
      '"text"',
      "eigener Eintrag",
    ],
  },
];

describe.each(prompts)("$name system prompt", ({ text, opening, closing, inOrder }) => {
  it("opens and closes with its fixed sentences", () => {
    expect(text.startsWith(opening)).toBe(true);
    expect(text.endsWith("\n\n" + closing)).toBe(true);
  });

  it("states its rules in the given order", () => {
    let position = opening.length;
    for (const piece of inOrder) {
      const found = text.indexOf(piece, position);
      expect(found, piece).toBeGreaterThanOrEqual(position);
      position = found + piece.length;
    }
  });

  it('writes "ss" everywhere but in the rule that names "ß"', () => {
    for (const line of text.split("\n")) {
      if (line.includes("ß")) expect(line).toContain('"ss" statt "ß"');
    }
    expect(text.split("ß").length - 1).toBeLessThanOrEqual(1);
  });
});

describe("CV system prompt's short-profile formula", () => {
  it("stands on two lines of its own, as the model is to copy them", () => {
    const lines = CV_SYSTEM_PROMPT.split("\n");
    const first = lines.indexOf(
      "Als [Berufsbezeichnung] verfüge ich über [X Jahre] Erfahrung in [Bereich]. Mein Fokus liegt auf",
    );
    expect(first).toBeGreaterThan(0);
    expect(lines[first + 1]).toBe("[Kernkompetenz 1] und [Kernkompetenz 2]. Mit meiner [Stärke] möchte ich [Ziel/Mehrwert].");
  });
});
