#include "app/bindings/bodies.h"

namespace merovant::app::bodies {

Answer analyze_letter(Arguments const&) { return not_yet_available("analyze_letter"); }

Answer audit_cv(Arguments const&) { return not_yet_available("audit_cv"); }

Answer check_zeugnisse(Arguments const&) { return not_yet_available("check_zeugnisse"); }

Answer check_zeugnisse_per_doc(Arguments const&) { return not_yet_available("check_zeugnisse_per_doc"); }

}
