// The screens of the page and the sidebar that opens them. There is no router: the
// current screen is one state value, and only that screen is rendered.

export type ViewKey =
  | "start"
  | "bewerbung"
  | "lebenslauf"
  | "cvmaker"
  | "tpldesigner"
  | "muster"
  | "jobsuche"
  | "boersen"
  | "training"
  | "bewerbungen"
  | "tipps"
  | "lohn"
  | "benutzer"
  | "profil"
  | "settings";

export interface NavEntry {
  icon: string;
  label: string;
  view: ViewKey;
  tooltip?: string;
  condition?: "guidedStart" | "workTraining";
}

export interface NavGroup {
  label: string;
  entries: NavEntry[];
}

export const navGroups: NavGroup[] = [
  {
    label: "",
    entries: [{ icon: "🧭", label: "Start", view: "start", tooltip: "Start — geführter Ablauf", condition: "guidedStart" }],
  },
  {
    label: "Erstellen",
    entries: [
      { icon: "🎯", label: "Bewerbung", view: "bewerbung" },
      { icon: "📝", label: "Lebenslauf", view: "lebenslauf" },
      {
        icon: "✨",
        label: "CV erstellen",
        view: "cvmaker",
        tooltip: "CV erstellen — Lebenslauf aus Formular generieren (mit Foto)",
      },
      {
        icon: "🎨",
        label: "Vorlagen-Designer",
        view: "tpldesigner",
        tooltip: "Vorlagen-Designer — eigene CV-Vorlage gestalten (Farbe, Schrift, Stil)",
      },
      { icon: "📚", label: "Muster-CVs", view: "muster", tooltip: "Muster-Lebensläufe (Beispiele zur Inspiration)" },
    ],
  },
  {
    label: "Finden",
    entries: [
      { icon: "🔎", label: "Jobsuche", view: "jobsuche" },
      { icon: "📋", label: "Jobbörsen", view: "boersen" },
      {
        icon: "🎯",
        label: "Arbeitstraining",
        view: "training",
        tooltip: "Arbeitstraining & Integration",
        condition: "workTraining",
      },
    ],
  },
  { label: "Verwalten", entries: [{ icon: "📁", label: "Bewerbungen", view: "bewerbungen" }] },
  {
    label: "Werkzeuge",
    entries: [
      { icon: "💡", label: "Tipps", view: "tipps" },
      { icon: "💰", label: "Lohn", view: "lohn" },
    ],
  },
];

export const accountEntries: NavEntry[] = [
  { icon: "👥", label: "Benutzer", view: "benutzer", tooltip: "Benutzer wechseln / verwalten" },
  { icon: "👤", label: "Mein Profil", view: "profil" },
  { icon: "⚙️", label: "Einstellungen", view: "settings" },
];
