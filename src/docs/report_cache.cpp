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

// The kept reports by slot, when the file is this build's; empty otherwise.
Json load_reports(std::filesystem::path const& path, std::string const& build)
{
    auto content = files::read_all(path);
    if (!content)
        return Json::object();
    auto parsed = json::parse(*content);
    if (!parsed || !parsed->is_object() || parsed->value("build", "") != build || build.empty())
        return Json::object();
    auto reports = parsed->find("reports");
    return reports != parsed->end() && reports->is_object() ? *reports : Json::object();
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
    Json kept = path ? load_reports(*path, build) : Json::object();
    Json next = Json::object();
    for (auto const& [slot, report] : kept.items()) {
        if (!slot.starts_with(family))
            next[slot] = report;
    }
    std::vector<Json> reports;
    for (auto const& request : requests) {
        auto const digest = digest_of(request.input);
        auto found = kept.find(request.slot);
        if (found != kept.end() && found->is_object() && found->value("input", "") == digest && found->contains("report")) {
            reports.push_back((*found)["report"]);
        } else {
            reports.push_back(request.work_out());
        }
        next[request.slot] = Json { { "input", digest }, { "report", reports.back() } };
    }
    if (next != kept && path && !build.empty())
        (void)files::write_atomically(
            *path, json::dump_compact(Json { { "build", build }, { "reports", next } }), std::filesystem::perms(0600));
    return reports;
}

}
