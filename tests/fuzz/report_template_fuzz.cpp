// Fuzz target: the report template filler. The input is a template, then a
// NUL byte, then the values as lines, all UTF-8 — the template file and the
// values the engine gives it:
//   name=value          a plain value (a value's "\n" written as "\\n");
//   *list               a new item of a list (at most kMaxItems a list and
//                       kMaxLists lists, so that nested blocks stay small);
//   *list:name=value    a value of the list's last item.
// Findings besides crashes and timeouts: a value that reaches the report
// unescaped, and a template without any "{{" that does not come out
// unchanged.
#include "fuzz_support.h"
#include "report/report_template.h"

#include <QString>
#include <QStringList>
#include <map>
#include <string_view>
#include <vector>

using namespace brumalo;

namespace {

constexpr std::size_t kMaxItems = 4;
constexpr std::size_t kMaxLists = 4;

using Lists = std::map<QString, std::vector<report::TemplateItem>>;

// The values with every '<' and '>' made harmless: filled with these, the
// template's own markup is all the markup there is.
std::map<QString, QString> harmless(std::map<QString, QString> values) {
    for (auto& [name, value] : values)
        value.replace(QLatin1Char('<'), QLatin1Char('_'))
            .replace(QLatin1Char('>'), QLatin1Char('_'));
    return values;
}

Lists harmless(Lists lists) {
    for (auto& [name, items] : lists)
        for (report::TemplateItem& item : items)
            item.values = harmless(item.values);
    return lists;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t nul = input.find('\0');
    const std::string_view templText = input.substr(0, nul);
    std::map<QString, QString> values;
    Lists lists;
    if (nul != std::string_view::npos) {
        const QString lines =
            QString::fromUtf8(input.data() + nul + 1, static_cast<qsizetype>(size - nul - 1));
        for (const QString& line : lines.split(QLatin1Char('\n'))) {
            const qsizetype eq = line.indexOf(QLatin1Char('='));
            if (line.startsWith(QLatin1Char('*'))) {
                const qsizetype colon = line.indexOf(QLatin1Char(':'));
                if (colon < 0 && eq < 0) {
                    const QString list = line.mid(1);
                    if ((lists.count(list) != 0 || lists.size() < kMaxLists) &&
                        lists[list].size() < kMaxItems)
                        lists[list].emplace_back();
                } else if (colon > 1 && eq > colon + 1) {
                    const auto it = lists.find(line.mid(1, colon - 1));
                    if (it != lists.end() && !it->second.empty())
                        it->second.back()[line.mid(colon + 1, eq - colon - 1)] =
                            line.mid(eq + 1).replace(QStringLiteral("\\n"), QStringLiteral("\n"));
                }
            } else if (eq > 0) {
                values[line.left(eq)] =
                    line.mid(eq + 1).replace(QStringLiteral("\\n"), QStringLiteral("\n"));
            }
        }
    }
    const QString templ =
        QString::fromUtf8(templText.data(), static_cast<qsizetype>(templText.size()));
    const QString out = report::fillReportTemplate(templ, values, {}, lists);

    if (!templ.contains(QStringLiteral("{{")) && out != templ)
        fuzz::finding("a template without fields came out changed");
    // Values come in escaped: the same template filled with values that hold
    // no '<' or '>' has exactly as many.
    const QString plain = report::fillReportTemplate(templ, harmless(values), {}, harmless(lists));
    if (out.count(QLatin1Char('<')) != plain.count(QLatin1Char('<')) ||
        out.count(QLatin1Char('>')) != plain.count(QLatin1Char('>')))
        fuzz::finding("a value reached the report unescaped");
    return 0;
}
