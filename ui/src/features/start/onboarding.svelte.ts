// The onboarding that greets a new user: the name, the CV (a PDF or pasted text, from
// which the AI fills the profile), the photo, and the basic fields still missing.

import { call, openDialog } from "../../lib/bridge";
import { errorText } from "../../lib/errors";
import { keys } from "../../lib/keys";
import { storedMark } from "../../lib/flags";
import { storageWrite } from "../../lib/storage";
import { askToReplaceFields, replaceDoors } from "../ai/flows";
import { paidPresses, pressKeys } from "../ai/presses.svelte";
import { PROFILE_FIELDS } from "../ai/schemas";
import { hasAiAccess, readAiSettings } from "../ai/settings";
import type { DocEntry } from "../documents/documents.svelte";
import { documents } from "../documents/documents.svelte";
import { app } from "../frame/app.svelte";
import type { ProfileExtraction } from "../frame/aiCalls";
import { loadCvFromDocuments } from "../frame/cvFromDocuments";
import { isForeignNationality, normaliseNationality } from "../profile/nationality";
import { shrinkPhoto } from "../profile/photo";
import { profile, type Profile } from "../profile/profile.svelte";
import { users } from "../users/users.svelte";
import { workspace } from "../workspace/workspace.svelte";

export type OnboardingStep = "name" | "cv" | "foto" | "fehlt";

export const basicFields: readonly { key: string; label: string }[] = [
  { key: "vorname", label: "Vorname" },
  { key: "nachname", label: "Nachname" },
  { key: "adresse", label: "Adresse" },
  { key: "plzort", label: "PLZ / Ort" },
  { key: "telefon", label: "Telefon" },
  { key: "email", label: "E-Mail" },
  { key: "geburtsdatum", label: "Geburtsdatum" },
  { key: "nationalitaet", label: "Nationalität" },
];

export function missingBasicFields(record: Profile): { key: string; label: string }[] {
  return basicFields.filter((field) => (record[field.key] ?? "").trim() === "");
}

// The extracted fields merged over the profile: every non-blank text, trimmed.
export function mergedProfile(record: Profile, extracted: Partial<Profile>, photo: string | null): Profile {
  const merged: Profile = { ...record };
  for (const field of PROFILE_FIELDS) {
    const value = extracted[field];
    if (typeof value === "string" && value.trim() !== "") merged[field] = value.trim();
  }
  if (photo) merged.foto = photo;
  if (merged.nationalitaet !== undefined) merged.nationalitaet = normaliseNationality(merged.nationalitaet);
  return merged;
}

const PDF_FILTER = [{ name: "PDF", extensions: ["pdf"] }];

export const NO_AI_CV_TAKEN =
  "Kein KI-Zugang hinterlegt — dein Lebenslauf ist übernommen und steht unter 🎯 Bewerbung bereit. Klick „weiter →“ und trag die übrigen Angaben im Profil ein.";
export const NO_AI_PDF_TAKEN = "Foto übernommen — für die restlichen Angaben fehlt der KI-Zugang. Ergänze sie im Profil.";
// The same for a PDF that holds no photo: nothing was taken that the user would look for.
export const NO_AI_PDF_WITHOUT_PHOTO =
  "Kein Foto im PDF gefunden — für die restlichen Angaben fehlt der KI-Zugang. Ergänze sie im Profil.";

function codePoints(text: string): number {
  return Array.from(text).length;
}

class Onboarding {
  onboarded = $state(storedMark(keys.onboarded));
  step = $state<OnboardingStep>("name");
  name = $state("");
  cvText = $state("");
  busy = $state(false);
  error = $state("");
  // What was done without the AI (the CV taken, the photo taken): a success, not an error.
  notice = $state("");
  // The CV of this step is the workspace's now: the way on is no longer "without a CV".
  cvTaken = $state(false);
  missing = $state<{ key: string; label: string }[]>([]);
  // The nationality was foreign when the last step was entered.
  foreign = $state(false);

  continueFromName(): void {
    const name = this.name.trim();
    if (name !== "") {
      profile.setField("vorname", name);
      void users.renameActive(name);
    }
    this.step = "cv";
  }

  // The workspace's CV text takes the onboarding's CV; over a CV text of the user's own (one
  // that stood there before this step began) only on yes. True when it took it.
  async #takeCv(text: string, before: string): Promise<boolean> {
    // Taken at once when nothing of the user's own is lost: no wait before the assignment.
    const may = askToReplaceFields([{ ...workspace.cvChange(text), current: before }], replaceDoors.cvFromOnboarding);
    if (may !== true && !(await may)) return false;
    workspace.cvText = text;
    return true;
  }

  async profileFromCv(text: string, photo: string | null, extract: ProfileExtraction, cvBefore = workspace.cvText): Promise<void> {
    const extracted = await extract(text);
    const merged = mergedProfile(profile.record, extracted, photo);
    profile.save(merged);
    await this.#takeCv(text, cvBefore);
    const fullName = `${merged.vorname ?? ""} ${merged.nachname ?? ""}`.trim();
    if (fullName !== "") void users.renameActive(fullName);
    profile.filledFromCv = true;
    // The user may have gone on without waiting for the reading; the onboarding stays where they are.
    if (this.step === "cv") this.step = "foto";
  }

  // Both ways to the profile share one button press at a time (a double click reads once).
  fromText(extract: ProfileExtraction | null): Promise<void> {
    return paidPresses.press(pressKeys.onboarding, () => this.#fromText(extract));
  }

  fromPdf(extract: ProfileExtraction | null): Promise<void> {
    return paidPresses.press(pressKeys.onboarding, () => this.#fromPdf(extract));
  }

  async #fromText(extract: ProfileExtraction | null): Promise<void> {
    this.error = "";
    this.notice = "";
    const text = this.cvText.trim();
    if (codePoints(text) < 30) {
      this.error = "Bitte füg deinen Lebenslauf ein — oder wähle ein CV-PDF.";
      return;
    }
    if (extract === null || !hasAiAccess(readAiSettings())) {
      // Without the AI the profile stays to be filled by hand, but the CV is the user's own.
      if (!(await this.#takeCv(text, workspace.cvText))) return;
      this.cvTaken = true;
      this.notice = NO_AI_CV_TAKEN;
      return;
    }
    this.busy = true;
    try {
      await this.profileFromCv(text, null, extract);
    } catch (error) {
      this.error = "Konnte den Lebenslauf nicht lesen: " + errorText(error);
    } finally {
      this.busy = false;
    }
  }

  async #choosePdf(): Promise<string | null> {
    const chosen = await openDialog({ multiple: false, filters: PDF_FILTER });
    if (Array.isArray(chosen)) return chosen[0] ?? null;
    return chosen;
  }

  async #store(path: string): Promise<DocEntry | null> {
    try {
      const stored = await call<DocEntry>("add_document", { src: path });
      await documents.refresh();
      return stored ?? null;
    } catch {
      return null;
    }
  }

  // The photo of a stored CV PDF, shrunk, as the profile photo; null when none was found.
  async #photoOf(stored: DocEntry): Promise<string | null> {
    const url = await call<string | null>("extract_cv_photo", { name: stored.name });
    if (!url) return null;
    const photo = await shrinkPhoto(url);
    profile.setField("foto", photo);
    return photo;
  }

  // A CV typed into this step gives way to the chosen PDF's text only on yes; on no the PDF
  // is not taken at all. A PDF that cannot be read here says so on the way on. Answers
  // false on no, else the PDF's text when it was read for the question (so it is not read
  // twice), or null.
  async #mayReplaceTyped(path: string): Promise<string | null | false> {
    if (this.cvText.trim() === "") return null;
    let next: string;
    try {
      next = String((await call<{ text: string }>("read_pdf", { path }))?.text ?? "").trim();
    } catch {
      return null;
    }
    if (next === "") return null;
    const may = askToReplaceFields([{ text: "onboardingCv", current: this.cvText, next }], replaceDoors.pdfImport);
    return may === true || (await may) ? next : false;
  }

  async #fromPdf(extract: ProfileExtraction | null): Promise<void> {
    this.error = "";
    this.notice = "";
    let path: string | null;
    try {
      path = await this.#choosePdf();
    } catch (error) {
      this.error = "PDF konnte nicht gelesen werden: " + errorText(error);
      return;
    }
    if (!path) return;
    const readBefore = await this.#mayReplaceTyped(path);
    if (readBefore === false) return;
    this.busy = true;
    // What stood in the workspace before: the CV that this step loads into an empty field is
    // its own and is replaced without asking.
    const cvBefore = workspace.cvText;
    try {
      const stored = await this.#store(path);
      let photo: string | null = null;
      if (stored) {
        try {
          photo = await this.#photoOf(stored);
        } catch {
          photo = null;
        }
        // The CV is now among the documents: it becomes the workspace's CV text as at
        // start, also when the profile is filled without the AI.
        if (workspace.cvText.trim() === "") await loadCvFromDocuments(true);
      }
      const text = readBefore ?? String((await call<{ text: string }>("read_pdf", { path }))?.text ?? "").trim();
      if (text !== "") this.cvText = text;
      if (codePoints(text) < 20) {
        this.error = "Aus dem PDF liess sich kaum Text lesen (Bild-/Scan-PDF?). Bitte Text einfügen.";
        return;
      }
      if (extract === null || !hasAiAccess(readAiSettings())) {
        this.cvTaken = true;
        this.notice = photo ? NO_AI_PDF_TAKEN : NO_AI_PDF_WITHOUT_PHOTO;
        return;
      }
      await this.profileFromCv(text, photo, extract, cvBefore);
    } catch (error) {
      this.error = "PDF konnte nicht gelesen werden: " + errorText(error);
    } finally {
      this.busy = false;
    }
  }

  // A CV pasted but not read by the AI still becomes the workspace's CV text.
  withoutCv(): void {
    const pasted = this.cvText.trim();
    if (pasted !== "") void this.#takeCv(pasted, workspace.cvText);
    profile.filledFromCv = false;
    this.error = "";
    this.notice = "";
    this.step = "foto";
  }

  async photoFromPdf(): Promise<void> {
    this.error = "";
    let path: string | null;
    try {
      path = await this.#choosePdf();
    } catch (error) {
      this.error = "Foto-Extraktion fehlgeschlagen: " + errorText(error);
      return;
    }
    if (!path) return;
    this.busy = true;
    try {
      const stored = await this.#store(path);
      if (!stored) {
        this.error = "Konnte das PDF nicht öffnen.";
        return;
      }
      const photo = await this.#photoOf(stored);
      if (!photo) this.error = "In diesem PDF wurde kein eingebettetes Foto gefunden — du kannst unten ein Bild hochladen.";
    } catch (error) {
      this.error = "Foto-Extraktion fehlgeschlagen: " + errorText(error);
    } finally {
      this.busy = false;
    }
  }

  toMissingFields(): void {
    this.missing = missingBasicFields(profile.record);
    this.foreign = isForeignNationality(profile.field("nationalitaet"));
    this.error = "";
    this.step = "fehlt";
  }

  finish(): void {
    storageWrite(keys.onboarded, "1");
    this.onboarded = true;
    app.open("profil");
  }
}

export const onboarding = new Onboarding();
