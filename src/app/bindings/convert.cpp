#include "app/bindings/bodies.h"

namespace merovant::app::bodies {

Answer export_pdf(Arguments const&) { return not_yet_available("export_pdf"); }

Answer export_docx(Arguments const&) { return not_yet_available("export_docx"); }

Answer export_cv_pdf(Arguments const&) { return not_yet_available("export_cv_pdf"); }

Answer read_pdf(Arguments const&) { return not_yet_available("read_pdf"); }

Answer ocr_image(Arguments const&) { return not_yet_available("ocr_image"); }

}
