#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace merovant::ats {

// The documents a job ad asks the applicant to send, as display labels.
[[nodiscard]] std::vector<std::string> extract_requested_documents(std::string_view job);

}
