// Whether a change of the job-ad text puts another ad in place of the one there was (a new
// paste, an import over it), rather than editing it. The ad's link and the saved application
// it was loaded from belong to the ad they came with; another ad must not keep them. Pure.

// Words shorter than this ("und", "wir" aside) say little about which ad a text is.
const MIN_WORD_LENGTH = 3;
// Below this share of common words two texts are two ads.
const OTHER_WORDS = 0.5;
// With another first line (the position), a text that shares less than this is another ad;
// the same company's ads share their boilerplate, never their position.
const OTHER_POSITION_WORDS = 0.75;

function words(text: string): Set<string> {
  const found = text.toLowerCase().match(/[\p{L}\p{N}]+/gu) ?? [];
  return new Set(found.filter((word) => Array.from(word).length >= MIN_WORD_LENGTH));
}

// The share of the smaller text's words that the other holds too: a shortened ad and a
// fuller copy of the same ad both count as the same.
function sharedWords(before: string, after: string): number | null {
  const old = words(before);
  const current = words(after);
  const smaller = old.size <= current.size ? old : current;
  const larger = smaller === old ? current : old;
  if (smaller.size === 0) return null;
  let shared = 0;
  for (const word of smaller) if (larger.has(word)) shared += 1;
  return shared / smaller.size;
}

// How much of the old text the change took away: what lies between the part both texts
// begin with and the part both end with.
function removedLength(before: string, after: string): number {
  const most = Math.min(before.length, after.length);
  let start = 0;
  while (start < most && before[start] === after[start]) start += 1;
  let end = 0;
  while (end < most - start && before[before.length - 1 - end] === after[after.length - 1 - end]) end += 1;
  return before.length - start - end;
}

// True when `after` is another ad than `before`: the change took most of the old text away
// and what stands now shares too few words with it. Typing, deleting a passage, pasting a
// fuller copy of the same ad and clearing the field (nothing stands now) are edits.
export function isNewAd(before: string | null, after: string): boolean {
  if (before === null || before.trim() === "" || after.trim() === "") return false;
  if (removedLength(before, after) * 2 <= before.length) return false;
  const shared = sharedWords(before, after);
  if (shared === null) return false;
  if (shared < OTHER_WORDS) return true;
  const position = (text: string) => (text.split("\n").find((line) => line.trim() !== "") ?? "").trim().toLowerCase();
  return shared < OTHER_POSITION_WORDS && position(before) !== position(after);
}
