// The page's title for the length of one piece of work, then back to whatever title stood
// there before, also when the work fails. A print takes the page's title as its PDF's own
// (and as the name a portal or a browser tab shows), so each print stands under the name of
// the document it prints ("Lebenslauf Anna Muster") rather than the program's.

export async function withPageTitle<T>(title: string, work: () => Promise<T>): Promise<T> {
  const before = document.title;
  document.title = title;
  try {
    return await work();
  } finally {
    document.title = before;
  }
}
