import { render, screen } from "@testing-library/svelte";
import { afterEach, describe, expect, it } from "vitest";
import { applications, type Application } from "../applications/applications.svelte";
import StartScreen from "./StartScreen.svelte";

function record(id: string, fields: Partial<Application> = {}): Application {
  return { id, titel: "Koch", datum: "4.1.2026", job: "", status: "beworben", art: "", anschreiben: "", cv_optimiert: "", ...fields };
}

afterEach(() => {
  applications.list = [];
});

describe("start screen", () => {
  it("lists the latest applications even when two records share an id", () => {
    applications.list = [record("1", { firma: "Muster AG" }), record("1", { firma: "Beispiel GmbH" }), record("2"), record("3"), record("4")];
    render(StartScreen);
    const rows = screen.getByRole("heading", { name: "Letzte Bewerbungen" }).parentElement!.querySelectorAll("tbody tr");
    expect([...rows].map((row) => row.querySelector("b")?.textContent)).toEqual(["Muster AG", "Beispiel GmbH", "Koch", "Koch"]);
  });
});
