#include "shell/summary_window.h"

#include "services/busy_cursor.h"
#include "shell/dialog_folders.h"
#include "summary/summary_export.h"
#include "views/summary_model.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace brumalo::shell {

using views::qs;
using views::str;

namespace {

const QString kUntitled = QStringLiteral("Без имени");
const QString kSummaryFilter = QStringLiteral("Сводки (*.rcs);;Все файлы (*)");
const QString kProjectFilter = QStringLiteral("Файлы данных (*.rcf);;Все файлы (*)");
// How long the watcher's signals are gathered before the rooms run again
// (ms): an atomic save changes a folder several times in a row.
constexpr int kGatherMilliseconds = 10;

// A path as the window compares paths: absolute, clean, "/" separators.
QString key(const QString& path) {
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}
QString key(const std::string& path) {
    return key(qs(path));
}

} // namespace

SummaryWindow::SummaryWindow(views::ViewContext& ctx, services::FileDialogs& dialogs,
                             DialogFolders& folders, SummaryHost host, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_dialogs(dialogs), m_folders(folders), m_host(std::move(host)) {
    setObjectName(QStringLiteral("frmSummary"));
    buildLayout();
    m_changes.setSingleShot(true);
    m_changes.setInterval(kGatherMilliseconds);
    connect(this, &SummaryWindow::titleChanged, this, &SummaryWindow::updateButtons);
    connect(&m_changes, &QTimer::timeout, this, &SummaryWindow::runChangedRooms);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &SummaryWindow::onWatched);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &SummaryWindow::onWatched);
    rebuild(ctx.state.UnitSystem);
}

SummaryWindow::~SummaryWindow() {
    disconnect(&m_watcher, nullptr, this, nullptr);
    m_changes.stop();
    // The view lets go of the model before the table it shows goes.
    tblRooms->setModel(nullptr);
    delete m_model;
}

void SummaryWindow::buildLayout() {
    auto button = [this](const char* text, const char* name) {
        auto* b = new QPushButton(QString::fromUtf8(text), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        return b;
    };
    cmdAddFiles = button("Добавить файлы...", "cmdAddFiles");
    cmdAddFolder = button("Добавить папку...", "cmdAddFolder");
    cmdRemove = button("Удалить", "cmdRemove");
    cmdUp = button("Выше", "cmdUp");
    cmdDown = button("Ниже", "cmdDown");
    cmdSave = button("Сохранить", "cmdSave");
    cmdSaveAs = button("Сохранить как...", "cmdSaveAs");
    cmdPrint = button("Печать...", "cmdPrint");
    cmdPreview = button("Просмотр...", "cmdPreview");
    cmdClose = button("Закрыть", "cmdClose");
    cmdExport = new QToolButton(this);
    cmdExport->setObjectName(QStringLiteral("cmdExport"));
    cmdExport->setText(QStringLiteral("Экспорт"));
    cmdExport->setPopupMode(QToolButton::InstantPopup);
    cmdExport->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto* exportMenu = new QMenu(cmdExport);
    exportMenu->setObjectName(QStringLiteral("mnuSummaryExport"));
    exportMenu->addAction(QStringLiteral("В Excel (.xlsx)..."), this, [this] { exportXlsx(); })
        ->setObjectName(QStringLiteral("mnuExportXlsx"));
    exportMenu->addAction(QStringLiteral("В CSV..."), this, [this] { exportCsv(); })
        ->setObjectName(QStringLiteral("mnuExportCsv"));
    QAction* pdf = exportMenu->addAction(QStringLiteral("В PDF..."), this, [this] {
        if (m_host.exportPdf)
            m_host.exportPdf(report(), kUntitled);
    });
    pdf->setObjectName(QStringLiteral("mnuExportPdf"));
    pdf->setEnabled(static_cast<bool>(m_host.exportPdf));
    cmdExport->setMenu(exportMenu);
    cmdPrint->setEnabled(static_cast<bool>(m_host.print));
    cmdPreview->setEnabled(static_cast<bool>(m_host.preview));

    connect(cmdAddFiles, &QPushButton::clicked, this, [this] {
        const QStringList files = m_dialogs.openFileNames(
            this, QStringLiteral("Добавить в сводку файлы данных"), kProjectFilter, startFolder());
        if (!files.isEmpty()) {
            m_folders.used(files.front());
            addFiles(files);
        }
    });
    connect(cmdAddFolder, &QPushButton::clicked, this, [this] {
        const auto folder = m_dialogs.existingFolder(
            this, QStringLiteral("Добавить в сводку все файлы данных папки"), startFolder());
        if (folder && !folder->isEmpty())
            addFolder(*folder);
    });
    connect(cmdRemove, &QPushButton::clicked, this, &SummaryWindow::removeSelected);
    connect(cmdUp, &QPushButton::clicked, this, [this] { moveSelected(-1); });
    connect(cmdDown, &QPushButton::clicked, this, [this] { moveSelected(+1); });
    connect(cmdSave, &QPushButton::clicked, this, [this] { save(); });
    connect(cmdSaveAs, &QPushButton::clicked, this, [this] { saveAs(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] {
        if (m_host.print)
            m_host.print(report());
    });
    connect(cmdPreview, &QPushButton::clicked, this, [this] {
        if (m_host.preview)
            m_host.preview(report());
    });
    connect(cmdClose, &QPushButton::clicked, this, &SummaryWindow::closeRequested);

    auto* commands = new QHBoxLayout;
    for (QWidget* w :
         std::initializer_list<QWidget*>{cmdAddFiles, cmdAddFolder, cmdRemove, cmdUp, cmdDown})
        commands->addWidget(w);
    commands->addSpacing(16);
    for (QWidget* w :
         std::initializer_list<QWidget*>{cmdSave, cmdSaveAs, cmdExport, cmdPrint, cmdPreview})
        commands->addWidget(w);
    commands->addStretch(1);
    commands->addWidget(cmdClose);

    tblRooms = new QTableView(this);
    tblRooms->setObjectName(QStringLiteral("tblRooms"));
    tblRooms->setSelectionBehavior(QAbstractItemView::SelectRows);
    tblRooms->setSelectionMode(QAbstractItemView::ExtendedSelection);
    tblRooms->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    tblRooms->setWordWrap(false);
    tblRooms->verticalHeader()->hide();
    tblRooms->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    tblRooms->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    tblRooms->horizontalHeader()->setMinimumSectionSize(40);
    connect(tblRooms, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        if (summary::columns().at(static_cast<std::size_t>(index.column())).column !=
            summary::Column::Label)
            openRoomAt(index.row());
    });
    connect(tblRooms, &QTableView::clicked, this, [this](const QModelIndex& index) {
        if (summary::columns().at(static_cast<std::size_t>(index.column())).column ==
            summary::Column::Warnings)
            showWarningsAt(index.row());
    });

    txtFactor = new QLineEdit(this);
    txtFactor->setObjectName(QStringLiteral("txtFactor"));
    txtFactor->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000000000")));
    auto* factorLabel = new QLabel(QStringLiteral("Коэффициент одновременности:"), this);
    factorLabel->setBuddy(txtFactor);
    connect(txtFactor, &QLineEdit::editingFinished, this,
            [this] { (void)setFactorText(txtFactor->text()); });
    lblSystemLoad = new QLabel(this);
    lblSystemLoad->setObjectName(QStringLiteral("lblSystemLoad"));
    lblSystemLoad->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(factorLabel);
    bottom->addWidget(txtFactor);
    bottom->addSpacing(24);
    bottom->addWidget(lblSystemLoad, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(commands);
    layout->addWidget(tblRooms, 1);
    layout->addLayout(bottom);
}

void SummaryWindow::fitColumns() {
    // Each column as wide as its widest cell or heading line. Not the
    // header's own measure: with sorting on it reserves the heading's height
    // again in width for the arrow, which multi-line headings make wide.
    QHeaderView* header = tblRooms->horizontalHeader();
    const QFontMetrics metrics = header->fontMetrics();
    const int arrow = header->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header);
    const int margin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    for (int c = 0; c < m_model->columnCount(); ++c) {
        const QString heading = m_model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        const int head = metrics.size(0, heading).width() + margin + arrow;
        tblRooms->setColumnWidth(
            c, std::max(static_cast<QAbstractItemView*>(tblRooms)->sizeHintForColumn(c), head));
    }
}

QString SummaryWindow::title() const {
    const QString name = m_path.isEmpty() ? kUntitled : QFileInfo(m_path).fileName();
    return QStringLiteral("Сводка по помещениям — %1%2")
        .arg(name, m_dirty ? QStringLiteral("*") : QString());
}

std::string SummaryWindow::absoluteRoom(const summary::Room& room) const {
    if (m_path.isEmpty())
        return room.path; // stored absolute while the summary has no name
    return summary::resolveRoomPath(str(m_path), room.path);
}

std::vector<summary::RoomRef> SummaryWindow::roomRefs() const {
    std::vector<summary::RoomRef> rooms;
    rooms.reserve(m_doc.rooms.size());
    for (const summary::Room& room : m_doc.rooms)
        rooms.push_back({room.label, absoluteRoom(room)});
    return rooms;
}

void SummaryWindow::rebuild(std::int16_t units) {
    services::BusyCursor busy;
    auto table = std::make_unique<summary::SummaryTable>(m_ctx.tables, units);
    table->fill(roomRefs(), m_doc.factor());
    auto* model = new views::SummaryModel(*table, this);
    connect(model, &views::SummaryModel::labelEdited, this,
            [this](std::size_t row, const QString& label) {
                m_doc.rooms.at(row).label = str(label);
                changed();
            });
    // The view takes the new model before the old one and its table go (and
    // the old model's selection, which the view does not delete).
    QItemSelectionModel* oldSelection = tblRooms->selectionModel();
    tblRooms->setModel(model);
    delete oldSelection;
    delete m_model;
    m_model = model;
    m_table = std::move(table);
    connect(tblRooms->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &SummaryWindow::updateButtons);
    tblRooms->setSortingEnabled(true);
    txtFactor->setText(qs(m_doc.factorText));
    showTable(true);
    fitColumns();
    watchRooms();
}

void SummaryWindow::showTable(bool reset) {
    const QHeaderView* header = tblRooms->horizontalHeader();
    if (reset) {
        m_model->refresh();
        if (header->sortIndicatorSection() >= 0)
            m_model->sort(header->sortIndicatorSection(), header->sortIndicatorOrder());
    } else {
        m_model->updated(header->sortIndicatorSection(), header->sortIndicatorOrder());
    }
    const summary::Totals& totals = m_table->totals();
    QString line = qs(summary::systemLoadHeading(*m_table)) + QStringLiteral(": ") +
                   qs(summary::systemLoadText(totals));
    if (totals.missing > 0)
        line += QStringLiteral("   (итог неполный: %1)").arg(qs(totals.missingText()));
    lblSystemLoad->setText(line);
    updateButtons();
}

void SummaryWindow::changed() {
    const bool was = m_dirty;
    m_dirty = true;
    if (!was)
        emit titleChanged();
}

void SummaryWindow::updateButtons() {
    const std::vector<std::size_t> rows =
        tblRooms->selectionModel() ? selectedRows() : std::vector<std::size_t>{};
    cmdRemove->setEnabled(!rows.empty());
    cmdSave->setEnabled(m_dirty || m_path.isEmpty());
    const std::size_t count = m_doc.rooms.size();
    cmdUp->setEnabled(rows.size() == 1 && rows.front() > 0);
    cmdDown->setEnabled(rows.size() == 1 && rows.front() + 1 < count);
}

std::vector<std::size_t> SummaryWindow::selectedRows() const {
    std::vector<std::size_t> rows;
    for (const QModelIndex& index : tblRooms->selectionModel()->selectedRows())
        if (const auto at = m_model->tableRow(index.row()))
            rows.push_back(*at);
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

QString SummaryWindow::startFolder() const {
    if (!m_path.isEmpty())
        return QDir::toNativeSeparators(QFileInfo(m_path).absolutePath());
    return m_folders.start();
}

bool SummaryWindow::open(const QString& path) {
    summary::Parsed parsed;
    try {
        parsed = summary::readSummaryFile(str(path));
    } catch (const std::exception& e) {
        m_ctx.warn(e.what());
        return false;
    }
    m_doc = std::move(parsed.document);
    m_path = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    m_dirty = false;
    rebuild(m_table->unitSystem());
    emit titleChanged();
    if (!parsed.problems.empty()) {
        QString text = QStringLiteral("В сводке «%1» есть строки, которые программа не понимает. "
                                      "Они остаются в файле как есть:")
                           .arg(m_path);
        for (const summary::Problem& p : parsed.problems)
            text += QStringLiteral("\nстрока %1: %2").arg(p.line).arg(qs(p.text));
        m_ctx.warn(str(text));
    }
    m_folders.used(m_path);
    if (m_host.fileUsed)
        m_host.fileUsed(m_path);
    return true;
}

bool SummaryWindow::querySave() {
    if (!m_dirty)
        return true;
    switch (m_ctx.messages.askToSave(
        this, QStringLiteral("Сохранить изменения в сводке «%1»?")
                  .arg(m_path.isEmpty() ? kUntitled : QFileInfo(m_path).fileName()))) {
    case services::SaveAnswer::Save:
        return save();
    case services::SaveAnswer::Discard:
        return true;
    case services::SaveAnswer::Cancel:
        return false;
    }
    return false;
}

bool SummaryWindow::save() {
    if (m_path.isEmpty())
        return saveAs();
    return saveTo(m_path);
}

bool SummaryWindow::saveAs() {
    const QString initial = m_path.isEmpty() ? kUntitled + QStringLiteral(".rcs") : m_path;
    const auto chosen =
        m_dialogs.saveFileName(this, QStringLiteral("Сохранить сводку как"), kSummaryFilter,
                               QStringLiteral("rcs"), startFolder(), initial);
    if (!chosen || chosen->isEmpty())
        return false;
    return saveTo(*chosen);
}

bool SummaryWindow::saveTo(const QString& target) {
    const QString path = QDir::toNativeSeparators(QFileInfo(target).absoluteFilePath());
    summary::Document doc = m_doc;
    // Saved in another place (or first named): the rooms' paths are stored
    // relative to the new folder, from where they are now.
    if (m_path.isEmpty() || key(m_path) != key(path))
        for (summary::Room& room : doc.rooms)
            room.path = summary::storedRoomPath(str(path), absoluteRoom(room));
    try {
        services::BusyCursor busy;
        summary::writeSummaryFile(str(path), doc);
    } catch (const std::exception& e) {
        m_ctx.warn(e.what());
        return false;
    }
    m_doc = std::move(doc);
    m_path = path;
    m_dirty = false;
    emit titleChanged();
    m_folders.used(m_path);
    if (m_host.fileUsed)
        m_host.fileUsed(m_path);
    return true;
}

void SummaryWindow::addFiles(const QStringList& paths) {
    QSet<QString> listed;
    for (const summary::Row& row : m_table->rows())
        listed.insert(key(row.path));
    QStringList skipped;
    const std::size_t before = m_doc.rooms.size();
    {
        services::BusyCursor busy;
        for (const QString& file : paths) {
            const QString absolute = QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath());
            if (listed.contains(key(absolute))) {
                skipped << QFileInfo(file).fileName();
                continue;
            }
            listed.insert(key(absolute));
            summary::Room room{summary::defaultLabel(str(absolute)), str(absolute)};
            if (!m_path.isEmpty())
                room.path = summary::storedRoomPath(str(m_path), str(absolute));
            m_doc.rooms.push_back(room);
            m_table->insertRow(m_table->rows().size(), {room.label, str(absolute)});
        }
    }
    if (m_doc.rooms.size() != before) {
        changed();
        showTable(true);
        fitColumns();
        watchRooms();
    }
    if (!skipped.isEmpty())
        m_ctx.tell(str(QStringLiteral("Уже в сводке: %1").arg(skipped.join(QStringLiteral(", ")))));
}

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
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        m_doc.rooms.erase(m_doc.rooms.begin() + static_cast<std::ptrdiff_t>(*it));
        m_table->removeRow(*it);
    }
    changed();
    showTable(true);
    watchRooms();
}

void SummaryWindow::moveSelected(int step) {
    const std::vector<std::size_t> rows = selectedRows();
    if (rows.size() != 1)
        return;
    const std::size_t from = rows.front();
    if ((step < 0 && from == 0) || (step > 0 && from + 1 >= m_doc.rooms.size()))
        return;
    const std::size_t to = step < 0 ? from - 1 : from + 1;
    std::swap(m_doc.rooms[from], m_doc.rooms[to]);
    m_table->moveRow(from, to);
    changed();
    // The summary's own order is shown again, the moved room selected.
    tblRooms->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    showTable(true);
    tblRooms->selectRow(static_cast<int>(to));
}

bool SummaryWindow::setFactorText(const QString& typed) {
    if (m_inFactor)
        return false;
    QString text = typed.trimmed();
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    if (text == qs(m_doc.factorText)) {
        txtFactor->setText(text);
        return true;
    }
    const std::string problem = summary::factorProblem(str(text));
    if (!problem.empty()) {
        m_inFactor = true; // the message box takes the focus from the field
        m_ctx.warn(
            str(QStringLiteral("Коэффициент одновременности «%1» не принят: %2. Остаётся %3.")
                    .arg(typed, qs(problem), qs(m_doc.factorText))));
        txtFactor->setText(qs(m_doc.factorText));
        m_inFactor = false;
        return false;
    }
    m_doc.factorText = str(text);
    txtFactor->setText(text);
    m_table->setFactor(m_doc.factor());
    changed();
    showTable(false);
    return true;
}

void SummaryWindow::setUnits(std::int16_t units) {
    if (units != m_table->unitSystem())
        rebuild(units);
}

void SummaryWindow::rerunAll() {
    rebuild(m_table->unitSystem());
}

void SummaryWindow::roomSaved(const QString& path) {
    const QString saved = key(path);
    bool any = false;
    for (std::size_t k = 0; k < m_table->rows().size(); ++k)
        if (key(m_table->rows()[k].path) == saved) {
            m_table->updateRow(k);
            m_seen[saved] = stateOf(saved);
            any = true;
        }
    if (any)
        showTable(false);
}

void SummaryWindow::openRoomAt(int viewRow) {
    const auto at = m_model->tableRow(viewRow);
    if (!at)
        return;
    const summary::Row& row = m_table->rows()[*at];
    if (row.failure && row.failure->kind == summary::RowFailure::Kind::File) {
        m_ctx.warn(row.failure->reason);
        return;
    }
    if (m_host.openRoom)
        m_host.openRoom(row.path);
}

void SummaryWindow::showWarningsAt(int viewRow) {
    const auto at = m_model->tableRow(viewRow);
    if (!at)
        return;
    const summary::Row& row = m_table->rows()[*at];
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

void SummaryWindow::exportWithDialog(bool xlsx) {
    struct Kind {
        const char* title;
        const char* filter;
        const char* suffix;
    };
    static constexpr Kind kXlsx{"Экспорт сводки в Excel", "Книги Excel (*.xlsx);;Все файлы (*)",
                                "xlsx"};
    static constexpr Kind kCsv{"Экспорт сводки в CSV", "Файлы CSV (*.csv);;Все файлы (*)", "csv"};
    const Kind& kind = xlsx ? kXlsx : kCsv;
    const QString suffix = QString::fromLatin1(kind.suffix);
    const QString name = m_path.isEmpty() ? kUntitled : QFileInfo(m_path).completeBaseName();
    const auto chosen =
        m_dialogs.saveFileName(this, QString::fromUtf8(kind.title), QString::fromUtf8(kind.filter),
                               suffix, startFolder(), name + QLatin1Char('.') + suffix);
    if (chosen && !chosen->isEmpty())
        exportTo(*chosen, xlsx);
}

bool SummaryWindow::exportTo(const QString& target, bool xlsx) {
    const QString path = QDir::toNativeSeparators(target);
    try {
        services::BusyCursor busy;
        if (xlsx)
            summary::writeSummaryXlsx(str(path), *m_table, m_model->order());
        else
            summary::writeSummaryCsv(str(path), *m_table, m_model->order());
    } catch (const std::exception& e) {
        m_ctx.warn(e.what());
        return false;
    }
    m_folders.used(path);
    m_ctx.tell(str(QStringLiteral("Сводка записана в файл «%1».").arg(path)));
    return true;
}

summary::SummaryReport SummaryWindow::report() const {
    return summary::makeSummaryReport(*m_table, m_model->order(), str(m_path));
}

// --- always current ---------------------------------------------------------

SummaryWindow::FileState SummaryWindow::stateOf(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists())
        return {};
    return {true, info.size(), info.lastModified()};
}

void SummaryWindow::watchRooms() {
    if (!m_watcher.files().isEmpty())
        m_watcher.removePaths(m_watcher.files());
    if (!m_watcher.directories().isEmpty())
        m_watcher.removePaths(m_watcher.directories());
    std::map<QString, FileState> seen;
    QStringList files, folders;
    for (const summary::Row& row : m_table->rows()) {
        const QString file = key(row.path);
        const auto known = m_seen.find(file);
        seen[file] = known != m_seen.end() ? known->second : stateOf(file);
        if (seen[file].exists)
            files << file;
        const QString folder = QFileInfo(file).absolutePath();
        if (QFileInfo(folder).isDir())
            folders << folder;
    }
    m_seen = std::move(seen);
    files.removeDuplicates();
    folders.removeDuplicates();
    // A path the system cannot watch is left to the next change seen in its
    // folder, or to the next opening.
    if (!files.isEmpty())
        (void)m_watcher.addPaths(files);
    if (!folders.isEmpty())
        (void)m_watcher.addPaths(folders);
}

void SummaryWindow::onWatched(const QString& path) {
    m_pending << path;
    m_changes.start();
}

void SummaryWindow::runChangedRooms() {
    const QStringList paths(m_pending.begin(), m_pending.end());
    m_pending.clear();
    filesChanged(paths);
}

void SummaryWindow::filesChanged(const QStringList& paths) {
    QSet<QString> named;
    for (const QString& p : paths)
        named.insert(key(p));
    // The rooms whose file, or whose file's folder, was named; of them those
    // whose file is not as it was when last run.
    QSet<QString> changedFiles;
    for (auto& [file, seen] : m_seen) {
        if (!named.contains(file) && !named.contains(QFileInfo(file).absolutePath()))
            continue;
        if (const FileState now = stateOf(file); now != seen) {
            seen = now;
            changedFiles.insert(file);
        }
    }
    if (changedFiles.isEmpty())
        return;
    for (std::size_t k = 0; k < m_table->rows().size(); ++k)
        if (changedFiles.contains(key(m_table->rows()[k].path)))
            m_table->updateRow(k);
    // A file replaced by an atomic save (or one that appeared) is a new file:
    // it is watched anew.
    const QStringList watched = m_watcher.files();
    for (const QString& file : changedFiles)
        if (m_seen[file].exists && !watched.contains(file))
            (void)m_watcher.addPath(file);
    showTable(false);
}

} // namespace brumalo::shell
