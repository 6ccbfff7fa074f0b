// @vitest-environment node
import { describe, expect, it } from "vitest";
import { fontCharacters } from "./fillForm";
import { fillPlan } from "./fillPlan";
import { characterName } from "../../lib/characterName";
import {
  fieldLabel,
  inDrawableForms,
  undrawableCharacters,
  undrawableFields,
  withoutUndrawable,
} from "./formCharacters";
import { numberedApplication as record } from "./testApplications";
import { formFontBytes } from "../../../vite/formFont";

const drawable = fontCharacters(formFontBytes());
const now = new Date(2026, 0, 20);

describe("the form's font", () => {
  // Names of applicants and addressees in Switzerland, in every script they are written in.
  it.each([
    ["Serbian and Croatian", "Herr Dragan Đorđević, Kovačević, Ćirić"],
    ["Turkish", "Şahin Öztürk, İğdır, ılık, Çağlar"],
    ["Polish", "Łukasiewicz Żaneta Gęś, Źdźbło"],
    ["Romanian", "Ștefan Țăran, Brătianu, Șerban (and the cedilla forms Ş ţ)"],
    ["Czech and Slovak", "Dvořák Šťastný Růžička, Ľubomír Ďurica"],
    ["Vietnamese", "Nguyễn Văn Đức, Trường Hồ Chí Minh, Phạm Thị Ngọc Ánh, Lê Quỳnh"],
    ["Greek", "Παπαδόπουλος Ελένη, Ἀθῆναι, Ωμέγα"],
    ["Cyrillic", "Пётр Жуков, Ольга Щербакова, Їжак Ґанок, Ђорђе Љубић"],
    ["Hungarian and the rest of Latin", "Ő Ű ő ű Ø Å Æ Þ ð ß ẞ ĳ Ŋ"],
    ["French punctuation", "« Bonjour » ; : ! ? – — … ’ ‚ „ “ ” ‹ › € ‰"],
    ["Albanian", "Dritë Çeku, Mirëlinda Hoxha, Ëngjëll"],
    ["Icelandic", "Guðrún Þórsdóttir, Ægir Sæmundsson"],
    ["Sámi", "Máret Ánde Sárá Ŋuolla, Čuđet Ŧuomas, Ǥiella Ǯ ǯ Ǩ ǩ"],
    ["Arabic and Tamil names written in Latin", "Muhammad al-Ḥasan ibn ʿAlī, Murugan Thirunavukkarasu"],
    ["spaces of every width", "5\u00A0000 Fr. · 38\u202F% · A\u2009B\u2007C"],
  ])("draws %s", (_script, text) => {
    expect(undrawableCharacters(text, drawable)).toEqual([]);
  });

  it("lacks emoji, Chinese and the check mark, each named once", () => {
    expect(undrawableCharacters("Koch 🍳🍳 王 ✓ fertig", drawable)).toEqual(["🍳", "王", "✓"]);
  });

  // Hebrew letters it holds, and the fill draws them in their order.
  it.each([
    ["Hebrew beside Latin", "Herr כהן Cohen"],
    ["Hebrew with digits and a maqaf", "רחוב הרצל 12, בן־גוריון"],
  ])("draws %s", (_script, text) => {
    expect(undrawableCharacters(text, drawable)).toEqual([]);
  });

  // What the form's library cannot join or place: Arabic letters (which the font lacks too),
  // Hebrew points, Tamil.
  it.each([
    ["Arabic", "محمد, Bern", ["م", "ح", "د"]],
    ["Hebrew points", "שָׂרָה", ["\u05B8", "\u05C2"]],
    ["Tamil", "முருகன்", ["ம", "ு", "ர", "க", "ன", "்"]],
  ])("names %s", (_script, text, characters) => {
    expect(undrawableCharacters(text, drawable)).toEqual(characters);
  });
});

describe("undrawable fields", () => {
  const plan = fillPlan(
    [record(2, { titel: "Koch 🍳 im Hotel", firma: "Hotel Adler" }), record(1, { firma: "王 Trading  AG" })],
    { vorname: "Jelena", nachname: "Kovačević" },
    now,
  );

  it("are the fields whose values hold such a character, with them", () => {
    expect(undrawableFields(plan, drawable)).toEqual([
      { name: "Firma Adresse_1", value: "王 Trading  AG", characters: ["王"] },
      { name: "Stellenbezeichnung_2", value: "Koch 🍳 im Hotel", characters: ["🍳"] },
    ]);
  });

  it("lose only those characters when the user saves without them", () => {
    const kept = new Map(withoutUndrawable(plan, drawable).texts);
    // The spaces the user typed stay; where the character stood between two, one stays.
    expect(kept.get("Firma Adresse_1")).toBe("Trading  AG");
    expect(kept.get("Stellenbezeichnung_2")).toBe("Koch im Hotel");
    expect(kept.get("Name und Vorname")).toBe("Kovačević Jelena");
    expect(kept.get("Tag-Monat 1")).toBe(new Map(plan.texts).get("Tag-Monat 1"));
    expect(kept.get("Tag-Monat 1")).toContain("  ");
  });

  it.each([
    ["a contact of only such letters, with its form of address", { firma: "Müller AG", kontakt: "Herr 王伟", telefon: "044 000 00 00" }, "Müller AG, 044 000 00 00"],
    ["a firm of only such letters, with the comma after it", { firma: "北京贸易", adresse: "Bahnhofstrasse 1" }, "Bahnhofstrasse 1"],
    ["a contact with a title", { firma: "Spital AG", kontakt: "Frau Dr. 李" }, "Spital AG"],
    ["a contact that keeps a name", { firma: "Spital AG", kontakt: "Frau 李 Meier" }, "Spital AG, Frau Meier"],
    ["a form of address the user typed alone", { firma: "Spital AG 🏥", kontakt: "Herr" }, "Spital AG, Herr"],
  ])("drop %s", (_case, fields, kept) => {
    const typed = fillPlan([record(1, fields)], {}, now);
    expect(new Map(withoutUndrawable(typed, drawable).texts).get("Firma Adresse_1")).toBe(kept);
  });

  it("leave out what draws nothing and take the look-alike the font has for what it lacks", () => {
    const typed = fillPlan(
      [record(1, { titel: "Lager\u00ADmitarbeiter\u200B/in", firma: "Meier\u2011Müller\u2060 AG", kontakt: "\uFEFFZoë" })],
      {},
      now,
    );
    const drawn = new Map(inDrawableForms(typed, drawable).texts);
    expect(drawn.get("Stellenbezeichnung_1")).toBe("Lagermitarbeiter/in");
    expect(drawn.get("Firma Adresse_1")).toBe("Meier\u2010Müller AG, Zoë");
    expect(undrawableFields(inDrawableForms(typed, drawable), drawable)).toEqual([]);
  });

  it("combine a letter and its accent as the font draws them", () => {
    const typed = fillPlan([record(1, { firma: "Mu\u0308ller AG" })], {}, now);
    expect(new Map(typed.texts).get("Firma Adresse_1")).toBe("Müller AG");
    expect(undrawableFields(typed, drawable)).toEqual([]);
  });
});

describe("names in the message", () => {
  it.each([
    ["Firma Adresse_7", "Zeile 7, Firma"],
    ["Stellenbezeichnung_12", "Zeile 12, Stellenbezeichnung"],
    ["Tag-Monat 3", "Zeile 3, Datum"],
    ["Name und Vorname", "Name und Vorname"],
    ["AHVNr", "AHV-Nr."],
  ])("of the field %s: %s", (name, label) => {
    expect(fieldLabel(name)).toBe(label);
  });

  it.each([
    ["🍳", "„🍳“"],
    ["\u200B", "U+200B"],
    ["\u0301", "U+0301"],
    ["\u00A0", "U+00A0"],
  ])("of the character %s: %s", (character, name) => {
    expect(characterName(character)).toBe(name);
  });
});
