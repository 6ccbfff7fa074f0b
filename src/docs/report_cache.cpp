#include "docs/report_cache.h"

#include "core/files.h"
#include "docs/store.h"
#include "docs/users_file.h"
#include "platform/folders.h"

#include <openssl/evp.h>

#include <mutex>

namespace merovant::docs {

namespace {

std::string digest_of(std::string_view text)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha256(), nullptr) != 1)
        return {};
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    for (unsigned int index = 0; index < length; ++index) {
        out += hex[digest[index] >> 4];
        out += hex[digest[index] & 15];
    }
    return out;
}

std::optional<std::filesystem::path> cache_path(AppHandle const& app)
{
    auto folder = app_data_folder(app);
    if (!folder)
        return std::nullopt;
    auto users = load_users_file(app);
    return *folder / report_cache_file_name(users ? users->active : std::string(fallback_slug));
}

// The kept reports by slot, when the file is this build's; empty otherwise, and then
// `sound` tells whether there was no file (or one of another build) rather than a damaged
// one, which is to be replaced.
Json load_reports(std::filesystem::path const& path, std::string const& build, bool& sound)
{
    sound = true;
    auto content = files::read_all(path);
    if (!content)
        return Json::object();
    auto parsed = json::parse(*content);
    sound = parsed && parsed->is_object();
    if (!sound)
        return Json::object();
    auto kept_build = parsed->find("build");
    sound = kept_build != parsed->end() && kept_build->is_string();
    if (!sound || kept_build->get_ref<std::string const&>() != build || build.empty())
        return Json::object();
    auto reports = parsed->find("reports");
    sound = reports != parsed->end() && reports->is_object();
    return sound ? *reports : Json::object();
}

// A kept entry is {"input": digest of its text, "report": the report}.
Json const* kept_report(Json const& kept, ReportRequest const& request, std::string const& digest)
{
    auto found = kept.find(request.slot);
    if (found == kept.end() || !found->is_object())
        return nullptr;
    auto input = found->find("input");
    auto report = found->find("report");
    if (input == found->end() || !input->is_string() || input->get_ref<std::string const&>() != digest
        || report == found->end() || !request.is_sound(*report))
        return nullptr;
    return &*report;
}

// Commands of the same account run side by side; the file is read and written by one at a time.
std::mutex cache_mutex;

}

std::string report_cache_file_name(std::string_view slug) { return "merovant_" + std::string(slug) + "_reports.json"; }

std::vector<Json> cached_reports(
    AppHandle const& app, std::string_view family, std::vector<ReportRequest> const& requests)
{
    std::lock_guard lock(cache_mutex);
    auto const path = cache_path(app);
    auto const build = platform::program_build_mark();
    bool sound = true;
    Json kept = path ? load_reports(*path, build, sound) : Json::object();
    Json next = Json::object();
    for (auto const& [slot, report] : kept.items()) {
        if (!slot.starts_with(family))
            next[slot] = report;
    }
    std::vector<Json> reports;
    for (auto const& request : requests) {
        auto const digest = digest_of(request.input);
        if (auto const* report = kept_report(kept, request, digest))
            reports.push_back(*report);
        else
            reports.push_back(request.work_out());
        next[request.slot] = Json { { "input", digest }, { "report", reports.back() } };
    }
    if ((next != kept || !sound) && path && !build.empty())
        (void)files::write_atomically(
            *path, json::dump_compact(Json { { "build", build }, { "reports", next } }), std::filesystem::perms(0600));
    return reports;
}

}
