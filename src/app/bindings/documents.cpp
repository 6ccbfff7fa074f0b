#include "app/bindings/bodies.h"

namespace merovant::app::bodies {

Answer add_document(Arguments const&) { return not_yet_available("add_document"); }

Answer document_text(Arguments const&) { return not_yet_available("document_text"); }

Answer documents_text(Arguments const&) { return not_yet_available("documents_text"); }

Answer list_documents(Arguments const&) { return not_yet_available("list_documents"); }

Answer rename_document(Arguments const&) { return not_yet_available("rename_document"); }

Answer delete_document(Arguments const&) { return not_yet_available("delete_document"); }

Answer delete_zeugnisse(Arguments const&) { return not_yet_available("delete_zeugnisse"); }

Answer open_document(Arguments const&) { return not_yet_available("open_document"); }

Answer open_documents_dir(Arguments const&) { return not_yet_available("open_documents_dir"); }

Answer extract_cv_photo(Arguments const&) { return not_yet_available("extract_cv_photo"); }

}
