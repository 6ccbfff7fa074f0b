#pragma once

#include "app/arguments.h"
#include "app/call.h"

// The body of every command, by the command's own name. Each body reads its decoded
// arguments and returns its JSON result or its German message. The bodies are grouped in
// files by the subsystem that does the work.
namespace merovant::app::bodies {

// analysis.cpp
Answer analyze_text(Arguments const&);
Answer extract_keywords(Arguments const&);
Answer extract_employer(Arguments const&);

// letters.cpp
Answer analyze_letter(Arguments const&);
Answer audit_cv(Arguments const&);
Answer check_zeugnisse(Arguments const&);
Answer check_zeugnisse_per_doc(Arguments const&);

// convert.cpp
Answer export_pdf(Arguments const&);
Answer export_docx(Arguments const&);
Answer export_cv_pdf(Arguments const&);
Answer read_pdf(Arguments const&);
Answer ocr_image(Arguments const&);

// accounts.cpp
Answer list_users(Arguments const&);
Answer active_user(Arguments const&);
Answer create_user(Arguments const&);
Answer switch_user(Arguments const&);
Answer rename_user(Arguments const&);
Answer delete_user(Arguments const&);
Answer set_user_password(Arguments const&);
Answer save_app_data(Arguments const&);
Answer load_app_data(Arguments const&);
Answer update_applications(Arguments const&);
Answer note_pending_changes(Arguments const&);

// documents.cpp
Answer add_document(Arguments const&);
Answer document_text(Arguments const&);
Answer documents_text(Arguments const&);
Answer list_documents(Arguments const&);
Answer rename_document(Arguments const&);
Answer delete_document(Arguments const&);
Answer delete_zeugnisse(Arguments const&);
Answer open_document(Arguments const&);
Answer open_documents_dir(Arguments const&);
Answer extract_cv_photo(Arguments const&);

// store.cpp
Answer add_pdf_document(Arguments const&);
Answer apply_clean(Arguments const&);
Answer suggest_document_name(Arguments const&);
Answer save_app_pdf(Arguments const&);
Answer save_compare(Arguments const&);
Answer reset_all_data(Arguments const&);
Answer import_folder(Arguments const&);
Answer scan_documents(Arguments const&);
Answer rescan_document(Arguments const&);
Answer split_document(Arguments const&);

// online.cpp
Answer fetch_job_url(Arguments const&);
Answer check_company(Arguments const&);
Answer search_jobs(Arguments const&);
Answer ai_post(Arguments const&);

}
