// The studio's CV result, the user's edit of it and the draft typed into its inputs are kept
// over a restart like the workspace's editors; an incomplete answer changes none of them.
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

  it("keeps what the user typed into the inputs, and shows the CV to improve after a restart", async () => {
    const typing = await restarted();
    typing.input = "ANNA MUSTER\nLogistikerin";
    typing.freeText = "Stapler seit 2020";
    typing.form.sprachen = "Deutsch, Englisch B2";
    typing.form.ausbildung = "Logistikerin EFZ";
    const studio = await restarted();
    expect([studio.input, studio.freeText, { ...studio.form }]).toEqual([
      "ANNA MUSTER\nLogistikerin",
      "Stapler seit 2020",
      { berufserfahrung: "", ausbildung: "Logistikerin EFZ", kenntnisse: "", sprachen: "Deutsch, Englisch B2" },
    ]);
    const { render, within } = await import("@testing-library/svelte");
    const { container } = render((await import("./StudioScreen.svelte")).default);
    expect((within(container).getByRole("textbox", { name: "Dein Lebenslauf" }) as HTMLTextAreaElement).value).toBe(
      "ANNA MUSTER\nLogistikerin",
    );
  });

  it("keeps a loaded CV as loaded: a later load replaces it without asking", async () => {
    (await restarted()).loadInput("CV aus den Dokumenten");
    const studio = await restarted();
    expect(studio.inputChange("neu")).toMatchObject({ current: "CV aus den Dokumenten", loaded: "CV aus den Dokumenten" });
  });

  it.each([
    ["nothing", null],
    ["no JSON", "{halb"],
    ["parts of another kind", JSON.stringify({ input: 5, freeText: ["x"], form: "Deutsch", inputLoaded: 1 })],
  ])("starts with empty inputs from a draft of %s", async (_, stored) => {
    if (stored !== null) localStorage.setItem("merovant_studio_draft", stored);
    const studio = await restarted();
    expect([studio.input, studio.freeText, studio.form.sprachen, studio.inputChange("x").loaded]).toEqual(["", "", "", null]);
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
