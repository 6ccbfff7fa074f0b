import { afterEach, describe, expect, it } from "vitest";
import { fails, installFakeShell, type FakeShell } from "../../lib/fakeShell";
import { EmployerReadings } from "./employers.svelte";

let shell: FakeShell | null = null;
afterEach(() => {
  shell?.uninstall();
  shell = null;
});

const ad = "Lagerist/in 100%\nBrunnmatt Logistik AG, Lyss BE\nFür unser Verteilzentrum suchen wir …";

describe("employer readings", () => {
  it("asks the program once per ad and answers from its reading afterwards", async () => {
    shell = installFakeShell({ extract_employer: (args) => (args.job === ad ? "  Brunnmatt Logistik AG, Lyss BE " : "") });
    const readings = new EmployerReadings();
    expect(readings.of(ad)).toBeUndefined();
    expect(readings.of(ad)).toBeUndefined();
    expect(await readings.read(ad)).toBe("Brunnmatt Logistik AG, Lyss BE");
    expect(readings.of(ad)).toBe("Brunnmatt Logistik AG, Lyss BE");
    expect(shell.calls).toEqual([["extract_employer", { job: ad }]]);
  });

  it.each([
    ["a failed call", () => fails("Command extract_employer not found")],
    ["an answer that is no text", () => () => ({ name: "Muster AG" })],
  ])("counts %s as no employer", async (_, answer) => {
    shell = installFakeShell({ extract_employer: answer() });
    const readings = new EmployerReadings();
    expect(await readings.read(ad)).toBe("");
    expect(readings.of(ad)).toBe("");
  });

  it("reads without the program as no employer, and never asks for an empty ad", async () => {
    const readings = new EmployerReadings();
    expect(readings.of("  ")).toBe("");
    expect(await readings.read(ad)).toBe("");
  });

  it("reads all ads of a list together, each once", async () => {
    shell = installFakeShell({ extract_employer: (args) => (String(args.job).includes("Adler") ? "Hotel Adler" : "") });
    const readings = new EmployerReadings();
    const employerOf = await readings.readAll(["Koch\nHotel Adler", "", "Koch\nHotel Adler", "Koch\nWir suchen dich."]);
    expect([employerOf("Koch\nHotel Adler"), employerOf(""), employerOf("Koch\nWir suchen dich.")]).toEqual(["Hotel Adler", "", ""]);
    expect(shell.names()).toEqual(["extract_employer", "extract_employer"]);
  });
});
