// The reference editors' table in and out as CSV. Both first write the row
// being edited, as leaving it would. The export writes what the editor sees;
// the import reads the whole file first (a bad line refuses it all, naming
// the line and the reason), shows what it will add and change, and writes
// that into the editor's transaction: the closing question decides.
#include "editors/editor_host.h"
#include "editors/import_preview_dialog.h"
#include "editors/record_editor.h"
#include "model/errors.h"
#include "refdb/table_import.h"
#include "services/file_kinds.h"

#include <QFile>
#include <QPushButton>
#include <QSaveFile>

namespace brumalo::editors {

namespace {

using views::qs;

const QString kFilter = services::filterOf(services::FileKind::Csv);
const QString kSuffix = services::suffixOf(services::FileKind::Csv);
// Far beyond any reference table; a larger file is not one.
constexpr qint64 kLargestFile = 16 * 1024 * 1024;

services::FileDialogs& filesOf(const EditorHost& host) {
    static services::QtFileDialogs real;
    return host.files ? *host.files : real;
}

services::DialogRunner& runnerOf(const EditorHost& host) {
    static services::ModalDialogRunner real;
    return host.runner ? *host.runner : real;
}

} // namespace

bool RecordEditor::commitCurrentRow() {
    if (!leaveRow())
        return false;
    showCurrentRow();
    return true;
}

void RecordEditor::exportCsv() {
    if (!m_edit)
        return;
    run([&] {
        if (!commitCurrentRow())
            return;
        const std::optional<QString> path =
            filesOf(m_host).saveFileName(this, QStringLiteral("Экспорт в CSV"), kFilter, kSuffix,
                                         QString(), qs(m_schema.table) + QStringLiteral(".csv"));
        if (!path || path->isEmpty())
            return;
        const std::vector<refdb::TableRow> rows = refdb::readTableRows(m_edit->cursor(), m_schema);
        const std::string text = refdb::writeTableCsv(rows, m_schema);
        QSaveFile out(*path);
        const auto size = static_cast<qint64>(text.size());
        if (!out.open(QIODevice::WriteOnly) || out.write(text.data(), size) != size ||
            !out.commit()) {
            warn(
                QStringLiteral("Не удалось записать файл «%1»: %2.").arg(*path, out.errorString()));
            return;
        }
        m_host.ctx.messages.show(
            this, services::MessageIcon::Information, services::programTitle(),
            QStringLiteral("В файл «%1» записано записей: %2.").arg(*path).arg(rows.size()),
            services::MessageButtons::Ok);
    });
}

void RecordEditor::importCsv() {
    if (!writable())
        return;
    run([&] {
        if (!commitCurrentRow())
            return;
        const std::optional<QString> path = filesOf(m_host).openFileName(
            this, QStringLiteral("Импорт из CSV"), kFilter, kSuffix, QString());
        if (path && !path->isEmpty())
            importFile(*path);
    });
}

void RecordEditor::importFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        warn(QStringLiteral("Не удалось прочитать файл «%1»: %2.").arg(path, file.errorString()));
        return;
    }
    if (file.size() > kLargestFile) {
        warn(QStringLiteral("Файл «%1» слишком велик для таблицы справочника (больше 16 МБ).")
                 .arg(path));
        return;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        warn(QStringLiteral("Не удалось прочитать файл «%1»: %2.").arg(path, file.errorString()));
        return;
    }
    std::vector<refdb::TableRow> rows;
    try {
        rows = refdb::readTableCsv(
            std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), m_schema);
    } catch (const refdb::CsvError& e) {
        warn(QStringLiteral("Файл «%1» не импортирован: %2.\nТаблица не изменена.")
                 .arg(path, qs(e.what())));
        return;
    }
    const refdb::ImportPlan plan = refdb::planImport(m_edit->cursor(), m_schema, rows);
    if (plan.empty()) {
        m_host.ctx.messages.show(
            this, services::MessageIcon::Information, services::programTitle(),
            QStringLiteral("В файле «%1» нет новых или изменённых записей.").arg(path),
            services::MessageButtons::Ok);
        return;
    }
    ImportPreviewDialog preview(plan, m_schema, path, this);
    if (runnerOf(m_host).run(preview) != QDialog::Accepted)
        return;
    try {
        m_edit->takeImport(plan);
    } catch (const Error& e) {
        showCurrentRow(); // the table as it was, from its first row
        warn(qs(e.what()) + QStringLiteral("\nТаблица не изменена."));
        return;
    }
    showCurrentRow(); // the first row added, or else the first one changed
}

} // namespace brumalo::editors
