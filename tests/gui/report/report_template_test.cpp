// The report template's repetition: a block filled once for each item of a
// list, with the item's names and lists looked up before the outer ones,
// nested with sections and other blocks; and what a badly formed template
// comes out as.
#include "report/report_template.h"

#include <QTest>

using namespace brumalo;

namespace {

// Builds a QString from a UTF-8 literal, so the Cyrillic-free data rows and map keys below all
// come from plain char literals.
QString s(const char* utf8) {
    return QString::fromUtf8(utf8);
}

} // namespace

class ReportTemplateTest final : public QObject {
    Q_OBJECT
private slots:
    // Each row pairs a template with the exact text it must fill to, using the fixed values, rich
    // values and lists that repetition() builds; the row's name states the rule it checks.
    void repetition_data() {
        QTest::addColumn<QString>("templ");
        QTest::addColumn<QString>("filled");
        auto row = [](const char* name, const char* templ, const char* filled) {
            QTest::newRow(name) << s(templ) << s(filled);
        };
        row("each item in order", "{{*rows}}{{n}},{{/rows}}", "1,2,3,");
        row("item names first, then the outer values", "{{*rows}}{{n}}{{a}} {{/rows}}{{n}}",
            "1A 2A 3A ");
        // Traced: "blank" has one item whose "a" is empty, so inside the block {{a}} gives nothing
        // and the section on it is hidden; after the block the outer "A" is back, giving "[]A".
        row("an item's empty value hides the outer one",
            "{{*blank}}[{{a}}]{{#a}}shown{{/a}}{{/blank}}{{a}}", "[]A");
        // The three "rows" items have "v" as "x", empty and "z", so the section shows for the
        // first and third only.
        row("a section on an item's value", "{{*rows}}{{#v}}{{n}}={{v}};{{/v}}{{/rows}}",
            "1=x;3=z;");
        // "a" is "A" so its section shows the list; "e" is an empty string, so its section drops
        // the block inside it.
        row("a block inside sections",
            "{{#a}}{{*rows}}{{n}}{{/rows}}{{/a}}{{#e}}{{*rows}}-{{/rows}}{{/e}}", "123");
        row("a section on a list", "{{#rows}}rows{{/rows}}{{#none}}none{{/none}}", "rows");
        // The "blank" item has no "n", so the enclosing "rows" item's number is found; its own
        // empty "a" still hides the outer "A".
        row("an enclosing item's names inside a nested block",
            "{{*rows}}{{n}}:{{*blank}}<{{n}}{{a}}>{{/blank}} {{/rows}}", "1:<1> 2:<2> 3:<3> ");
        row("an empty list", "<ul>{{*none}}<li>{{n}}</li>{{/none}}</ul>", "<ul></ul>");
        row("an unknown list", "<ul>{{*unknown}}<li>x</li>{{/unknown}}</ul>", "<ul></ul>");
        row("items escaped as plain values", "{{*marked}}<p>{{t}}</p>{{/marked}}",
            "<p>&lt;b&gt;&amp;</p><p>a<br>b</p>");
        // The "tags" values hold template syntax; the expected text shows they come out verbatim
        // and are not expanded again.
        row("an item's value is never template text", "{{*tags}}{{t}}|{{/tags}}",
            "{{a}}|{{*rows}}|");
        // {{&n}} gives nothing, since "n" exists only as an item's plain value, while {{&r}}
        // reaches the outer rich value once per item.
        row("rich values are never an item's", "{{*rows}}{{&n}}{{&r}}{{/rows}}",
            "<i>r</i><i>r</i><i>r</i>");
        row("a list inside its own block shows nothing",
            "{{*rows}}{{n}}({{*rows}}{{n}}{{/rows}}){{/rows}}", "1()2()3()");
        // Group "a" carries cells "1" and "2", group "b" none, so "b" fills its block with
        // nothing: "a:12;b:;".
        row("an item's own list, in the item's block",
            "{{*groups}}{{g}}:{{*cells}}{{c}}{{/cells}};{{/groups}}", "a:12;b:;");
        row("a section on an item's list", "{{*groups}}{{#cells}}{{g}}{{/cells}}{{/groups}}", "a");
        row("an item's list is unknown outside its block", "{{*cells}}x{{/cells}}", "");
        // Group "b" has its own empty "rows" that hides the outer three items, while "a" has none
        // and falls back to them: "123" then "" for "b".
        row("an item's list before the outer one of the same name",
            "{{*groups}}{{*rows}}{{n}}{{/rows}}|{{/groups}}", "123||");
        row("a block not closed stays text", "a{{*rows}}{{n}}", "a{{*rows}}");
        row("a closing tag not opened stays text", "{{a}}{{/rows}}", "A{{/rows}}");
        // The inner section closes on {{/a}} and keeps "{{/rows}}" as text, so the outer block
        // opener has no partner and stays text too.
        row("crossed tags: the outer one stays text", "{{*rows}}{{#a}}{{/rows}}{{/a}}",
            "{{*rows}}{{/rows}}");
        // The first {{/a}} ends the inner section, so "y" lies inside the outer one; both show
        // because "a" is "A".
        row("a closing tag closes the innermost of its name", "{{#a}}{{#a}}x{{/a}}y{{/a}}", "xy");
    }

    void repetition() {
        QFETCH(QString, templ);
        QFETCH(QString, filled);
        // "a" is non-empty and "e" is empty, giving one shown and one hidden section for the rows
        // above.
        const std::map<QString, QString> values = {{s("a"), s("A")}, {s("e"), QString()}};
        const std::map<QString, QString> rich = {{s("r"), s("<i>r</i>")}};
        // Items with lists of their own: "a" with two cells, "b" with none
        // and an empty list "rows".
        report::TemplateItem a{{s("g"), s("a")}}, b{{s("g"), s("b")}};
        // Only item "a" owns a "cells" list, which is unknown outside a "groups" block.
        a.lists[s("cells")] = {{{s("c"), s("1")}}, {{s("c"), s("2")}}};
        // Item "b" gets an empty "rows" that shadows the outer "rows" inside its block.
        b.lists[s("rows")] = {};
        const std::map<QString, std::vector<report::TemplateItem>> lists = {
            {s("rows"),
             {{{s("n"), s("1")}, {s("v"), s("x")}},
              {{s("n"), s("2")}, {s("v"), QString()}},
              {{s("n"), s("3")}, {s("v"), s("z")}}}},
            {s("groups"), {a, b}},
            {s("blank"), {{{s("a"), QString()}}}},
            {s("none"), {}},
            {s("marked"), {{{s("t"), s("<b>&")}}, {{s("t"), s("a\nb")}}}},
            {s("tags"), {{{s("t"), s("{{a}}")}}, {{s("t"), s("{{*rows}}")}}}},
        };
        QCOMPARE(report::fillReportTemplate(templ, values, rich, lists), filled);
    }

    void nestingStopsAtItsDepth() {
        // 64 sections deep at most: the opening tags deeper in, and as many
        // closing tags, stay text.
        const QString open = s("{{#a}}"), close = s("{{/a}}");
        const std::map<QString, QString> values = {{s("a"), s("A")}};
        // With 70 levels and a limit of 64, 70 − 64 = 6 innermost openers stay text, and the 6
        // closers left without a section stay text as well.
        QCOMPARE(
            report::fillReportTemplate(open.repeated(70) + s("x") + close.repeated(70), values),
            open.repeated(6) + s("x") + close.repeated(6));
    }
};

// The template is filled without widgets, so a core application suffices.
QTEST_GUILESS_MAIN(ReportTemplateTest)
#include "report_template_test.moc"
