import { render } from "@testing-library/svelte";
import { afterEach, describe, expect, it } from "vitest";
import { applications } from "../applications/applications.svelte";
import RavPrintView from "./RavPrintView.svelte";
import { numberedApplication as record } from "./testApplications";

afterEach(() => {
  applications.list = [];
});

describe("RAV print view", () => {
  it("gives every row, the three empty ones too, one cell per column", () => {
    applications.list = [record(2, { zuweisung: true }), record(1)];
    const { container } = render(RavPrintView);
    const table = container.querySelector("table.main")!;
    const columns = table.querySelectorAll("col").length;
    expect(columns).toBe(14);
    const rows = Array.from(table.querySelectorAll("tbody tr"));
    expect(rows).toHaveLength(2 + 3);
    expect(rows.map((row) => row.querySelectorAll("td").length)).toEqual([14, 14, 14, 14, 14]);
  });

  it("lists two records that share an id in rows of their own", () => {
    applications.list = [record(2, { id: "7" }), record(1, { id: "7" })];
    const { container } = render(RavPrintView);
    expect(container.querySelectorAll("table.main tbody tr")).toHaveLength(2 + 3);
  });
});
