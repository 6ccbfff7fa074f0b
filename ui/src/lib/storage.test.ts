import { beforeEach, describe, expect, it, vi } from "vitest";
import { unreadableSecretStore } from "./fakeShell";
import {
  loadSecrets,
  resetSecretsForTests,
  secretLoadFailure,
  settleSecretStores,
  storageKeys,
  storageRead,
  storageReadJson,
  storageRemove,
  storageWrite,
} from "./storage";

beforeEach(() => {
  window.localStorage.clear();
  vi.restoreAllMocks();
});

describe("storage", () => {
  it("reads the stored text or the default", () => {
    expect(storageRead("merovant_cv", "")).toBe("");
    expect(storageWrite("merovant_cv", "Lebenslauf")).toBe(true);
    expect(storageRead("merovant_cv", "")).toBe("Lebenslauf");
  });

  it("gives the default for broken JSON and for storage errors", () => {
    storageWrite("merovant_bewerbungen", "[{");
    expect(storageReadJson("merovant_bewerbungen", [])).toEqual([]);
    vi.spyOn(Storage.prototype, "getItem").mockImplementation(() => {
      throw new Error("blocked");
    });
    expect(storageRead("merovant_model", "claude-sonnet-4-6")).toBe("claude-sonnet-4-6");
  });

  it("drops a write that the storage refuses", () => {
    vi.spyOn(Storage.prototype, "setItem").mockImplementation(() => {
      throw new Error("full");
    });
    expect(storageWrite("merovant_cv", "x")).toBe(false);
  });
});

describe("secrets inside the shell", () => {
  function fakeStore(initial: Record<string, string> = {}) {
    const held = { ...initial };
    return {
      held,
      load: vi.fn(async () => ({ ...held })),
      store: vi.fn(async (key: string, value: string) => {
        if (value === "") delete held[key];
        else held[key] = value;
      }),
    };
  }

  beforeEach(() => resetSecretsForTests());

  it("serves secrets from the store and keeps them out of local storage", async () => {
    const store = fakeStore({ merovant_anthropic_key: "sk-1" });
    await loadSecrets(store);
    expect(storageRead("merovant_anthropic_key", "")).toBe("sk-1");
    storageWrite("merovant_ki_token", "tok");
    storageWrite("merovant_model", "claude-haiku-4-5");
    expect(window.localStorage.getItem("merovant_ki_token")).toBeNull();
    expect(window.localStorage.getItem("merovant_model")).toBe("claude-haiku-4-5");
    expect(store.held.merovant_ki_token).toBe("tok");
    storageRemove("merovant_ki_token");
    expect(storageRead("merovant_ki_token", "")).toBe("");
    expect(store.held.merovant_ki_token).toBeUndefined();
  });

  it("moves a secret found in local storage once, and only after the store took it", async () => {
    window.localStorage.setItem("merovant_jooble_key", "j-1");
    const store = fakeStore();
    await loadSecrets(store);
    expect(store.held.merovant_jooble_key).toBe("j-1");
    expect(window.localStorage.getItem("merovant_jooble_key")).toBeNull();

    resetSecretsForTests();
    window.localStorage.setItem("merovant_zefix_pass", "geheim");
    const refusing = { load: async () => ({}), store: async () => Promise.reject("kein Speicher") };
    await loadSecrets(refusing);
    expect(window.localStorage.getItem("merovant_zefix_pass")).toBe("geheim");
    expect(storageRead("merovant_zefix_pass", "")).toBe("geheim");
  });

  it("lists stored and secret keys by prefix", async () => {
    await loadSecrets(fakeStore({ merovant_rapidapi_key: "r" }));
    storageWrite("merovant_cv", "x");
    expect(storageKeys("merovant_").sort()).toEqual(["merovant_cv", "merovant_rapidapi_key"]);
  });

  it("tells a failed load and a failed store, and loads again once a store went through", async () => {
    const store = unreadableSecretStore({ merovant_zefix_pass: "z" }, 10);
    await loadSecrets(store);
    expect(secretLoadFailure()).toBe("Geheime Einstellungen nicht lesbar: Die Datei ist zu gross.");
    expect(storageRead("merovant_zefix_pass", "")).toBe("");

    storageWrite("merovant_anthropic_key", "viel zu langer Wert");
    storageWrite("merovant_ki_token", "tok");
    expect(await settleSecretStores()).toBe("Geheime Einstellungen nicht gespeichert: Der Wert ist länger als 64 KiB.");
    // The failure is told once; the load is tried again only after stores that all went through.
    expect(store.loads).toBe(1);
    expect(await settleSecretStores()).toBeNull();
    expect(secretLoadFailure()).toBeNull();
    expect(storageRead("merovant_zefix_pass", "")).toBe("z");
    expect(storageRead("merovant_ki_token", "")).toBe("tok");
  });
});
