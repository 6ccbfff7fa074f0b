/*
 * Tests the GTK updater's version ordering, release-document parsing, signature check and whole
 * check, download and install path. It uses two local helpers. SigningKey makes a fresh Ed25519
 * key and writes minisign-format public keys and signatures in the nested Base64 form that
 * verify_update_signature reads. ReleaseServer is a loopback HTTP server that serves fixed bodies
 * by path, and its bodies can be swapped while it runs. The install test relies on a temporary
 * folder holding only the program file, so that any leftover temporary file would show up in the
 * entry count.
 */
#include "platform/gtk/updater.h"

#include "testing/support.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <mutex>
#include <thread>

using namespace merovant;
using namespace merovant::platform::gtk;

namespace {

// Encodes with no line breaks. The buffer holds 4 characters per started group of 3 input bytes,
// so 113 bytes need 4 × 38 = 152 characters. resize keeps the count that EVP_EncodeBlock reports.
std::string base64(std::string_view bytes)
{
    std::string out(4 * ((bytes.size() + 2) / 3), '\0');
    int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
        reinterpret_cast<unsigned char const*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(static_cast<std::size_t>(length));
    return out;
}

// A minisign key pair made for the test, with the two Base64 forms the release uses.
class SigningKey {
public:
    // Each instance generates its own key pair, but every instance gets the same 8-byte key id. A
    // stranger's signature therefore passes the key-id comparison and fails only at the Ed25519
    // check.
    SigningKey()
    {
        EVP_PKEY_CTX* context = EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr);
        EVP_PKEY_keygen_init(context);
        EVP_PKEY_keygen(context, &m_key);
        EVP_PKEY_CTX_free(context);
        m_key_id = std::string("\x11\x22\x33\x44\x55\x66\x77\x88", 8);
    }
    ~SigningKey() { EVP_PKEY_free(m_key); }

    // The inner blob is "Ed", then the 8-byte id, then the 32-byte raw key: 42 bytes, which is the
    // length the verifier requires. It is put under an untrusted-comment line and the whole text
    // is Base64-encoded again. The 56 + 56 + 1 = 113 bytes encode to the 152 characters the test
    // expects.
    std::string public_key() const
    {
        std::string raw(32, '\0');
        std::size_t length = raw.size();
        EVP_PKEY_get_raw_public_key(m_key, reinterpret_cast<unsigned char*>(raw.data()), &length);
        return base64(
            "untrusted comment: minisign public key 8877665544332211\n" + base64("Ed" + m_key_id + raw) + "\n");
    }

    // With prehashed set, the algorithm tag is "ED" and the message signed is the BLAKE2b-512
    // digest of the data. Otherwise the tag is "Ed" and the data itself is signed. The second,
    // global signature covers the raw signature followed by the trusted comment text without its
    // prefix, which is how the verifier rebuilds it. The decoded result has four lines.
    std::string sign(std::string_view data, bool prehashed = true) const
    {
        std::string message(data);
        if (prehashed) {
            unsigned char digest[64];
            unsigned int length = 0;
            EVP_Digest(data.data(), data.size(), digest, &length, EVP_blake2b512(), nullptr);
            message.assign(reinterpret_cast<char*>(digest), length);
        }
        auto signature = raw_sign(message);
        std::string comment = "timestamp:1760000000\tfile:merovant";
        auto global = raw_sign(signature + comment);
        return base64("untrusted comment: signature from minisign secret key\n"
            + base64(std::string(prehashed ? "ED" : "Ed") + m_key_id + signature) + "\ntrusted comment: " + comment
            + "\n" + base64(global) + "\n");
    }

private:
    // One-shot Ed25519 signing. The digest argument is null because Ed25519 hashes internally. The
    // result is always 64 bytes.
    std::string raw_sign(std::string_view message) const
    {
        EVP_MD_CTX* context = EVP_MD_CTX_new();
        EVP_DigestSignInit(context, nullptr, nullptr, nullptr, m_key);
        std::string signature(64, '\0');
        std::size_t length = signature.size();
        EVP_DigestSign(context, reinterpret_cast<unsigned char*>(signature.data()), &length,
            reinterpret_cast<unsigned char const*>(message.data()), message.size());
        EVP_MD_CTX_free(context);
        return signature;
    }

    // Owned by this object and freed in the destructor.
    EVP_PKEY* m_key = nullptr;
    std::string m_key_id;
};

// A release server on 127.0.0.1 that answers fixed bodies by path, one request per connection.
class ReleaseServer {
public:
    // sin_port stays zero, so the kernel picks a free port, and getsockname reads it back for
    // url(). The serving thread starts only after listen, so accept always sees a listening
    // socket.
    ReleaseServer()
    {
        m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t size = sizeof address;
        ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &size);
        m_port = ntohs(address.sin_port);
        ::listen(m_socket, 8);
        m_thread = std::thread([this] { serve(); });
    }
    // m_stopping is set first. shutdown then makes the blocked accept fail, so serve returns and
    // join cannot hang.
    ~ReleaseServer()
    {
        m_stopping = true;
        ::shutdown(m_socket, SHUT_RDWR);
        ::close(m_socket);
        m_thread.join();
    }

    // Safe to call while serving because the mutex guards the map. A second put for the same path
    // replaces its body, which is how the test later offers an older release.
    void put(std::string path, std::string body)
    {
        std::lock_guard lock(m_mutex);
        m_bodies[std::move(path)] = std::move(body);
    }
    std::string url(std::string_view path) const
    {
        return "http://127.0.0.1:" + std::to_string(m_port) + std::string(path);
    }

private:
    // Reads until the blank line that ends the headers. It takes the request target between the
    // first two spaces, so "GET /paket-gut HTTP/1.1" yields "/paket-gut". Unknown paths get a 404
    // with an empty body, which fetch reports as "HTTP-Status 404".
    void serve()
    {
        while (!m_stopping) {
            int client = ::accept(m_socket, nullptr, nullptr);
            if (client < 0)
                return;
            std::string request;
            char buffer[4096];
            while (request.find("\r\n\r\n") == std::string::npos) {
                auto got = ::recv(client, buffer, sizeof buffer, 0);
                if (got <= 0)
                    break;
                request.append(buffer, static_cast<std::size_t>(got));
            }
            auto start = request.find(' ') + 1;
            auto path = request.substr(start, request.find(' ', start) - start);
            std::string response;
            {
                std::lock_guard lock(m_mutex);
                auto it = m_bodies.find(path);
                if (it == m_bodies.end())
                    response = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
                else
                    response = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(it->second.size())
                        + "\r\nConnection: close\r\n\r\n" + it->second;
            }
            std::size_t sent = 0;
            while (sent < response.size()) {
                // MSG_NOSIGNAL turns a client that hangs up early into an error return instead of
                // a SIGPIPE that would end the test process.
                auto wrote = ::send(client, response.data() + sent, response.size() - sent, MSG_NOSIGNAL);
                if (wrote <= 0)
                    break;
                sent += static_cast<std::size_t>(wrote);
            }
            ::close(client);
        }
    }

    int m_socket = -1;
    int m_port = 0;
    std::atomic<bool> m_stopping { false };
    std::mutex m_mutex;
    std::map<std::string, std::string> m_bodies;
    std::thread m_thread;
};

// The package entry is nested under this machine's platform_key(). Parsing with any other platform
// key therefore finds no entry.
std::string release_document(std::string const& version, std::string const& url, std::string const& signature)
{
    Json document = Json::object();
    document["version"] = version;
    document["notes"] = "Neue Vorlagen";
    document["pub_date"] = "2026-12-01T08:00:00Z";
    Json entry = Json::object();
    entry["url"] = url;
    entry["signature"] = signature;
    document["platforms"] = Json::object();
    document["platforms"][std::string(platform_key())] = entry;
    return json::dump_compact(document);
}

}

TEST(UpdaterVersions, StrictlyNewerBySemanticVersion)
{
    struct Case {
        char const* candidate;
        char const* running;
        bool newer;
    };
    // Build metadata after '+' is ignored. Numeric pre-release parts compare as numbers (2 below
    // 10), alphabetic parts compare as text (rc above beta), and a release outranks its own
    // pre-releases.
    for (auto [candidate, running, newer] : std::vector<Case> {
             { "0.0.10", "0.0.9", true },
             { "0.1.0", "0.0.9", true },
             { "v1.0.0", "0.0.9", true },
             { "0.0.9", "0.0.9", false },
             { "0.0.8", "0.0.9", false },
             { "0.0.9-beta.1", "0.0.9", false },
             { "0.0.9", "0.0.9-beta.1", true },
             { "0.0.9-beta.2", "0.0.9-beta.10", false },
             { "0.0.9-beta.10", "0.0.9-beta.2", true },
             { "0.0.9-rc", "0.0.9-beta", true },
             { "0.0.9+build.5", "0.0.9", false },
         }) {
        auto a = parse_version(candidate);
        auto b = parse_version(running);
        ASSERT_TRUE(a && b) << candidate << " " << running;
        EXPECT_EQ(is_newer(*a, *b), newer) << candidate << " over " << running;
    }
    // Rejected inputs: fewer or more than three parts, a leading zero, a non-digit part, an empty
    // pre-release after '-', and a leading '-' that leaves an empty version core.
    for (auto bad : { "", "1", "1.2", "1.2.3.4", "01.2.3", "1.x.3", "1.2.3-", "-1.2.3" })
        EXPECT_FALSE(parse_version(bad)) << bad;
}

TEST(UpdaterDocument, OffersOnlyANewerReleaseForThisMachine)
{
    // A newer release yields an offer whose page form carries both versions, the notes as body and
    // the publication date.
    auto offer = parse_release_document(release_document("0.1.0", "https://x/p", "c2ln"), "0.0.9", platform_key());
    ASSERT_TRUE(offer && *offer);
    EXPECT_EQ(json::dump_compact((*offer)->to_page()),
        R"({"version":"0.1.0","currentVersion":"0.0.9","body":"Neue Vorlagen","date":"2026-12-01T08:00:00Z"})");
    EXPECT_EQ((*offer)->url, "https://x/p");

    // The same version is success with an empty optional, not an error.
    auto same = parse_release_document(release_document("0.0.9", "https://x/p", "c2ln"), "0.0.9", platform_key());
    ASSERT_TRUE(same);
    EXPECT_FALSE(*same);

    // The document has a platforms map but no entry for the asked platform, so the result is an
    // error naming that platform.
    auto other = parse_release_document(release_document("0.1.0", "https://x/p", "c2ln"), "0.0.9", "windows-x86_64");
    ASSERT_FALSE(other);
    EXPECT_EQ(other.error(), "kein Paket für windows-x86_64");

    // With no platforms object, a top-level url makes the document itself the entry. It has no
    // notes, so the offer has no body.
    auto flat = parse_release_document(
        R"({"version":"0.2.0","url":"https://x/q","signature":"c2ln"})", "0.0.9", platform_key());
    ASSERT_TRUE(flat && *flat);
    EXPECT_FALSE((*flat)->body);

    // In order: unparsable text, a JSON value that is not an object, an invalid version, and no
    // version at all.
    for (auto bad : { "", "[]", "{\"version\":\"neu\"}", "{\"notes\":\"x\"}" })
        EXPECT_FALSE(parse_release_document(bad, "0.0.9", platform_key())) << bad;
}

TEST(UpdaterSignature, AcceptsOnlyTheConfiguredKeysSignature)
{
    SigningKey key;
    SigningKey stranger;
    std::string package = "#!/bin/sh\necho neue Version\n";
    // 152 is the Base64 length of the 113-byte key text worked out in public_key().
    EXPECT_EQ(key.public_key().size(), 152u);

    // Both the prehashed "ED" form and the plain "Ed" form are accepted.
    EXPECT_TRUE(verify_update_signature(package, key.sign(package), key.public_key()));
    EXPECT_TRUE(verify_update_signature(package, key.sign(package, false), key.public_key()));

    struct Case {
        std::string data;
        std::string signature;
        std::string public_key;
    };
    // Each case must fail: changed data, another key's signature, another public key, no key, text
    // that is not Base64, and Base64 that decodes to a single line.
    for (auto const& [data, signature, public_key] : std::vector<Case> {
             { package + "x", key.sign(package), key.public_key() },
             { package, stranger.sign(package), key.public_key() },
             { package, key.sign(package), stranger.public_key() },
             { package, key.sign(package), "" },
             { package, "kein base64!", key.public_key() },
             { package, base64("nur eine Zeile"), key.public_key() },
         })
        EXPECT_FALSE(verify_update_signature(data, signature, public_key));
}

TEST(Updater, ChecksDownloadsVerifiesAndInstallsFromAReleaseServer)
{
    merovant::testing::TemporaryFolder folder;
    auto program = folder.path() / "merovant";
    merovant::testing::write_file(program, "alte Version");
    // Set explicitly so the test can check that the installed file keeps this mode.
    std::filesystem::permissions(program, std::filesystem::perms(0755));

    SigningKey key;
    std::string package(300000, 'n');
    ReleaseServer server;
    server.put("/paket-gut", package);
    // The document points at the package on the same server, with a signature made over exactly
    // those bytes.
    server.put("/merovant-beta/latest.json", release_document("0.1.0", server.url("/paket-gut"), key.sign(package)));

    // One endpoint and the public key that signed the package.
    UpdaterSettings settings { { server.url("/merovant-beta/latest.json") }, key.public_key() };
    Updater updater(settings, "0.0.9", program);
    auto offer = updater.check();
    ASSERT_TRUE(offer && *offer) << (offer ? "" : offer.error());
    EXPECT_EQ((*offer)->version, "0.1.0");

    // A package whose signature does not hold changes nothing.
    auto forged = **offer;
    // A signature over other text keeps the right key id, so the failure comes from the data check
    // rather than from parsing. That gives the exact message checked below.
    forged.signature = key.sign("etwas anderes");
    auto refused = updater.download_and_install(forged, nullptr);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), "Update-Signatur ungültig: Signatur stimmt nicht");
    EXPECT_EQ(merovant::testing::read_file(program), "alte Version");
    // Only the program file is in the folder, so the refused install created no temporary file or
    // left none behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);

    std::optional<std::uint64_t> total;
    std::uint64_t received = 0;
    std::vector<UpdateEvent> events;
    // An event is recorded only when it differs from the previous one, so many Progress chunks
    // collapse to one entry. The Progress byte counts are summed so they can be compared with the
    // package size.
    auto installed = updater.download_and_install(**offer, [&](UpdateEvent event, std::optional<std::uint64_t> value) {
        if (events.empty() || events.back() != event)
            events.push_back(event);
        if (event == UpdateEvent::Started)
            total = value;
        if (event == UpdateEvent::Progress)
            received += value.value_or(0);
    });
    ASSERT_TRUE(installed) << installed.error();
    EXPECT_EQ(
        events, (std::vector<UpdateEvent> { UpdateEvent::Started, UpdateEvent::Progress, UpdateEvent::Finished }));
    // The total comes from the server's Content-Length.
    EXPECT_EQ(total, package.size());
    EXPECT_EQ(received, package.size());
    EXPECT_EQ(merovant::testing::read_file(program), package);
    // The new file takes over the old file's mode.
    EXPECT_EQ(std::filesystem::status(program).permissions(), std::filesystem::perms(0755));
    // The temporary file was renamed onto the program, so no second entry remains.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);

    // Nothing newer on the server: no offer; a missing document is a failure.
    server.put("/merovant-beta/latest.json", release_document("0.0.9", server.url("/paket-gut"), key.sign(package)));
    auto none = updater.check();
    ASSERT_TRUE(none);
    EXPECT_FALSE(*none);
    Updater lost({ { server.url("/nirgends.json") }, key.public_key() }, "0.0.9", program);
    auto missing = lost.check();
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error(), "Update-Prüfung fehlgeschlagen: HTTP-Status 404");
    // With no endpoints the check has nothing to fetch and reports no offer rather than an error.
    EXPECT_FALSE(*Updater({}, "0.0.9", program).check());
}

TEST(Updater, RefusesAProgramFileItCannotWrite)
{
    merovant::testing::TemporaryFolder folder;
    auto target = folder.path() / "fehlt" / "merovant";
    // The parent folder does not exist, so the writability check fails before any temporary file
    // is made.
    auto result = replace_program_file(target, "neu");
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(),
        "Update kann nicht installiert werden: Programmdatei nicht beschreibbar (" + target.string() + ")");
}
