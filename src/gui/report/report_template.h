#pragma once
// The report template's text processing, on its own: QtCore only, so that it
// runs without an application object (the fuzz target reaches it so).
//
// The template is HTML with these tags:
//   {{name}}               the text of a value, HTML-escaped, line feeds kept as <br>;
//   {{#name}}…{{/name}}    its content only while the value named is not empty
//                          (a plain value, a rich value or a list with items);
//   {{&name}}              a rich value as it is, not escaped: rich text of the
//                          program's own, such as the calculation's trail, given
//                          apart from the plain values so that no text typed by
//                          the user or read from a file can ever reach the report
//                          as markup;
//   {{*list}}…{{/list}}    its content once for each item of the list, in order;
//                          nothing for an empty or unknown list.
// An item of a list holds plain values by name and may hold lists of its own
// (the rows of a group, the cells of a row). Inside its block the item's
// names are looked up first (an empty value of the item hides the outer one),
// then those of the enclosing blocks' items, then the plain values; a list
// is looked up the same way: the item's own lists first, then those of the
// enclosing items, then the outer lists. Rich values are never an item's.
// Blocks and sections nest within one another, 64 deep at most; a block of a
// list inside a block of the same name shows nothing, so that a template
// cannot multiply its output without bound.
//
// A name without a value reads as empty. A tag is closed by the nearest
// {{/…}} with the very same name; an opening tag without its closing tag, a
// closing tag without its opening one, the outer of two tags crossed over one
// another and an opening tag nested too deep stay in the report as text,
// where the template's author sees them. Values are inserted once and never
// read as template text.

#include <QString>
#include <initializer_list>
#include <map>
#include <utility>
#include <vector>

namespace brumalo::report {

// One item of a repeated block: its plain values by name, and the lists its
// own nested blocks repeat. Made from a list of name and value pairs as a
// map is; lists are added by name.
struct TemplateItem {
    TemplateItem() = default;
    TemplateItem(std::initializer_list<std::pair<const QString, QString>> plain) : values(plain) {}

    QString& operator[](const QString& name) { return values[name]; }

    std::map<QString, QString> values;
    std::map<QString, std::vector<TemplateItem>> lists;
};

[[nodiscard]] QString
fillReportTemplate(const QString& templ, const std::map<QString, QString>& values,
                   const std::map<QString, QString>& richValues = {},
                   const std::map<QString, std::vector<TemplateItem>>& lists = {});

} // namespace brumalo::report
