// The studio's CV result and the user's edit of it are kept over a restart like the
// workspace's editors; an incomplete answer changes neither.
import { beforeEach, describe, expect, it, vi } from "vitest";
import type { CvResult } from "../ai";
import { installFakeShell } from "../../lib/fakeShell";

const RESULT_KEY = "merovant_studio_result";
const CV_KEY = "merovant_studio_cv";
const improved: CvResult = {
  cv: "ANNA MUSTER\nLogistikerin EFZ\n\nBERUFSERFAHRUNG\n2019–heute Lagerlogistik, Beispiel AG",
  aenderungen: ["Profil gestrafft"],
  rueckfragen: [{ punkt: "Stapler", frage: "Seit wann?", beispiel: "2020" }],
  hinweise: "Sprachen ergänzen.",
  kuerzungen: [],
};
const EDITED = improved.cv + "\n\nWEITERBILDUNG\n2025 Staplerkurs";

// A restart: the page's modules are read anew over the same local storage.
async function restarted() {
  vi.resetModules();
  return (await import("./studio.svelte")).studio;
}

beforeEach(() => {
  localStorage.clear();
});

describe("the studio over a restart", () => {
  it.each([
    ["the result as it came", (studio: Awaited<ReturnType<typeof restarted>>) => studio.screen.accept(improved), improved.cv],
    [
      "the result with a hand edit",
      (studio: Awaited<ReturnType<typeof restarted>>) => {
        studio.screen.accept(improved);
        studio.working = EDITED;
      },
      EDITED,
    ],
  ])("keeps %s", async (_, work, working) => {
    work(await restarted());
    expect(JSON.parse(localStorage.getItem(RESULT_KEY)!)).toEqual(improved);
    expect(localStorage.getItem(CV_KEY)).toBe(working);
    const studio = await restarted();
    expect([studio.result, studio.working]).toEqual([improved, working]);
  });

  it("shows the kept result and edit on the studio screen after a restart", async () => {
    (await restarted()).screen.accept(improved);
    (await restarted()).working = EDITED;
    await restarted();
    // The screen and the library that shows it, of the restarted page.
    const { render, screen } = await import("@testing-library/svelte");
    render((await import("./StudioScreen.svelte")).default);
    expect((screen.getByRole("textbox", { name: "Dein Lebenslauf (bearbeitbar)" }) as HTMLTextAreaElement).value).toBe(EDITED);
    expect(screen.getByText("Seit wann?")).toBeTruthy();
  });

  it.each([
    ["nothing kept", null, null],
    ["a result that is no JSON", "{halb", null],
    ["a result of another shape", JSON.stringify({ text: "alt" }), null],
    ["a result without its CV", JSON.stringify({ ...improved, cv: undefined }), null],
  ])("starts without a result from %s", async (_, stored, expected) => {
    if (stored !== null) localStorage.setItem(RESULT_KEY, stored);
    expect((await restarted()).result).toBe(expected);
  });

  it("forgets the result once it is cleared", async () => {
    const studio = await restarted();
    studio.screen.accept(improved);
    studio.result = null;
    expect(localStorage.getItem(RESULT_KEY)).toBeNull();
    expect((await restarted()).result).toBeNull();
  });

  it("an incomplete answer leaves the result, the edit and what is kept of them", async () => {
    const studio = await restarted();
    studio.screen.accept(improved);
    studio.working = EDITED;
    const kept = [localStorage.getItem(RESULT_KEY), localStorage.getItem(CV_KEY)];
    localStorage.setItem("merovant_ki_endpoint", "http://127.0.0.1:9/ki/v1/messages");
    const cutOff = JSON.stringify({ content: [{ type: "tool_use", name: "lebenslauf", input: { ...improved, cv: "ANNA" } }], stop_reason: "max_tokens" });
    const shell = installFakeShell({
      ai_post: () => ({ status: 200, body: cutOff }),
      documents_text: () => "",
      "plugin:dialog|message": (args) => (args.buttons as { ok: string }).ok,
    });
    studio.input = EDITED;
    await studio.generate();
    shell.uninstall();
    expect(studio.messageAt("main")).toBe("Lebenslauf-KI fehlgeschlagen: Unvollständige KI-Antwort — bitte nochmals versuchen.");
    expect([studio.result, studio.working]).toEqual([improved, EDITED]);
    expect([localStorage.getItem(RESULT_KEY), localStorage.getItem(CV_KEY)]).toEqual(kept);
  });
});
