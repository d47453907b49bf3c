/*
 * Fills an HTML report template in two passes. The first pass resolves every {{#name}}…{{/name}}
 * section, keeping its content only when the plain or rich value of that name is non-empty. The
 * second pass replaces each remaining {{name}} with the escaped plain value and each {{&name}}
 * with the rich value as it is. Both passes look names up through lookUp, so a name absent from a
 * map reads as an empty string.
 */
#include "services/report_template.h"

#include <QRegularExpression>

namespace brumalo::services {

namespace {

QString escaped(const QString& text) {
    return text.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
}

} // namespace

QString fillReportTemplate(const QString& templ, const std::map<QString, QString>& values,
                           const std::map<QString, QString>& richValues) {
    auto lookUp = [](const std::map<QString, QString>& in, const QString& name) {
        const auto it = in.find(name);
        return it == in.end() ? QString() : it->second;
    };
    auto valueOf = [&](const QString& name) { return lookUp(values, name); };
    // Sections first: {{#name}}…{{/name}} stays only for a non-empty value.
    static const QRegularExpression section(
        QStringLiteral("\\{\\{#([^}]+)\\}\\}(.*?)\\{\\{/\\1\\}\\}"),
        QRegularExpression::DotMatchesEverythingOption);
    QString out = templ;
    // Each turn resolves the first section still in the text and rewrites the string, so sections
    // nested inside kept content are met again on later turns. The guard caps the work at 1000
    // sections.
    for (int guard = 0; guard < 1000; ++guard) {
        const QRegularExpressionMatch m = section.match(out);
        if (!m.hasMatch())
            break;
        const QString name = m.captured(1).trimmed();
        // A section is kept when either map holds a non-empty value, so a section named after a
        // rich-only value such as the trace still works.
        const bool empty = valueOf(name).isEmpty() && lookUp(richValues, name).isEmpty();
        const QString kept = empty ? QString() : m.captured(2);
        out.replace(m.capturedStart(), m.capturedLength(), kept);
    }
    // The first character may not be '#' or '/', so section markers left over are copied as text
    // rather than filled; '&' is allowed and handled below.
    static const QRegularExpression field(QStringLiteral("\\{\\{([^}#/][^}]*)\\}\\}"));
    QString result;
    qsizetype last = 0;
    for (auto it = field.globalMatch(out); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // The literal text between the previous match and this one is copied unchanged.
        result += out.mid(last, m.capturedStart() - last);
        const QString name = m.captured(1).trimmed();
        // {{&name}}: rich text of the program's own, kept as it is.
        result += name.startsWith(QLatin1Char('&')) ? lookUp(richValues, name.mid(1).trimmed())
                                                    : escaped(valueOf(name));
        last = m.capturedEnd();
    }
    result += out.mid(last);
    return result;
}

} // namespace brumalo::services
