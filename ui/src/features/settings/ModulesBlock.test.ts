import { fireEvent, render, screen } from "@testing-library/svelte";
import { afterEach, describe, expect, it } from "vitest";
import { keys } from "../../lib/keys";
import Sidebar from "../frame/Sidebar.svelte";
import { app } from "../frame/app.svelte";
import ModulesBlock from "./ModulesBlock.svelte";

afterEach(() => {
  app.setShelteredModule(false);
  app.setWorkTrainingModule(false);
});

describe("modules block", () => {
  it("switches the work-training module on at once, for the sidebar too, and keeps it stored", async () => {
    render(ModulesBlock);
    render(Sidebar);
    expect(screen.queryByTitle("Arbeitstraining & Integration")).toBeNull();
    const [training, sheltered] = screen.getAllByRole<HTMLInputElement>("checkbox");
    expect(sheltered.disabled).toBe(true);
    await fireEvent.click(training);
    expect(window.localStorage.getItem(keys.moduleWorkTraining)).toBe("1");
    expect(screen.getByTitle("Arbeitstraining & Integration")).toBeTruthy();
    expect(sheltered.disabled).toBe(false);
    await fireEvent.click(sheltered);
    expect(window.localStorage.getItem(keys.moduleSheltered)).toBe("1");
  });

  it("removes a module's key when it is switched off", async () => {
    app.setWorkTrainingModule(true);
    render(ModulesBlock);
    await fireEvent.click(screen.getAllByRole("checkbox")[0]);
    expect(window.localStorage.getItem(keys.moduleWorkTraining)).toBeNull();
    expect(app.workTrainingModule).toBe(false);
  });
});
