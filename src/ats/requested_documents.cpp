#include "ats/requested_documents.h"

namespace merovant::ats {

std::vector<std::string> extract_requested_documents(std::string_view) { return {}; }

}
