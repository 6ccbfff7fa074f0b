import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { fails, installFakeShell, type FakeShell } from "../../lib/fakeShell";
import { nearlyFullStorage, storedEntries as stored } from "../../lib/testStorage";
import { manualClock } from "../ai/testClock";
import { applications } from "../applications/applications.svelte";
import { journal } from "../applications/journal.svelte";
import { RETRY_MS, saves } from "../frame/saves.svelte";
import { profile } from "../profile/profile.svelte";
import { userMessages, users, type UserInfo } from "./users.svelte";

const anna: UserInfo = { slug: "anna", name: "Anna", has_password: false, active: true };
const bert: UserInfo = { slug: "bert", name: "Bert", has_password: true, active: false };
const carla: UserInfo = { slug: "carla", name: "Carla", has_password: false, active: false };

let shell: FakeShell;
let reload: ReturnType<typeof vi.fn>;

beforeEach(() => {
  localStorage.clear();
  users.list = [anna, bert, carla];
  users.closeDialog();
  users.status = "";
  reload = vi.fn();
  users.useReload(reload);
});
afterEach(() => {
  shell.uninstall();
  vi.restoreAllMocks();
});


function dialogAnswers(pressed: string) {
  return { "plugin:dialog|message": () => pressed };
}

describe("switching", () => {
  it("says \"Falsches Passwort.\" for a wrong password and keeps the dialog open", async () => {
    shell = installFakeShell({ switch_user: fails("Falsches Passwort") });
    await users.pick(bert);
    expect(users.dialog?.kind).toBe("switch");
    users.dialogInput = "falsch";
    await users.confirmDialog();
    expect(users.dialogError).toBe("Falsches Passwort.");
    expect(users.dialog).not.toBeNull();
    expect(reload).not.toHaveBeenCalled();
    users.typed();
    expect(users.dialogError).toBe("");
  });

  it("keeps the leaving account's copies and reloads after the right password", async () => {
    localStorage.setItem("merovant_cv", "Annas CV");
    localStorage.setItem("merovant_u_bert_cv", "Berts CV");
    shell = installFakeShell();
    await users.pick(bert);
    users.dialogInput = "geheim";
    await users.confirmDialog();
    expect(shell.calls).toEqual([["switch_user", { slug: "bert", password: "geheim" }]]);
    expect(localStorage.getItem("merovant_cv")).toBe("Berts CV");
    expect(localStorage.getItem("merovant_u_anna_cv")).toBe("Annas CV");
    expect(reload).toHaveBeenCalledOnce();
  });

  it("switches to an unprotected account at once and ignores a failure", async () => {
    shell = installFakeShell({ switch_user: fails("Benutzer nicht gefunden") });
    await users.pick(carla);
    expect(reload).not.toHaveBeenCalled();
    shell.answer("switch_user", () => null);
    await users.pick(carla);
    expect(shell.calls.at(-1)).toEqual(["switch_user", { slug: "carla", password: null }]);
    expect(reload).toHaveBeenCalledOnce();
  });

  it.each([
    ["without a password", carla, ""],
    ["with a password", bert, "geheim"],
  ])("stops %s before the store switches when the storage cannot keep the CV", async (_, target, password) => {
    localStorage.setItem("merovant_cv", "x".repeat(200_000));
    localStorage.setItem("merovant_edit_letter", "Brief");
    const before = stored();
    nearlyFullStorage();
    shell = installFakeShell();
    await users.pick(target);
    if (target.has_password) {
      users.dialogInput = password;
      await users.confirmDialog();
      expect(users.dialogError).toBe(userMessages.switchStopped);
    } else {
      expect(users.status).toBe(userMessages.switchStopped);
    }
    expect(shell.names()).toEqual([]);
    expect(stored()).toEqual(before);
    expect(reload).not.toHaveBeenCalled();
  });

  it("drops the fresh copies again when the store refuses the switch", async () => {
    localStorage.setItem("merovant_cv", "Annas CV");
    shell = installFakeShell({ switch_user: fails("Falsches Passwort") });
    await users.pick(bert);
    users.dialogInput = "falsch";
    await users.confirmDialog();
    expect(stored()).toEqual({ merovant_cv: "Annas CV" });
  });

  it("switches once on a double click and keeps the leaving account's copies", async () => {
    localStorage.setItem("merovant_cv", "Annas CV");
    localStorage.setItem("merovant_u_carla_cv", "Carlas CV");
    shell = installFakeShell();
    await Promise.all([users.pick(carla), users.pick(carla)]);
    expect(shell.names()).toEqual(["switch_user"]);
    expect(localStorage.getItem("merovant_u_anna_cv")).toBe("Annas CV");
    expect(localStorage.getItem("merovant_cv")).toBe("Carlas CV");
    expect(reload).toHaveBeenCalledOnce();
  });
});

describe("passwords and names", () => {
  it("removes a password with the current one and shows the store's text otherwise", async () => {
    shell = installFakeShell({ set_user_password: fails("Falsches Passwort"), list_users: () => [anna, bert, carla] });
    users.openRemovePassword(bert);
    users.dialogInput = "falsch";
    await users.confirmDialog();
    expect(shell.calls[0]).toEqual(["set_user_password", { slug: "bert", password: "", current: "falsch" }]);
    expect(users.dialogError).toBe("Falsches Passwort");
    shell.answer("set_user_password", () => null);
    await users.confirmDialog();
    expect(users.dialog).toBeNull();
    expect(shell.names().at(-1)).toBe("list_users");
  });

  it("asks a protected inactive account's password before renaming and sends it", async () => {
    shell = installFakeShell({ list_users: () => [anna, { ...bert, name: "Bruno" }, carla] });
    users.openRename(bert);
    expect(users.dialog?.kind).toBe("askRename");
    users.dialogInput = "geheim";
    await users.confirmDialog();
    expect(users.dialog).toMatchObject({ kind: "rename", password: "geheim" });
    expect(users.dialogInput).toBe("Bert");
    users.dialogInput = "Bruno";
    await users.confirmDialog();
    expect(shell.calls[0]).toEqual(["rename_user", { slug: "bert", newName: "Bruno", password: "geheim" }]);
    expect(users.list[1].name).toBe("Bruno");
  });

  it("renames an unprotected account without a password", async () => {
    shell = installFakeShell({ list_users: () => [anna] });
    users.openRename(carla);
    expect(users.dialog).toMatchObject({ kind: "rename", password: null });
    await users.confirmDialog();
    expect(shell.calls[0]).toEqual(["rename_user", { slug: "carla", newName: "Carla", password: null }]);
  });

  it("reports a failed creation on the users screen and clears it with the next try", async () => {
    shell = installFakeShell({ create_user: fails("Ordner nicht erstellbar: Keine Berechtigung"), list_users: () => [anna] });
    users.newName = "  Dora ";
    await users.create();
    expect(shell.calls[0]).toEqual(["create_user", { name: "Dora" }]);
    expect(users.status).toBe("Benutzer anlegen fehlgeschlagen: Ordner nicht erstellbar: Keine Berechtigung");
    expect(users.newName).toBe("  Dora ");
    shell.answer("create_user", () => null);
    await users.create();
    expect(users.status).toBe("");
  });

  it("creates one account on a double click", async () => {
    shell = installFakeShell({ list_users: () => [anna, bert, carla, { ...carla, slug: "dora", name: "Dora" }] });
    users.newName = "Dora";
    await Promise.all([users.create(), users.create()]);
    expect(shell.names().filter((name) => name === "create_user")).toHaveLength(1);
    expect(users.newName).toBe("");
  });
});

describe("deleting", () => {
  it("asks, then the password of a protected inactive account, and refreshes", async () => {
    localStorage.setItem("merovant_u_bert_cv", "Berts CV");
    shell = installFakeShell({ ...dialogAnswers("Ja, löschen"), list_users: () => [anna, carla] });
    await users.remove(bert);
    expect(users.dialog?.kind).toBe("askDelete");
    users.dialogInput = "geheim";
    await users.confirmDialog();
    expect(shell.calls[1]).toEqual(["delete_user", { slug: "bert", password: "geheim" }]);
    expect(localStorage.getItem("merovant_u_bert_cv")).toBeNull();
    expect(users.list).toEqual([anna, carla]);
    expect(reload).not.toHaveBeenCalled();
  });

  it("keeps the password dialog open with the store's text after a wrong password", async () => {
    shell = installFakeShell({ ...dialogAnswers("Ja, löschen"), delete_user: fails("Falsches Passwort") });
    await users.remove(bert);
    users.dialogInput = "falsch";
    await users.confirmDialog();
    expect(users.dialog?.kind).toBe("askDelete");
    expect(users.dialogError).toBe("Falsches Passwort");
    expect(shell.names()).toEqual(["plugin:dialog|message", "delete_user"]);
  });

  it("asks no password when the user says no", async () => {
    shell = installFakeShell(dialogAnswers("Abbrechen"));
    await users.remove(bert);
    expect(users.dialog).toBeNull();
    expect(shell.names()).toEqual(["plugin:dialog|message"]);
  });

  it("reloads as the remaining account after deleting the active one", async () => {
    localStorage.setItem("merovant_cv", "Annas CV");
    localStorage.setItem("merovant_u_carla_cv", "Carlas CV");
    shell = installFakeShell({ ...dialogAnswers("Ja, löschen"), list_users: () => [{ ...carla, active: true }] });
    users.list = [anna, carla];
    await users.remove(anna);
    expect(shell.calls[1]).toEqual(["delete_user", { slug: "anna", password: null }]);
    expect(localStorage.getItem("merovant_cv")).toBe("Carlas CV");
    expect(localStorage.getItem("merovant_u_anna_cv")).toBeNull();
    expect(reload).toHaveBeenCalledOnce();
  });

  it("shows the store's refusal in a message dialog", async () => {
    shell = installFakeShell({
      "plugin:dialog|message": (args) => (args.title === "Benutzer löschen?" ? "Ja, löschen" : "Ok"),
      delete_user: fails("Der letzte Benutzer kann nicht gelöscht werden."),
    });
    await users.remove(carla);
    expect(shell.calls.at(-1)).toEqual([
      "plugin:dialog|message",
      { message: "Der letzte Benutzer kann nicht gelöscht werden.", title: "Löschen nicht möglich", kind: "error", buttons: "Ok" },
    ]);
  });

  it("does nothing when the user says no", async () => {
    shell = installFakeShell(dialogAnswers("Abbrechen"));
    await users.remove(carla);
    expect(shell.names()).toEqual(["plugin:dialog|message"]);
  });
});

async function settled(): Promise<void> {
  for (let turn = 0; turn < 10; turn++) await new Promise((resolve) => setTimeout(resolve, 0));
}

// A save that failed is tried again every few seconds. Once the page begins to leave its
// account, the store may already be the next account's: nothing of this one goes there.
describe("leaving the account while saves fail", () => {
  const DISK_FULL = "Speichern fehlgeschlagen: Kein Speicherplatz mehr frei (os error 28)";
  const record = { id: "1", titel: "Köchin", datum: "4.1.2026", job: "", status: "beworben", art: "Brieflich", anschreiben: "", cv_optimiert: "" };

  it.each<[string, string, () => Promise<void>]>([
    ["a switch", "switch_user", () => users.pick(carla)],
    ["deleting the active account", "delete_user", () => users.remove(anna)],
  ])("sends nothing once %s began, and everything again when the account stays", async (_, command, leave) => {
    const clock = manualClock();
    saves.reset(clock);
    journal.reset(clock);
    applications.list = [];
    let full = true;
    let answer: ((failure: string | null) => void) | null = null;
    const refused = () => (full ? Promise.reject(DISK_FULL) : null);
    shell = installFakeShell({
      ...dialogAnswers("Ja, löschen"),
      update_applications: refused,
      save_app_data: refused,
      [command]: () => new Promise((resolve, reject) => (answer = (failure) => (failure === null ? resolve(null) : reject(failure)))),
    });
    applications.add(record);
    profile.setField("vorname", "Anna");
    await settled();
    expect(saves.lines).toHaveLength(2);
    const leaving = leave();
    await vi.waitFor(() => expect(answer).not.toBeNull());
    // Room again while the store changes the account: the retries must wait.
    full = false;
    const before = shell.calls.length;
    for (let round = 0; round < 3; round++) {
      clock.advance(RETRY_MS);
      await settled();
    }
    expect(shell.calls.slice(before)).toEqual([]);
    answer!("Benutzer nicht gefunden");
    await leaving;
    expect(reload).not.toHaveBeenCalled();
    // The account stays: what failed goes to its store now.
    await vi.waitFor(() => expect(saves.lines).toEqual([]));
    const saved = shell.calls.slice(before).filter(([name]) => name === "save_app_data" || name === "update_applications");
    expect(saved.map(([name]) => name).sort()).toEqual(["save_app_data", "update_applications"]);
    expect(shell.argsOf("save_app_data").at(-1)).toEqual({ name: "Profil", json: '{"vorname":"Anna"}' });
  });

  // Closed while the store switches, the window waits until the page's copies are the next
  // account's: a start after it would otherwise show this account's copies as the next one's.
  it("lets a close of the window wait for a switch under way", async () => {
    const clock = manualClock();
    saves.reset(clock);
    journal.reset(clock);
    localStorage.setItem("merovant_cv", "Annas CV");
    localStorage.setItem("merovant_u_carla_cv", "Carlas CV");
    let answer = () => {};
    shell = installFakeShell({ switch_user: () => new Promise((resolve) => (answer = () => resolve(null))) });
    const switching = users.pick(carla);
    await vi.waitFor(() => expect(shell.names()).toEqual(["switch_user"]));
    let closed = false;
    const closing = saves.flushAll().then(() => (closed = true));
    await settled();
    expect(closed).toBe(false);
    answer();
    await Promise.all([switching, closing]);
    expect(reload).toHaveBeenCalledOnce();
    expect(localStorage.getItem("merovant_cv")).toBe("Carlas CV");
    expect(shell.names()).toEqual(["switch_user"]);
  });
});
