// The fixed choices of the job-search form: occupations by branch, regions with their
// places, the Pensum values and the sort orders.

export interface Occupation {
  label: string;
  // The word that goes into the search; entries sharing it select the same value.
  query: string;
}

export interface Branch {
  label: string;
  entries: Occupation[];
}

// An entry whose query word equals its label.
function same(label: string): Occupation {
  return { label, query: label };
}

export const branches: Branch[] = [
  {
    label: "🚚 Transport & Logistik",
    entries: [
      { label: "Alle Transport & Logistik", query: "Logistik" },
      same("Chauffeur Kat. C"),
      same("Chauffeur Kat. CE"),
      same("Lieferwagenfahrer"),
      { label: "Lagerist / Logistiker", query: "Lagerist" },
      same("Disponent"),
      same("Staplerfahrer"),
    ],
  },
  {
    label: "🏗️ Bau & Handwerk",
    entries: [
      { label: "Alle Bau & Handwerk", query: "Bau Handwerk" },
      same("Maurer"),
      same("Schreiner"),
      { label: "Maler / Gipser", query: "Maler" },
      same("Elektriker"),
      { label: "Sanitär / Heizung", query: "Sanitär" },
      same("Bauarbeiter"),
    ],
  },
  {
    label: "💻 IT & Informatik",
    entries: [
      { label: "Alle IT & Informatik", query: "Informatik" },
      same("Systemadministrator"),
      same("Softwareentwickler"),
      { label: "IT-Supporter", query: "IT-Support" },
      same("Webentwickler"),
      same("Netzwerktechniker"),
    ],
  },
  {
    label: "🏥 Gesundheit & Pflege",
    entries: [
      { label: "Alle Gesundheit & Pflege", query: "Pflege" },
      { label: "Pflegefachperson (HF/FH)", query: "Pflegefachperson" },
      { label: "Fachangestellte Gesundheit (FaGe)", query: "Fachangestellte Gesundheit" },
      { label: "Pflegehelfer / Betreuer", query: "Pflegehelfer" },
      { label: "MPA (med. Praxisassistent)", query: "Medizinische Praxisassistentin" },
      same("Spitex"),
    ],
  },
  {
    label: "🛒 Verkauf & Detailhandel",
    entries: [
      { label: "Alle Verkauf & Detailhandel", query: "Verkauf" },
      { label: "Verkäufer / Detailhandel", query: "Detailhandelsfachmann" },
      same("Kassier"),
      same("Filialleiter"),
      same("Verkaufsberater"),
    ],
  },
  {
    label: "🍽️ Gastronomie & Hotellerie",
    entries: [
      { label: "Alle Gastronomie & Hotellerie", query: "Gastronomie" },
      same("Koch"),
      { label: "Servicemitarbeiter", query: "Service Gastronomie" },
      same("Küchenhilfe"),
      { label: "Hotelfachperson", query: "Hotelfach" },
    ],
  },
  {
    label: "🏭 Industrie & Produktion",
    entries: [
      { label: "Alle Industrie & Produktion", query: "Produktion" },
      same("Produktionsmitarbeiter"),
      same("Maschinenführer"),
      { label: "Montagemitarbeiter", query: "Montage" },
      same("Qualitätskontrolle"),
    ],
  },
  {
    label: "💼 Kaufmännisch & Administration",
    entries: [
      { label: "Alle Kaufmännisch & Admin", query: "Sachbearbeiter" },
      same("Sachbearbeiter"),
      { label: "Kaufmann / Kauffrau", query: "Kaufmann" },
      { label: "Sekretariat / Assistenz", query: "Sekretariat Assistenz" },
      same("Buchhalter"),
      { label: "Empfang / Reception", query: "Empfang Reception" },
      { label: "HR / Personal", query: "Personalwesen HR" },
    ],
  },
  {
    label: "🔧 Technik & Mechanik",
    entries: [
      { label: "Alle Technik & Mechanik", query: "Mechaniker" },
      same("Mechaniker"),
      same("Mechatroniker"),
      same("Servicetechniker"),
      same("Elektromonteur"),
    ],
  },
  {
    label: "🚗 Automobil",
    entries: [
      { label: "Alle Automobil", query: "Automechaniker" },
      same("Automechaniker"),
      same("Automechatroniker"),
      { label: "Carrossier / Lackierer", query: "Carrossier" },
      same("Serviceberater Garage"),
    ],
  },
  {
    label: "🧹 Reinigung & Facility",
    entries: [
      { label: "Alle Reinigung & Facility", query: "Reinigung" },
      same("Reinigungskraft"),
      same("Hauswart"),
      { label: "Facility Manager", query: "Facility Management" },
      same("Gebäudereiniger"),
    ],
  },
  {
    label: "💰 Finanzen & Versicherung",
    entries: [
      { label: "Alle Finanzen & Versicherung", query: "Finanzen" },
      same("Kundenberater Bank"),
      same("Sachbearbeiter Versicherung"),
      same("Treuhänder"),
      same("Buchhalter"),
    ],
  },
  {
    label: "📞 Kundendienst & Call Center",
    entries: [
      { label: "Alle Kundendienst", query: "Kundendienst" },
      same("Kundenberater"),
      { label: "Call Center Agent", query: "Call Center" },
      same("Customer Support"),
    ],
  },
  {
    label: "🎓 Bildung & Soziales",
    entries: [
      { label: "Alle Bildung & Soziales", query: "Soziales" },
      same("Sozialarbeiter"),
      same("Lehrperson"),
      same("Sozialpädagoge"),
      { label: "Kita / Betreuung", query: "Kinderbetreuung Kita" },
    ],
  },
  {
    label: "🎨 Marketing & Medien",
    entries: [
      { label: "Alle Marketing & Medien", query: "Marketing" },
      { label: "Marketingfachmann", query: "Marketing" },
      same("Grafiker"),
      { label: "Social Media Manager", query: "Social Media" },
      same("Mediamatiker"),
    ],
  },
  {
    label: "🔬 Chemie & Pharma",
    entries: [{ label: "Alle Chemie & Pharma", query: "Pharma" }, same("Laborant"), same("Chemielaborant"), same("Pharma-Assistent")],
  },
  {
    label: "🚜 Landwirtschaft & Garten",
    entries: [
      { label: "Alle Landwirtschaft & Garten", query: "Landwirtschaft" },
      same("Landwirt"),
      same("Gärtner"),
      same("Landschaftsgärtner"),
      same("Florist"),
    ],
  },
  {
    label: "⚡ Energie & Umwelt",
    entries: [
      { label: "Alle Energie & Umwelt", query: "Umwelt" },
      same("Anlagenwart"),
      { label: "Entsorgung / Recycling", query: "Entsorgung Recycling" },
      same("Elektroinstallateur"),
    ],
  },
  {
    label: "🛡️ Sicherheit",
    entries: [
      { label: "Alle Sicherheit", query: "Sicherheit" },
      same("Sicherheitsmitarbeiter"),
      { label: "Empfang / Loge", query: "Empfang Sicherheit" },
    ],
  },
];

export interface Region {
  label: string;
  // The word that stands for the whole region.
  query: string;
  places: string[];
}

export const regions: Region[] = [
  { label: "Zürich", query: "Zürich", places: ["Zürich", "Winterthur", "Uster", "Dübendorf", "Dietikon", "Wetzikon"] },
  {
    label: "Aargau",
    query: "Aargau",
    places: ["Aarau", "Baden", "Wettingen", "Wohlen", "Lenzburg", "Rheinfelden", "Spreitenbach"],
  },
  { label: "Bern", query: "Bern", places: ["Bern", "Thun", "Biel/Bienne", "Burgdorf", "Langenthal"] },
  { label: "Basel", query: "Basel", places: ["Basel", "Liestal", "Pratteln", "Allschwil", "Münchenstein"] },
  {
    label: "Zentralschweiz (LU/ZG/SZ/…)",
    query: "Luzern",
    places: ["Luzern", "Zug", "Schwyz", "Stans", "Sarnen", "Altdorf"],
  },
  {
    label: "Ostschweiz (SG/TG/GR/SH)",
    query: "St. Gallen",
    places: ["St. Gallen", "Chur", "Frauenfeld", "Schaffhausen", "Wil", "Rapperswil"],
  },
  { label: "Solothurn / Mittelland", query: "Solothurn", places: ["Solothurn", "Olten", "Grenchen", "Zofingen"] },
  {
    label: "Romandie (GE/VD/VS/…)",
    query: "Lausanne",
    places: ["Genève", "Lausanne", "Fribourg", "Sion", "Neuchâtel", "Yverdon", "Montreux"],
  },
  { label: "Tessin", query: "Tessin", places: ["Lugano", "Bellinzona", "Locarno", "Mendrisio"] },
];

export const WHOLE_REGION_PREFIX = "📍 Ganze Region ";

export interface Choice<T extends string = string> {
  value: T;
  label: string;
}

export const pensumChoices: Choice[] = [
  { value: "", label: "Pensum (alle) …" },
  { value: "100%", label: "100%" },
  { value: "80-100%", label: "80–100%" },
  { value: "60-80%", label: "60–80%" },
  { value: "50%", label: "50%+" },
  { value: "Teilzeit", label: "Teilzeit" },
  { value: "Vollzeit", label: "Vollzeit" },
];

export type SortOrder = "standard" | "neueste" | "favoriten" | "titel" | "firma" | "quelle";

export const sortChoices: Choice<SortOrder>[] = [
  { value: "standard", label: "Standard" },
  { value: "neueste", label: "Neueste zuerst" },
  { value: "favoriten", label: "Favoriten zuerst" },
  { value: "titel", label: "Titel A–Z" },
  { value: "firma", label: "Firma A–Z" },
  { value: "quelle", label: "Quelle" },
];
