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

namespace brumalo::shell {

namespace {

// The command buttons: one row where the window is wide enough for all of
// them at the width their texts need, otherwise two (the list's commands
// above the document's), so that no button is ever squeezed and cut.
class CommandRows final : public QWidget {
public:
    CommandRows(QHBoxLayout* list, QHBoxLayout* document, QWidget* parent)
        : QWidget(parent), m_list(list), m_document(document),
          m_rows(new QBoxLayout(QBoxLayout::LeftToRight, this)), m_gap(buttonGap()) {
        setObjectName(QStringLiteral("pnlCommands"));
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        // The window may be narrower than one row: the layout leaves this
        // panel's least size to minimumSizeHint().
        m_rows->setSizeConstraint(QLayout::SetNoConstraint);
        m_rows->setContentsMargins(0, 0, 0, 0);
        m_rows->setSpacing(m_gap + kGroupGap);
        // Set, not inherited from the rows' spacing, which differs by row.
        m_list->setSpacing(m_gap);
        m_document->setSpacing(m_gap);
        m_rows->addLayout(m_list);
        m_rows->setAlignment(m_list, Qt::AlignLeft); // never wider than its buttons
        m_rows->addLayout(m_document, 1);
    }

    QSize sizeHint() const override { return m_rows->sizeHint(); }
    QSize minimumSizeHint() const override {
        return {std::max(m_list->sizeHint().width(), m_document->sizeHint().width()),
                m_rows->sizeHint().height()};
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        const bool oneRow = event->size().width() >= m_list->sizeHint().width() + m_gap +
                                                         kGroupGap + m_document->sizeHint().width();
        const auto direction = oneRow ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
        if (m_rows->direction() != direction) {
            m_rows->setDirection(direction);
            m_rows->setSpacing(oneRow ? m_gap + kGroupGap : m_gap);
            updateGeometry(); // one row's height, or two
        }
        QWidget::resizeEvent(event);
    }

private:
    static constexpr int kGroupGap = 16; // more between the two groups on one row (px)

    // The style's gap between two buttons side by side.
    int buttonGap() const {
        int gap = style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing, nullptr, this);
        if (gap < 0)
            gap = style()->layoutSpacing(QSizePolicy::PushButton, QSizePolicy::PushButton,
                                         Qt::Horizontal, nullptr, this);
        return gap < 0 ? 6 : gap;
    }

    QHBoxLayout* m_list;
    QHBoxLayout* m_document;
    QBoxLayout* m_rows;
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
         std::initializer_list<QWidget*>{cmdAddFiles, cmdAddFolder, cmdRemove, cmdDuplicate,
                                         cmdUp, cmdDown, cmdChange})
        listCommands->addWidget(w);
    auto* documentCommands = new QHBoxLayout;
    for (QWidget* w :
         std::initializer_list<QWidget*>{cmdSave, cmdSaveAs, cmdExport, cmdPrint, cmdPreview})
        documentCommands->addWidget(w);
    documentCommands->addStretch(1);
    documentCommands->addWidget(cmdClose);
    auto* commands = new CommandRows(listCommands, documentCommands, this);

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
