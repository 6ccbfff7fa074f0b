/*
 * Learns a fastText classifier from training rows and returns the model's bytes. `rows_text`
 * formats the rows as fastText lines, `train` writes them into a `ScratchFolder`, trains with
 * settings mapped to fastText arguments, optionally quantises, saves the model there and reads it
 * back. The folder and its files are removed on every return path when the `ScratchFolder` goes
 * out of scope.
 */
#include "learn/training.h"

#include "learn/model.h"

#include <fasttext/fasttext.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <unistd.h>

namespace merovant::learn {

namespace {

// The same six white-space characters that prediction turns into "_".
bool holds_space(std::string_view text) { return text.find_first_of(" \t\n\r\v\f") != std::string_view::npos; }

// fastText reads its rows from a file and writes its model to one; both live in a folder
// of this call's own, removed at the end whatever happens.
class ScratchFolder {
public:
    static std::expected<ScratchFolder, std::string> create()
    {
        std::error_code error;
        auto base = std::filesystem::temp_directory_path(error);
        if (error)
            return std::unexpected("Kein temporärer Ordner: " + error.message());
        std::string pattern = (base / "merovant-train-XXXXXX").string();
        // `mkdtemp` replaces the "XXXXXX" inside `pattern` in place, so `pattern` then holds the
        // created folder's path.
        if (!mkdtemp(pattern.data()))
            return std::unexpected(std::string("Kein temporärer Ordner: ") + std::strerror(errno));
        return ScratchFolder(pattern);
    }
    // The moved-from folder is left with an empty path, so only one destructor removes the folder.
    ScratchFolder(ScratchFolder&& other) noexcept
        : m_path(std::exchange(other.m_path, {}))
    {
    }
    ScratchFolder& operator=(ScratchFolder&&) = delete;
    ~ScratchFolder()
    {
        // An empty path marks a moved-from object that owns nothing.
        if (m_path.empty())
            return;
        std::error_code ignored;
        // Errors on removal are ignored, since a destructor cannot report them.
        std::filesystem::remove_all(m_path, ignored);
    }
    std::filesystem::path const& path() const { return m_path; }

private:
    explicit ScratchFolder(std::filesystem::path path)
        : m_path(std::move(path))
    {
    }
    std::filesystem::path m_path;
};

}

// Example: label "offer" and tokens "wir", "" and "bie ten" give "__label__offer wir bie_ten\n".
std::string rows_text(std::span<TrainingRow const> rows)
{
    std::string text;
    for (auto const& row : rows) {
        if (row.label.empty())
            continue;
        std::string line;
        for (auto const& token : row.tokens) {
            if (token.empty())
                continue;
            // Each token brings its leading blank, which also separates the first token from the
            // label.
            line += ' ';
            for (char c : token)
                line += holds_space(std::string_view(&c, 1)) ? '_' : c;
        }
        // A row whose tokens are all empty gives no line.
        if (line.empty())
            continue;
        text += label_prefix;
        text += row.label;
        text += line;
        text += '\n';
    }
    return text;
}

std::expected<std::string, std::string> train(std::span<TrainingRow const> rows, TrainingSettings const& settings)
{
    // Every label is checked, even those of rows that `rows_text` would later leave out.
    for (auto const& row : rows) {
        if (holds_space(row.label))
            return std::unexpected("Bezeichnung mit Leerraum: \"" + row.label + "\"");
    }
    auto const text = rows_text(rows);
    if (text.empty())
        return std::unexpected(std::string("Keine Zeilen zum Lernen"));

    auto folder = ScratchFolder::create();
    if (!folder)
        return std::unexpected(std::move(folder.error()));
    auto const input = folder->path() / "rows.txt";
    auto const output = folder->path() / "model.bin";
    {
        std::ofstream file(input, std::ios::binary);
        file << text;
        if (!file.flush())
            return std::unexpected("Zeilen nicht schreibbar: " + input.string());
    }

    fasttext::Args args;
    args.input = input.string();
    args.model = fasttext::model_name::sup;
    args.loss = fasttext::loss_name::softmax;
    args.dim = settings.dimensions;
    args.epoch = settings.epochs;
    args.lr = settings.learning_rate;
    args.wordNgrams = settings.word_ngrams;
    args.minn = settings.shortest_subword;
    args.maxn = settings.longest_subword;
    args.bucket = settings.buckets;
    args.seed = settings.seed;
    // A count of 1 keeps every token and label, even one seen in a single row.
    args.minCount = 1;
    args.minCountLabel = 1;
    // One thread: with several, the threads' updates interleave by timing and the same rows
    // give other weights on every run.
    args.thread = 1;
    args.verbose = 0;
    // fastText reports failures by throwing; they become a message here.
    try {
        fasttext::FastText classifier;
        classifier.train(args);
        if (settings.quantisation == Quantisation::Yes) {
            fasttext::Args quantisation;
            // The output matrix and norms stay unquantised, and with cutoff 0 and no retraining
            // every input row is kept without fine-tuning.
            quantisation.dsub = static_cast<std::size_t>(settings.subvector);
            quantisation.qnorm = false;
            quantisation.qout = false;
            quantisation.retrain = false;
            quantisation.cutoff = 0;
            classifier.quantize(quantisation);
        }
        classifier.saveModel(output.string());
    } catch (std::exception const& error) {
        return std::unexpected(std::string("Lernen fehlgeschlagen: ") + error.what());
    }

    std::ifstream file(output, std::ios::binary);
    std::string bytes { std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>() };
    // Fails when the file did not open or came back empty.
    if (!file || bytes.empty())
        return std::unexpected("Modell nicht lesbar: " + output.string());
    return bytes;
}

}
