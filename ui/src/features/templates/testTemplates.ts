// A user's own template as the designer saves it, for the tests of the template list and
// the stored templates.

import type { TemplateRecord } from "./templates";

export const ownTemplate: TemplateRecord = {
  id: "custom-abc1234",
  name: "Meine Vorlage",
  desc: "Eigene Vorlage",
  font: "Georgia, 'Times New Roman', serif",
  headingColor: "#1e3a8a",
  accent: "#2563eb",
  bodyPt: 11,
  headPt: 13,
  namePt: 23,
  line: 1.45,
  upper: false,
  rule: true,
};
