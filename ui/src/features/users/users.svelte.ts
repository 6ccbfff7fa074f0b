// The local accounts as the store lists them, the active user's name for the sidebar, and
// the users screen's actions: switch, create, rename, delete, set or remove a password.
// A protected account that is not the active one is only renamed or deleted with its
// password, which the account dialog asks for first.

import { call, confirm, message } from "../../lib/bridge";
import { errorText } from "../../lib/errors";
import { dropAccountStash, dropStashed, perUserReset, reloadPage, stashAccount } from "../frame/perUserReset";
import { saves } from "../frame/saves.svelte";

export interface UserInfo {
  slug: string;
  name: string;
  has_password: boolean;
  active: boolean;
}

// switch: enter a protected account; setpw: give an account a password; removepw: take
// it away (asks the current one); askRename / askDelete: the password of a protected
// inactive account before renaming or deleting it; rename: the new name.
export type AccountDialogKind = "switch" | "setpw" | "removepw" | "askRename" | "askDelete" | "rename";

export interface AccountDialog {
  kind: AccountDialogKind;
  slug: string;
  name: string;
  // The password asked before a rename, sent with it.
  password: string | null;
}

export const userMessages = {
  createFailed: "Benutzer anlegen fehlgeschlagen: ",
  switchStopped:
    "Benutzer wechseln fehlgeschlagen: Der lokale Speicher ist voll, deine Texte (Lebenslauf, Anschreiben, CV-Formular …) liessen sich nicht beiseitelegen. Es wurde nichts entfernt.",
} as const;

export function dialogHeading(dialog: AccountDialog): string {
  if (dialog.kind === "rename") return "Benutzer umbenennen";
  if (dialog.kind === "setpw") return `Passwort setzen für „${dialog.name}“`;
  return `Passwort für „${dialog.name}“`;
}

export function dialogButton(kind: AccountDialogKind): string {
  switch (kind) {
    case "switch":
      return "Wechseln";
    case "setpw":
      return "Speichern";
    case "rename":
      return "Umbenennen";
    case "removepw":
      return "Entfernen";
    case "askDelete":
      return "Löschen";
    default:
      return "Weiter";
  }
}

class UsersState {
  list = $state<UserInfo[]>([]);
  activeName = $state("");
  newName = $state("");
  // The users screen's status line: a failed creation, a switch that had to stop.
  status = $state("");
  dialog = $state<AccountDialog | null>(null);
  dialogInput = $state("");
  dialogError = $state("");
  dialogBusy = $state(false);
  // A second click while the first still runs (a double click) would create the account
  // twice, or switch twice and keep the target's copies under the leaving account's name.
  #creating = false;
  #switching = false;
  #reload: () => void = reloadPage;

  // Tests: the reload of a new page, which starts without a switch under way.
  useReload(reload: () => void): void {
    this.#reload = reload;
    this.#switching = false;
  }

  get activeSlug(): string | null {
    return this.list.find((user) => user.active)?.slug ?? null;
  }

  async refresh(): Promise<void> {
    try {
      const listed = await call<UserInfo[]>("list_users");
      if (!Array.isArray(listed)) return;
      this.list = listed;
      this.activeName = listed.find((user) => user.active)?.name ?? "";
    } catch {
      // The list stays as it was.
    }
  }

  // Names the active account after the user (onboarding); failures are ignored.
  async renameActive(name: string): Promise<void> {
    const trimmed = name.trim();
    if (trimmed === "") return;
    try {
      const listed = await call<UserInfo[]>("list_users");
      const active = listed.find((user) => user.active);
      if (!active) return;
      await call("rename_user", { slug: active.slug, newName: trimmed });
      await this.refresh();
    } catch {
      // The old name stays.
    }
  }

  async create(): Promise<void> {
    const name = this.newName.trim();
    if (name === "" || this.#creating) return;
    this.#creating = true;
    this.status = "";
    try {
      await call("create_user", { name });
      this.newName = "";
      await this.refresh();
    } catch (error) {
      this.status = userMessages.createFailed + errorText(error);
    } finally {
      this.#creating = false;
    }
  }

  // The leaving account's working copies are kept before the store switches, so a storage
  // too full to take them stops the switch with nothing removed. Resolves with "" once the
  // page reloads as the target, or with the message why the switch stopped; rejects with
  // the store's message, after dropping the fresh copies again.
  async #switchTo(slug: string, password: string | null): Promise<string> {
    // What waits to be saved goes to the leaving account's store first, not the next one's.
    await saves.flushAll();
    const leaving = this.activeSlug;
    const stashed = leaving ? stashAccount(leaving) : [];
    if (stashed === null) return userMessages.switchStopped;
    await saves.leave(async () => {
      try {
        await call("switch_user", { slug, password });
      } catch (error) {
        if (leaving) dropStashed(leaving, stashed);
        throw error;
      }
      perUserReset(slug, this.#reload);
      return true;
    });
    return "";
  }

  async pick(user: UserInfo): Promise<void> {
    if (user.active || this.#switching) return;
    if (user.has_password) {
      this.#open({ kind: "switch", slug: user.slug, name: user.name, password: null });
      return;
    }
    this.#switching = true;
    this.status = "";
    try {
      const stopped = await this.#switchTo(user.slug, null);
      // The page reloads now; the mark stays until then.
      if (stopped === "") return;
      this.status = stopped;
    } catch {
      // The store's refusal of an unprotected account is not shown.
    }
    this.#switching = false;
  }

  #protectedInactive(user: UserInfo): boolean {
    return user.has_password && !user.active;
  }

  openRename(user: UserInfo): void {
    if (this.#protectedInactive(user)) this.#open({ kind: "askRename", slug: user.slug, name: user.name, password: null });
    else this.#open({ kind: "rename", slug: user.slug, name: user.name, password: null }, user.name);
  }

  openSetPassword(user: UserInfo): void {
    this.#open({ kind: "setpw", slug: user.slug, name: user.name, password: null });
  }

  openRemovePassword(user: UserInfo): void {
    this.#open({ kind: "removepw", slug: user.slug, name: user.name, password: null });
  }

  // The question comes first; a protected inactive account's password is asked after it,
  // and a wrong one keeps that dialog open for another try.
  async remove(user: UserInfo): Promise<void> {
    const sure = await confirm(`Benutzer „${user.name}“ mit allen Bewerbungen, dem Profil und den Dokumenten endgültig löschen?`, {
      title: "Benutzer löschen?",
      kind: "warning",
      okLabel: "Ja, löschen",
      cancelLabel: "Abbrechen",
    }).catch(() => false);
    if (!sure) return;
    if (this.#protectedInactive(user)) {
      this.#open({ kind: "askDelete", slug: user.slug, name: user.name, password: null });
      return;
    }
    try {
      await this.#delete(user.slug, null);
    } catch (error) {
      await this.#cannotDelete(error);
    }
  }

  async #cannotDelete(error: unknown): Promise<void> {
    await message(errorText(error), { title: "Löschen nicht möglich", kind: "error" }).catch(() => {});
  }

  // Rejects with the store's message when the account was not deleted.
  async #delete(slug: string, password: string | null): Promise<void> {
    if (slug !== this.activeSlug) {
      await call("delete_user", { slug, password });
      dropAccountStash(slug);
      await this.refresh();
      return;
    }
    await saves.leave(async () => {
      await call("delete_user", { slug, password });
      dropAccountStash(slug);
      // The store makes the first remaining account active; its kept copies come back.
      let target: string | null = null;
      try {
        const listed = await call<UserInfo[]>("list_users");
        target = listed.find((user) => user.active)?.slug ?? null;
      } catch {
        target = null;
      }
      perUserReset(target, this.#reload);
      return true;
    });
  }

  #open(dialog: AccountDialog, input = ""): void {
    this.dialog = dialog;
    this.dialogInput = input;
    this.dialogError = "";
  }

  closeDialog(): void {
    this.dialog = null;
    this.dialogInput = "";
    this.dialogError = "";
  }

  typed(): void {
    this.dialogError = "";
  }

  async confirmDialog(): Promise<void> {
    const dialog = this.dialog;
    if (!dialog || this.dialogBusy) return;
    const field = this.dialogInput;
    if (dialog.kind === "askRename") {
      this.#open({ ...dialog, kind: "rename", password: field }, dialog.name);
      return;
    }
    if (dialog.kind === "askDelete") {
      this.dialogBusy = true;
      try {
        await this.#delete(dialog.slug, field);
        this.closeDialog();
      } catch (error) {
        const text = errorText(error);
        if (text.includes("Falsches")) {
          this.dialogError = text;
          return;
        }
        this.closeDialog();
        await this.#cannotDelete(error);
      } finally {
        this.dialogBusy = false;
      }
      return;
    }
    this.dialogBusy = true;
    try {
      if (dialog.kind === "switch") {
        const stopped = await this.#switchTo(dialog.slug, field);
        if (stopped !== "") {
          this.dialogError = stopped;
          return;
        }
        this.closeDialog();
        return;
      }
      if (dialog.kind === "setpw") await call("set_user_password", { slug: dialog.slug, password: field });
      else if (dialog.kind === "removepw")
        await call("set_user_password", { slug: dialog.slug, password: "", current: field });
      else await call("rename_user", { slug: dialog.slug, newName: field, password: dialog.password });
      this.closeDialog();
      await this.refresh();
    } catch (error) {
      const text = errorText(error);
      this.dialogError = dialog.kind === "switch" && text.includes("Falsches") ? "Falsches Passwort." : text;
    } finally {
      this.dialogBusy = false;
    }
  }
}

export const users = new UsersState();
