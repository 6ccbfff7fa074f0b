// The local accounts as the store lists them, and the active user's name for the sidebar.

import { call } from "../../lib/bridge";

export interface UserInfo {
  slug: string;
  name: string;
  has_password: boolean;
  active: boolean;
}

class UsersState {
  list = $state<UserInfo[]>([]);
  activeName = $state("");

  async refresh(): Promise<void> {
    try {
      const users = await call<UserInfo[]>("list_users");
      this.list = users;
      this.activeName = users.find((user) => user.active)?.name ?? "";
    } catch {
      // The list stays as it was.
    }
  }
}

export const users = new UsersState();
