/*
 * For each table kind this opens a record editor, shows it and saves a grab named after its
 * objectName into dir, then does the same for a query dialog as frmQuery.png. It keeps going after
 * a failed save and returns false if any save failed.
 */
#include "refdb/editor_screenshots.h"

#include "refdb/editor_host.h"
#include "refdb/record_editor.h"

#include <QApplication>

namespace brumalo::refdb {

bool saveEditorScreenshots(views::ViewContext& ctx, views::Views& views, const QString& dir,
                           QWidget* parent) {
    QueryDialogInput query;
    EditorHost host{ctx, views, query};
    bool ok = true;
    for (const TableKind kind : allTableKinds()) {
        RecordEditor editor(host, kind, parent);
        editor.show();
        // Lets the window be laid out and painted before it is grabbed.
        QApplication::processEvents();
        // The save comes before && ok, so it still runs after an earlier failure.
        ok = editor.grab().save(dir + QStringLiteral("/") + editor.objectName() +
                                QStringLiteral(".png")) &&
             ok;
        editor.reject(); // unchanged: nothing is asked and nothing written
    }
    QueryDialog dialog(parent);
    dialog.prepare(QStringLiteral("Введите наименование теплоизоляции:"), QStringLiteral("вата"),
                   static_cast<int>(schemaOf(TableKind::Isol).nameWidth));
    dialog.show();
    QApplication::processEvents();
    ok = dialog.grab().save(dir + QStringLiteral("/frmQuery.png")) && ok;
    dialog.hide();
    return ok;
}

} // namespace brumalo::refdb
