// The sample screen's own choices: which sample shows and in which template. They are
// not stored and do not touch the page-wide template selection.

import { DEFAULT_TEMPLATE_ID } from "../templates/templates";
import { samples } from "./samples";

class SamplesView {
  sampleId = $state(samples[0].id);
  templateId = $state(DEFAULT_TEMPLATE_ID);
}

export const samplesView = new SamplesView();
