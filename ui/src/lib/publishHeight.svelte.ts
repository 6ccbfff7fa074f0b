// Publishes the height of a part that stays at the top as a CSS variable of the page, so that
// what the page brings into view and the other sticky parts stay below it. Called while a
// component is set up; the variable goes with the component.
export function publishHeight(name: string, height: () => number): void {
  $effect(() => {
    const root = document.documentElement;
    root.style.setProperty(name, `${height()}px`);
    return () => root.style.removeProperty(name);
  });
}
