import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { normaliseLink, openLink } from "./links";
import { workspace } from "../features/workspace/workspace.svelte";

describe("normaliseLink", () => {
  it.each([
    ["", ""],
    ["   ", ""],
    [" jobs.ch/stelle ", "https://jobs.ch/stelle"],
    ["http://firma.ch", "http://firma.ch"],
    ["HTTPS://Firma.ch", "HTTPS://Firma.ch"],
    ["Http://firma.ch ", "Http://firma.ch"],
    ["httpfirma.ch", "https://httpfirma.ch"],
    ["ftp://firma.ch", "https://ftp://firma.ch"],
    ["mailto:hr@firma.ch", "https://mailto:hr@firma.ch"],
  ])("%j → %j", (input, expected) => {
    expect(normaliseLink(input)).toBe(expected);
  });
});

describe("openLink", () => {
  let opened: string[];
  let windowOpen: ReturnType<typeof vi.fn>;

  beforeEach(() => {
    opened = [];
    windowOpen = vi.fn();
    vi.stubGlobal("open", windowOpen);
    workspace.jobUrl = "";
  });
  afterEach(() => {
    delete window.__merovant;
    vi.unstubAllGlobals();
    workspace.jobUrl = "";
  });

  function shell(answer: () => Promise<unknown>) {
    window.__merovant = {
      invoke: (name, args) => {
        if (name === "plugin:opener|open_url") opened.push(String(args?.url));
        return answer();
      },
      listen: () => () => {},
      channel: () => 0,
    };
  }

  it.each<[string, string | undefined, string, string[], string[]]>([
    ["the shell opens the link", "firma.ch", "", ["https://firma.ch"], []],
    ["no link given: the job link", undefined, " jobs.ch/1 ", ["https://jobs.ch/1"], []],
    ["an empty link does nothing", "", "jobs.ch/1", [], []],
    ["no link and no job link does nothing", undefined, "", [], []],
  ])("%s", async (_name, url, jobUrl, shellUrls, windowUrls) => {
    shell(async () => undefined);
    workspace.jobUrl = jobUrl;
    await openLink(url);
    expect(opened).toEqual(shellUrls);
    expect(windowOpen.mock.calls.map((call) => call[0])).toEqual(windowUrls);
  });

  it("falls back to a browser window when the shell refuses", async () => {
    shell(async () => Promise.reject("kein Programm"));
    await openLink("http://firma.ch");
    expect(opened).toEqual(["http://firma.ch"]);
    expect(windowOpen).toHaveBeenCalledWith("http://firma.ch", "_blank", "noopener,noreferrer");
  });

  it("opens a browser window outside the shell", async () => {
    await openLink("firma.ch");
    expect(windowOpen).toHaveBeenCalledWith("https://firma.ch", "_blank", "noopener,noreferrer");
  });

  it("does not reject when no window opens either", async () => {
    windowOpen.mockImplementation(() => {
      throw new Error("blocked");
    });
    await expect(openLink("firma.ch")).resolves.toBeUndefined();
  });
});
