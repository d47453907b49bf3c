#pragma once
// The report template's text processing, on its own: QtCore only, so that it
// runs without an application object (the fuzz target reaches it so).
//
// The template is HTML in which {{column}} stands for the text of a value
// (HTML-escaped, line feeds kept as <br>) and {{#column}}…{{/column}} keeps
// its content only while that value is not empty. {{&name}} inserts a rich
// value as it is, not escaped: rich text of the program's own, such as the
// calculation's trail, given apart from the plain values so that no text
// typed by the user or read from a file can ever reach the report as markup.
// A name without a value reads as empty.

#include <QString>
#include <map>

namespace brumalo::services {

[[nodiscard]] QString fillReportTemplate(const QString& templ,
                                         const std::map<QString, QString>& values,
                                         const std::map<QString, QString>& richValues = {});

} // namespace brumalo::services
