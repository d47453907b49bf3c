/*
 * Builds the import preview dialog and keeps it in step with a reading of the source file. The
 * constructor lays out the options, fills the product lists from the fen table, proposes a folder
 * and summary name from the source, and shows the first preview. Every option that changes the
 * reading stores into m_options and calls reread. reread runs the Reread callback, restores the
 * user's own ticks by room id, and rebuilds the list and notes through fill. updateCount keeps the
 * count label and the Import button in step with the ticks. chosen, folder and summaryPath give
 * the caller what to import.
 */
#include "shell/import_dialog.h"

#include "model/errors.h"
#include "model/project_file.h"
#include "refdb/ref_table.h"
#include "services/file_kinds.h"
#include "services/utf8_text.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace brumalo::shell {

namespace {

using services::qs;
using services::str;

// Column 0 holds the check box and the room's id; the itemChanged handler records a tick only for
// this column.
constexpr int kTickColumn = 0; // the tick and the room's id

// The template field shows this until a template has been chosen.
const QString kNewProject = QStringLiteral("(новый проект)");

// The template's own window product, if it names one.
QString templateWindowProduct(const model::ProjectRecord& templ) {
    const QString name = qs(templ.FenName[1]).trimmed();
    // An empty or kNone name both count as naming no product and give an empty string.
    return name.isEmpty() || name == qs(model::kNone) ? QString() : name;
}

QPushButton* namedButton(const QString& text, const char* name) {
    auto* b = new QPushButton(text);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

} // namespace

ImportDialog::ImportDialog(const QString& source, roomimport::ImportPreview preview,
                           roomimport::ImportOptions options, Reread readAgain,
                           services::FileDialogs& dialogs, QWidget* parent)
    : QDialog(parent), m_preview(std::move(preview)), m_options(std::move(options)),
      m_reread(std::move(readAgain)), m_dialogs(dialogs), m_source(source) {
    setObjectName(QStringLiteral("frmImportRooms"));
    setWindowTitle(QStringLiteral("Импорт помещений"));

    lblFile = new QLabel(QStringLiteral("Файл: %1").arg(QDir::toNativeSeparators(source)));
    lblFile->setObjectName(QStringLiteral("lblFile"));
    lblFile->setTextInteractionFlags(Qt::TextSelectableByMouse);

    txtTemplate = new QLineEdit(kNewProject);
    txtTemplate->setObjectName(QStringLiteral("txtTemplate"));
    txtTemplate->setReadOnly(true);
    cmdTemplate = namedButton(QStringLiteral("Выбрать..."), "cmdTemplate");

    cboWindowProduct = new QComboBox;
    cboWindowProduct->setObjectName(QStringLiteral("cboWindowProduct"));
    cboDoorProduct = new QComboBox;
    cboDoorProduct->setObjectName(QStringLiteral("cboDoorProduct"));
    cboDoorProduct->addItem(qs(model::kNone));
    // Entry 0 of the table is skipped in both lists. The door list gets kNone first, so its index
    // 0 means no door product. Without tables the window list stays empty and the door list holds
    // only kNone.
    if (m_options.tables != nullptr) {
        const auto& entries = m_options.tables->fen.entries();
        for (std::size_t k = 1; k < entries.size(); ++k) {
            cboWindowProduct->addItem(qs(entries[k]));
            cboDoorProduct->addItem(qs(entries[k]));
        }
    }
    // The products are preselected before the change signals are connected below, so this does not
    // start a reread.
    if (!m_options.windowProduct.empty())
        cboWindowProduct->setCurrentText(qs(m_options.windowProduct));
    if (!m_options.doorProduct.empty())
        cboDoorProduct->setCurrentText(qs(m_options.doorProduct));

    // The folder field takes the proposed destination folder, but the summary field only the file
    // name; summaryPath() rebuilds the full path from the two fields.
    const roomimport::Destination destination = roomimport::defaultDestination(str(source));
    txtFolder = new QLineEdit(QDir::toNativeSeparators(qs(destination.folder)));
    txtFolder->setObjectName(QStringLiteral("txtFolder"));
    cmdFolder = namedButton(QStringLiteral("Обзор..."), "cmdFolder");
    txtSummary = new QLineEdit(QFileInfo(qs(destination.summary)).fileName());
    txtSummary->setObjectName(QStringLiteral("txtSummary"));

    lstRooms = new QTreeWidget;
    lstRooms->setObjectName(QStringLiteral("lstRooms"));
    lstRooms->setRootIsDecorated(false);
    lstRooms->setUniformRowHeights(true);
    lstRooms->header()->setSectionResizeMode(QHeaderView::Interactive);

    txtNotes = new QPlainTextEdit;
    txtNotes->setObjectName(QStringLiteral("txtNotes"));
    txtNotes->setReadOnly(true);
    txtNotes->setMaximumHeight(90);
    lblCount = new QLabel;
    lblCount->setObjectName(QStringLiteral("lblCount"));

    auto* buttons = new QDialogButtonBox;
    cmdReread = buttons->addButton(QStringLiteral("Прочитать снова"), QDialogButtonBox::ActionRole);
    cmdReread->setObjectName(QStringLiteral("cmdReread"));
    cmdImport = buttons->addButton(QStringLiteral("Импортировать"), QDialogButtonBox::AcceptRole);
    cmdCancel = buttons->addButton(QStringLiteral("Отмена"), QDialogButtonBox::RejectRole);
    cmdImport->setObjectName(QStringLiteral("cmdImport"));
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    auto* grid = new QGridLayout;
    int row = 0;
    // The label's buddy lets its & mnemonic focus the field; a row without a button lets the field
    // span both columns.
    auto addRow = [&](const QString& caption, QWidget* field, QWidget* button = nullptr) {
        auto* label = new QLabel(caption);
        label->setBuddy(field);
        grid->addWidget(label, row, 0);
        grid->addWidget(field, row, 1, 1, button != nullptr ? 1 : 2);
        if (button != nullptr)
            grid->addWidget(button, row, 2);
        ++row;
    };
    addRow(QStringLiteral("&Образец проекта:"), txtTemplate, cmdTemplate);
    addRow(QStringLiteral("Заполнение &окон:"), cboWindowProduct);
    addRow(QStringLiteral("Заполнение &дверей:"), cboDoorProduct);
    addRow(QStringLiteral("&Папка проектов:"), txtFolder, cmdFolder);
    addRow(QStringLiteral("&Сводка:"), txtSummary);
    grid->setColumnStretch(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblFile);
    layout->addLayout(grid);
    layout->addWidget(lstRooms, 1);
    layout->addWidget(txtNotes);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(lblCount, 1);
    bottom->addWidget(buttons);
    layout->addLayout(bottom);

    connect(cmdImport, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdReread, &QPushButton::clicked, this, &ImportDialog::reread);
    connect(cmdTemplate, &QPushButton::clicked, this, &ImportDialog::chooseTemplate);
    connect(cmdFolder, &QPushButton::clicked, this, &ImportDialog::chooseFolder);
    connect(cboWindowProduct, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        m_options.windowProduct = str(text);
        reread();
    });
    // Index 0 (kNone) or no selection is stored as an empty door product; any other choice stores
    // its text. Each change reads the file again.
    connect(cboDoorProduct, &QComboBox::currentIndexChanged, this, [this](int index) {
        m_options.doorProduct = index <= 0 ? std::string() : str(cboDoorProduct->currentText());
        reread();
    });
    // Only ticks in column 0 on rows that have a preview room are remembered, keyed by the room's
    // id. fill blocks this signal, so the ticks it sets are never taken as the user's.
    connect(lstRooms, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        const int row = lstRooms->indexOfTopLevelItem(item);
        if (column == kTickColumn && row >= 0 && row < static_cast<int>(m_preview.rooms.size()))
            m_userTicks[m_preview.rooms[static_cast<std::size_t>(row)].id] =
                item->checkState(kTickColumn) == Qt::Checked;
        updateCount();
    });
    fill();
    resize(980, 560);
}

void ImportDialog::fill() {
    // Without the blocker, every setCheckState below would fire itemChanged and enter the proposed
    // tick into m_userTicks as a choice of the user.
    const QSignalBlocker quiet(lstRooms);
    lstRooms->clear();
    // Headings are the tick column, the preview's columns, then the problems column last; a room
    // with fewer cells than columns shows blanks.
    QStringList headings{QStringLiteral("Импорт")};
    for (const std::string& column : m_preview.columns)
        headings << qs(column);
    headings << QStringLiteral("Замечания");
    lstRooms->setColumnCount(static_cast<int>(headings.size()));
    lstRooms->setHeaderLabels(headings);
    for (const roomimport::ImportedRoom& room : m_preview.rooms) {
        QStringList texts{qs(room.id)};
        for (std::size_t c = 0; c < m_preview.columns.size(); ++c)
            texts << (c < room.cells.size() ? qs(room.cells[c]) : QString());
        QStringList problems;
        for (const std::string& problem : room.problems)
            problems << qs(problem);
        texts << problems.join(QStringLiteral("; "));
        auto* item = new QTreeWidgetItem(lstRooms, texts);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(kTickColumn, room.ticked ? Qt::Checked : Qt::Unchecked);
        // The last column's tooltip lists the room's problems one a line.
        if (!problems.isEmpty())
            item->setToolTip(lstRooms->columnCount() - 1, problems.join(QLatin1Char('\n')));
    }
    for (int c = 0; c < lstRooms->columnCount(); ++c)
        lstRooms->resizeColumnToContents(c);

    QStringList notes;
    // The notes show the last reread's or template's failure first, then the preview's problems
    // marked as errors, then its notes.
    if (!m_problem.isEmpty())
        notes << m_problem;
    for (const std::string& problem : m_preview.problems)
        notes << QStringLiteral("Ошибка: ") + qs(problem);
    for (const std::string& note : m_preview.notes)
        notes << qs(note);
    txtNotes->setPlainText(notes.join(QLatin1Char('\n')));

    // A template that names its window product decides the windows.
    const QString own = templateWindowProduct(m_options.templ);
    cboWindowProduct->setEnabled(own.isEmpty());
    cboWindowProduct->setToolTip(own.isEmpty() ? QString()
                                               : QStringLiteral("Окна — «%1», как в образце").arg(own));
    // The count is refreshed here because itemChanged was blocked while the rows were built.
    updateCount();
}

void ImportDialog::updateCount() {
    int ticked = 0;
    for (int k = 0; k < lstRooms->topLevelItemCount(); ++k)
        ticked += lstRooms->topLevelItem(k)->checkState(kTickColumn) == Qt::Checked ? 1 : 0;
    lblCount->setText(QStringLiteral("К импорту: %1 из %2").arg(ticked).arg(lstRooms->topLevelItemCount()));
    // Import is enabled only when at least one room is ticked; for example, 3 ticks in 5 rows show
    // "3 из 5".
    cmdImport->setEnabled(ticked > 0);
}

void ImportDialog::setTicked(int row, bool ticked) {
    if (QTreeWidgetItem* item = lstRooms->topLevelItem(row))
        item->setCheckState(kTickColumn, ticked ? Qt::Checked : Qt::Unchecked);
}

std::vector<roomimport::ImportedRoom> ImportDialog::chosen() const {
    std::vector<roomimport::ImportedRoom> rooms;
    // Rows map to preview rooms by index, so the loop stops at whichever count is smaller.
    for (int k = 0; k < lstRooms->topLevelItemCount() &&
                    k < static_cast<int>(m_preview.rooms.size());
         ++k)
        if (lstRooms->topLevelItem(k)->checkState(kTickColumn) == Qt::Checked)
            rooms.push_back(m_preview.rooms[static_cast<std::size_t>(k)]);
    return rooms;
}

QString ImportDialog::folder() const {
    return txtFolder->text().trimmed();
}

QString ImportDialog::summaryPath() const {
    QString name = txtSummary->text().trimmed();
    if (name.isEmpty())
        return {};
    // A name without a suffix gets the summary kind's suffix, so "sum" becomes "sum." plus that
    // suffix. A relative name is resolved against folder(), and an empty summary name gives an
    // empty path.
    if (QFileInfo(name).suffix().isEmpty())
        name += QLatin1Char('.') + services::suffixOf(services::FileKind::Summary);
    return QDir(folder()).absoluteFilePath(name);
}

void ImportDialog::reread() {
    // On the core's Error the old preview is kept and the message is shown in the notes; a reading
    // that succeeds clears the earlier message.
    try {
        m_preview = m_reread(m_options);
        m_problem.clear();
    } catch (const Error& e) {
        m_problem = qs(e.what());
    }
    // The user's ticks are put back by room id after every reading, even a failed one; rooms the
    // user never touched keep the tick the reading proposes.
    for (auto& room : m_preview.rooms)
        if (const auto user = m_userTicks.find(room.id); user != m_userTicks.end())
            room.ticked = user->second;
    fill();
}

bool ImportDialog::useTemplate(const QString& path) {
    try {
        // If the template cannot be read, the previous template stays in the options and only the
        // notes are redrawn; on success the field shows the path and the file is read again.
        m_options.templ = model::readProjectFile(str(path));
    } catch (const Error& e) {
        m_problem = qs(e.what());
        fill();
        return false;
    }
    txtTemplate->setText(QDir::toNativeSeparators(path));
    reread();
    return true;
}

void ImportDialog::chooseTemplate() {
    const auto kind = services::FileKind::Project;
    // The dialog starts in the source file's folder. Cancelling it does nothing, and useTemplate's
    // result is not needed because a failure is already in the notes.
    if (const auto path = m_dialogs.openFileName(this, QStringLiteral("Образец проекта"),
                                                 services::filterOf(kind), services::suffixOf(kind),
                                                 QFileInfo(m_source).absolutePath()))
        useTemplate(*path);
}

void ImportDialog::chooseFolder() {
    // Only the folder field changes: the folder is not part of m_options, so no reread follows.
    if (const auto path = m_dialogs.existingFolder(this, QStringLiteral("Папка проектов"), folder())) {
        txtFolder->setText(QDir::toNativeSeparators(*path));
    }
}

} // namespace brumalo::shell
