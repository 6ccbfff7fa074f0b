// How a record reads on the official form and in job-room: the way of applying, the
// workload found in the job ad and the result of the application.

export type Way = "Telefonisch" | "Persönlich" | "Brieflich" | "Elektronisch";
export type Result = "Anstellung" | "Absage" | "Vorstellungsgespräch" | "Noch offen";
export type Workload = { kind: "full" } | { kind: "part"; percent: number } | null;

export function wayOf(art: string | undefined): Way {
  const lower = (art ?? "").toLowerCase();
  if (lower.includes("telef")) return "Telefonisch";
  if (lower.includes("pers")) return "Persönlich";
  if (lower.includes("brief") || lower.includes("schrift") || lower.includes("post")) return "Brieflich";
  return "Elektronisch";
}

// The first percentage of two or three digits; "80-100%" is full-time, as its first match is 100.
export function workloadOf(job: string | undefined): Workload {
  const match = /(\d{2,3})\s*%/.exec(job ?? "");
  if (!match) return null;
  const percent = Number(match[1]);
  return percent >= 100 ? { kind: "full" } : { kind: "part", percent };
}

export function workloadLabel(workload: Workload): string {
  if (workload === null) return "";
  return workload.kind === "full" ? "Vollzeit" : `Teilzeit (${workload.percent}%)`;
}

export function resultOf(status: string | undefined): Result {
  if (status === "Zusage") return "Anstellung";
  if (status === "Absage") return "Absage";
  if (status === "Vorstellungsgespräch") return "Vorstellungsgespräch";
  return "Noch offen";
}
