// The summary window's layout: its command buttons, the table of rooms and
// the factor line, each command wired to the window's own handling.
#include "services/file_kinds.h"
#include "shell/dialog_folders.h"
#include "shell/summary_window.h"
#include "views/summary_model.h"

#include <QBoxLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QResizeEvent>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

namespace brumalo::shell {

namespace {

// The command buttons in groups (the list's, the rooms', the document's):
// as many groups on a row as the window's width takes at the width their
// texts need, the next ones on the rows below, so that no button is ever
// squeezed and cut. The last group takes the rest of its row (its own
// stretch keeps "Закрыть" at the right end).
class CommandRows final : public QWidget {
public:
    CommandRows(std::vector<QHBoxLayout*> groups, QWidget* parent)
        : QWidget(parent), m_groups(std::move(groups)), m_rows(new QVBoxLayout(this)),
          m_gap(buttonGap()) {
        setObjectName(QStringLiteral("pnlCommands"));
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        // The window may be narrower than one row: the layout leaves this
        // panel's least size to minimumSizeHint().
        m_rows->setSizeConstraint(QLayout::SetNoConstraint);
        m_rows->setContentsMargins(0, 0, 0, 0);
        m_rows->setSpacing(m_gap);
        for (QHBoxLayout* group : m_groups) {
            group->setSpacing(m_gap); // set, not inherited from the row's
            auto* line = new QHBoxLayout;
            line->setSpacing(m_gap + kGroupGap);
            m_rows->addLayout(line);
            m_lines.push_back(line);
        }
        place(std::vector<int>(m_groups.size(), 0));
    }

    QSize sizeHint() const override {
        int width = 0;
        for (QHBoxLayout* group : m_groups)
            width += group->sizeHint().width() + (width > 0 ? m_gap + kGroupGap : 0);
        return {width, m_rows->sizeHint().height()};
    }
    QSize minimumSizeHint() const override {
        int width = 0;
        for (QHBoxLayout* group : m_groups)
            width = std::max(width, group->sizeHint().width());
        return {width, m_rows->sizeHint().height()};
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        // Each group on the row of the one before while it fits there.
        std::vector<int> rows;
        int row = 0, used = 0;
        for (QHBoxLayout* group : m_groups) {
            const int width = group->sizeHint().width();
            if (used > 0 && used + m_gap + kGroupGap + width > event->size().width()) {
                ++row;
                used = 0;
            }
            used += (used > 0 ? m_gap + kGroupGap : 0) + width;
            rows.push_back(row);
        }
        if (rows != m_placed) {
            place(rows);
            updateGeometry(); // one row's height, or more
        }
        QWidget::resizeEvent(event);
    }

private:
    static constexpr int kGroupGap = 16; // more between two groups on one row (px)

    // Puts group k on row rows[k].
    void place(const std::vector<int>& rows) {
        for (QHBoxLayout* line : m_lines)
            while (QLayoutItem* item = line->takeAt(0))
                if (item->layout() == nullptr)
                    delete item; // a stretch
        for (std::size_t k = 0; k < m_groups.size(); ++k) {
            QHBoxLayout* line = m_lines[static_cast<std::size_t>(rows[k])];
            const bool last = k + 1 == m_groups.size();
            line->addLayout(m_groups[k], last ? 1 : 0);
            if (!last && (k + 1 == m_groups.size() || rows[k + 1] != rows[k]))
                line->addStretch(1); // a row that ends before the last group: left-aligned
        }
        m_placed = rows;
    }

    // The style's gap between two buttons side by side.
    int buttonGap() const {
        int gap = style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing, nullptr, this);
        if (gap < 0)
            gap = style()->layoutSpacing(QSizePolicy::PushButton, QSizePolicy::PushButton,
                                         Qt::Horizontal, nullptr, this);
        return gap < 0 ? 6 : gap;
    }

    std::vector<QHBoxLayout*> m_groups;
    std::vector<QHBoxLayout*> m_lines;
    std::vector<int> m_placed; // the row of each group
    QVBoxLayout* m_rows;
    int m_gap;
};

} // namespace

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
    cmdDuplicate = button("Дублировать", "cmdDuplicate");
    cmdChange = button("Изменить у выбранных...", "cmdChange");
    cmdUp = button("Выше", "cmdUp");
    cmdDown = button("Ниже", "cmdDown");
    cmdSave = button("Сохранить", "cmdSave");
    cmdSaveAs = button("Сохранить как...", "cmdSaveAs");
    cmdPrint = button("Печать...", "cmdPrint");
    cmdPreview = button("Просмотр...", "cmdPreview");
    cmdClose = button("Закрыть", "cmdClose");
    // A push button with a menu: its arrow has room of its own beside the
    // text (a tool button's was drawn over the last letter).
    cmdExport = button("Экспорт", "cmdExport");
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
        const QStringList files =
            m_dialogs.openFileNames(this, QStringLiteral("Добавить в сводку файлы данных"),
                                    services::filterOf(services::FileKind::Project), startFolder());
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
    connect(cmdDuplicate, &QPushButton::clicked, this, &SummaryWindow::duplicateSelected);
    connect(cmdChange, &QPushButton::clicked, this, &SummaryWindow::changeSelected);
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

    auto* listCommands = new QHBoxLayout;
    for (QWidget* w :
         std::initializer_list<QWidget*>{cmdAddFiles, cmdAddFolder, cmdRemove, cmdUp, cmdDown})
        listCommands->addWidget(w);
    auto* roomCommands = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{cmdDuplicate, cmdChange})
        roomCommands->addWidget(w);
    auto* documentCommands = new QHBoxLayout;
    for (QWidget* w :
         std::initializer_list<QWidget*>{cmdSave, cmdSaveAs, cmdExport, cmdPrint, cmdPreview})
        documentCommands->addWidget(w);
    documentCommands->addStretch(1);
    documentCommands->addWidget(cmdClose);
    auto* commands = new CommandRows({listCommands, roomCommands, documentCommands}, this);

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
    views::passUndoKeys(txtFactor); // Ctrl+Z undoes the summary's edits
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
    layout->addWidget(commands);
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

} // namespace brumalo::shell
