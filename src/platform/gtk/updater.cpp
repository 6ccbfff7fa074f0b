/*
 * Checks release endpoints for a JSON release document, decides by semantic-version precedence
 * whether it offers something newer for this machine, and installs the package. check() fetches
 * each endpoint through libcurl under a size cap and hands the first document it gets to
 * parse_release_document. download_and_install() fetches the offered package with progress events
 * and checks its minisign-format Ed25519 signature, which may be over a BLAKE2b digest, plus a
 * second signature over the trusted comment. Only then does replace_program_file write the package
 * to a temporary file beside the program and rename it into place.
 */
#include "platform/gtk/updater.h"

#include "core/files.h"

#include <curl/curl.h>
#include <openssl/evp.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <memory>
#include <vector>

namespace merovant::platform::gtk {

namespace {

// A package larger than this is refused rather than held in memory.
constexpr std::size_t maximum_package_size = 512u * 1024u * 1024u;
// Release documents above 1 MiB are refused. check() passes this limit to fetch.
constexpr std::size_t maximum_document_size = 1024u * 1024u;

// Rejects empty text and leading zeros: "0" is accepted, "01" is not. from_chars must consume the
// whole text and fails on overflow, so any trailing character or a value above the uint64 range
// gives nullopt.
std::optional<std::uint64_t> parse_number(std::string_view text)
{
    if (text.empty() || (text.size() > 1 && text[0] == '0'))
        return std::nullopt;
    std::uint64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// Empty parts are kept: "1..3" gives "1", "" and "3", and "" gives one empty part. A version such
// as "1.2." therefore has three parts and is rejected by parse_number, not by the part count.
std::vector<std::string_view> split(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    while (true) {
        auto at = text.find(separator);
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos)
            return parts;
        text.remove_prefix(at + 1);
    }
}

bool is_digits(std::string_view text)
{
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// Semantic-version precedence of two pre-release tags; an empty tag ranks highest.
int compare_pre_release(std::string_view a, std::string_view b)
{
    // Compares dot-separated identifiers from the left. Two numeric identifiers compare by value,
    // a numeric one ranks below an alphanumeric one, and two alphanumeric ones compare as text.
    // "beta.2" against "beta.10" ties on "beta" and then returns -1 because 2 < 10. When all
    // shared identifiers tie, the shorter tag ranks lower, so "beta" is below "beta.1".
    if (a == b)
        return 0;
    if (a.empty())
        return 1;
    if (b.empty())
        return -1;
    auto left = split(a, '.');
    auto right = split(b, '.');
    for (std::size_t i = 0; i < left.size() && i < right.size(); ++i) {
        bool left_number = is_digits(left[i]);
        bool right_number = is_digits(right[i]);
        if (left_number && right_number) {
            auto l = parse_number(left[i]).value_or(0);
            auto r = parse_number(right[i]).value_or(0);
            if (l != r)
                return l < r ? -1 : 1;
        } else if (left_number != right_number) {
            return left_number ? -1 : 1;
        } else if (left[i] != right[i]) {
            return left[i] < right[i] ? -1 : 1;
        }
    }
    if (left.size() == right.size())
        return 0;
    return left.size() < right.size() ? -1 : 1;
}

// Drops newlines, carriage returns and spaces first, so wrapped input decodes. EVP_DecodeBlock
// counts 3 bytes for every 4-character group, padding included, so the '=' signs are subtracted: a
// 4-character input ending in one '=' yields 3 − 1 = 2 bytes.
std::expected<std::string, std::string> decode_base64(std::string_view text)
{
    std::string clean;
    for (char c : text) {
        if (c != '\n' && c != '\r' && c != ' ')
            clean += c;
    }
    if (clean.size() % 4 != 0)
        return std::unexpected("kein gültiges Base64");
    std::string out(clean.size() / 4 * 3, '\0');
    int length = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
        reinterpret_cast<unsigned char const*>(clean.data()), static_cast<int>(clean.size()));
    if (length < 0)
        return std::unexpected("kein gültiges Base64");
    std::size_t padding = 0;
    if (!clean.empty() && clean.back() == '=')
        padding = clean.size() >= 2 && clean[clean.size() - 2] == '=' ? 2 : 1;
    out.resize(static_cast<std::size_t>(length) - padding);
    return out;
}

// Removes a trailing carriage return from each line and drops empty lines. A final newline
// therefore adds no line, and a minisign signature comes out as exactly four lines.
std::vector<std::string_view> lines_of(std::string_view text)
{
    std::vector<std::string_view> lines;
    for (auto line : split(text, '\n')) {
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (!line.empty())
            lines.push_back(line);
    }
    return lines;
}

// The key must be a 32-byte raw Ed25519 public key, or creating the key fails and the result is
// false. The digest argument is null because Ed25519 is verified in one shot over the whole
// message.
bool ed25519_verify(std::string_view public_key, std::string_view signature, std::string_view message)
{
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        EVP_PKEY_new_raw_public_key(
            EVP_PKEY_ED25519, nullptr, reinterpret_cast<unsigned char const*>(public_key.data()), public_key.size()),
        EVP_PKEY_free);
    if (!key)
        return false;
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return false;
    return EVP_DigestVerify(context.get(), reinterpret_cast<unsigned char const*>(signature.data()), signature.size(),
               reinterpret_cast<unsigned char const*>(message.data()), message.size())
        == 1;
}

// The 64-byte BLAKE2b-512 digest that the prehashed "ED" form signs.
std::optional<std::string> blake2b512(std::string_view data)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(data.data(), data.size(), digest, &length, EVP_blake2b512(), nullptr) != 1)
        return std::nullopt;
    return std::string(reinterpret_cast<char const*>(digest), length);
}

// Per-transfer state, reached from receive through CURLOPT_WRITEDATA. too_large records that
// receive itself aborted the transfer, so fetch can report a size failure instead of libcurl's
// generic write error.
struct Download {
    std::string body;
    UpdateProgress const* progress = nullptr;
    CURL* handle = nullptr;
    bool started = false;
    bool too_large = false;
    std::size_t limit = 0;
};

// Sends Started at most once. The total is the Content-Length that libcurl reports, or nullopt
// when it reports -1 because the length is unknown.
void announce_start(Download& download)
{
    if (download.started)
        return;
    download.started = true;
    if (!download.progress || !*download.progress)
        return;
    curl_off_t length = -1;
    curl_easy_getinfo(download.handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    std::optional<std::uint64_t> total;
    if (length >= 0)
        total = static_cast<std::uint64_t>(length);
    (*download.progress)(UpdateEvent::Started, total);
}

// Checked before appending, so the body never exceeds the limit. Returning 0 instead of the byte
// count makes libcurl stop the transfer with a write error. Started goes out before the first
// chunk's Progress, and each Progress value is that chunk's byte count.
std::size_t receive(char* data, std::size_t size, std::size_t count, void* user)
{
    auto& download = *static_cast<Download*>(user);
    std::size_t bytes = size * count;
    if (download.body.size() + bytes > download.limit) {
        download.too_large = true;
        return 0;
    }
    announce_start(download);
    download.body.append(data, bytes);
    if (download.progress && *download.progress)
        (*download.progress)(UpdateEvent::Progress, bytes);
    return bytes;
}

// Follows up to 5 redirects, over http and https only, with a 15 s connect timeout. too_large is
// checked before the libcurl result because an aborted oversize transfer also shows up as a failed
// result. The filled error buffer is preferred over the generic libcurl text. A completed transfer
// with a status outside 200–299 still fails, which is where "HTTP-Status 404" comes from. The
// final announce_start covers bodies that delivered no chunk at all.
std::expected<std::string, std::string> fetch(std::string const& url, std::size_t limit, UpdateProgress const* progress)
{
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> handle(curl_easy_init(), curl_easy_cleanup);
    if (!handle)
        return std::unexpected("HTTP-Client nicht verfügbar");
    Download download;
    download.progress = progress;
    download.handle = handle.get();
    download.limit = limit;
    char error[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(handle.get(), CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle.get(), CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(handle.get(), CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(handle.get(), CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle.get(), CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle.get(), CURLOPT_CONNECTTIMEOUT, 15L);
    // A stalled transfer ends instead of hanging the banner for ever.
    curl_easy_setopt(handle.get(), CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(handle.get(), CURLOPT_LOW_SPEED_TIME, 60L);
    // Keeps libcurl from using signals for timeouts, which it needs when transfers run outside the
    // main thread.
    curl_easy_setopt(handle.get(), CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle.get(), CURLOPT_USERAGENT, "merovant-updater");
    // The empty string asks for every encoding libcurl supports. The write callback receives
    // decoded bytes, so the size limit applies to the decoded body.
    curl_easy_setopt(handle.get(), CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(handle.get(), CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(handle.get(), CURLOPT_WRITEFUNCTION, receive);
    curl_easy_setopt(handle.get(), CURLOPT_WRITEDATA, &download);
    auto result = curl_easy_perform(handle.get());
    if (download.too_large)
        return std::unexpected("Antwort zu gross");
    if (result != CURLE_OK)
        return std::unexpected(error[0] ? std::string(error) : std::string(curl_easy_strerror(result)));
    long status = 0;
    curl_easy_getinfo(handle.get(), CURLINFO_RESPONSE_CODE, &status);
    if (status < 200 || status > 299)
        return std::unexpected("HTTP-Status " + std::to_string(status));
    announce_start(download);
    return std::move(download.body);
}

// Returns nullopt when the value is not an object, the key is missing, or the member is not a
// string.
std::optional<std::string> text_field(Json const& object, char const* key)
{
    if (!object.is_object())
        return std::nullopt;
    auto it = object.find(key);
    if (it == object.end() || !it->is_string())
        return std::nullopt;
    return it->get<std::string>();
}

}

// Drops a leading 'v' and everything from the first '+'. The pre-release is everything after the
// first '-', so "1.0.0-rc-1" has pre-release "rc-1". "v1.0.0+build" parses as 1.0.0 with an empty
// pre-release.
std::optional<Version> parse_version(std::string_view text)
{
    if (!text.empty() && text[0] == 'v')
        text.remove_prefix(1);
    if (auto plus = text.find('+'); plus != std::string_view::npos)
        text = text.substr(0, plus);
    Version version;
    if (auto dash = text.find('-'); dash != std::string_view::npos) {
        version.pre_release = std::string(text.substr(dash + 1));
        if (version.pre_release.empty())
            return std::nullopt;
        text = text.substr(0, dash);
    }
    auto parts = split(text, '.');
    if (parts.size() != 3)
        return std::nullopt;
    auto major = parse_number(parts[0]);
    auto minor = parse_number(parts[1]);
    auto patch = parse_number(parts[2]);
    if (!major || !minor || !patch)
        return std::nullopt;
    version.major = *major;
    version.minor = *minor;
    version.patch = *patch;
    return version;
}

// Compares major, minor and patch in order. Only on a full tie does the pre-release decide, where
// an empty tag ranks highest. Equal versions are never newer.
bool is_newer(Version const& candidate, Version const& running)
{
    if (candidate.major != running.major)
        return candidate.major > running.major;
    if (candidate.minor != running.minor)
        return candidate.minor > running.minor;
    if (candidate.patch != running.patch)
        return candidate.patch > running.patch;
    return compare_pre_release(candidate.pre_release, running.pre_release) > 0;
}

// Missing notes or date become JSON null rather than being left out.
Json UpdateOffer::to_page() const
{
    Json page = Json::object();
    page["version"] = version;
    page["currentVersion"] = current_version;
    page["body"] = body ? Json(*body) : Json();
    page["date"] = date ? Json(*date) : Json();
    return page;
}

// Fixed at compile time from the target architecture, and used as the key into the document's
// platforms map.
std::string_view platform_key()
{
#if defined(__x86_64__)
    return "linux-x86_64";
#elif defined(__aarch64__)
    return "linux-aarch64";
#elif defined(__i386__)
    return "linux-i686";
#else
    return "linux-unknown";
#endif
}

// The version is checked before any package entry is looked at. A document that is not newer is
// therefore a plain no-offer, even when it has no entry for this platform.
std::expected<std::optional<UpdateOffer>, std::string> parse_release_document(
    std::string_view text, std::string_view running_version, std::string_view platform)
{
    auto document = json::parse(text, json::ByteOrderMark::Skip);
    if (!document || !document->is_object())
        return std::unexpected("Versionsdokument unlesbar");
    auto version_text = text_field(*document, "version");
    if (!version_text)
        return std::unexpected("Versionsdokument ohne Version");
    auto offered = parse_version(*version_text);
    if (!offered)
        return std::unexpected("Versionsdokument mit ungültiger Version " + *version_text);
    auto running = parse_version(running_version);
    if (!running)
        return std::unexpected("laufende Version ungültig");
    if (!is_newer(*offered, *running))
        return std::optional<UpdateOffer>();

    UpdateOffer offer;
    offer.version = *version_text;
    // The offer keeps the version without its leading 'v', as it is shown to the page.
    if (!offer.version.empty() && offer.version[0] == 'v')
        offer.version.erase(0, 1);
    offer.current_version = std::string(running_version);
    offer.body = text_field(*document, "notes");
    offer.date = text_field(*document, "pub_date");
    Json const* entry = nullptr;
    // If a platforms object exists, only this platform's entry counts, and a missing entry is an
    // error even when a top-level url is present. The flat form applies only when there is no
    // platforms object.
    if (auto platforms = document->find("platforms"); platforms != document->end() && platforms->is_object()) {
        if (auto it = platforms->find(std::string(platform)); it != platforms->end())
            entry = &*it;
    } else if (document->contains("url")) {
        entry = &*document;
    }
    if (!entry)
        return std::unexpected("kein Paket für " + std::string(platform));
    auto url = text_field(*entry, "url");
    auto signature = text_field(*entry, "signature");
    if (!url || !signature)
        return std::unexpected("Paketeintrag ohne Adresse oder Signatur");
    offer.url = *url;
    offer.signature = *signature;
    return std::optional<UpdateOffer>(std::move(offer));
}

std::expected<void, std::string> verify_update_signature(
    std::string_view data, std::string_view signature, std::string_view public_key)
{
    if (public_key.empty())
        return std::unexpected("kein öffentlicher Schlüssel eingerichtet");
    auto key_text = decode_base64(public_key);
    if (!key_text)
        return std::unexpected("öffentlicher Schlüssel unlesbar");
    auto key_lines = lines_of(*key_text);
    if (key_lines.empty())
        return std::unexpected("öffentlicher Schlüssel unlesbar");
    // The last line of the key text must decode to 42 bytes: the "Ed" tag, an 8-byte key id and
    // the 32-byte raw key.
    auto key = decode_base64(key_lines.back());
    if (!key || key->size() != 42 || key->substr(0, 2) != "Ed")
        return std::unexpected("öffentlicher Schlüssel unlesbar");

    auto signature_text = decode_base64(signature);
    if (!signature_text)
        return std::unexpected("Signatur unlesbar");
    auto lines = lines_of(*signature_text);
    // The four lines are the untrusted comment, the signature body, the trusted comment and the
    // global signature. The body must be 74 bytes: tag, 8-byte key id and 64-byte signature.
    if (lines.size() != 4)
        return std::unexpected("Signatur unlesbar");
    auto body = decode_base64(lines[1]);
    constexpr std::string_view trusted_prefix = "trusted comment: ";
    auto global = decode_base64(lines[3]);
    if (!body || body->size() != 74 || !lines[2].starts_with(trusted_prefix) || !global || global->size() != 64)
        return std::unexpected("Signatur unlesbar");
    auto algorithm = body->substr(0, 2);
    if (algorithm != "Ed" && algorithm != "ED")
        return std::unexpected("Signaturverfahren unbekannt");
    // The 8-byte key id in the signature must equal the one in the key, so a signature from a
    // differently numbered key is refused before any cryptography runs.
    if (body->substr(2, 8) != key->substr(2, 8))
        return std::unexpected("Signatur passt nicht zum Schlüssel");
    auto raw_key = std::string_view(*key).substr(10, 32);
    auto raw_signature = std::string_view(*body).substr(10, 64);

    std::string message;
    // "ED" signs the BLAKE2b-512 digest of the data, and "Ed" signs the data itself.
    if (algorithm == "ED") {
        auto digest = blake2b512(data);
        if (!digest)
            return std::unexpected("Prüfsumme nicht berechenbar");
        message = std::move(*digest);
    } else {
        message = std::string(data);
    }
    if (!ed25519_verify(raw_key, raw_signature, message))
        return std::unexpected("Signatur stimmt nicht");
    // The global signature covers the raw data signature followed by the trusted comment text
    // without its prefix. Both signatures must hold under the same key.
    std::string signed_comment = std::string(raw_signature) + std::string(lines[2].substr(trusted_prefix.size()));
    if (!ed25519_verify(raw_key, *global, signed_comment))
        return std::unexpected("Signatur des Kommentars stimmt nicht");
    return {};
}

Updater::Updater(UpdaterSettings settings, std::string running_version, std::filesystem::path program_file)
    : m_settings(std::move(settings))
    , m_running_version(std::move(running_version))
    , m_program_file(std::move(program_file))
{
}

// Tries endpoints in order. A fetch failure moves on to the next one and keeps only the latest
// error text. The first endpoint that answers decides: a document it sends that fails to parse is
// returned as an error without trying the others. With no endpoints, failure stays empty and the
// result is no offer.
std::expected<std::optional<UpdateOffer>, std::string> Updater::check() const
{
    std::string failure;
    for (auto const& endpoint : m_settings.endpoints) {
        auto document = fetch(endpoint, maximum_document_size, nullptr);
        if (!document) {
            failure = document.error();
            continue;
        }
        auto offer = parse_release_document(*document, m_running_version, platform_key());
        if (!offer)
            return std::unexpected("Update-Prüfung fehlgeschlagen: " + offer.error());
        return offer;
    }
    if (failure.empty())
        return std::optional<UpdateOffer>();
    return std::unexpected("Update-Prüfung fehlgeschlagen: " + failure);
}

// Finished is sent right after the download, before the signature is checked, so a refused package
// still reports Finished.
std::expected<void, std::string> Updater::download_and_install(
    UpdateOffer const& offer, UpdateProgress const& progress) const
{
    auto package = fetch(offer.url, maximum_package_size, &progress);
    if (!package)
        return std::unexpected("Update-Download fehlgeschlagen: " + package.error());
    if (progress)
        progress(UpdateEvent::Finished, std::nullopt);
    // Nothing of the package is written anywhere before its signature holds.
    auto verified = verify_update_signature(*package, offer.signature, m_settings.public_key);
    if (!verified)
        return std::unexpected("Update-Signatur ungültig: " + verified.error());
    return replace_program_file(m_program_file, *package);
}

// Refuses up front when the folder, or an existing target, is not writable. The temporary file is
// created in the target's own folder so that rename replaces the target in one step on the same
// filesystem. The mode is applied and the data synced before the rename. Every failure after
// mkstemp removes the temporary file.
std::expected<void, std::string> replace_program_file(std::filesystem::path const& target, std::string_view bytes)
{
    auto folder = target.parent_path();
    if (folder.empty())
        folder = ".";
    if (::access(folder.c_str(), W_OK) != 0
        || (::access(target.c_str(), F_OK) == 0 && ::access(target.c_str(), W_OK) != 0))
        return std::unexpected(
            "Update kann nicht installiert werden: Programmdatei nicht beschreibbar (" + target.string() + ")");
    // 0755 is used when there is no existing target. Otherwise the old permission bits, including
    // setuid, setgid and sticky, are kept.
    mode_t mode = 0755;
    struct stat status { };
    if (::stat(target.c_str(), &status) == 0)
        mode = status.st_mode & 07777;

    std::string name = ".";
    name += target.filename().string();
    // mkstemp replaces the six X characters with a unique suffix, giving names like
    // ".merovant.update-" plus six characters in the target's folder.
    name += ".update-XXXXXX";
    std::string temporary = (folder / name).string();
    int descriptor = ::mkstemp(temporary.data());
    if (descriptor < 0)
        return std::unexpected("Update-Installation fehlgeschlagen: " + files::system_message(errno));
    // Used while the descriptor is still open: it closes the descriptor, removes the temporary
    // file and reports the given errno.
    auto fail = [&](int error) -> std::expected<void, std::string> {
        ::close(descriptor);
        ::unlink(temporary.c_str());
        return std::unexpected("Update-Installation fehlgeschlagen: " + files::system_message(error));
    };
    std::size_t written = 0;
    while (written < bytes.size()) {
        auto result = ::write(descriptor, bytes.data() + written, bytes.size() - written);
        if (result < 0) {
            // A write interrupted by a signal is retried, and a short write continues from the new
            // offset.
            if (errno == EINTR)
                continue;
            return fail(errno);
        }
        written += static_cast<std::size_t>(result);
    }
    if (::fchmod(descriptor, mode) != 0 || ::fsync(descriptor) != 0)
        return fail(errno);
    // Handled apart from fail because the descriptor is already released here and must not be
    // closed a second time.
    if (::close(descriptor) != 0) {
        int error = errno;
        ::unlink(temporary.c_str());
        return std::unexpected("Update-Installation fehlgeschlagen: " + files::system_message(error));
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        int error = errno;
        ::unlink(temporary.c_str());
        return std::unexpected("Update-Installation fehlgeschlagen: " + files::system_message(error));
    }
    return {};
}

}
