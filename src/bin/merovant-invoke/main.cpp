// Runs one command through the command table, as the page would call it, and prints the
// answer as one JSON line: {"ok":VALUE} or {"err":"TEXT"}.

#include "app/invoke_handler.h"
#include "core/json.h"
#include "fetch/http.h"

#include <cstdio>
#include <future>
#include <iostream>

namespace {

int usage()
{
    std::cerr << "Nutzung: merovant-invoke NAME [JSON-ARGUMENTE]\n"
                 "  NAME            der Name des Befehls, etwa list_users\n"
                 "  JSON-ARGUMENTE  ein JSON-Objekt mit den Argumenten (Vorgabe: {})\n";
    return 2;
}

}

int main(int argc, char** argv)
{
    using namespace merovant;
    // libcurl's global set-up is not thread-safe: it runs before the runtime starts threads.
    http::global_init();
    if (argc < 2 || argc > 3)
        return usage();
    std::string const name = argv[1];
    app::CallPayload payload;
    if (argc == 3) {
        auto parsed = json::parse(argv[2]);
        if (!parsed) {
            std::cerr << "merovant-invoke: Argumente sind kein JSON: " << parsed.error() << "\n";
            return usage();
        }
        payload.value = std::move(*parsed);
    }

    Json line;
    {
        app::Runtime runtime;
        std::promise<app::Answer> answer;
        auto future = answer.get_future();
        app::Reply reply([&answer](app::Answer value) { answer.set_value(std::move(value)); });
        if (!app::invoke_handler(runtime, name, std::move(payload), AppHandle::from_platform(), reply))
            reply.send(std::unexpected(app::not_found_message(name)));
        auto result = future.get();
        line = Json::object();
        if (result)
            line["ok"] = std::move(*result);
        else
            line["err"] = std::move(result.error());
    }
    std::cout << json::dump_compact(line) << "\n";
    return 0;
}
