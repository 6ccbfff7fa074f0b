// The frame's own state: which screen shows, the sidebar, the guided start and the
// start-up load's finished mark. Screens keep their state in their feature modules, so
// switching screens loses nothing.

import { keys } from "../../lib/keys";
import { storedMark, storedSwitch } from "../../lib/flags";
import { storageRemove, storageWrite } from "../../lib/storage";
import type { ViewKey } from "./views";

function writeMark(key: string, on: boolean): void {
  if (on) storageWrite(key, "1");
  else storageRemove(key);
}

class AppState {
  guidedStart = $state(storedSwitch(keys.guidedStart));
  view = $state<ViewKey>(this.guidedStart ? "start" : "bewerbung");
  navCollapsed = $state(storedMark(keys.navCollapsed));
  // The optional modules: the work-training screen with its search option, and the
  // sheltered-workplaces block of that screen.
  workTrainingModule = $state(storedMark(keys.moduleWorkTraining));
  shelteredModule = $state(storedMark(keys.moduleSheltered));
  // Set once per page load when the app data has been loaded; enables the delayed saves.
  startupFinished = $state(false);
  dragOver = $state(false);
  // Counts the screens chosen since the page loaded (the first screen is not chosen): each
  // choice moves focus to the screen's heading, also when it is the screen that shows.
  chosen = $state(0);

  #leaving = new Set<() => void>();

  // Runs before every change of screen: what the user was typing is saved then.
  beforeViewChange(run: () => void): void {
    this.#leaving.add(run);
  }

  open(view: ViewKey): void {
    for (const run of this.#leaving) run();
    this.view = view;
    this.chosen += 1;
    // A new screen starts at its top.
    const page = document.scrollingElement;
    if (page) page.scrollTop = 0;
  }

  setGuidedStart(on: boolean): void {
    this.guidedStart = on;
    storageWrite(keys.guidedStart, on ? "1" : "0");
  }

  // A module that is off has no key at all, as on a first start.
  setWorkTrainingModule(on: boolean): void {
    this.workTrainingModule = on;
    writeMark(keys.moduleWorkTraining, on);
  }

  setShelteredModule(on: boolean): void {
    this.shelteredModule = on;
    writeMark(keys.moduleSheltered, on);
  }

  toggleNav(): void {
    this.navCollapsed = !this.navCollapsed;
    storageWrite(keys.navCollapsed, this.navCollapsed ? "1" : "");
  }
}

export const app = new AppState();
