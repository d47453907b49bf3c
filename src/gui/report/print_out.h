#pragma once
// Printing a print job (print_job.h): one call, to the preview window, the
// printer or a PDF file. The call keeps no state: the printer it is given is
// the one the user set up (printer, page layout, copies), used as it is by
// the preview and copied for a print or a PDF, and a job's own orientation
// (a summary's landscape pages) never outlives the call. Every failure
// (template missing or unreadable, no printer, a PDF that cannot be written)
// comes back as a description; nothing is shown here.

#include "report/print_job.h"

#include <QString>
#include <optional>

class QPrintPreviewDialog;
class QPrinter;
class QTextDocument;
class QWidget;

namespace brumalo::report {

enum class Destination { Preview, Printer, Pdf };

struct PrintTarget {
    Destination destination = Destination::Preview;
    QString pdfPath; // for Destination::Pdf only
};

// The document `job` prints: its template filled with its values, and its
// pictures. The failure's description (the template missing or unreadable),
// or nothing.
[[nodiscard]] std::optional<QString> jobDocument(const PrintJob& job, QTextDocument& doc);

// Prints `job` to `target`; `printer` is the printer the user set up,
// `parent` the preview window's. The failure's description, or nothing.
[[nodiscard]] std::optional<QString> printJob(const PrintJob& job, const PrintTarget& target,
                                              QPrinter& printer, QWidget* parent);

// Gives the preview window most of the screen it opens on (nine tenths of
// the available width and height, centred) and shows the page at the full
// width of the window, so that its text reads as on paper.
void fitPreview(QPrintPreviewDialog& preview, const QWidget* parent);

} // namespace brumalo::report
