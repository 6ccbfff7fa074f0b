import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { fails, installFakeShell, type FakeShell } from "../../lib/fakeShell";
import { app } from "../frame/app.svelte";
import { saves } from "../frame/saves.svelte";
import { documents, followDragAndDrop, type DocEntry } from "./documents.svelte";

const report = { notes: [], flags: [], schluss_warm: false, keine_codierung: false, chars: 900 };
let shell: FakeShell;

beforeEach(() => {
  localStorage.clear();
  documents.list = [];
  documents.status = "";
  documents.report = null;
  documents.perDocument = [];
  app.view = "start";
});
afterEach(() => shell.uninstall());

async function settled(): Promise<void> {
  for (let round = 0; round < 5; round++) await Promise.resolve();
}

describe("drop", () => {
  it("stores the supported files, opens the profile and says how many arrived", async () => {
    const listed: DocEntry[] = [{ name: "Zeugnis.txt", size: 2048, kind: "arbeitszeugnis" }];
    shell = installFakeShell({ list_documents: () => listed, check_zeugnisse: () => report, check_zeugnisse_per_doc: () => [] });
    const unsubscribe = followDragAndDrop();
    shell.emit("drag-drop", { type: "enter", paths: ["/h/Zeugnis.txt", "/h/alt.zip"] });
    expect(app.dragOver).toBe(true);
    shell.emit("drag-drop", { type: "drop", paths: ["/h/Zeugnis.txt", "/h/alt.zip"] });
    expect(app.dragOver).toBe(false);
    expect(app.view).toBe("profil");
    await vi.waitFor(() => expect(documents.busy).toBe(false));
    await settled();
    expect(shell.calls.filter(([name]) => name === "add_document")).toEqual([["add_document", { src: "/h/Zeugnis.txt" }]]);
    expect(documents.status).toBe(
      "✓ 1 Datei(en) zu Meine Dokumente hinzugefügt. Tipp: eingescannte Dateien danach mit Einlesen (🔄) per Texterkennung lesen.",
    );
    expect(shell.names()).toContain("check_zeugnisse_per_doc");
    expect(JSON.parse(localStorage.getItem("merovant_zeugnis_report")!)).toEqual(report);
    unsubscribe();
  });

  it("refuses a drop of only unsupported files", async () => {
    shell = installFakeShell();
    await documents.drop(["/h/alt.zip"]);
    expect(documents.status).toBe("Keine unterstützten Dateien — bitte PDF, Word, Bilder oder TXT.");
    expect(app.view).toBe("profil");
    expect(shell.calls).toEqual([]);
  });

  it("names a file the store refused, with its reason, beside the count of the others", async () => {
    shell = installFakeShell({
      add_document: (args) => (args.src === "/h/b.pdf" ? Promise.reject("Kopieren fehlgeschlagen: Kein Speicherplatz mehr frei (os error 28)") : {}),
    });
    await documents.drop(["/h/a.pdf", "/h/b.pdf"]);
    expect(documents.status).toBe(
      "Hinzufügen fehlgeschlagen: „b.pdf“ — Kopieren fehlgeschlagen: Kein Speicherplatz mehr frei (os error 28) (1 andere Datei(en) hinzugefügt)",
    );
    expect(documents.busy).toBe(false);
  });
});

describe("add files", () => {
  it.each<[string, string[], Record<string, string>, string]>([
    ["all taken", ["/h/a.pdf", "/h/b.pdf"], {}, ""],
    [
      "one unreadable",
      ["/h/a.pdf", "C:\\Scans\\b.pdf"],
      { "C:\\Scans\\b.pdf": "Kopieren fehlgeschlagen: Keine Berechtigung (os error 13)" },
      "Hinzufügen fehlgeschlagen: „b.pdf“ — Kopieren fehlgeschlagen: Keine Berechtigung (os error 13) (1 andere Datei(en) hinzugefügt)",
    ],
    [
      "none taken",
      ["/h/a.pdf", "/h/b.pdf"],
      { "/h/a.pdf": "Ungültiger Dateiname", "/h/b.pdf": "Kopieren fehlgeschlagen: Datei nicht gefunden (os error 2)" },
      "Hinzufügen fehlgeschlagen: „a.pdf“ — Ungültiger Dateiname · „b.pdf“ — Kopieren fehlgeschlagen: Datei nicht gefunden (os error 2)",
    ],
  ])("%s: the status line names every refused file and why", async (_name, chosen, refusals, status) => {
    shell = installFakeShell({
      "plugin:dialog|open": () => chosen,
      add_document: (args) => (String(args.src) in refusals ? Promise.reject(refusals[String(args.src)]) : {}),
      list_documents: () => [],
    });
    await documents.addFiles();
    expect(shell.names().filter((name) => name === "add_document")).toHaveLength(chosen.length);
    expect(shell.names()).toContain("list_documents");
    expect([documents.status, documents.busy]).toEqual([status, false]);
  });

  it("does nothing for a cancelled dialog", async () => {
    shell = installFakeShell({ "plugin:dialog|open": () => null });
    await documents.addFiles();
    expect(shell.names()).toEqual(["plugin:dialog|open"]);
  });
});

describe("automatic certificate check", () => {
  it.each([
    [["lebenslauf", "anschreiben", "unbekannt"], false],
    [["lebenslauf", "weiterbildung"], true],
    [["zeugnis"], true],
  ])("kinds %j → checks: %s", async (kinds, checks) => {
    shell = installFakeShell({
      list_documents: () => kinds.map((kind, index) => ({ name: `d${index}.pdf`, size: 1, kind })),
      check_zeugnisse: () => report,
      check_zeugnisse_per_doc: () => [],
    });
    await documents.refresh();
    await settled();
    expect(shell.names().includes("check_zeugnisse")).toBe(checks);
  });

  it("stays silent when the check fails", async () => {
    shell = installFakeShell({ list_documents: () => [{ name: "z.pdf", size: 1, kind: "zeugnis" }], check_zeugnisse: fails("kaputt") });
    await documents.refresh();
    await settled();
    expect(documents.status).toBe("");
  });
});

describe("actions", () => {
  it.each<[string, Record<string, unknown>, string]>([
    ["scan empty", { imported: [], skipped: 0, scanned: 0 }, "Noch keine Dateien in der Ablage. Klick auf 🗂️ Ablage öffnen und leg deine Dokumente hinein."],
    ["scan nothing new", { imported: [], skipped: 4, scanned: 0 }, "✓ Alles aktuell — keine neuen Dateien."],
    ["scan new", { imported: [{ name: "a.pdf", size: 1, kind: "zeugnis" }], skipped: 4, scanned: 1 }, "✓ 1 importiert · 1 per Texterkennung gelesen · 4 übersprungen"],
  ])("%s", async (_case, summary, status) => {
    shell = installFakeShell({ scan_documents: () => summary, list_documents: () => [] });
    await documents.scan();
    expect(documents.status).toBe(status);
    expect(documents.busy).toBe(false);
  });

  it("reports nothing new while the only stored document stays unclear", async () => {
    const unclear = { name: "Scan.pdf", size: 9, kind: "unbekannt" };
    shell = installFakeShell({ scan_documents: () => ({ imported: [unclear], skipped: 0, scanned: 0 }), list_documents: () => [unclear] });
    await documents.refresh();
    await documents.scan();
    expect(documents.status).toBe("✓ Alles aktuell — keine neuen Dateien.");
  });

  it("names the originals folder of this system from the store's answer, asking once", async () => {
    documents.originalsFolder = "";
    shell = installFakeShell({ save_compare: () => "/home/anna/Dokumente/Merovant/Benutzer/anna/Modellvergleich" });
    await documents.findOriginalsFolder();
    await documents.findOriginalsFolder();
    expect(documents.originalsFolder).toBe("/home/anna/Dokumente/Merovant/Benutzer/anna/Originale");
    expect(shell.calls).toEqual([["save_compare", { items: [] }]]);
  });

  it("shows a failed split behind its prefix and a split into parts with their labels", async () => {
    shell = installFakeShell({ split_document: fails("Das PDF hat nur eine Seite."), list_documents: () => [] });
    await documents.split("a.pdf");
    expect(documents.status).toBe("Aufteilen fehlgeschlagen: Das PDF hat nur eine Seite.");
    shell.answer("split_document", () => [
      { name: "a-1.pdf", size: 1, kind: "arbeitszeugnis" },
      { name: "a-2.pdf", size: 1, kind: "weiterbildung" },
    ]);
    await documents.split("a.pdf");
    expect(documents.status).toBe(
      "✓ In 2 Einzeldokumente aufgeteilt (Arbeitszeugnis, Weiterbildung/Diplom). Jedes wird jetzt einzeln geprüft. Das Sammel-PDF bleibt erhalten — du kannst es bei Bedarf löschen.",
    );
    expect(documents.splitting).toBeNull();
  });

  const keptKinds = "Nicht lesbar, aufbewahrt als „/home/anna/.local/share/merovant/merovant_anna_doc_kinds.beschädigt-2026-01-04.json“: kein gültiges JSON";
  const keptTexts = "Nicht lesbar, aufbewahrt als „/home/anna/.local/share/merovant/merovant_anna_doc_text.beschädigt-2026-01-04.json“: ungültige UTF-8-Zeichenfolge an Byte 15";
  it.each<[string, unknown, string[]]>([
    ["nothing kept", null, []],
    ["the text cache kept", keptTexts, [`⚠️ Dokumente: ${keptTexts}`]],
    ["both maps kept", `${keptKinds}\n${keptTexts}`, [`⚠️ Dokumente: ${keptKinds}`, `⚠️ Dokumente: ${keptTexts}`]],
  ])("a saved clean-up with %s names what the store kept aside in the band", async (_case, answer, band) => {
    saves.reset();
    shell = installFakeShell({ apply_clean: () => answer, list_documents: () => [] });
    const result = { sinnvoll: true, qualitaet: "gut", art: "arbeitszeugnis", klartext: "Bereinigt", warnung: "" };
    documents.cleanResult = { name: "Scan.pdf", result };
    await documents.applyClean();
    expect(documents.status).toBe("✓ Aufbereiteter Text gespeichert — Kestrune nutzt ab jetzt die saubere Version.");
    expect(saves.kept).toEqual(band);
    saves.reset();
  });

  it("shows a clean-up the store could not save as a failure and keeps it to save again", async () => {
    saves.reset();
    shell = installFakeShell({
      apply_clean: fails("Speichern fehlgeschlagen: Kein Speicherplatz mehr frei (os error 28)"),
      list_documents: () => [],
    });
    const result = { sinnvoll: true, qualitaet: "gut", art: "arbeitszeugnis", klartext: "Bereinigt", warnung: "" };
    documents.cleanResult = { name: "Scan.pdf", result };
    await documents.applyClean();
    expect(documents.status).toBe("Speichern fehlgeschlagen: Kein Speicherplatz mehr frei (os error 28)");
    expect(documents.cleanResult).toEqual({ name: "Scan.pdf", result });
    expect(saves.kept).toEqual([]);
    shell.answer("apply_clean", fails("Leerer Text — nicht gespeichert."));
    await documents.applyClean();
    expect(documents.status).toBe("Speichern fehlgeschlagen: Leerer Text — nicht gespeichert.");
    documents.cleanResult = null;
  });

  it("proposes the suggested name, else the name without its extension, and renames", async () => {
    shell = installFakeShell({ suggest_document_name: () => "  ", list_documents: () => [] });
    await documents.startRename("Brief.docx");
    expect(documents.renameRow).toEqual({ name: "Brief.docx", value: "Brief" });
    shell.answer("suggest_document_name", () => " Arbeitszeugnis Muster AG 2019 ");
    await documents.startRename("Scan_0001.pdf");
    expect(documents.renameRow).toEqual({ name: "Scan_0001.pdf", value: "Arbeitszeugnis Muster AG 2019" });
    shell.answer("rename_document", fails("Bitte einen Namen angeben."));
    documents.renameRow = { name: "Scan_0001.pdf", value: ".pdf" };
    await documents.saveRename();
    expect(documents.status).toBe("Umbenennen fehlgeschlagen: Bitte einen Namen angeben.");
    expect(documents.renameRow).not.toBeNull();
    // The store names its step itself when the file cannot be renamed.
    shell.answer("rename_document", fails("Umbenennen fehlgeschlagen: Keine Berechtigung (os error 13)"));
    await documents.saveRename();
    expect(documents.status).toBe("Umbenennen fehlgeschlagen: Keine Berechtigung (os error 13)");
    shell.answer("rename_document", () => ({}));
    documents.renameRow = { name: "Scan_0001.pdf", value: " Zeugnis " };
    await documents.saveRename();
    expect(shell.calls.at(-2)).toEqual(["rename_document", { old: "Scan_0001.pdf", newName: "Zeugnis" }]);
    expect(documents.status).toBe("✓ Umbenannt.");
    expect(documents.renameRow).toBeNull();
  });

  it("refuses the clean-up without AI access", async () => {
    shell = installFakeShell();
    await documents.cleanUp("a.pdf", null);
    expect(documents.status).toBe("Kein KI-Schlüssel hinterlegt — in den Einstellungen eintragen.");
    localStorage.setItem("merovant_anthropic_key", "sk");
    shell.answer("document_text", () => " ");
    await documents.cleanUp("a.pdf", async () => ({ sinnvoll: true, qualitaet: "", art: "", klartext: "", warnung: "" }));
    expect(documents.status).toBe("Kein Text zum Aufbereiten gefunden — zuerst „Neu einlesen“ (Texterkennung).");
    shell.answer("document_text", () => "Text");
    await documents.cleanUp("a.pdf", async () => Promise.reject(new Error("HTTP 500")));
    expect(documents.status).toBe("Aufbereitung fehlgeschlagen: HTTP 500");
    expect(documents.cleaning).toBeNull();
  });

  it("names the certificate kinds only for the delete-all question and clears the reports after it", async () => {
    documents.list = [
      { name: "CV.pdf", size: 1, kind: "lebenslauf" },
      { name: "Zeugnis.pdf", size: 1, kind: "arbeitszeugnis" },
      { name: "Kurs.pdf", size: 1, kind: "weiterbildung" },
      { name: "Diplom.pdf", size: 1, kind: "zeugnis" },
      { name: "Brief.docx", size: 1, kind: "anschreiben" },
      { name: "Inserat.pdf", size: 1, kind: "stellenanzeige" },
      { name: "Scan.pdf", size: 1, kind: "unbekannt" },
      { name: "Foto.docx", size: 1, kind: "datei" },
    ];
    expect(documents.deletedByDeleteAll.map((entry) => entry.name)).toEqual(["Zeugnis.pdf", "Kurs.pdf", "Diplom.pdf"]);
    documents.askDeleteAll();
    expect(documents.deleteAllAsked).toBe(true);
    documents.report = report;
    shell = installFakeShell({ delete_zeugnisse: () => 3, list_documents: () => [{ name: "CV.pdf", size: 1, kind: "lebenslauf" }] });
    await documents.deleteAll();
    expect(documents.report).toBeNull();
    expect(localStorage.getItem("merovant_zeugnis_report")).toBe("");
    expect(documents.status).toBe(
      "✓ 3 Zeugnis-/Zertifikat-Datei(en) gelöscht. Der Lebenslauf und deine übrigen Dokumente bleiben. Deine Originale ausserhalb der App sind unberührt.",
    );
  });

  it("asks nothing when no certificate would be deleted, and says so", async () => {
    shell = installFakeShell();
    documents.list = [
      { name: "CV.pdf", size: 1, kind: "lebenslauf" },
      { name: "Brief.docx", size: 1, kind: "anschreiben" },
    ];
    documents.askDeleteAll();
    expect(documents.deleteAllAsked).toBe(false);
    expect([documents.status, documents.statusFrom]).toEqual([
      "In deinen Dokumenten liegen keine Arbeitszeugnisse, Diplome oder Zertifikate — es gibt nichts zu löschen.",
      "checker",
    ]);
    expect(shell.calls).toEqual([]);
  });

  // This pinned the old deletion, which asked nothing, erased the workspace's CV text and
  // reloaded the page (losing the pasted ad); the deletion now asks and keeps both.
  it.each([
    ["Abbrechen", false],
    ["Ja, löschen", true],
  ])("asks before deleting a CV, answered %j, and keeps the workspace's CV text either way", async (answer, deleted) => {
    localStorage.setItem("merovant_cv", "CV");
    const cvEntry = { name: "CV.pdf", size: 1, kind: "lebenslauf" };
    documents.list = [cvEntry];
    shell = installFakeShell({ "plugin:dialog|message": () => answer, list_documents: () => (deleted ? [] : [cvEntry]) });
    await documents.remove(cvEntry);
    const asked = shell.calls.find(([name]) => name === "plugin:dialog|message")?.[1];
    expect(asked).toEqual({
      message: "„CV.pdf“ (Lebenslauf) aus deinen Dokumenten löschen? Dein Lebenslauf-Text in der Bewerbung bleibt erhalten.",
      title: "Dokument löschen?",
      kind: "warning",
      buttons: { ok: "Ja, löschen", cancel: "Abbrechen" },
    });
    expect(shell.names().includes("delete_document")).toBe(deleted);
    expect(localStorage.getItem("merovant_cv")).toBe("CV");
    expect(documents.list).toEqual(deleted ? [] : [cvEntry]);
    expect(documents.status).toBe(deleted ? "✓ „CV.pdf“ gelöscht." : "");
  });

  it("names any other document without the CV's note, and drops what the block showed under it", async () => {
    const kept = { name: "Zeugnis B.pdf", size: 1, kind: "arbeitszeugnis" };
    documents.perDocument = [
      { name: "Zeugnis A.pdf", report },
      { name: "Zeugnis B.pdf", report },
    ];
    documents.renameRow = { name: "Zeugnis A.pdf", value: "x" };
    shell = installFakeShell({
      "plugin:dialog|message": () => "Ja, löschen",
      list_documents: () => [kept],
      check_zeugnisse: () => report,
      check_zeugnisse_per_doc: () => [{ name: "Zeugnis B.pdf", report }],
    });
    await documents.remove({ name: "Zeugnis A.pdf", size: 1, kind: "arbeitszeugnis" });
    expect(shell.calls.find(([name]) => name === "plugin:dialog|message")?.[1].message).toBe(
      "„Zeugnis A.pdf“ (Arbeitszeugnis) aus deinen Dokumenten löschen?",
    );
    expect(documents.renameRow).toBeNull();
    await vi.waitFor(() => expect(documents.perDocument.map((entry) => entry.name)).toEqual(["Zeugnis B.pdf"]));
  });

  it("clears the certificate reports once the last certificate is gone", async () => {
    documents.report = report;
    documents.perDocument = [{ name: "Z.pdf", report }];
    shell = installFakeShell({ "plugin:dialog|message": () => "Ja, löschen", list_documents: () => [] });
    await documents.remove({ name: "Z.pdf", size: 1, kind: "zeugnis" });
    expect([documents.report, documents.perDocument, localStorage.getItem("merovant_zeugnis_report")]).toEqual([null, [], ""]);
  });

  it.each([
    ["Löschen fehlgeschlagen: Keine Berechtigung (os error 13)", "Löschen fehlgeschlagen: Keine Berechtigung (os error 13)"],
    ["Ungültiger Dateiname", "Löschen fehlgeschlagen: Ungültiger Dateiname"],
  ])("says why the store refused a deletion: %j", async (refusal, line) => {
    const entry = { name: "Z.pdf", size: 1, kind: "zeugnis" };
    documents.list = [entry];
    shell = installFakeShell({ "plugin:dialog|message": () => "Ja, löschen", delete_document: fails(refusal) });
    await documents.remove(entry);
    expect([documents.status, documents.list]).toEqual([line, [entry]]);
  });

  it("says when the certificate check found no text", async () => {
    shell = installFakeShell({ check_zeugnisse: () => ({ ...report, chars: 12 }), check_zeugnisse_per_doc: () => [] });
    await documents.check();
    expect(documents.status).toBe("Keine Zeugnis-Texte gefunden — leg deine Arbeitszeugnisse in die Ablage und klick auf 🔄 Einlesen.");
    shell.answer("check_zeugnisse", fails("Dokumente-Ordner nicht gefunden"));
    await documents.check();
    expect(documents.status).toBe("Zeugnis-Prüfung fehlgeschlagen: Dokumente-Ordner nicht gefunden");
    expect(documents.checking).toBe(false);
  });
});
