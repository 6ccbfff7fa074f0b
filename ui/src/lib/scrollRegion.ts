// A box that scrolls its own content (a CV preview, an ad's text) is a Tab stop while it
// scrolls, so a keyboard reaches it and scrolls it with the arrow keys; while everything in
// it shows it is none. The box carries its own name (role "region" and a label).

function follow(node: HTMLElement): void {
  const scrolls = node.scrollHeight > node.clientHeight + 1 || node.scrollWidth > node.clientWidth + 1;
  if (scrolls) node.setAttribute("tabindex", "0");
  else if (node !== document.activeElement) node.removeAttribute("tabindex");
}

export function scrollRegion(node: HTMLElement) {
  // The box's own size and its content's (another template, a longer text, a photo loaded).
  const sizes = new ResizeObserver(() => follow(node));
  const watch = () => {
    sizes.disconnect();
    sizes.observe(node);
    for (const child of Array.from(node.children)) sizes.observe(child);
    follow(node);
  };
  const content = new MutationObserver(watch);
  content.observe(node, { childList: true, subtree: true, characterData: true });
  watch();
  return {
    destroy() {
      sizes.disconnect();
      content.disconnect();
    },
  };
}
