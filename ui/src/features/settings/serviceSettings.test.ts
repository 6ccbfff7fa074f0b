import { beforeEach, describe, expect, it } from "vitest";
import { readServiceSettings, saveServiceSettings, type ServiceSettings } from "./serviceSettings";

beforeEach(() => localStorage.clear());

const blank: ServiceSettings = {
  apiKey: "",
  model: "",
  endpoint: "",
  direct: false,
  token: "",
  adzunaId: "",
  adzunaKey: "",
  joobleKey: "",
  rapidapiKey: "",
  careerjetAffid: "",
  zefixUser: "",
  zefixPass: "",
};

function stored(): Record<string, string> {
  return Object.fromEntries(Object.keys(localStorage).map((key) => [key, localStorage.getItem(key)!]));
}

describe("saveServiceSettings", () => {
  it("trims every value and removes the empty ones", () => {
    localStorage.setItem("merovant_jooble_key", "alt");
    saveServiceSettings({
      ...blank,
      apiKey: "  sk-ant-1 ",
      model: " claude-opus-4-8 ",
      endpoint: " https://ki.example.ch/v1/messages ",
      adzunaId: "id\n",
      zefixUser: " anna ",
    });
    expect(stored()).toEqual({
      merovant_anthropic_key: "sk-ant-1",
      merovant_model: "claude-opus-4-8",
      merovant_ki_endpoint: "https://ki.example.ch/v1/messages",
      merovant_adzuna_id: "id",
      merovant_zefix_user: "anna",
    });
  });

  it("keeps direct mode as a blank endpoint, which the start leaves alone", () => {
    saveServiceSettings({ ...blank, direct: true, endpoint: "https://ki.example.ch" });
    expect(localStorage.getItem("merovant_ki_endpoint")).toBe(" ");
    expect(readServiceSettings()).toMatchObject({ direct: true, endpoint: "", model: "claude-sonnet-4-6" });
  });
});
