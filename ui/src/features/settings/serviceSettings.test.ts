import { beforeEach, describe, expect, it } from "vitest";
import { endpointProblem, readServiceSettings, saveServiceSettings, type ServiceSettings } from "./serviceSettings";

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

describe("endpointProblem", () => {
  it.each([
    ["https://ki.example.ch/ki/v1/messages", false, ""],
    [" HTTP://127.0.0.1:8080/v1/messages ", false, ""],
    ["", false, ""],
    ["ki.example.ch/v1/messages", true, ""],
    [
      "ki.example.ch/v1/messages",
      false,
      'Nicht gespeichert: Die Endpunkt-Adresse „ki.example.ch/v1/messages" muss mit „https://" oder „http://" beginnen (z. B. https://…/v1/messages).',
    ],
    [
      "https://ki example.ch/v1",
      false,
      'Nicht gespeichert: „https://ki example.ch/v1" ist keine gültige Endpunkt-Adresse — bitte auf Leerzeichen und Tippfehler prüfen (z. B. https://…/v1/messages).',
    ],
  ])("%j (direct %s)", (endpoint, direct, problem) => {
    expect(endpointProblem({ endpoint, direct })).toBe(problem);
  });
});
