#pragma once

#include "ats/ad_reading.h"

#include <string>
#include <string_view>
#include <vector>

namespace merovant::ats {

// The documents a job ad asks the applicant to send, as display labels.
[[nodiscard]] std::vector<std::string> extract_requested_documents(std::string_view job);

class AdText;
// The same of an ad read into its parts (ad_parts.h).
[[nodiscard]] std::vector<std::string> extract_requested_documents(AdText const& ad);

// The line asks for application documents ("Wir freuen uns auf Ihre Bewerbung mit
// Lebenslauf …", "Schick uns deinen CV"), or heads the part of the ad that does.
[[nodiscard]] bool asks_for_documents(std::string_view line);
[[nodiscard]] bool asks_for_documents(AdLine const& line);

}
