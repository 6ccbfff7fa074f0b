#include "app/bindings/bodies.h"

namespace merovant::app::bodies {

Answer add_pdf_document(Arguments const&) { return not_yet_available("add_pdf_document"); }

Answer apply_clean(Arguments const&) { return not_yet_available("apply_clean"); }

Answer suggest_document_name(Arguments const&) { return not_yet_available("suggest_document_name"); }

Answer save_app_pdf(Arguments const&) { return not_yet_available("save_app_pdf"); }

Answer save_compare(Arguments const&) { return not_yet_available("save_compare"); }

Answer reset_all_data(Arguments const&) { return not_yet_available("reset_all_data"); }

Answer import_folder(Arguments const&) { return not_yet_available("import_folder"); }

Answer scan_documents(Arguments const&) { return not_yet_available("scan_documents"); }

Answer rescan_document(Arguments const&) { return not_yet_available("rescan_document"); }

Answer split_document(Arguments const&) { return not_yet_available("split_document"); }

}
