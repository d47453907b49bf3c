#pragma once
// Printing a text document page by page, with every failure of the printer
// told apart: no printer at all, a printer that cannot start the job, a page
// that cannot be begun, a job the printer reports as failed.
//
// The document is laid out at screen resolution on pages the size of the
// printer's printable area, 2 cm inside it, and scaled to the printer's
// resolution, so point sizes stay true; each page carries its number at the
// bottom right.

#include <QSizeF>
#include <QString>
#include <optional>

class QPrinter;
class QTextDocument;

namespace brumalo::report {

// Why `printer` cannot print at all (no printer installed and no output
// file), or nothing.
[[nodiscard]] std::optional<QString> missingPrinter(const QPrinter& printer);

// A fresh job with the settings of `settings` (printer or output file, page
// layout, copies, colour, duplex). A failed job leaves a QPrinter unusable,
// so each job gets its own.
void copyPrinterSettings(const QPrinter& settings, QPrinter& job);

// The pages a document is laid out on, in the document's units: the page,
// the margin inside it, and how much larger than the paper they are laid out
// (1, or more for a document printed smaller to fit the paper's width).
struct PageGeometry {
    QSizeF page;
    qreal margin = 0;
    qreal shrink = 1;
};

// Lays `doc` out on the pages of `printer` as printing does: at screen
// resolution, 2 cm inside the printable area, lines broken between words
// only. A document whose words do not fit the width (a wide table) is laid
// out on proportionally larger pages and printed smaller, as a whole, rather
// than cut at the right or inside its words. A heading never stays at the
// foot of a page without what it heads, nor a table's total row alone at the
// top of one.
PageGeometry layOutOnPages(QTextDocument& doc, const QPrinter& printer);

// Prints `doc` on `printer`; the failure's description, or nothing.
[[nodiscard]] std::optional<QString> printDocument(const QTextDocument& doc, QPrinter& printer);

} // namespace brumalo::report
