// Fixed markup of a test's own, as the page's components would lay it out.
export function markup(html: string): DocumentFragment {
  return document.createRange().createContextualFragment(html);
}
