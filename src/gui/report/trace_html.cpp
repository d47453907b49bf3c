/*
 * Writes calculation trails as HTML: for each calculation row, a heading and a two-column table.
 * linesHtml builds the table, and traceHtml adds one row's caption, any failure note, and a note
 * for a row never calculated. traceAppendixHtml joins the rows that show values.
 */
#include "report/trace_html.h"
#include "services/utf8_text.h"

#include <QStringList>

namespace brumalo::report {

using services::qs;

namespace {

QString linesHtml(const calc::Trail& trail, std::int16_t unitSystem) {
    QString html =
        QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"3\" border=\"1\" "
                       "style=\"border-color: #bbbbbb; border-style: solid;\">");
    for (const calc::TraceLine& line : calc::traceLines(trail, unitSystem)) {
        // Both texts are escaped, so a label or expression holding < or & prints as text, not
        // markup.
        const QString label = qs(line.label).toHtmlEscaped();
        const QString expr = qs(line.expression).toHtmlEscaped();
        // A result line is bold in two cells; a line with no expression becomes an italic caption
        // across both columns.
        if (line.result)
            html += QStringLiteral("<tr><td width=\"38%\"><b>%1</b></td><td><b>%2</b></td></tr>")
                        .arg(label, expr);
        else if (expr.isEmpty())
            html += QStringLiteral("<tr><td colspan=\"2\"><i>%1</i></td></tr>").arg(label);
        else
            html +=
                QStringLiteral("<tr><td width=\"38%\">%1</td><td>%2</td></tr>").arg(label, expr);
    }
    return html + QStringLiteral("</table>");
}

} // namespace

QString traceHtml(const calc::Trace& trace, calc::Row row) {
    QString html = QStringLiteral("<h3>%1</h3>").arg(qs(calc::rowCaption(row)).toHtmlEscaped());
    if (trace.failure)
        html += QStringLiteral("<p style=\"color: #a00000;\">Расчёт прерван: %1</p>")
                    .arg(qs(*trace.failure).toHtmlEscaped());
    const calc::Trail& trail = trace.of(row);
    if (trail.steps.empty() && trail.shown.empty())
        return html + QStringLiteral("<p>Для этой строки расчёт не выполнялся.</p>");
    return html + linesHtml(trail, trace.unitSystem);
}

QString traceAppendixHtml(const calc::Trace& trace) {
    QString html;
    for (int k = 0; k < calc::kRowCount; ++k) {
        const auto row = static_cast<calc::Row>(k);
        const calc::Trail& trail = trace.of(row);
        // Unlike traceHtml, this skips a row that shows nothing even if it has steps.
        if (trail.shown.empty())
            continue;
        html += QStringLiteral("<h3>%1</h3>").arg(qs(calc::rowCaption(row)).toHtmlEscaped());
        html += linesHtml(trail, trace.unitSystem);
    }
    return html;
}

} // namespace brumalo::report
