// The children block's texts: the children text that goes into the CV ("2 Kinder (geb.
// 2015 & 2019 · 10 & 6 J.)") and the age shown beside each date. "today" is passed in.

interface CalendarDate {
  year: number;
  month: number;
  day: number;
}

// An ISO date (yyyy-mm-dd) that names a real day, or null.
function readDate(text: string): CalendarDate | null {
  const match = /^(\d{4})-(\d{2})-(\d{2})$/.exec(text.trim());
  if (!match) return null;
  const [year, month, day] = [Number(match[1]), Number(match[2]), Number(match[3])];
  const probe = new Date(Date.UTC(year, month - 1, day));
  if (probe.getUTCFullYear() !== year || probe.getUTCMonth() !== month - 1 || probe.getUTCDate() !== day) return null;
  return { year, month, day };
}

export function age(date: string, today: Date): number | null {
  const born = readDate(date);
  if (!born) return null;
  const month = today.getMonth() + 1;
  const day = today.getDate();
  let years = today.getFullYear() - born.year;
  if (month < born.month || (month === born.month && day < born.day)) years -= 1;
  return years < 0 || years > 129 ? null : years;
}

export function childrenText(dates: readonly string[], today: Date): string {
  const filled = dates.filter((date) => date.trim() !== "");
  if (filled.length === 0) return "";
  const count = filled.length === 1 ? "1 Kind" : `${filled.length} Kinder`;
  const years = filled.map(readDate).filter((date) => date !== null).map((date) => String(date.year));
  const ages = filled.map((date) => age(date, today));
  const parts: string[] = [];
  if (years.length) parts.push("geb. " + years.join(" & "));
  if (ages.every((value) => value !== null)) parts.push(ages.join(" & ") + " J.");
  // A count without a single readable date has nothing to put in brackets.
  return parts.length ? `${count} (${parts.join(" · ")})` : count;
}

// The dates stored in kinder_geb: split at ",", trimmed, empty parts dropped.
export function storedChildDates(text: string): string[] {
  return text
    .split(",")
    .map((part) => part.trim())
    .filter((part) => part !== "");
}
