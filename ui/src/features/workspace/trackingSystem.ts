// A guess whether an applicant-tracking system reads the application: a known vendor in
// the link or the ad, an online portal, or an application by e-mail to a person. Pure.

export type TrackingLevel = "ats" | "human" | "unknown";

export interface TrackingGuess {
  level: TrackingLevel;
  system?: string;
  hint: string;
}

const VENDORS: readonly { pattern: RegExp; vendor: string }[] = [
  // "workday" also covers the vendor's job-board host (myworkdayjobs.com).
  { pattern: /workday/, vendor: "Workday" },
  { pattern: /successfactors|sapsf/, vendor: "SAP SuccessFactors" },
  { pattern: /taleo/, vendor: "Taleo" },
  { pattern: /icims/, vendor: "iCIMS" },
  { pattern: /boards\.greenhouse\.io|grnh\.se/, vendor: "Greenhouse" },
  { pattern: /\bjobs\.lever\.co/, vendor: "Lever" },
  { pattern: /personio/, vendor: "Personio" },
  { pattern: /refline/, vendor: "Refline" },
  { pattern: /ostendis/, vendor: "Ostendis" },
  { pattern: /dualoo/, vendor: "Dualoo" },
  { pattern: /umantis/, vendor: "Umantis" },
  { pattern: /softgarden/, vendor: "softgarden" },
  { pattern: /smartrecruiters/, vendor: "SmartRecruiters" },
  { pattern: /recruitee/, vendor: "Recruitee" },
  { pattern: /\bjoin\.com/, vendor: "Join" },
  { pattern: /jobvite/, vendor: "Jobvite" },
  { pattern: /bamboohr/, vendor: "BambooHR" },
  { pattern: /rexx/, vendor: "rexx systems" },
];

const ONLINE_APPLICATION = /online[- ]?bewerb/;
const PORTAL_WORDS = ["bewerberportal", "bewerbungsportal", "lebenslauf hochladen", "cv hochladen", "über unser portal", "bewerberkonto", "jetzt online bewerben"];
// Checked on the ad as typed: an address written in capitals does not count.
const LOWER_CASE_ADDRESS = /@[a-z0-9.-]+\.[a-z]{2,}/;
const SEND_WORDS = ["senden", "richten", "schicken", "bewerbung", "unterlagen", "bewerben"];

export const trackingHints = {
  portal: "Online-Bewerbungsportal erkannt → läuft wahrscheinlich über ein ATS → einspaltige ATS-Vorlage empfohlen.",
  human: "Bewerbung per E-Mail an eine Person → meist liest ein Mensch → eine Design-Vorlage ist hier ok (eine ATS-Version schadet aber nie).",
  unknown: "Unklar, ob ein ATS prüft → im Zweifel eine einspaltige ATS-Vorlage nehmen (geht immer).",
} as const;

export function vendorHint(vendor: string): string {
  return `Diese Stelle läuft über ${vendor} (ATS-System) → nimm eine einspaltige ATS-Vorlage.`;
}

export function trackingGuess(jobText: string, jobUrl: string): TrackingGuess {
  const text = `${jobUrl} \n ${jobText}`.toLowerCase();
  const vendor = VENDORS.find((entry) => entry.pattern.test(text));
  if (vendor) return { level: "ats", system: vendor.vendor, hint: vendorHint(vendor.vendor) };
  if (ONLINE_APPLICATION.test(text) || PORTAL_WORDS.some((word) => text.includes(word)))
    return { level: "ats", hint: trackingHints.portal };
  const portalMentioned = text.includes("portal") || text.includes("hochladen") || ONLINE_APPLICATION.test(text);
  if (LOWER_CASE_ADDRESS.test(jobText) && SEND_WORDS.some((word) => text.includes(word)) && !portalMentioned)
    return { level: "human", hint: trackingHints.human };
  return { level: "unknown", hint: trackingHints.unknown };
}

export const trackingLook: Readonly<Record<TrackingLevel, { background: string; icon: string; label: string }>> = {
  ats: { background: "rgba(37,99,235,.12)", icon: "🤖", label: "ATS wahrscheinlich" },
  human: { background: "rgba(22,163,74,.12)", icon: "👤", label: "Mensch liest wahrscheinlich" },
  unknown: { background: "rgba(120,120,120,.12)", icon: "❓", label: "ATS unklar" },
};

// Shown once the ad has more than 20 characters or the link more than 5 (trimmed).
export function showsTrackingLine(jobText: string, jobUrl: string): boolean {
  return Array.from(jobText.trim()).length > 20 || Array.from(jobUrl.trim()).length > 5;
}
