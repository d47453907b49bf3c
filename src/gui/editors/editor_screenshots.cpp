/*
 * Renders each reference editor, an import preview and the find dialog to PNG files: each window
 * is shown, Qt is let paint it with processEvents, and the window is grabbed. Every picture is
 * attempted even after an earlier one failed. The import preview reads rows from the database
 * through an edit session and only plans the import, writing nothing.
 */
#include "editors/editor_screenshots.h"

#include "editors/editor_host.h"
#include "editors/import_preview_dialog.h"
#include "editors/record_editor.h"
#include "refdb/edit_session.h"

#include <QApplication>

namespace brumalo::editors {

namespace {

// What an import of a small catalogue would do to the insulation table: the
// preview dialog, over a session of its own that writes nothing.
bool saveImportScreenshot(views::ViewContext& ctx, const QString& dir, QWidget* parent) {
    try {
        const refdb::TableSchema& schema = refdb::schemaOf(refdb::TableKind::Isol);
        refdb::EditSession session(ctx.state.DatabasePath, schema);
        std::vector<refdb::TableRow> rows = refdb::readTableRows(session.cursor(), schema);
        // An empty insulation table leaves nothing to preview; this counts as success, so no
        // frmImport.png is written and the result stays true.
        if (rows.empty())
            return true;
        // At most three known rows are kept, and the first has its last number raised by 0.002.
        // This gives the preview a known row whose figure differs, next to the two new names
        // appended after it.
        rows.resize(std::min<std::size_t>(rows.size(), 3));
        rows[0].numbers.back() += 0.002; // a catalogue's own figure for a known row
        rows.push_back({"Пеностекло 130 кг/м3", {100, 0.048}, 0});
        rows.push_back({"Эковата 45 кг/м3", {150, 0.041}, 0});
        const refdb::ImportPlan plan = refdb::planImport(session.cursor(), schema, rows);
        ImportPreviewDialog preview(plan, schema, QStringLiteral("каталог.csv"), parent);
        preview.show();
        QApplication::processEvents();
        const bool saved = preview.grab().save(dir + QStringLiteral("/frmImport.png"));
        preview.hide();
        return saved;
    } catch (const std::exception& e) {
        ctx.warn(e.what());
        return false;
    }
}

} // namespace

bool saveEditorScreenshots(views::ViewContext& ctx, views::Views& views, const QString& dir,
                           QWidget* parent) {
    QueryDialogInput query;
    EditorHost host{ctx, views, query};
    bool ok = true;
    for (const refdb::TableKind kind : refdb::allTableKinds()) {
        RecordEditor editor(host, kind, parent);
        editor.show();
        QApplication::processEvents();
        // The save stands left of && so that an earlier failure does not skip this picture.
        ok = editor.grab().save(dir + QStringLiteral("/") + editor.objectName() +
                                QStringLiteral(".png")) &&
             ok;
        editor.reject(); // unchanged: nothing is asked and nothing written
    }
    ok = saveImportScreenshot(ctx, dir, parent) && ok;
    QueryDialog dialog(parent);
    // The box's width is the insulation table's longest name.
    dialog.prepare(QStringLiteral("Введите наименование теплоизоляции:"), QStringLiteral("вата"),
                   static_cast<int>(refdb::schemaOf(refdb::TableKind::Isol).nameWidth));
    dialog.show();
    QApplication::processEvents();
    ok = dialog.grab().save(dir + QStringLiteral("/frmQuery.png")) && ok;
    dialog.hide();
    return ok;
}

} // namespace brumalo::editors
