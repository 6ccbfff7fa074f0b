#include "app/bindings/bodies.h"

namespace merovant::app::bodies {

Answer list_users(Arguments const&) { return not_yet_available("list_users"); }

Answer active_user(Arguments const&) { return not_yet_available("active_user"); }

Answer create_user(Arguments const&) { return not_yet_available("create_user"); }

Answer switch_user(Arguments const&) { return not_yet_available("switch_user"); }

Answer rename_user(Arguments const&) { return not_yet_available("rename_user"); }

Answer delete_user(Arguments const&) { return not_yet_available("delete_user"); }

Answer set_user_password(Arguments const&) { return not_yet_available("set_user_password"); }

Answer save_app_data(Arguments const&) { return not_yet_available("save_app_data"); }

Answer load_app_data(Arguments const&) { return not_yet_available("load_app_data"); }

}
