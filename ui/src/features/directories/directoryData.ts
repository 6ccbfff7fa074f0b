// The fixed lists of the portal, work-training and tips screens. Every address is a
// service's public home page over https: deep links into other sites break without notice.
// An office without a home page of its own that could be confirmed points to the
// umbrella directory that lists it (Arbeitsintegration Schweiz, INSOS, Pro Infirmis).

export interface LinkEntry {
  name: string;
  url: string;
  note?: string;
  // The language of a name that is not German, so that a reader speaks it by its own rules.
  lang?: "fr" | "it";
}

export interface LinkCategory {
  title: string;
  links: LinkEntry[];
}

function link(name: string, url: string, note?: string): LinkEntry {
  return note === undefined ? { name, url } : { name, url, note };
}

function foreignLink(lang: "fr" | "it", name: string, url: string, note?: string): LinkEntry {
  return { ...link(name, url, note), lang };
}

export const portalCategories: LinkCategory[] = [
  {
    title: "🌐 Allgemein / Aggregatoren (CH-weit)",
    links: [
      link("jobs.ch", "https://www.jobs.ch"),
      link("jobup.ch", "https://www.jobup.ch"),
      link("JobScout24", "https://www.jobscout24.ch"),
      link("Indeed Schweiz", "https://ch.indeed.com"),
      link("LinkedIn Jobs", "https://www.linkedin.com/jobs"),
      link("Xing Jobs", "https://www.xing.com/jobs"),
      link("Monster CH", "https://www.monster.ch"),
      link("jobagent.ch", "https://www.jobagent.ch"),
      link("careerjet.ch", "https://www.careerjet.ch"),
      link("ch.jooble.org", "https://ch.jooble.org"),
      link("glassdoor.ch", "https://www.glassdoor.ch"),
      link("jobchannel.ch", "https://www.jobchannel.ch"),
      link("anibis.ch", "https://www.anibis.ch"),
    ],
  },
  {
    title: "🏛️ Offiziell / Staat / Kanton",
    links: [
      link("Job-Room (arbeit.swiss)", "https://www.job-room.ch"),
      link("arbeit.swiss", "https://www.arbeit.swiss"),
      link("Stellenportal Bund", "https://www.stelle.admin.ch"),
      link("Kanton Zürich", "https://www.zh.ch"),
      foreignLink("it", "Concorsi Cantone Ticino", "https://www.ti.ch"),
      link("publicjobs.ch", "https://www.publicjobs.ch"),
      link("be.ch", "https://www.be.ch"),
    ],
  },
  {
    title: "📍 Regional (Deutschschweiz)",
    links: [
      link("ostjob.ch", "https://www.ostjob.ch"),
      link("zentraljob.ch", "https://www.zentraljob.ch"),
      link("bs.ch", "https://www.bs.ch"),
      link("bern.ch", "https://www.bern.ch"),
      link("stadt-zuerich.ch", "https://www.stadt-zuerich.ch"),
      link("stadt.sg.ch", "https://www.stadt.sg.ch"),
    ],
  },
  {
    title: "🇫🇷 Romandie (FR)",
    links: [
      foreignLink("fr", "Option Carrière", "https://www.optioncarriere.ch"),
      link("orientation.ch", "https://www.orientation.ch"),
      link("ge.ch", "https://www.ge.ch"),
      link("vd.ch", "https://www.vd.ch"),
      link("vs.ch", "https://www.vs.ch"),
    ],
  },
  {
    title: "🇮🇹 Ticino (IT)",
    links: [
      foreignLink("it", "CdT Lavoro", "https://www.cdt.ch"),
      link("tio.ch", "https://www.tio.ch"),
      link("laregione.ch", "https://www.laregione.ch"),
      link("cc-ti.ch", "https://www.cc-ti.ch"),
    ],
  },
  {
    title: "🔄 Temporär / Personalverleih",
    links: [
      link("Coople", "https://www.coople.com"),
      link("Adecco", "https://www.adecco.ch"),
      link("Manpower", "https://www.manpower.ch"),
      link("Randstad", "https://www.randstad.ch"),
      link("Hays", "https://www.hays.ch"),
      link("Rocken", "https://www.rocken.jobs"),
    ],
  },
  {
    title: "⏱️ Teilzeit / Quereinstieg / Home-Office",
    links: [
      link("funkyjobs.ch", "https://www.funkyjobs.ch"),
      link("weworkremotely.com", "https://weworkremotely.com"),
      link("remoteok.com", "https://remoteok.com"),
    ],
  },
  {
    title: "👔 Kader / Management",
    links: [
      link("Experteer", "https://www.experteer.ch"),
      link("alpha.ch", "https://www.alpha.ch"),
      link("topjobs.ch", "https://www.topjobs.ch"),
      link("michaelpage.ch", "https://www.michaelpage.ch"),
    ],
  },
  {
    title: "🎓 Studium / Lehrstellen / Praktika",
    links: [
      link("Yousty (Lehrstellen)", "https://www.yousty.ch"),
      link("StudentJob CH", "https://www.studentjob.ch"),
      link("Telejob (ETH)", "https://www.telejob.ch"),
      link("berufsberatung.ch", "https://www.berufsberatung.ch"),
      link("jobteaser.com", "https://www.jobteaser.com"),
    ],
  },
  {
    title: "🚚 Transport · Chauffeur · Logistik",
    links: [
      link("Les Routiers Suisses (FR)", "https://www.routiers.ch"),
      link("astag.ch", "https://www.astag.ch"),
      link("spedlogswiss.com", "https://www.spedlogswiss.com"),
      link("jobs.ch (Chauffeur)", "https://www.jobs.ch"),
      link("jobagent.ch (LKW-Fahrer)", "https://www.jobagent.ch"),
      link("asfl.ch (logistique)", "https://www.asfl.ch"),
    ],
  },
  {
    title: "🏗️ Bau · Handwerk",
    links: [
      link("suissetec Stellenbörse", "https://www.suissetec.ch"),
      link("baumeister.ch", "https://www.baumeister.ch"),
      link("holzbau-schweiz.ch", "https://www.holzbau-schweiz.ch"),
      link("smgv.ch", "https://www.smgv.ch"),
    ],
  },
  {
    title: "⚙️ Industrie · Maschinen · Ingenieur · Elektro",
    links: [
      link("Swiss Engineering STV", "https://www.swissengineering.ch"),
      link("swissmem.ch", "https://www.swissmem.ch"),
      link("eit.swiss", "https://www.eit.swiss"),
      link("electrosuisse.ch", "https://www.electrosuisse.ch"),
      link("sia.ch", "https://www.sia.ch"),
      link("usic.ch", "https://www.usic.ch"),
    ],
  },
  {
    title: "🚗 Automobil",
    links: [
      link("AGVS/UPSA Stellenbörse", "https://www.agvs-upsa.ch"),
      link("carrosseriesuisse.ch", "https://www.carrosseriesuisse.ch"),
    ],
  },
  {
    title: "🌱 Energie · Umwelt · Landwirtschaft",
    links: [
      link("vse.ch", "https://www.vse.ch"),
      link("swisscleantech.ch", "https://www.swisscleantech.ch"),
      link("agroimpuls.ch", "https://www.agroimpuls.ch"),
      link("landwirtschaft.ch", "https://www.landwirtschaft.ch"),
      link("jardinsuisse.ch", "https://www.jardinsuisse.ch"),
    ],
  },
  {
    title: "💻 IT · Software · Data/AI",
    links: [
      link("SwissDevJobs", "https://swissdevjobs.ch"),
      link("DataCareer", "https://www.datacareer.ch"),
      link("TieTalent", "https://tietalent.com"),
      link("ictswitzerland.ch", "https://ictswitzerland.ch"),
      link("ict-berufsbildung.ch", "https://www.ict-berufsbildung.ch"),
      link("digitalswitzerland.com", "https://digitalswitzerland.com"),
    ],
  },
  {
    title: "💰 Finanzen · Versicherung · Treuhand",
    links: [
      link("eFinancialCareers CH", "https://www.efinancialcareers.ch"),
      link("finews.ch", "https://www.finews.ch"),
      link("swissbanking.ch", "https://www.swissbanking.ch"),
      link("treuhandsuisse.ch", "https://www.treuhandsuisse.ch"),
      link("expertsuisse.ch", "https://www.expertsuisse.ch"),
    ],
  },
  {
    title: "⚖️ Recht · Beratung",
    links: [
      link("Lawjobs (Weblaw)", "https://www.lawjobs.ch"),
      link("sav-fsa.ch", "https://www.sav-fsa.ch"),
      link("weblaw.ch", "https://www.weblaw.ch"),
    ],
  },
  {
    title: "🏥 Gesundheit · Medizin · Spital",
    links: [
      link("hplus.ch", "https://www.hplus.ch"),
      link("medinside.ch", "https://www.medinside.ch"),
      link("gesundheitsberufe.ch", "https://www.gesundheitsberufe.ch"),
      link("careum.ch", "https://www.careum.ch"),
      link("redcross.ch", "https://www.redcross.ch"),
    ],
  },
  {
    title: "🩺 Pflege · Spitex · Ärzte · Therapie · Pharma",
    links: [
      link("SEIRO (Gesundheitswesen)", "https://www.seiro.ch"),
      link("sbk-asi.ch", "https://www.sbk-asi.ch"),
      link("spitex.ch", "https://www.spitex.ch"),
      link("fmh.ch", "https://www.fmh.ch"),
      link("physioswiss.ch", "https://www.physioswiss.ch"),
      link("swissbiotech.org", "https://www.swissbiotech.org"),
      link("sso.ch", "https://www.sso.ch"),
    ],
  },
  {
    title: "🤝 Soziales · Betreuung · NGO · Kirche",
    links: [
      link("sozialinfo.ch", "https://www.sozialinfo.ch"),
      link("avenirsocial.ch", "https://www.avenirsocial.ch"),
      link("profonds.org", "https://www.profonds.org"),
      link("artiset.ch", "https://www.artiset.ch"),
      link("kibesuisse.ch", "https://www.kibesuisse.ch"),
      link("psychologie.ch", "https://www.psychologie.ch"),
    ],
  },
  {
    title: "🍽️ Gastronomie · Hotellerie · Tourismus",
    links: [
      link("Hotelis (FR)", "https://www.hotelis.ch"),
      link("Turijobs CH", "https://www.turijobs.ch"),
      link("gastrojob.ch", "https://www.gastrojob.ch"),
      link("hoteljob.ch", "https://www.hoteljob.ch"),
      link("hotelgastrounion.ch", "https://www.hotelgastrounion.ch"),
    ],
  },
  {
    title: "🛒 Detailhandel · Verkauf · Mode",
    links: [
      link("FashionJobs CH", "https://ch.fashionjobs.com"),
      link("swiss-retail.ch", "https://www.swiss-retail.ch"),
      link("bds-fcs.ch", "https://www.bds-fcs.ch"),
      link("kfmv.ch", "https://www.kfmv.ch"),
    ],
  },
  {
    title: "🧹 Reinigung · Facility · Sicherheit",
    links: [
      link("Securijob (Securitas)", "https://www.securitas.ch"),
      link("allpura.ch", "https://www.allpura.ch"),
      link("vssu.org", "https://www.vssu.org"),
    ],
  },
  {
    title: "💇 Beauty · Coiffure · Fitness · Event",
    links: [
      link("Coiffure Suisse", "https://www.coiffuresuisse.ch"),
      link("sfgv.ch", "https://www.sfgv.ch"),
      link("safs.ch", "https://www.safs.ch"),
      link("expo-event.ch", "https://www.expo-event.ch"),
    ],
  },
  {
    title: "🎓 Bildung · Lehrer · Hochschule · Wissenschaft",
    links: [
      link("myScience Jobs", "https://www.myscience.ch"),
      link("Academic Positions CH", "https://academicpositions.com"),
      link("EPFL Jobs", "https://www.epfl.ch"),
      link("lch.ch", "https://www.lch.ch"),
      link("educa.ch", "https://www.educa.ch"),
      link("ethz.ch", "https://ethz.ch"),
    ],
  },
  {
    title: "📣 Marketing · Medien · Kreativ · Design",
    links: [
      link("persoenlich.com", "https://www.persoenlich.com"),
      link("werbewoche.ch", "https://www.werbewoche.ch"),
      link("kleinreport.ch", "https://www.kleinreport.ch"),
      link("swissmarketing.ch", "https://www.swissmarketing.ch"),
      link("sgd.ch", "https://www.sgd.ch"),
    ],
  },
];

export const trainingCategories: LinkCategory[] = [
  {
    title: "🏛️ Einstieg über die IV (Wiedereingliederung)",
    links: [
      link("SVA Aargau — Integrationsmassnahmen", "https://www.sva-ag.ch", "kantonale IV-Stelle (AG) — hier läuft die Anmeldung"),
      link("ahv-iv.ch — Merkblatt 4.09 Integrationsmassnahmen", "https://www.ahv-iv.ch"),
      link("Pro Infirmis — Ratgeber IV-Eingliederung", "https://www.proinfirmis.ch"),
    ],
  },
  {
    title: "🧠 IV-Arbeitstraining & Durchführungsstellen (auch nach Burnout)",
    links: [
      link("ESPAS — IV-Massnahmen", "https://www.espas.ch"),
      link("sintegrA Zürich — Fokus psychische Belastung", "https://www.sintegra.ch"),
      link("SAH Arbeitstraining (Zentralschweiz)", "https://www.sah-zentralschweiz.ch"),
      link("Stellennetz Zürich — IV-Arbeitstraining", "https://www.stellennetz.ch"),
      link("Impulsis — Job Coaching", "https://www.impulsis.ch"),
      link("seetalwerk ag — berufliche Integration", "https://www.arbeitsintegrationschweiz.ch"),
      link("Job Coach Placement (Supported Employment)", "https://www.supportedemployment-schweiz.ch"),
      link("KompetenzCentrum für Arbeit & Gesundheit, Aarau", "https://www.arbeitsintegrationschweiz.ch"),
    ],
  },
  {
    title: "🎯 Arbeitsintegration & Einsatzprogramme (allgemein)",
    links: [
      link("Arbeitsintegration Schweiz — Stellenmarkt", "https://www.arbeitsintegrationschweiz.ch"),
      link("SAH Schweiz — Arbeitsintegration", "https://www.sah-schweiz.ch"),
      link("SAH Zürich", "https://www.sah-zh.ch"),
      link("Caritas — Arbeitsintegrationsprogramme", "https://www.caritas.ch"),
      link("Dock Gruppe / Stiftung für Arbeit", "https://www.dock-gruppe.ch"),
      link("HEKS Steps — Integration Flüchtlinge/Migrant:innen", "https://www.heks.ch"),
      link("TRINAMO AG, Aarau (AG)", "https://www.trinamo.ch", "Jobtraining, IV-Plätze, Coaching"),
      link("Stiftung Wendepunkt, Muhen (AG)", "https://www.wendepunkt.ch"),
      link("Stiftung Sinnovativ (BE)", "https://www.sinnovativ.ch"),
      link("AIP plus, Pratteln (BL)", "https://www.arbeitsintegrationschweiz.ch"),
      foreignLink("fr", "Fondation Mode d'emploi (Romandie)", "https://www.modedemploi.ch"),
    ],
  },
  {
    title: "📚 Verzeichnisse — alle Anbieter nach Region finden",
    links: [
      link(
        "Arbeitsintegration Schweiz — Mitgliederverzeichnis",
        "https://www.arbeitsintegrationschweiz.ch",
        "~250 Organisationen, nach Region durchsuchbar",
      ),
      link("Supported Employment Schweiz — Jobcoaching-Anbieter", "https://www.supportedemployment-schweiz.ch"),
      link("Kanton Bern — Anbieterliste Arbeitsintegration", "https://www.be.ch"),
    ],
  },
  {
    title: "🎓 Praktika / Berufseinstieg / Motivationssemester (SEMO)",
    links: [
      link("berufsberatung.ch — Motivationssemester (SEMO) in allen Kantonen", "https://www.berufsberatung.ch"),
      link("berufsberatung.ch — Praktikum", "https://www.berufsberatung.ch"),
      link("studentjob.ch — Praktika", "https://www.studentjob.ch"),
      link("jobteaser.com — Praktika", "https://www.jobteaser.com"),
      link("jobs.ch — Praktikum", "https://www.jobs.ch"),
    ],
  },
  {
    title: "🤝 Sozial- / NPO-Jobbörsen (sozialnah)",
    links: [
      link("sozialinfo.ch — Stellen Soziales & Gesundheit", "https://www.sozialinfo.ch"),
      link("artiset.ch — Stellen Soziales", "https://www.artiset.ch"),
      link("profonds.org — Non-Profit", "https://www.profonds.org"),
    ],
  },
];

export const shelteredCategory: LinkCategory = {
  title: "♿ Geschützte Arbeitsplätze & Arbeit mit Behinderung",
  links: [
    link("INSOS — geschützte Werkstätten & Integrationsbetriebe", "https://www.insos.ch", "~300 Betriebe schweizweit"),
    link("EnableMe — Job-Portal & Werkstätten", "https://www.enableme.ch"),
    link("Stiftung Profil — Arbeit & Handicap", "https://www.proinfirmis.ch"),
    link("Stiftung MBF — Stellen mit Unterstützung", "https://www.insos.ch"),
    link("Stiftung Brunau (ZH)", "https://www.brunau.ch"),
    link("Stiftung Ancora Meilestei", "https://www.ancora-meilestei.ch"),
  ],
};

export interface TipTopic {
  title: string;
  points: string[];
}

export const tipTopics: TipTopic[] = [
  {
    title: "📄 ATS-sicher formatieren",
    points: [
      "Einspaltig, klare Standard-Überschriften (Berufserfahrung, Ausbildung, Sprachen).",
      "Keine Tabellen, Textboxen, Grafiken oder Spalten — viele Parser bringen das durcheinander.",
      "Datum immer Monat + Jahr (MM.JJJJ – MM.JJJJ) — daraus berechnet das ATS Dauer & Lücken.",
      "Als Word (.docx) oder text-wählbares PDF speichern, nie als Bild-Scan.",
      "Dateiname klar: Vorname_Nachname_Lebenslauf.pdf.",
    ],
  },
  {
    title: "🔑 Schlüsselwörter & Inhalt",
    points: [
      "Begriffe aus dem Inserat 1:1 übernehmen (gleiche Schreibweise) — aber ehrlich, kein Keyword-Stuffing.",
      "Kurzprofil (3-4 Zeilen) zuoberst; Erfolge quantifizieren (z. B. +35 %, 8 Personen geführt).",
      "Lücken > 4 Monate kurz erklären; professionelle E-Mail-Adresse verwenden (vorname.nachname@…)",
    ],
  },
  {
    title: "✍️ Anschreiben (5 Schritte)",
    points: [
      "Interesse/Unternehmensbezug → Motivation → Mehrwert fürs Unternehmen → konkretes Angebot → selbstbewusster Schluss mit Handlungsaufruf.",
      "Ich-Sätze minimieren, keine CV-Wiederholung, keine Forderungen, aktiv & positiv, kurze Sätze, 3-5 Absätze auf einer Seite.",
    ],
  },
  {
    title: "📨 Versand",
    points: [
      "Alle PDFs zusammen unter 5 MB halten (komprimieren); als ZIP oder einzeln anhängen.",
      "Komplettes Dossier: Lebenslauf + Anschreiben + Arbeitszeugnisse + Diplome/Zertifikate.",
    ],
  },
];

export interface Tool {
  name: string;
  url: string;
  note: string;
}

export interface ToolCategory {
  title: string;
  tools: Tool[];
}

export const toolCategories: ToolCategory[] = [
  {
    title: "✍️ Rechtschreibung & Stil",
    tools: [
      { name: "LanguageTool", url: "https://languagetool.org", note: "Grammatik & Rechtschreibung" },
      { name: "DeepL Write", url: "https://www.deepl.com/write", note: "Sprachstil & Lektorat" },
      { name: "DeepL Übersetzer", url: "https://www.deepl.com/translator", note: "Übersetzungen" },
      { name: "Woxikon Synonyme", url: "https://synonyme.woxikon.de", note: "abwechslungsreich schreiben" },
      { name: "Flesh", url: "https://fleschindex.de", note: "Lesbarkeits-Analyse" },
    ],
  },
  {
    title: "🗣️ Sprachkenntnisse einstufen",
    tools: [
      { name: "EF SET", url: "https://www.efset.org", note: "Englisch einstufen (gratis Zertifikat)" },
      { name: "ESL Sprachtests", url: "https://www.esl.ch", note: "weitere Sprachen" },
    ],
  },
  {
    title: "📄 PDF & Dateien",
    tools: [{ name: "SmallPDF", url: "https://smallpdf.com", note: "PDF komprimieren (< 5 MB)" }],
  },
  {
    title: "📸 Bewerbungsfoto",
    tools: [
      { name: "remove.bg", url: "https://www.remove.bg", note: "Hintergrund freistellen" },
      { name: "Remini", url: "https://remini.ai", note: "KI-Bewerbungsfoto aufwerten" },
      { name: "TryItOnAI", url: "https://www.tryitonai.com", note: "KI-Bewerbungsfoto" },
      { name: "Pexels", url: "https://www.pexels.com", note: "lizenzfreie Bilder" },
    ],
  },
  {
    title: "🧭 Selbsteinschätzung",
    tools: [{ name: "16Personalities", url: "https://www.16personalities.com", note: "Persönlichkeits-Test" }],
  },
];

// A link's label: the name with an arrow, and the note behind a dash when there is one.
// What follows a link's name on its button.
export function linkSuffix(entry: LinkEntry): string {
  return " ↗" + (entry.note ? " — " + entry.note : "");
}

export function linkLabel(entry: LinkEntry): string {
  return entry.name + linkSuffix(entry);
}
