#include "platform/gtk/startup.h"

#include "app/runtime.h"
#include "core/files.h"
#include "docs/temporary_files.h"
#include "platform/app_handle.h"
#include "platform/folders.h"
#include "platform/gtk/app_context.h"
#include "platform/gtk/dialogs.h"
#include "platform/gtk/plugins.h"
#include "platform/gtk/shader_cache.h"
#include "platform/gtk/shell.h"
#include "platform/gtk/single_instance.h"
#include "platform/gtk/test_hooks.h"

#include <gtk/gtk.h>

#include <pthread.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iostream>
#include <optional>
#include <string_view>
#include <vector>

namespace merovant::platform::gtk {

namespace {

constexpr std::size_t context_thread_stack = 8u * 1024u * 1024u;

struct ContextJob {
    EmbeddedFiles const* page = nullptr;
    std::optional<AppContext> context;
    std::string failure;
};

void* build_context(void* data)
{
    auto& job = *static_cast<ContextJob*>(data);
    pthread_setname_np(pthread_self(), "app-context-new");
    try {
        job.context = make_app_context(*job.page);
    } catch (std::exception const& error) {
        job.failure = error.what();
    } catch (...) {
        job.failure = "unknown fault";
    }
    return nullptr;
}

// A start while another program shows the same data: that window comes to the front, or,
// where it cannot be reached, this start says so. Either way this program ends without
// having touched the data.
int answer_later_start(
    std::filesystem::path const& folder, std::string const& product_name, TestHooks& hooks, int argc, char** argv)
{
    if (ask_running_instance_to_present(folder, startup_notification_id())) {
        std::cerr << "merovant: Kestrune läuft bereits; das offene Fenster kommt nach vorne.\n";
        return 0;
    }
    std::cerr << "merovant: " << already_running_message << "\n";
    if (!gtk_init_check(&argc, &argv))
        return 0;
    Dialogs dialogs(product_name, hooks);
    bool closed = false;
    dialogs.message(Json { { "message", already_running_message }, { "kind", "info" } }, [&](Json) { closed = true; });
    while (!closed)
        g_main_context_iteration(nullptr, TRUE);
    return 0;
}

[[noreturn]] void end_process(int code)
{
    std::fflush(stdout);
    std::fflush(stderr);
    // Background work may still run; the process ends without waiting for it, as closing
    // the window ends the program at once.
    std::_Exit(code);
}

}

int run(int argc, char** argv, EmbeddedFiles const& page)
{
    auto plugins = default_plugins();

    Automation automation = Automation::Off;
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--automation")
            automation = Automation::Allowed;
    }

    // The hooks are decided before anything else, and said aloud, so a test sees which run.
    auto hooks = TestHooks::from_environment(automation);
    if (hooks.active())
        std::cerr << "merovant: " << hooks.description() << "\n";

    ContextJob job;
    job.page = &page;
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, context_thread_stack);
    pthread_t thread {};
    int error = pthread_create(&thread, &attributes, build_context, &job);
    pthread_attr_destroy(&attributes);
    if (error != 0) {
        std::cerr << "unable to create thread with 8MiB stack: " << files::system_message(error) << "\n";
        return startup_failure_exit_code;
    }
    pthread_join(thread, nullptr);
    if (!job.context) {
        std::cerr << "the generated application context failed during its creation: " << job.failure << "\n";
        return startup_failure_exit_code;
    }

    // One window per user: the lock is taken before anything reads or writes the data.
    std::unique_ptr<InstanceClaim> claim;
    if (auto folder = roaming_app_data_folder()) {
        claim = InstanceClaim::take(*folder);
        if (!claim)
            end_process(answer_later_start(*folder, job.context->product_name, hooks, argc, argv));
    }
    // A copy, an export or a save that a kill cut off left its file under a temporary name;
    // nothing of this program is under way yet, so what such names hold is left over.
    (void)docs::remove_leftover_temporaries(AppHandle::from_platform());

    // Before anything draws: the page's processes take the shader cache's place from the
    // environment.
    auto shader_cache = prepare_shader_cache(std::filesystem::path(g_get_user_cache_dir()) / job.context->identifier / "mesa");
    if (shader_cache.cache == ShaderCache::Off)
        std::cerr << "merovant: the shader cache is off for this run: " << shader_cache.failure << "\n";

    // GTK takes its own options out of the argument list; the restart needs the original.
    std::vector<char*> original(argv, argv + argc);
    original.push_back(nullptr);
    int gtk_argc = argc;
    if (!gtk_init_check(&gtk_argc, &argv)) {
        std::cerr << "running the application failed: no display could be opened\n";
        return startup_failure_exit_code;
    }

    static app::Runtime runtime;
    auto* shell = new Shell(std::move(*job.context), std::move(plugins), runtime, automation, std::move(hooks));
    if (claim)
        claim->listen([shell](std::string const& startup_id) { shell->present(startup_id); });
    auto ended = shell->run();
    if (!ended) {
        std::cerr << "running the application failed: " << ended.error() << "\n";
        return startup_failure_exit_code;
    }
    if (ended->restart) {
        auto program = current_program_file();
        std::fflush(stdout);
        std::fflush(stderr);
        if (!program.empty())
            ::execv(program.c_str(), original.data());
        std::cerr << "merovant: restart failed: " << files::system_message(errno) << "\n";
        end_process(1);
    }
    end_process(ended->code);
}

}
