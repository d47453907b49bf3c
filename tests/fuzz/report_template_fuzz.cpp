// Fuzz target: the report template filler. The input is a template, then a
// NUL byte, then the values as lines "name=value" (a value's "\n" written as
// "\\n"), all UTF-8 — the template file and the texts of the print record as
// the engine reads them. Findings besides crashes and timeouts: a value that
// reaches the report unescaped, and a template without any "{{" that does not
// come out unchanged.
#include "fuzz_support.h"
#include "services/report_template.h"

#include <QString>
#include <QStringList>
#include <map>
#include <string_view>

using namespace brumalo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t nul = input.find('\0');
    const std::string_view templText = input.substr(0, nul);
    std::map<QString, QString> values;
    if (nul != std::string_view::npos) {
        const QString lines =
            QString::fromUtf8(input.data() + nul + 1, static_cast<qsizetype>(size - nul - 1));
        for (const QString& line : lines.split(QLatin1Char('\n'))) {
            const qsizetype eq = line.indexOf(QLatin1Char('='));
            if (eq > 0)
                values[line.left(eq)] =
                    line.mid(eq + 1).replace(QStringLiteral("\\n"), QStringLiteral("\n"));
        }
    }
    const QString templ =
        QString::fromUtf8(templText.data(), static_cast<qsizetype>(templText.size()));
    const QString out = services::fillReportTemplate(templ, values);

    if (!templ.contains(QStringLiteral("{{")) && out != templ)
        fuzz::finding("a template without fields came out changed");
    // Values come in escaped: no '<' or '>' that the template did not hold.
    if (out.count(QLatin1Char('<')) >
            templ.count(QLatin1Char('<')) + out.count(QStringLiteral("<br>")) ||
        out.count(QLatin1Char('>')) >
            templ.count(QLatin1Char('>')) + out.count(QStringLiteral("<br>")))
        fuzz::finding("a value reached the report unescaped");
    return 0;
}
