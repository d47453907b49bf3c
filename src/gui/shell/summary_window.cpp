/*
 * Shows a room summary in tblRooms through a SummaryModel, edits it through m_summary and reports
 * changes with titleChanged and contentEdited. Every step that replaces the table (opening, undo,
 * redo, a rebuild) goes through showNewTable, which swaps a new model into the view and keeps the
 * table alive in m_shown. Edits that keep the table call showTable, with reset true after rows are
 * added, removed or moved and false to redraw rows in place. The room files listed are watched
 * through m_watch, and a change to any of them reruns just those rooms. Saving goes through the
 * shared shell::querySave, save and saveAs, given the window itself.
 */
#include "shell/summary_window.h"

#include "services/busy_cursor.h"
#include "services/file_kinds.h"
#include "shell/dialog_folders.h"
#include "summary/summary_export.h"
#include "views/summary_model.h"

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <algorithm>
#include <set>

namespace brumalo::shell {

using views::qs;
using views::str;

const QString SummaryWindow::kUntitled = QStringLiteral("Без имени");

SummaryWindow::SummaryWindow(views::ViewContext& ctx, services::FileDialogs& dialogs,
                             DialogFolders& folders, SummaryHost host, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_dialogs(dialogs), m_folders(folders), m_host(std::move(host)),
      m_summary(ctx.tables, ctx.state.UnitSystem), m_lock(ctx.messages) {
    // Switching read-only changes the title's suffix.
    m_lock.readOnlyChanged = [this] { emit titleChanged(); };
    setObjectName(QStringLiteral("frmSummary"));
    buildLayout();
    // A title change also refreshes the buttons, since Save depends on isDirty.
    connect(this, &SummaryWindow::titleChanged, this, &SummaryWindow::updateButtons);
    connect(&m_watch, &services::FileWatch::changed, this, &SummaryWindow::runRooms);
    showNewTable();
}

// The watch is disconnected first, so no file change reaches a window being torn down.
SummaryWindow::~SummaryWindow() {
    disconnect(&m_watch, nullptr, this, nullptr);
    // The view lets go of the model before the table it shows goes.
    tblRooms->setModel(nullptr);
    delete m_model;
}

QString SummaryWindow::title() const {
    // For example: the file name, then "*" while dirty, then the lock's suffix.
    const QString shown = hasName() ? QFileInfo(path()).fileName() : kUntitled;
    return QStringLiteral("Сводка по помещениям — %1%2%3")
        .arg(shown, isDirty() ? QStringLiteral("*") : QString(), m_lock.titleSuffix());
}

QString SummaryWindow::path() const {
    return qs(m_summary.path());
}

// The busy cursor lasts to the end, covering the new table's display too.
void SummaryWindow::rebuild(std::int16_t units) {
    services::BusyCursor busy;
    m_summary.rerun(units);
    showNewTable();
}

void SummaryWindow::showNewTable() {
    // m_shown keeps the table alive for as long as the model refers to it.
    std::shared_ptr<summary::SummaryTable> table = m_summary.sharedTable();
    auto* model = new views::SummaryModel(*table, this);
    connect(model, &views::SummaryModel::labelEdited, this,
            [this](std::size_t row, const QString& label) {
                m_summary.relabel(row, str(label));
                edited();
            });
    // The view takes the new model before the old one and its table go (and
    // the old model's selection, which the view does not delete).
    QItemSelectionModel* oldSelection = tblRooms->selectionModel();
    tblRooms->setModel(model);
    delete oldSelection;
    delete m_model;
    m_model = model;
    m_shown = std::move(table);
    // setModel made a new selection model, so its signal is connected again on every swap.
    connect(tblRooms->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &SummaryWindow::updateButtons);
    tblRooms->setSortingEnabled(true);
    // The factor field is refilled, since opening or undo can change the stored text.
    txtFactor->setText(qs(document().factorText));
    showTable(true);
    fitColumns();
    watchRooms();
}

// With reset the model refreshes and re-sorts by the header's indicator, where a section below 0
// means unsorted; without it the model updates in place under the current sort. The totals line
// follows, with a note when some rooms are missing from the total.
void SummaryWindow::showTable(bool reset) {
    const QHeaderView* header = tblRooms->horizontalHeader();
    if (reset) {
        m_model->refresh();
        if (header->sortIndicatorSection() >= 0)
            m_model->sort(header->sortIndicatorSection(), header->sortIndicatorOrder());
    } else {
        m_model->updated(header->sortIndicatorSection(), header->sortIndicatorOrder());
    }
    const summary::Totals& totals = table().totals();
    QString line = qs(summary::systemLoadHeading(table())) + QStringLiteral(": ") +
                   qs(summary::systemLoadText(totals));
    if (totals.missing > 0)
        line += QStringLiteral("   (итог неполный: %1)").arg(qs(totals.missingText()));
    lblSystemLoad->setText(line);
    updateButtons();
}

// contentEdited follows only when the summary is dirty, so an edit that leaves it clean sends just
// titleChanged.
void SummaryWindow::edited() {
    // The title may not change, the Undo command does.
    emit titleChanged();
    if (isDirty())
        emit contentEdited();
}

bool SummaryWindow::undo() {
    return step(true);
}

bool SummaryWindow::redo() {
    return step(false);
}

// The busy cursor ends before the redraw; with nothing to undo or redo, false comes back and
// nothing is redrawn.
bool SummaryWindow::step(bool back) {
    {
        services::BusyCursor busy;
        if (!(back ? m_summary.undo() : m_summary.redo()))
            return false;
    }
    showNewTable();
    emit titleChanged();
    return true;
}

// Before the first model there is no selection model. Rows are table rows, so with three rooms and
// row 2 selected Down is off, and with row 0 Up is off.
void SummaryWindow::updateButtons() {
    const std::vector<std::size_t> rows =
        tblRooms->selectionModel() ? selectedRows() : std::vector<std::size_t>{};
    cmdRemove->setEnabled(!rows.empty());
    cmdSave->setEnabled(isDirty() || !hasName());
    const std::size_t count = document().rooms.size();
    cmdDuplicate->setEnabled(rows.size() == 1);
    cmdChange->setEnabled(!rows.empty() && static_cast<bool>(m_host.runDialog));
    cmdUp->setEnabled(rows.size() == 1 && rows.front() > 0);
    cmdDown->setEnabled(rows.size() == 1 && rows.front() + 1 < count);
}

// View rows are mapped to table rows, rows the model cannot map are dropped, and the result is
// sorted with no duplicates.
std::vector<std::size_t> SummaryWindow::selectedRows() const {
    std::vector<std::size_t> rows;
    for (const QModelIndex& index : tblRooms->selectionModel()->selectedRows())
        if (const auto at = m_model->tableRow(index.row()))
            rows.push_back(*at);
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

// A saved summary starts in its own folder, any other in the last folder used.
QString SummaryWindow::startFolder() const {
    if (hasName())
        return QDir::toNativeSeparators(QFileInfo(path()).absolutePath());
    return m_folders.start();
}

bool SummaryWindow::open(const QString& file) {
    // When the lock refuses, the open fails and nothing changes.
    const std::optional<OpenMode> mode = m_lock.askToOpen(this, file);
    if (!mode)
        return false;
    std::vector<summary::Problem> problems;
    // A read error warns and returns before the lock or the table is touched.
    try {
        services::BusyCursor busy;
        problems = m_summary.open(str(file));
    } catch (const std::exception& e) {
        m_ctx.warn(e.what());
        return false;
    }
    m_lock.opened(path(), *mode);
    showNewTable();
    emit titleChanged();
    // Lines the program could not read are listed by line number and text in one warning.
    if (!problems.empty()) {
        QString text = QStringLiteral("В сводке «%1» есть строки, которые программа не понимает. "
                                      "Они остаются в файле как есть:")
                           .arg(path());
        for (const summary::Problem& p : problems)
            text += QStringLiteral("\nстрока %1: %2").arg(p.line).arg(qs(p.text));
        m_ctx.warn(str(text));
    }
    // The folder is remembered and the host told of the file, for example for its recent list.
    m_folders.used(path());
    if (m_host.fileUsed)
        m_host.fileUsed(path());
    return true;
}

bool SummaryWindow::querySave() {
    return shell::querySave(*this, m_ctx.messages);
}

bool SummaryWindow::save() {
    return shell::save(*this);
}

bool SummaryWindow::saveAs() {
    return shell::saveAs(*this);
}

QString SummaryWindow::saveQuestion() const {
    return QStringLiteral("Сохранить изменения в сводке «%1»?")
        .arg(hasName() ? QFileInfo(path()).fileName() : kUntitled);
}

std::optional<QString> SummaryWindow::chooseName() {
    using services::FileKind;
    const QString initial = hasName() ? path() : kUntitled + QStringLiteral(".rcs");
    return m_dialogs.saveFileName(this, services::saveTitleOf(FileKind::Summary),
                                  services::filterOf(FileKind::Summary),
                                  services::suffixOf(FileKind::Summary), startFolder(), initial);
}

// After saveAs, path() is the new name, and that name is the one remembered.
bool SummaryWindow::writeTo(const QString& target) {
    try {
        services::BusyCursor busy;
        m_summary.saveAs(str(target));
    } catch (const std::exception& e) {
        m_ctx.warn(e.what());
        return false;
    }
    emit titleChanged();
    m_folders.used(path());
    if (m_host.fileUsed)
        m_host.fileUsed(path());
    return true;
}

// Files already in the summary are skipped and named in one message. The window counts as edited
// only when the number of rooms changed, so adding three files already present gives no edit and
// one message.
void SummaryWindow::addFiles(const QStringList& paths) {
    std::vector<std::string> files;
    for (const QString& file : paths)
        files.push_back(str(file));
    const std::size_t before = document().rooms.size();
    std::vector<std::string> skipped;
    {
        services::BusyCursor busy;
        skipped = m_summary.add(files);
    }
    if (document().rooms.size() != before) {
        edited();
        showTable(true);
        fitColumns();
        watchRooms();
    }
    QStringList names;
    for (const std::string& file : skipped)
        names << QFileInfo(qs(file)).fileName();
    if (!names.isEmpty())
        m_ctx.tell(str(QStringLiteral("Уже в сводке: %1").arg(names.join(QStringLiteral(", ")))));
}

// Only *.rcf files directly in the folder are taken, in name order ignoring case; the first file's
// folder is remembered.
void SummaryWindow::addFolder(const QString& folder) {
    QDir dir(folder);
    if (!dir.exists()) {
        m_ctx.warn(str(QStringLiteral("Папка «%1» не найдена.").arg(folder)));
        return;
    }
    const QFileInfoList found =
        dir.entryInfoList({QStringLiteral("*.rcf")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    if (found.isEmpty()) {
        m_ctx.warn(str(QStringLiteral("В папке «%1» нет файлов данных (*.rcf).")
                           .arg(QDir::toNativeSeparators(folder))));
        return;
    }
    QStringList files;
    for (const QFileInfo& f : found)
        files << f.absoluteFilePath();
    m_folders.used(files.front());
    addFiles(files);
}

void SummaryWindow::removeSelected() {
    const std::vector<std::size_t> rows = selectedRows();
    if (rows.empty())
        return;
    m_summary.remove(rows);
    edited();
    showTable(true);
    watchRooms();
}

// move gives the room's new place, or nothing at either end. With the sort indicator cleared, view
// rows equal table rows, so the new place can be selected directly.
void SummaryWindow::moveSelected(int step) {
    const std::vector<std::size_t> rows = selectedRows();
    if (rows.size() != 1)
        return;
    const std::optional<std::size_t> to = m_summary.move(rows.front(), step);
    if (!to)
        return;
    edited();
    // The summary's own order is shown again, the moved room selected.
    tblRooms->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    showTable(true);
    tblRooms->selectRow(static_cast<int>(*to));
}

void SummaryWindow::duplicateSelected() {
    const std::vector<std::size_t> rows = selectedRows();
    if (rows.size() != 1)
        return;
    // Only Error is caught here; the window stays as it was.
    std::size_t copy = 0;
    try {
        services::BusyCursor busy;
        copy = m_summary.duplicate(rows.front());
    } catch (const Error& e) {
        m_ctx.warn(e.what());
        return;
    }
    edited();
    // The copy is shown after its room, selected.
    tblRooms->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    showTable(true);
    tblRooms->selectRow(static_cast<int>(copy));
    watchRooms();
}

bool SummaryWindow::setFactorText(const QString& typed) {
    // While the warning box is up, a second call, such as one caused by the field losing focus to
    // the box, returns false at once.
    if (m_inFactor)
        return false;
    // Accepted or not, the field ends up showing the stored factor text, and the table is redrawn
    // only when the value changed.
    const summary::FactorEdit edit = m_summary.setFactorText(str(typed.trimmed()));
    const QString factor = qs(document().factorText);
    if (!edit.problem.empty()) {
        m_inFactor = true; // the message box takes the focus from the field
        m_ctx.warn(
            str(QStringLiteral("Коэффициент одновременности «%1» не принят: %2. Остаётся %3.")
                    .arg(typed, qs(edit.problem), factor)));
        txtFactor->setText(factor);
        m_inFactor = false;
        return false;
    }
    txtFactor->setText(factor);
    if (edit.changed) {
        edited();
        showTable(false);
    }
    return true;
}

// A rebuild happens only when the unit system differs from the table's.
void SummaryWindow::setUnits(std::int16_t units) {
    if (units != table().unitSystem())
        rebuild(units);
}

void SummaryWindow::rerunAll() {
    rebuild(table().unitSystem());
}

// Only when the summary takes the saved file is the watch told and the table redrawn.
void SummaryWindow::roomSaved(const QString& file) {
    if (m_summary.roomsChanged({str(file)})) {
        m_watch.seen(file);
        showTable(false);
    }
}

// A row whose file failed shows its reason instead of opening the room.
void SummaryWindow::openRoomAt(int viewRow) {
    const auto at = m_model->tableRow(viewRow);
    if (!at)
        return;
    const summary::Row& row = table().rows()[*at];
    if (row.failure && row.failure->kind == summary::RowFailure::Kind::File) {
        m_ctx.warn(row.failure->reason);
        return;
    }
    if (m_host.openRoom)
        m_host.openRoom(row.path);
}

// No box appears for a room without warnings.
void SummaryWindow::showWarningsAt(int viewRow) {
    const auto at = m_model->tableRow(viewRow);
    if (!at)
        return;
    const summary::Row& row = table().rows()[*at];
    if (row.warnings.empty())
        return;
    QString text = QStringLiteral("Предупреждения по помещению «%1»:").arg(qs(row.label));
    for (const std::string& w : row.warnings)
        text += QStringLiteral("\n• ") + qs(w);
    m_ctx.messages.show(this, services::MessageIcon::Information, services::programTitle(), text,
                        services::MessageButtons::Ok);
}

void SummaryWindow::exportXlsx() {
    exportWithDialog(true);
}

void SummaryWindow::exportCsv() {
    exportWithDialog(false);
}

// The initial name is the summary's base name, or the untitled name, followed by "." and the
// kind's suffix.
void SummaryWindow::exportWithDialog(bool xlsx) {
    using services::FileKind;
    const FileKind kind = xlsx ? FileKind::Xlsx : FileKind::Csv;
    const QString title =
        xlsx ? QStringLiteral("Экспорт сводки в Excel") : QStringLiteral("Экспорт сводки в CSV");
    const QString suffix = services::suffixOf(kind);
    const QString base = hasName() ? QFileInfo(path()).completeBaseName() : kUntitled;
    const auto chosen = m_dialogs.saveFileName(this, title, services::filterOf(kind), suffix,
                                               startFolder(), base + QLatin1Char('.') + suffix);
    if (chosen && !chosen->isEmpty())
        exportTo(*chosen, xlsx);
}

// The file is written in the model's order, so it matches the rows as currently sorted.
bool SummaryWindow::exportTo(const QString& target, bool xlsx) {
    const QString path = QDir::toNativeSeparators(target);
    try {
        services::BusyCursor busy;
        if (xlsx)
            summary::writeSummaryXlsx(str(path), table(), m_model->order());
        else
            summary::writeSummaryCsv(str(path), table(), m_model->order());
    } catch (const std::exception& e) {
        m_ctx.warn(e.what());
        return false;
    }
    m_folders.used(path);
    m_ctx.tell(str(QStringLiteral("Сводка записана в файл «%1».").arg(path)));
    return true;
}

// The report also takes the view's order.
summary::SummaryReport SummaryWindow::report() const {
    return summary::makeSummaryReport(table(), m_model->order(), m_summary.path());
}

// --- always current ---------------------------------------------------------

void SummaryWindow::watchRooms() {
    // Every listed room's file is handed to the watch, called again whenever the rows change.
    QStringList files;
    for (const summary::Row& row : table().rows())
        files << qs(row.path);
    m_watch.watch(files);
}

// Only the paths the watch counts as changed are rerun.
void SummaryWindow::filesChanged(const QStringList& paths) {
    runRooms(m_watch.changedAmong(paths));
}

void SummaryWindow::runRooms(const QStringList& files) {
    if (files.isEmpty())
        return;
    std::set<std::string> rooms;
    for (const QString& file : files)
        rooms.insert(str(file));
    (void)m_summary.roomsChanged(rooms);
    showTable(false);
}

} // namespace brumalo::shell
