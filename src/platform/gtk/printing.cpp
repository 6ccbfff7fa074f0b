#include "platform/gtk/printing.h"

#include "platform/gtk/glib_errors.h"

#include <webkit2/webkit2.h>

#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <memory>

namespace merovant::platform::gtk {

namespace {

constexpr char failure_prefix[] = "Drucken fehlgeschlagen: ";

// GTK's file printer still writes the file after the web view reports the print finished;
// this long is waited for the file to be whole before the print counts as failed.
constexpr auto file_write_limit = std::chrono::seconds(120);
constexpr unsigned file_check_interval_ms = 25;

// The margins of every printed page, in points: 1.4 cm at head and foot upright and 1.2 cm
// all round across, as a print without margins draws a CSS centimetre (30.24 pt).
constexpr double upright_head_margin = 42.34;
constexpr double across_margin = 36.30;

struct Job {
    Printer::Done done;
    bool* busy = nullptr;
    std::string failure;
    // Where the print goes when it goes into a file, and what stood there before.
    std::optional<std::filesystem::path> file;
    std::optional<FileStamp> before;
    std::chrono::steady_clock::time_point waiting_since;
};

GtkPageSetup* a4_page_setup(Orientation orientation)
{
    GtkPageSetup* setup = gtk_page_setup_new();
    GtkPaperSize* a4 = gtk_paper_size_new(GTK_PAPER_NAME_A4);
    gtk_page_setup_set_paper_size(setup, a4);
    gtk_page_setup_set_orientation(
        setup, orientation == Orientation::Landscape ? GTK_PAGE_ORIENTATION_LANDSCAPE : GTK_PAGE_ORIENTATION_PORTRAIT);
    // A padding of the page's own would frame the first page only. The web view lays a
    // print out 1.25 CSS pixels to a point of the paper's width and draws its pages in the
    // paper's proportions, shrunk to the width between the side margins: upright, sides in
    // the paper's proportions to the head leave the foot the head's margin; across, where
    // the shrunk width leaves out the head and foot margins, all four are alike. The page's
    // print areas zoom back to the scale of a print without margins and pad their sides.
    double head = upright_head_margin;
    double side = upright_head_margin * gtk_paper_size_get_width(a4, GTK_UNIT_POINTS)
        / gtk_paper_size_get_height(a4, GTK_UNIT_POINTS);
    if (orientation == Orientation::Landscape)
        head = side = across_margin;
    gtk_paper_size_free(a4);
    gtk_page_setup_set_top_margin(setup, head, GTK_UNIT_POINTS);
    gtk_page_setup_set_bottom_margin(setup, head, GTK_UNIT_POINTS);
    gtk_page_setup_set_left_margin(setup, side, GTK_UNIT_POINTS);
    gtk_page_setup_set_right_margin(setup, side, GTK_UNIT_POINTS);
    return setup;
}

GtkPrintSettings* print_settings(Orientation orientation)
{
    GtkPrintSettings* settings = gtk_print_settings_new();
    GtkPaperSize* a4 = gtk_paper_size_new(GTK_PAPER_NAME_A4);
    gtk_print_settings_set_paper_size(settings, a4);
    gtk_paper_size_free(a4);
    gtk_print_settings_set_orientation(settings,
        orientation == Orientation::Landscape ? GTK_PAGE_ORIENTATION_LANDSCAPE : GTK_PAGE_ORIENTATION_PORTRAIT);
    return settings;
}

void finish(Job* job, app::Answer answer)
{
    *job->busy = false;
    auto done = std::move(job->done);
    delete job;
    done(std::move(answer));
}

// Answers once the job's file is whole, checking again at short intervals.
void finish_when_file_complete(Job* job)
{
    job->waiting_since = std::chrono::steady_clock::now();
    g_timeout_add(
        file_check_interval_ms,
        +[](gpointer data) -> gboolean {
            auto* job = static_cast<Job*>(data);
            if (print_file_complete(*job->file, job->before)) {
                finish(job, Json("printed"));
                return G_SOURCE_REMOVE;
            }
            if (std::chrono::steady_clock::now() - job->waiting_since > file_write_limit) {
                finish(job,
                    std::unexpected(std::string(failure_prefix) + "Die Druckdatei wurde nicht fertig geschrieben."));
                return G_SOURCE_REMOVE;
            }
            return G_SOURCE_CONTINUE;
        },
        job);
}

// The file that the dialog's choice prints into, when the user chose GTK's file printer.
std::optional<std::filesystem::path> file_of_dialog_choice(WebKitPrintOperation* operation)
{
    GtkPrintSettings* settings = webkit_print_operation_get_print_settings(operation);
    if (!settings)
        return std::nullopt;
    char const* printer = gtk_print_settings_get_printer(settings);
    char const* uri = gtk_print_settings_get(settings, GTK_PRINT_SETTINGS_OUTPUT_URI);
    if (!printer || !uri || std::string_view(printer) != g_dgettext("gtk30", "Print to File"))
        return std::nullopt;
    gchar* name = g_filename_from_uri(uri, nullptr, nullptr);
    if (!name)
        return std::nullopt;
    std::filesystem::path file(name);
    g_free(name);
    return file;
}

}

std::optional<FileStamp> stamp_of(std::filesystem::path const& file)
{
    struct stat status { };
    if (::stat(file.c_str(), &status) != 0)
        return std::nullopt;
    return FileStamp { static_cast<std::uintmax_t>(status.st_size),
        static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec,
        static_cast<std::uintmax_t>(status.st_ino) };
}

bool print_file_complete(std::filesystem::path const& file, std::optional<FileStamp> const& before)
{
    auto now = stamp_of(file);
    if (!now || (before && *now == *before))
        return false;
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return false;
    constexpr std::uintmax_t tail_size = 64;
    auto from = now->size > tail_size ? now->size - tail_size : 0;
    in.seekg(static_cast<std::streamoff>(from));
    std::string tail(static_cast<std::size_t>(now->size - from), '\0');
    if (!in.read(tail.data(), static_cast<std::streamsize>(tail.size())))
        return false;
    while (!tail.empty() && (tail.back() == '\n' || tail.back() == '\r' || tail.back() == ' '))
        tail.pop_back();
    return tail.ends_with("%%EOF");
}

std::expected<Orientation, std::string> orientation_of(Json const& args)
{
    if (!args.is_object() || !args.contains("orientation") || args["orientation"].is_null())
        return Orientation::Portrait;
    auto const& value = args["orientation"];
    if (value == "portrait")
        return Orientation::Portrait;
    if (value == "landscape")
        return Orientation::Landscape;
    return std::unexpected(std::string(failure_prefix) + "unbekannte Ausrichtung " + json::dump_compact(value));
}

Printer::Printer(TestHooks& hooks)
    : m_hooks(hooks)
{
}

void Printer::print(Json const& args, Done done)
{
    auto orientation = orientation_of(args);
    if (!orientation) {
        done(std::unexpected(orientation.error()));
        return;
    }
    if (!m_view) {
        done(std::unexpected(std::string(failure_prefix) + "kein Fenster"));
        return;
    }
    // The web view loses a print that starts while another one runs, without a word.
    if (m_busy) {
        done(std::unexpected(std::string(failure_prefix) + "Es läuft bereits ein Druck."));
        return;
    }
    m_busy = true;

    WebKitPrintOperation* operation = webkit_print_operation_new(m_view);
    GtkPageSetup* setup = a4_page_setup(*orientation);
    GtkPrintSettings* settings = print_settings(*orientation);
    auto file = m_hooks.next_print_file();
    if (file) {
        // GTK's own file printer, under the name GTK gives it in the user's language.
        gtk_print_settings_set_printer(settings, g_dgettext("gtk30", "Print to File"));
        gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
        if (gchar* uri = g_filename_to_uri(file->c_str(), nullptr, nullptr)) {
            gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_URI, uri);
            g_free(uri);
        }
    }
    webkit_print_operation_set_page_setup(operation, setup);
    webkit_print_operation_set_print_settings(operation, settings);
    g_object_unref(setup);
    g_object_unref(settings);

    auto* job = new Job { std::move(done), &m_busy, {}, file, file ? stamp_of(*file) : std::nullopt, {} };
    g_signal_connect(operation, "failed", G_CALLBACK(+[](WebKitPrintOperation*, GError* error, gpointer data) {
        static_cast<Job*>(data)->failure = glib_error_text(error);
    }),
        job);
    // "finished" follows "failed" too, and comes once the print job has been handed over
    // whole (for the test hooks: once the file is written).
    g_signal_connect(operation, "finished", G_CALLBACK(+[](WebKitPrintOperation* operation, gpointer data) {
        auto* job = static_cast<Job*>(data);
        g_signal_handlers_disconnect_by_data(operation, data);
        g_object_unref(operation);
        if (!job->failure.empty())
            finish(job, std::unexpected(failure_prefix + job->failure));
        else if (job->file)
            finish_when_file_complete(job);
        else
            finish(job, Json("printed"));
    }),
        job);

    if (file) {
        webkit_print_operation_print(operation);
        return;
    }
    // The dialog runs its own loop until the user decides, so it is opened from the event
    // loop rather than from inside the bridge's message handler.
    struct Opening {
        WebKitPrintOperation* operation;
        GtkWindow* parent;
        Job* job;
    };
    g_idle_add(
        +[](gpointer data) -> gboolean {
            std::unique_ptr<Opening> opening(static_cast<Opening*>(data));
            auto response = webkit_print_operation_run_dialog(opening->operation, opening->parent);
            if (response == WEBKIT_PRINT_OPERATION_RESPONSE_CANCEL) {
                g_signal_handlers_disconnect_by_data(opening->operation, opening->job);
                g_object_unref(opening->operation);
                finish(opening->job, Json("cancelled"));
            } else if (auto file = file_of_dialog_choice(opening->operation)) {
                // A print into a file counts as done once the file is whole.
                opening->job->file = file;
                opening->job->before = stamp_of(*file);
            }
            return G_SOURCE_REMOVE;
        },
        new Opening { operation, m_parent, job });
}

}
