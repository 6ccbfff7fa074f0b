// The stored documents of the active user and the documents block's actions and messages,
// with the certificate checker. The store does the file work; this module decides the
// order of the calls and what the status line says.

import { call, confirm, onDragDrop, openDialog, type DragDropEvent } from "../../lib/bridge";
import { errorText, failureLine } from "../../lib/errors";
import { keys } from "../../lib/keys";
import { storageReadJson, storageWrite } from "../../lib/storage";
import { paidPresses, pressKeys } from "../ai/presses.svelte";
import { hasAiAccess, readAiSettings } from "../ai/settings";
import { app } from "../frame/app.svelte";
import { isKeptRecordNote, saves } from "../frame/saves.svelte";
import type { CleanUpResult, DocumentCleanUp } from "../frame/aiCalls";
import { profile } from "../profile/profile.svelte";
import { shrinkPhoto } from "../profile/photo";
import {
  addFailureText,
  deleteDocumentQuestion,
  importSummaryText,
  originalsFolderBeside,
  renameProposal,
  scanStatus,
  supportedDrops,
  type AddFailure,
  type ImportSummary,
} from "./documentTexts";
import { certificateKinds, kindLabel } from "./kinds";

export interface DocEntry {
  name: string;
  size: number;
  kind: string;
}

export interface ZeugnisReport {
  notes: { formel: string; note: number; bezeichnung: string }[];
  best_note?: number | null;
  flags: { phrase: string; bedeutung: string }[];
  schluss_warm: boolean;
  keine_codierung: boolean;
  chars: number;
  beschreibend?: string | null;
}

export interface NamedZeugnisReport {
  name: string;
  report: ZeugnisReport;
}

export function isZeugnisReport(value: unknown): value is ZeugnisReport {
  if (typeof value !== "object" || value === null || Array.isArray(value)) return false;
  const report = value as Record<string, unknown>;
  return Array.isArray(report.notes) && Array.isArray(report.flags) && typeof report.chars === "number";
}

function arrayOrEmpty<T>(value: T[] | null): T[] {
  return Array.isArray(value) ? value : [];
}

const NO_AI = "Kein KI-Schlüssel hinterlegt — in den Einstellungen eintragen.";
const DELETE_FAILED = "Löschen fehlgeschlagen: ";
const SAVE_FAILED = "Speichern fehlgeschlagen: ";
const RENAME_FAILED = "Umbenennen fehlgeschlagen: ";
export const NO_CERTIFICATES_TO_DELETE = "In deinen Dokumenten liegen keine Arbeitszeugnisse, Diplome oder Zertifikate — es gibt nichts zu löschen.";

class DocumentsState {
  list = $state<DocEntry[]>([]);
  // Where the user's originals lie on this system, once the store named it; "" before.
  originalsFolder = $state("");
  busy = $state(false);
  #status = $state("");
  // Which block's action wrote the status line: it is shown beside that block.
  statusFrom = $state<"documents" | "checker">("documents");
  blockOpen = $state(true);
  checkerOpen = $state(false);
  cleaning = $state<string | null>(null);
  cleanResult = $state<{ name: string; result: CleanUpResult } | null>(null);
  photoSearch = $state<string | null>(null);
  foundPhoto = $state<{ name: string; url: string } | null>(null);
  splitting = $state<string | null>(null);
  renameRow = $state<{ name: string; value: string } | null>(null);
  deleteAllAsked = $state(false);
  report = $state<ZeugnisReport | null>(storageReadJson<ZeugnisReport | null>(keys.certificateReport, null, isZeugnisReport));
  checking = $state(false);
  perDocument = $state<NamedZeugnisReport[]>([]);

  get status(): string {
    return this.#status;
  }
  set status(text: string) {
    this.#status = text;
    this.statusFrom = "documents";
  }

  #checkerSays(text: string): void {
    this.#status = text;
    this.statusFrom = "checker";
  }

  // Some row action (clean-up, photo search or split) is running.
  get rowBusy(): boolean {
    return this.cleaning !== null || this.photoSearch !== null || this.splitting !== null;
  }

  async refresh(): Promise<void> {
    try {
      const listed = await call<DocEntry[]>("list_documents");
      if (!Array.isArray(listed)) return;
      this.list = listed;
    } catch {
      return;
    }
    void this.autoCheck();
  }

  async autoCheck(): Promise<void> {
    if (!this.list.some((entry) => certificateKinds.includes(entry.kind))) return;
    try {
      this.#storeReport(await call<ZeugnisReport>("check_zeugnisse"));
      this.perDocument = arrayOrEmpty(await call<NamedZeugnisReport[]>("check_zeugnisse_per_doc"));
    } catch {
      // The automatic check stays silent.
    }
  }

  #storeReport(report: ZeugnisReport): void {
    this.report = report;
    storageWrite(keys.certificateReport, JSON.stringify(report));
  }

  // Files dropped anywhere on the window.
  async drop(paths: readonly string[]): Promise<void> {
    app.open("profil");
    const kept = supportedDrops(paths);
    if (kept.length === 0) {
      this.status = "Keine unterstützten Dateien — bitte PDF, Word, Bilder oder TXT.";
      return;
    }
    this.busy = true;
    this.status = `⏳ Lese ${kept.length} Datei(en) ein …`;
    const { added, failures } = await this.#add(kept);
    await this.refresh();
    this.busy = false;
    this.status =
      failures.length > 0
        ? addFailureText(failures, added)
        : `✓ ${added} Datei(en) zu Meine Dokumente hinzugefügt. Tipp: eingescannte Dateien danach mit Einlesen (🔄) per Texterkennung lesen.`;
  }

  // Each file in turn; one the store cannot take (a full disk, an unreadable file) is left
  // out with the store's reason, and the others go on.
  async #add(paths: readonly string[]): Promise<{ added: number; failures: AddFailure[] }> {
    let added = 0;
    const failures: AddFailure[] = [];
    for (const path of paths) {
      try {
        await call("add_document", { src: path });
        added += 1;
      } catch (error) {
        failures.push({ path, message: errorText(error) });
      }
    }
    return { added, failures };
  }

  // Says nothing while every file goes in; a file the store refused is named with its reason.
  async addFiles(): Promise<void> {
    let chosen: string | string[] | null;
    try {
      chosen = await openDialog({ multiple: true });
    } catch {
      return;
    }
    if (!chosen) return;
    this.busy = true;
    try {
      const { added, failures } = await this.#add(Array.isArray(chosen) ? chosen : [chosen]);
      await this.refresh();
      if (failures.length > 0) this.status = addFailureText(failures, added);
    } finally {
      this.busy = false;
    }
  }

  openFolder(): void {
    call("open_documents_dir").catch(() => {});
  }

  // The store names the user's folder only through the folder of the model comparisons;
  // saving none writes no file. A failure keeps the general hint.
  async findOriginalsFolder(): Promise<void> {
    if (this.originalsFolder !== "") return;
    try {
      const folder = await call<unknown>("save_compare", { items: [] });
      if (typeof folder === "string") this.originalsFolder = originalsFolderBeside(folder) ?? "";
    } catch {
      // The hint names the folder in general terms.
    }
  }

  async scan(): Promise<void> {
    this.busy = true;
    this.status =
      "Lese die Ablage ein … eingescannte Dateien werden per Texterkennung gelesen (das kann etwas dauern).";
    const before = [...this.list];
    try {
      const summary = await call<ImportSummary>("scan_documents");
      await this.refresh();
      this.status = scanStatus(summary, before);
    } catch (error) {
      this.status = "Einlesen fehlgeschlagen: " + errorText(error);
    } finally {
      this.busy = false;
    }
  }

  async importFolder(): Promise<void> {
    let folder: string | string[] | null;
    try {
      folder = await openDialog({ directory: true });
    } catch {
      return;
    }
    if (!folder || Array.isArray(folder)) return;
    this.busy = true;
    this.status = "Lese Ordner ein … eingescannte Dateien werden per Texterkennung gelesen (das kann etwas dauern).";
    try {
      const summary = await call<ImportSummary>("import_folder", { folder });
      await this.refresh();
      this.status = importSummaryText(summary);
    } catch (error) {
      this.status = "Ordner-Import fehlgeschlagen: " + errorText(error);
    } finally {
      this.busy = false;
    }
  }

  openDocument(name: string): void {
    call("open_document", { name }).catch(() => {});
  }

  async rescan(name: string): Promise<void> {
    this.busy = true;
    this.status = `⏳ Lese „${name}“ neu ein (inkl. Texterkennung) …`;
    try {
      const entry = await call<DocEntry>("rescan_document", { name });
      await this.refresh();
      this.status = `✓ „${name}“ neu eingelesen — erkannt als: ${kindLabel(entry.kind)}`;
    } catch (error) {
      this.status = "Neu einlesen fehlgeschlagen: " + errorText(error);
    } finally {
      this.busy = false;
    }
  }

  // One clean-up at a time, and none a moment after the last one was answered (a double click).
  cleanUp(name: string, run: DocumentCleanUp | null): Promise<void> {
    return paidPresses.press(pressKeys.documentCleanUp, () => this.#cleanUp(name, run));
  }

  async #cleanUp(name: string, run: DocumentCleanUp | null): Promise<void> {
    if (run === null || !hasAiAccess(readAiSettings())) {
      this.status = NO_AI;
      return;
    }
    this.cleaning = name;
    this.status = "";
    this.cleanResult = null;
    try {
      const text = await call<string>("document_text", { name });
      if (String(text ?? "").trim() === "") {
        this.status = "Kein Text zum Aufbereiten gefunden — zuerst „Neu einlesen“ (Texterkennung).";
        return;
      }
      this.cleanResult = { name, result: await run(text) };
    } catch (error) {
      this.status = "Aufbereitung fehlgeschlagen: " + errorText(error);
    } finally {
      this.cleaning = null;
    }
  }

  async applyClean(): Promise<void> {
    const shown = this.cleanResult;
    if (!shown) return;
    try {
      const note = await call("apply_clean", { name: shown.name, text: shown.result.klartext, kind: shown.result.art });
      if (isKeptRecordNote(note)) saves.noteKept("Dokumente", note);
      this.cleanResult = null;
      await this.refresh();
      this.status = "✓ Aufbereiteter Text gespeichert — Kestrune nutzt ab jetzt die saubere Version.";
    } catch (error) {
      this.status = failureLine(SAVE_FAILED, error);
    }
  }

  discardClean(): void {
    this.cleanResult = null;
  }

  async findPhoto(name: string): Promise<void> {
    this.photoSearch = name;
    this.status = "";
    this.foundPhoto = null;
    try {
      const url = await call<string | null>("extract_cv_photo", { name });
      if (url) this.foundPhoto = { name, url: await shrinkPhoto(url) };
      else this.status = "Kein eingebettetes Foto gefunden — du kannst im Profil selbst eines hochladen.";
    } catch (error) {
      this.status = "Foto-Suche fehlgeschlagen: " + errorText(error);
    } finally {
      this.photoSearch = null;
    }
  }

  takePhoto(): void {
    if (!this.foundPhoto) return;
    profile.setField("foto", this.foundPhoto.url);
    this.foundPhoto = null;
    this.status = "✓ Foto als Profilfoto übernommen — siehe 👤 Mein Profil.";
  }

  discardPhoto(): void {
    this.foundPhoto = null;
  }

  async split(name: string): Promise<void> {
    this.splitting = name;
    this.status = "";
    try {
      const parts = await call<DocEntry[]>("split_document", { name });
      await this.refresh();
      if (parts.length > 1) {
        const labels = parts.map((part) => kindLabel(part.kind)).join(", ");
        this.status = `✓ In ${parts.length} Einzeldokumente aufgeteilt (${labels}). Jedes wird jetzt einzeln geprüft. Das Sammel-PDF bleibt erhalten — du kannst es bei Bedarf löschen.`;
      } else {
        this.status = "Es liess sich nichts trennen — wirkt wie ein einzelnes Dokument.";
      }
    } catch (error) {
      this.status = "Aufteilen fehlgeschlagen: " + errorText(error);
    } finally {
      this.splitting = null;
    }
  }

  async startRename(name: string): Promise<void> {
    let value = renameProposal(name);
    try {
      const suggested = String((await call<string>("suggest_document_name", { name })) ?? "").trim();
      if (suggested !== "") value = suggested;
    } catch {
      // The proposal stays.
    }
    this.renameRow = { name, value };
  }

  async saveRename(): Promise<void> {
    const row = this.renameRow;
    if (!row) return;
    const newName = row.value.trim();
    if (newName === "") {
      this.renameRow = null;
      return;
    }
    try {
      await call("rename_document", { old: row.name, newName });
      this.renameRow = null;
      await this.refresh();
      this.status = "✓ Umbenannt.";
    } catch (error) {
      this.status = failureLine(RENAME_FAILED, error);
    }
  }

  cancelRename(): void {
    this.renameRow = null;
  }

  // Asks first, naming the document; yes deletes the file and refreshes the lists in place,
  // so what the screens hold (the workspace's CV text and ad among them) stays.
  async remove(entry: DocEntry): Promise<void> {
    const sure = await confirm(deleteDocumentQuestion(entry, kindLabel(entry.kind)), {
      title: "Dokument löschen?",
      kind: "warning",
      okLabel: "Ja, löschen",
      cancelLabel: "Abbrechen",
    }).catch(() => false);
    if (!sure) return;
    try {
      await call("delete_document", { name: entry.name });
    } catch (error) {
      this.status = failureLine(DELETE_FAILED, error);
      return;
    }
    this.#forget(entry.name);
    await this.refresh();
    // The automatic check ran on the remaining certificates; with none left, their reports go.
    if (!this.list.some((document) => certificateKinds.includes(document.kind))) this.#clearReports();
    this.status = `✓ „${entry.name}“ gelöscht.`;
  }

  // What the block showed under a document that is gone.
  #forget(name: string): void {
    if (this.renameRow?.name === name) this.renameRow = null;
    if (this.cleanResult?.name === name) this.cleanResult = null;
    if (this.foundPhoto?.name === name) this.foundPhoto = null;
    this.perDocument = this.perDocument.filter((report) => report.name !== name);
  }

  #clearReports(): void {
    this.report = null;
    this.perDocument = [];
    storageWrite(keys.certificateReport, "");
  }

  async check(): Promise<void> {
    this.checkerOpen = true;
    this.checking = true;
    this.report = null;
    this.perDocument = [];
    this.#checkerSays("");
    try {
      const report = await call<ZeugnisReport>("check_zeugnisse");
      this.#storeReport(report);
      this.perDocument = arrayOrEmpty(await call<NamedZeugnisReport[]>("check_zeugnisse_per_doc"));
      if (report.chars < 50)
        this.#checkerSays("Keine Zeugnis-Texte gefunden — leg deine Arbeitszeugnisse in die Ablage und klick auf 🔄 Einlesen.");
    } catch (error) {
      this.#checkerSays("Zeugnis-Prüfung fehlgeschlagen: " + errorText(error));
    } finally {
      this.checking = false;
    }
  }

  // What "Alle Zeugnisse löschen" removes: the certificates, diplomas and certificates of
  // further training, as the store does; the CV, letters, ads and unclear files stay.
  get deletedByDeleteAll(): DocEntry[] {
    return this.list.filter((entry) => certificateKinds.includes(entry.kind));
  }

  // "🗑️ Alle Zeugnisse löschen": the question names each document that would go; with none
  // there is nothing to ask.
  askDeleteAll(): void {
    if (this.deletedByDeleteAll.length === 0) {
      this.deleteAllAsked = false;
      this.#checkerSays(NO_CERTIFICATES_TO_DELETE);
      return;
    }
    this.#checkerSays("");
    this.deleteAllAsked = true;
  }

  async deleteAll(): Promise<void> {
    this.deleteAllAsked = false;
    try {
      const count = await call<number>("delete_zeugnisse");
      this.#clearReports();
      await this.refresh();
      this.#checkerSays(
        `✓ ${count} Zeugnis-/Zertifikat-Datei(en) gelöscht. Der Lebenslauf und deine übrigen Dokumente bleiben. Deine Originale ausserhalb der App sind unberührt.`,
      );
    } catch (error) {
      this.#checkerSays(failureLine(DELETE_FAILED, error));
    }
  }
}

export const documents = new DocumentsState();

// The window's drag-and-drop: files over the window light the drop zone up, a drop hands
// the paths to the documents block. Returns the unsubscribe function.
export function followDragAndDrop(): () => void {
  try {
    return onDragDrop((event: DragDropEvent) => {
      if (event.type === "enter" || event.type === "over") {
        app.dragOver = true;
        return;
      }
      app.dragOver = false;
      if (event.type === "drop") void documents.drop(event.paths ?? []);
    });
  } catch {
    return () => {};
  }
}
