#pragma once
// frmImportRooms "Импорт помещений": the preview of an import before anything is
// written. One row a room (space or schedule row) with a tick — ticked as
// the import proposes (an unconditioned space, a row with problems are not)
// — and the preview's cells; below, what was said of the file as a whole.
// Above, what the import takes besides the file: the template project
// ("Образец"), the products of windows and doors the template does not
// name, the folder the project files go to and the summary's name. Changing
// the template or a product reads the file again (the ticks of the rooms
// the user ticked or unticked kept), and so does "Прочитать снова" after the file
// was corrected (a schedule's rows with problems, say). "Импортировать"
// closes with the ticked rooms; "Отмена" writes nothing.

#include "roomimport/room_files.h"
#include "services/file_dialogs.h"

#include <QDialog>
#include <functional>
#include <map>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;

namespace brumalo::refdb {
struct RefTables;
}

namespace brumalo::shell {

class ImportDialog final : public QDialog {
    Q_OBJECT
public:
    // The file's preview with `options` as read; `reread` reads it again with
    // other options (a failure is thrown as the core's Error, shown and the
    // old preview kept).
    using Reread = std::function<roomimport::ImportPreview(const roomimport::ImportOptions&)>;
    ImportDialog(const QString& source, roomimport::ImportPreview preview,
                 roomimport::ImportOptions options, Reread readAgain,
                 services::FileDialogs& dialogs, QWidget* parent = nullptr);

    // The ticked rooms, in the preview's order.
    [[nodiscard]] std::vector<roomimport::ImportedRoom> chosen() const;
    [[nodiscard]] QString folder() const;
    [[nodiscard]] QString summaryPath() const;
    [[nodiscard]] const roomimport::ImportPreview& preview() const { return m_preview; }

    // Ticks or unticks the room of row `row`.
    void setTicked(int row, bool ticked);
    // The template project read from `path` (the preview read again); false
    // when it cannot be read (said in the dialog's notes).
    bool useTemplate(const QString& path);

    QLabel* lblFile = nullptr;
    QLineEdit* txtTemplate = nullptr;
    QPushButton* cmdTemplate = nullptr;
    QComboBox* cboWindowProduct = nullptr;
    QComboBox* cboDoorProduct = nullptr;
    QLineEdit* txtFolder = nullptr;
    QPushButton* cmdFolder = nullptr;
    QLineEdit* txtSummary = nullptr;
    QTreeWidget* lstRooms = nullptr;
    QPlainTextEdit* txtNotes = nullptr;
    QLabel* lblCount = nullptr;
    QPushButton* cmdReread = nullptr;
    QPushButton* cmdImport = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    void fill();
    void reread();
    void updateCount();
    void chooseTemplate();
    void chooseFolder();

    roomimport::ImportPreview m_preview;
    roomimport::ImportOptions m_options;
    Reread m_reread;
    services::FileDialogs& m_dialogs;
    QString m_source;
    QString m_problem; // the last reread's or template's failure, shown in the notes
    // The ticks the user set, by room id: they outlast a new reading, where
    // every other room takes the tick the reading proposes.
    std::map<std::string, bool> m_userTicks;
};

} // namespace brumalo::shell
