#include "app/bindings/bodies.h"

namespace merovant::app::bodies {

Answer analyze_text(Arguments const&) { return not_yet_available("analyze_text"); }

Answer extract_keywords(Arguments const&) { return not_yet_available("extract_keywords"); }

}
