#pragma once
// Printing of report documents (platform/base/ReportLayout.h): on a printer, in the print preview,
// into a PDF file or an image. Previews and direct prints pass through one hook, so tests record
// what would have been shown or printed instead of opening a window or reaching a printer.
//
//   gvb::report::Report r;  ... describe the bands ...
//   gvb::report::preview(r.layout(rows), gvb::report::PreviewWindow::Maximized);
//   if (gvb::report::printDirect(receipt.layout({}))) ...
#include "platform/base/ReportLayout.h"

#include <functional>
#include <vector>

class QImage;
class QPainter;
class QPrinter;
class QWidget;

namespace gvb::report {

// Paints one page on a painter whose origin is the paper's top-left corner, `dotsPerMm` device
// pixels to the millimetre.
void paintPage(QPainter& painter, const Page& page, double dotsPerMm);
// Gives the printer the document's paper, orientation and name, and paints every page on it.
bool print(const Document& doc, QPrinter& printer);
// Writes the document as a PDF file (a document without pages gives one blank page). On failure
// returns false and, when given, sets *error to a message for the user.
bool writePdf(const Document& doc, const QString& path, QString* error = nullptr);
// One page as an image on white paper, at the given resolution.
QImage renderPage(const Document& doc, int page, int dpi = 96);

// The width a text takes on paper at a font, in millimetres.
double textWidthMm(const QString& text, const Font& font);
// What keeps a printed page from being read, one line per fault naming the page and the texts: a
// text wider than its item at its font (it would be cut), two texts whose items overlap, and two
// texts of one line drawn closer than `gap` millimetres (they read as one).
QStringList layoutFaults(const Document& doc, double gap = 1.0);

enum class PreviewWindow { Normal, Maximized };

// The modal print preview of the document, from which the user may print it.
void preview(const Document& doc, PreviewWindow window = PreviewWindow::Normal, QWidget* parent = nullptr);
// Direct printing: the printer set-up dialog, then the document goes to the chosen printer.
// Returns false when the user cancels the dialog or the printer cannot be opened.
bool printDirect(const Document& doc, QWidget* parent = nullptr);

struct PrintJob {
    enum class Kind { Preview, Print };
    Kind kind = Kind::Preview;
    Document document;
    PreviewWindow window = PreviewWindow::Normal;
};

// Takes the place of the preview window and of the printer dialog; for a print its answer is
// what printDirect() returns. An empty hook restores the real windows.
using PrintHook = std::function<bool(const PrintJob&)>;
void setPrintHook(PrintHook hook);
// For tests: sees every preview and print before the hook or the real window answers it (the
// test run checks that each one is a registered layout).
using PrintWatch = std::function<void(const PrintJob&)>;
void setPrintWatch(PrintWatch watch);

// For tests: keeps every preview and print; prints are accepted unless `acceptPrint` is false.
// Installs itself while alive.
class PrintRecorder {
public:
    PrintRecorder();
    ~PrintRecorder();
    PrintRecorder(const PrintRecorder&) = delete;
    PrintRecorder& operator=(const PrintRecorder&) = delete;

    std::vector<PrintJob> jobs;
    bool acceptPrint = true;
    const PrintJob& last() const { return jobs.back(); }
};

}  // namespace gvb::report
