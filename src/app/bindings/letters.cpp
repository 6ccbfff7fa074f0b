#include "app/bindings/bodies.h"

#include "audit/audit_cv.h"
#include "core/unicode.h"
#include "docs/document_texts.h"
#include "docs/pdftext/pdf_text.h"
#include "docs/report_cache.h"
#include "floskel/analyze_letter.h"
#include "zeugnis/certificate_language.h"

namespace merovant::app::bodies {

namespace {

// A shorter stored text is a scan that failed or a stub, not a certificate worth decoding.
constexpr std::size_t minimum_certificate_characters = 50;

}

Answer analyze_letter(Arguments const& args) { return floskel::to_json(floskel::analyze_letter(args.text("text"))); }

Answer audit_cv(Arguments const& args) { return audit::to_json(audit::audit_cv(args.text("text"))); }

// All stored certificates, further-education ones included, decoded as one text whose
// formulas are read certificate by certificate. Certificates that did not change since the
// last check give the report kept from it.
Answer check_zeugnisse(Arguments const& args)
{
    auto texts = docs::documents_texts(args.app(), docs::zeugnis_kinds());
    if (!texts)
        return std::unexpected(std::move(texts.error()));
    auto const joined = docs::join_documents_texts(*texts);
    auto reports = docs::cached_reports(args.app(), "alle",
        { { "alle", joined,
            [&] {
                std::vector<std::string_view> certificates;
                for (auto const& document : *texts)
                    certificates.push_back(document.text);
                return zeugnis::to_json(zeugnis::decode_certificate_set(joined, certificates));
            },
            zeugnis::is_report_json } });
    return std::move(reports.front());
}

// One report per employment or school certificate, from the cached texts only, so that
// no document is read or recognised again, and a certificate that did not change gives the
// report kept from the last check.
Answer check_zeugnisse_per_doc(Arguments const& args)
{
    auto const documents = docs::document_texts_by_kind(args.app(), { "arbeitszeugnis", "zeugnis" });
    std::vector<docs::ReportRequest> requests;
    for (auto const& [name, text] : documents) {
        if (unicode::code_point_count(unicode::trim(text)) < minimum_certificate_characters)
            continue;
        requests.push_back({ "einzeln:" + name, text,
            [&name, &text] {
                return zeugnis::to_json(
                    zeugnis::NamedZeugnisReport { name, zeugnis::decode_certificate_language(text) });
            },
            [&name](Json const& report) { return zeugnis::is_named_report_json(report, name); } });
    }
    Json reports = Json::array();
    for (auto& report : docs::cached_reports(args.app(), "einzeln:", requests))
        reports.push_back(std::move(report));
    return reports;
}

}
