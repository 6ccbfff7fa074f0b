import { describe, expect, it } from "vitest";
import type { Application } from "./applications.svelte";
import { jobRoomChoices, jobRoomFields } from "./jobRoom";

function record(fields: Partial<Application>): Application {
  return { id: "1", titel: "Koch", datum: "4.1.2026", job: "", status: "beworben", art: "", anschreiben: "", cv_optimiert: "", ...fields };
}

describe("jobRoomFields", () => {
  it.each([
    [record({}), "Wann=4.1.2026 | Stelle=Koch"],
    [record({ job: "Koch\nHotel Adler — Bern" }), "Wann=4.1.2026 | Wo (Firma)=Hotel Adler — Bern | Stelle=Koch"],
    [record({ job: "Koch\nWir suchen einen Koch." }), "Wann=4.1.2026 | Stelle=Koch"],
    [
      record({ firma: "Hotel Adler", url: "https://adler.ch/job", plzort: "3000 Bern", kontakt: " ", email: "a@b.ch", telefon: "031 000 00 00" }),
      "Wann=4.1.2026 | Wo (Firma)=Hotel Adler | Stelle=Koch | Link=https://adler.ch/job | PLZ/Ort=3000 Bern | E-Mail=a@b.ch | Tel.=031 000 00 00",
    ],
  ])("%#", (entry, shown) => {
    expect(
      jobRoomFields(entry, (job) => (job.includes("Hotel Adler") ? "Hotel Adler — Bern" : ""))
        .map((field) => `${field.label}=${field.value}`)
        .join(" | "),
    ).toBe(shown);
  });
});

describe("jobRoomChoices", () => {
  it.each([
    [record({}), { way: "Elektronisch", assigned: "Nein", workload: "", result: "Noch offen" }],
    [
      record({ art: "Brieflich", zuweisung: true, job: "Pensum 60%", status: "Zusage" }),
      { way: "Brieflich", assigned: "Ja", workload: "Teilzeit (60%)", result: "Anstellung" },
    ],
  ])("%#", (entry, choices) => {
    expect(jobRoomChoices(entry)).toEqual(choices);
  });
});
