#include "app/bindings/bodies.h"

#include "app/bindings/answers.h"

#include "docs/accounts.h"
#include "docs/app_data.h"
#include "docs/application_changes.h"

namespace merovant::app::bodies {

Answer list_users(Arguments const& args)
{
    auto users = docs::list_users(args.app());
    if (!users)
        return std::unexpected(std::move(users.error()));
    Json out = Json::array();
    for (auto const& user : *users)
        out.push_back(docs::to_json(user));
    return out;
}

Answer active_user(Arguments const& args) { return value_or_message(docs::active_user(args.app())); }

Answer create_user(Arguments const& args) { return json_or_message(docs::create_user(args.app(), args.text("name"))); }

Answer switch_user(Arguments const& args)
{
    return null_or_message(docs::switch_user(args.app(), args.text("slug"), args.optional_text("password")));
}

Answer rename_user(Arguments const& args)
{
    return null_or_message(
        docs::rename_user(args.app(), args.text("slug"), args.text("newName"), args.optional_text("password")));
}

Answer delete_user(Arguments const& args)
{
    return null_or_message(docs::delete_user(args.app(), args.text("slug"), args.optional_text("password")));
}

Answer set_user_password(Arguments const& args)
{
    return null_or_message(
        docs::set_user_password(args.app(), args.text("slug"), args.text("password"), args.optional_text("current")));
}

Answer save_app_data(Arguments const& args)
{
    // Null, or the note that a record file which could not be read was kept aside.
    return null_or_note(docs::save_app_data(args.app(), args.text("name"), args.text("json")));
}

Answer load_app_data(Arguments const& args)
{
    return value_or_message(docs::load_app_data(args.app(), args.text("name")));
}

// The changed records of the applications list, written off the window's thread. Null, or
// the note that a list which could not be read was kept aside.
Answer update_applications(Arguments const& args)
{
    return null_or_note(docs::save_application_changes(args.app(), args.text("changes")));
}

// The page's changes that wait for the store's answer, kept beside the list before they
// are sent, so that the program's end loses none of them even where the page's own storage
// is full.
Answer note_pending_changes(Arguments const& args)
{
    return null_or_message(docs::note_pending_changes(args.app(), args.text("changes")));
}

}
