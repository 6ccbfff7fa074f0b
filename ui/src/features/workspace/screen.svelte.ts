// The workspace screen's own state and actions: the imports into the panes, the link load,
// the company check, the analysis run and "➕ Neue Bewerbung". Notices and flags are not
// kept; they live as long as the page, so switching screens loses nothing.

import { call, openDialog } from "../../lib/bridge";
import { errorText } from "../../lib/errors";
import { keys } from "../../lib/keys";
import { MessageCounts } from "../../lib/messageCounts.svelte";
import { storageRead } from "../../lib/storage";
import { askToReplaceFields, replaceDoors } from "../ai/flows";
import { app } from "../frame/app.svelte";
import { loadCvFromDocuments } from "../frame/cvFromDocuments";
import { documents } from "../documents/documents.svelte";
import { profile } from "../profile/profile.svelte";
import { profileQualificationsBlock } from "../profile/qualifications";
import { analysisInput, detectCompany, importOutcome, loadableLink, type CompanyHit, type DocText, type ImportTarget } from "./panes";
import { codePointLength, hasEnoughInput } from "./report";
import { resultBlock } from "./result.svelte";
import { workspace } from "./workspace.svelte";

export const screenMessages = {
  pdfUnreadable: "PDF konnte nicht gelesen werden: ",
  photoUnreadable: "Foto konnte nicht gelesen werden: ",
  adUnloadable: "Konnte die Anzeige nicht laden: ",
  analysisFailed: "Analyse fehlgeschlagen: ",
  zefixFailed: "Zefix-Abfrage fehlgeschlagen: ",
  notAdded: "Konnte nicht hinzugefügt werden: ",
  noLink: "Bitte zuerst einen Link in das Feld 🔗 Link zur Stelle eintragen.",
  noInput: "Bitte Lebenslauf UND Stellenanzeige einfügen (oder als PDF importieren).",
  noCompany: "Kein Firmenname erkannt — bitte eingeben.",
  addedToDocuments: "✓ Gespeichert unter: Mein Profil → Dokumente.",
  loadedAnyway: "Trotzdem geladen.",
  photoTooLittle:
    "⚠️ Auf dem Foto war kaum Text lesbar (Spiegelung/Unschärfe/Winkel?). Tipp: gerade von vorne, ohne Spiegelung fotografieren — oder den Text von Hand einfügen.",
  photoRead:
    "✓ Foto gelesen. Bitte kurz überfliegen und allfällige Lesefehler korrigieren — dann ganz normal weiterarbeiten.",
} as const;

export const PHOTO_EXTENSIONS = ["jpg", "jpeg", "png", "webp", "bmp", "tiff", "tif", "heic"];
const MIN_PHOTO_TEXT = 15;

export interface Notice {
  msg: string;
  warn: boolean;
}

export interface PendingImport {
  path: string;
  text: string;
  kind: string;
  target: ImportTarget;
}

async function singlePath(filter: { name: string; extensions: string[] }): Promise<string | null> {
  try {
    const chosen = await openDialog({ multiple: false, directory: false, filters: [filter] });
    return typeof chosen === "string" && chosen !== "" ? chosen : null;
  } catch {
    return null;
  }
}

// A pane takes an imported text; over text of the user's own only on yes. False when the
// pane kept its text.
async function setPane(target: ImportTarget, text: string): Promise<boolean> {
  if (target === "cv") {
    if (!(await askToReplaceFields([workspace.cvChange(text)], replaceDoors.pdfImport))) return false;
    workspace.loadCv(text);
  } else {
    if (!(await workspace.askToReplaceAd(text, replaceDoors.pdfImport))) return false;
    // An ad read from a file is like a new paste: it keeps no old link.
    workspace.jobText = text;
  }
  return true;
}

class WorkspaceScreen {
  #error = $state("");
  // Each message of the error line is said anew, also the same refusal after a second press.
  #errors = new MessageCounts<"error">();
  notice = $state<Notice | null>(null);
  pending = $state<PendingImport | null>(null);
  photoReading = $state(false);
  analysing = $state(false);
  companyChecking = $state(false);
  sourcesNote = $state("");
  companyName = $state("");
  companyHits = $state<CompanyHit[] | null>(null);
  companyMessage = $state("");
  interviewOpen = $state(false);

  // Read at each use, so an account saved in the settings counts at once (and the password,
  // a secret the shell hands over only after the page's modules were loaded, is there).
  zefixLogin(): { user: string; pass: string } {
    return { user: storageRead(keys.zefixUser, ""), pass: storageRead(keys.zefixPass, "") };
  }

  get error(): string {
    return this.#error;
  }
  set error(text: string) {
    this.#error = text;
    this.#errors.said("error", text);
  }

  // Changes with every message written to the error line.
  get errorSaid(): number {
    return this.#errors.at("error");
  }

  hasZefixUser(): boolean {
    return this.zefixLogin().user.trim() !== "";
  }

  loadCvFromDocuments(): Promise<boolean> {
    return loadCvFromDocuments(false);
  }

  async importPdf(target: ImportTarget): Promise<void> {
    this.error = "";
    const path = await singlePath({ name: "PDF", extensions: ["pdf"] });
    if (path === null) return;
    this.notice = null;
    this.pending = null;
    try {
      const result = await call<DocText>("read_pdf", { path });
      const outcome = importOutcome(result, target);
      if (!outcome.load) {
        this.notice = outcome.notice;
        if (outcome.ask) this.pending = { path, text: typeof result.text === "string" ? result.text : "", kind: result.kind, target };
        return;
      }
      if (await setPane(target, outcome.text)) this.notice = outcome.notice;
    } catch (error) {
      this.error = screenMessages.pdfUnreadable + errorText(error);
    }
  }

  async addPendingToDocuments(): Promise<void> {
    const pending = this.pending;
    if (!pending) return;
    try {
      await call("add_document", { src: pending.path });
      await documents.refresh();
      this.notice = { msg: screenMessages.addedToDocuments, warn: false };
      app.open("profil");
    } catch (error) {
      this.notice = { msg: screenMessages.notAdded + errorText(error), warn: true };
    } finally {
      this.pending = null;
    }
  }

  // On no to replacing the pane's text the import stays pending, its three buttons with it.
  async loadPendingAnyway(): Promise<void> {
    const pending = this.pending;
    if (!pending) return;
    if (!(await setPane(pending.target, pending.text))) return;
    this.notice = { msg: screenMessages.loadedAnyway, warn: false };
    if (this.pending === pending) this.pending = null;
  }

  cancelPending(): void {
    this.pending = null;
    this.notice = null;
  }

  async readPhoto(): Promise<void> {
    this.error = "";
    const path = await singlePath({ name: "Bild / Foto", extensions: PHOTO_EXTENSIONS });
    if (path === null) return;
    this.notice = null;
    this.pending = null;
    this.photoReading = true;
    try {
      const answer = await call<unknown>("ocr_image", { path });
      const text = typeof answer === "string" ? answer.trim() : "";
      if (codePointLength(text) < MIN_PHOTO_TEXT) {
        this.notice = { msg: screenMessages.photoTooLittle, warn: true };
        return;
      }
      if (!(await workspace.askToReplaceAd(text, replaceDoors.photo))) return;
      workspace.jobText = text;
      this.notice = { msg: screenMessages.photoRead, warn: false };
    } catch (error) {
      this.error = screenMessages.photoUnreadable + errorText(error);
    } finally {
      this.photoReading = false;
    }
  }

  async loadLink(): Promise<void> {
    const link = workspace.jobUrl.trim();
    if (link === "") {
      this.error = screenMessages.noLink;
      return;
    }
    this.error = "";
    workspace.adLoading = true;
    const url = loadableLink(link);
    if (url !== link) workspace.jobUrl = url;
    try {
      const answer = await call<unknown>("fetch_job_url", { url });
      const text = typeof answer === "string" ? answer : "";
      if (!(await workspace.askToReplaceAd(text, replaceDoors.adFromLink))) return;
      // The page behind the link is the ad of that link.
      workspace.loadJob(text, workspace.jobUrl);
    } catch (error) {
      this.error = screenMessages.adUnloadable + errorText(error);
    } finally {
      workspace.adLoading = false;
    }
  }

  detectedCompany(): string {
    return detectCompany(workspace.jobText);
  }

  async checkCompany(): Promise<void> {
    if (this.companyChecking) return;
    const name = this.companyName.trim() || this.detectedCompany();
    if (name === "") {
      this.companyMessage = screenMessages.noCompany;
      this.companyHits = null;
      return;
    }
    this.companyChecking = true;
    this.companyMessage = "";
    this.companyHits = null;
    const login = this.zefixLogin();
    try {
      const hits = await call<unknown>("check_company", { name, user: login.user, pass: login.pass });
      this.companyHits = Array.isArray(hits) ? (hits as CompanyHit[]) : [];
    } catch (error) {
      this.companyMessage = screenMessages.zefixFailed + errorText(error);
    } finally {
      this.companyChecking = false;
    }
  }

  async analyse(): Promise<void> {
    if (this.analysing) return;
    this.error = "";
    if (!hasEnoughInput(workspace.cvText, workspace.jobText)) {
      this.error = screenMessages.noInput;
      return;
    }
    this.analysing = true;
    try {
      // A new report belongs to a new letter: the old result goes, unless it holds edits the
      // user keeps, which then stay below the new report.
      const may = workspace.askToDropResult(replaceDoors.analysis);
      const dropResult = may === true || (await may);
      const certificates = await workspace.certificatesText();
      const input = analysisInput(workspace.cvText, profileQualificationsBlock(profile.record), certificates);
      this.sourcesNote = input.note;
      const report = await call<unknown>("analyze_text", { cv: input.cv, job: workspace.jobText });
      workspace.report = report;
      if (dropResult) workspace.aiResult = null;
      resultBlock.recheck = null;
    } catch (error) {
      this.error = screenMessages.analysisFailed + errorText(error);
    } finally {
      this.analysing = false;
    }
  }

  // Asks first when the letter or CV holds edits or a result that are not saved; no keeps
  // everything.
  async newApplication(): Promise<void> {
    const may = workspace.askToDropResult(replaceDoors.newApplication);
    if (may !== true && !(await may)) return;
    workspace.clearApplication();
    resultBlock.clear();
    this.error = "";
    this.notice = null;
    this.pending = null;
    this.companyHits = null;
    this.companyName = "";
    this.companyMessage = "";
    try {
      window.scrollTo({ top: 0, behavior: "smooth" });
    } catch {
      // An engine without scrolling has nothing to scroll.
    }
  }
}

export const workspaceScreen = new WorkspaceScreen();
