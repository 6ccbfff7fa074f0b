import { afterEach, describe, expect, it } from "vitest";
import { fails, installFakeShell, type FakeShell } from "../../lib/fakeShell";
import { reloadNotice, viewReload } from "./viewReload.svelte";

let shell: FakeShell | undefined;
afterEach(() => {
  shell?.uninstall();
  viewReload.close();
});

describe("the note after the shell reloaded the view", () => {
  it.each<[unknown, string | null]>([
    ["crashed", "Die Ansicht wurde neu geladen, weil sie abgestürzt ist. Deine Eingaben sind wieder da, soweit sie gespeichert waren."],
    ["memory", "Die Ansicht wurde neu geladen, weil sie mehr Arbeitsspeicher brauchte, als das System ihr gibt. Deine Eingaben sind wieder da, soweit sie gespeichert waren."],
    ["ended", "Die Ansicht wurde neu geladen, weil sie von aussen beendet wurde. Deine Eingaben sind wieder da, soweit sie gespeichert waren."],
    ["gpu-lost", "Die Ansicht wurde neu geladen, weil ihr Prozess beendet wurde. Deine Eingaben sind wieder da, soweit sie gespeichert waren."],
    ["toString", "Die Ansicht wurde neu geladen, weil ihr Prozess beendet wurde. Deine Eingaben sind wieder da, soweit sie gespeichert waren."],
    [null, null],
    ["", null],
    [3, null],
  ])("for the reason %j", (reason, note) => {
    expect(reloadNotice(reason)).toBe(note);
  });

  it("asks the shell once at start and stays until closed", async () => {
    shell = installFakeShell({ "plugin:app|reload_reason": () => "memory" });
    await viewReload.ask();
    expect(shell.calls).toEqual([["plugin:app|reload_reason", {}]]);
    expect(viewReload.notice).toContain("mehr Arbeitsspeicher");
    viewReload.close();
    expect(viewReload.notice).toBeNull();
  });

  it("shows nothing when the shell cannot answer", async () => {
    shell = installFakeShell({ "plugin:app|reload_reason": fails("Command plugin:app|reload_reason not found") });
    await viewReload.ask();
    expect(viewReload.notice).toBeNull();
  });
});
