/*
 * Builds the recovery dialog's list from the entries it is given and keeps the rows, their ticks
 * and the buttons in step. recoveryRowTexts turns one entry into the four column texts. fill
 * rebuilds the tree from m_entries with every row ticked, and ticked and chosen read the ticks
 * back by row index, so the tree's rows must stay in m_entries' order. deleteTicked removes the
 * ticked copies through the model, keeps those it could not remove, refills the list and closes
 * the dialog once nothing is left. updateButtons runs after each fill and on every tick change.
 */
#include "shell/recovery_dialog.h"

#include "os/os.h"
#include "services/utf8_text.h"

#include <QDateTime>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <filesystem>

namespace brumalo::shell {

// An entry with a readable copy shows the copy's save time and what it is; one without shows the
// recovery file's own time and the reason in the fourth column.
QStringList recoveryRowTexts(const model::RecoveryEntry& entry) {
    // The seconds since the epoch are shown as local time.
    const QString when =
        QDateTime::fromSecsSinceEpoch(entry.copy ? entry.copy->savedAt : entry.fileTime)
            .toString(QStringLiteral("dd.MM.yyyy HH:mm"));
    // Without a copy there is no document path, so the name is the recovery file's own name and
    // the folder column stays empty.
    if (!entry.copy)
        return {QFileInfo(services::qs(entry.file)).fileName(), QString(), when,
                services::qs(entry.problem)};
    const bool project = entry.copy->kind == model::RecoveryKind::Project;
    const QString kind = project ? QStringLiteral("Проект") : QStringLiteral("Сводка");
    // A document never saved has no path: the name column gets the placeholder for its kind and
    // the folder column says it was not saved.
    if (!entry.copy->path)
        return {project ? QStringLiteral("Безымянный") : QStringLiteral("Без имени"),
                QStringLiteral("(не сохранялся)"), when, kind};
    // The UTF-8 path becomes a native path so that parent_path and filename split it on the
    // platform's separators.
    const std::filesystem::path path = os::pathFromUtf8(*entry.copy->path);
    QString folder = services::qs(os::utf8Of(path.parent_path()));
    QString state = kind;
    // Another computer's copy (a shared profile): its program could not be asked.
    if (entry.copy->host != os::hostName())
        state += QStringLiteral(", компьютер %1").arg(services::qs(entry.copy->host));
    return {services::qs(os::utf8Of(path.filename())), folder, when, state};
}

// fill runs last because it needs lstCopies, and the updateButtons it calls needs cmdRecover and
// cmdDelete.
RecoveryDialog::RecoveryDialog(std::vector<model::RecoveryEntry> entries,
                               services::MessageService& messages, QWidget* parent)
    : QDialog(parent), m_entries(std::move(entries)), m_messages(messages) {
    setObjectName(QStringLiteral("frmRecovery"));
    setWindowTitle(QStringLiteral("Восстановление документов"));
    auto* text = new QLabel(QStringLiteral(
        "Программа завершилась, не сохранив изменения. Из отмеченных копий можно восстановить "
        "документы; восстановленный документ открывается изменённым и записывается в свой "
        "файл только командой «Сохранить»."));
    text->setWordWrap(true);
    lstCopies = new QTreeWidget;
    lstCopies->setObjectName(QStringLiteral("lstCopies"));
    lstCopies->setRootIsDecorated(false);
    lstCopies->setHeaderLabels({QStringLiteral("Документ"), QStringLiteral("Папка"),
                                QStringLiteral("Сохранено"), QStringLiteral("Состояние")});
    lstCopies->header()->setSectionResizeMode(QHeaderView::ResizeToContents);

    auto* buttons = new QDialogButtonBox;
    // Recover accepts the dialog, leaving chosen() to the caller; Delete has the action role so
    // pressing it does not close the dialog.
    cmdRecover = buttons->addButton(QStringLiteral("Восстановить"), QDialogButtonBox::AcceptRole);
    cmdDelete = buttons->addButton(QStringLiteral("Удалить"), QDialogButtonBox::ActionRole);
    cmdLater = buttons->addButton(QStringLiteral("Позже"), QDialogButtonBox::RejectRole);
    cmdRecover->setObjectName(QStringLiteral("cmdRecover"));
    cmdDelete->setObjectName(QStringLiteral("cmdDelete"));
    cmdLater->setObjectName(QStringLiteral("cmdLater"));
    connect(cmdRecover, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdDelete, &QPushButton::clicked, this, &RecoveryDialog::deleteTicked);
    connect(cmdLater, &QPushButton::clicked, this, &QDialog::reject);
    // Ticking or unticking a row changes its item, so the buttons follow every tick.
    connect(lstCopies, &QTreeWidget::itemChanged, this, &RecoveryDialog::updateButtons);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(lstCopies, 1);
    layout->addWidget(buttons);
    fill();
    resize(720, 320);
}

void RecoveryDialog::fill() {
    // With signals blocked, clearing and adding rows does not run updateButtons once per row; it
    // runs once at the end instead.
    const QSignalBlocker quiet(lstCopies);
    lstCopies->clear();
    for (const model::RecoveryEntry& entry : m_entries) {
        auto* item = new QTreeWidgetItem(lstCopies, recoveryRowTexts(entry));
        item->setCheckState(0, Qt::Checked);
        // The fourth column's tooltip holds the recovery file for a readable copy and the full
        // reason for a damaged one, which may be wider than the column.
        item->setToolTip(3, services::qs(entry.copy ? entry.file : entry.problem));
    }
    updateButtons();
}

// Row k is m_entries[k] because fill adds the rows in that order; a row beyond the list counts as
// unticked.
bool RecoveryDialog::ticked(int row) const {
    const QTreeWidgetItem* item = lstCopies->topLevelItem(row);
    return item != nullptr && item->checkState(0) == Qt::Checked;
}

std::vector<model::RecoveryEntry> RecoveryDialog::chosen() const {
    std::vector<model::RecoveryEntry> found;
    // A ticked damaged entry has no copy and is left out, so it can only be deleted.
    for (std::size_t k = 0; k < m_entries.size(); ++k)
        if (ticked(static_cast<int>(k)) && m_entries[k].copy)
            found.push_back(m_entries[k]);
    return found;
}

// Delete needs any tick, Recover a ticked row with a readable copy: with only the damaged row
// ticked, Delete is on and Recover off.
void RecoveryDialog::updateButtons() {
    bool any = false;
    for (std::size_t k = 0; k < m_entries.size(); ++k)
        any = any || ticked(static_cast<int>(k));
    cmdRecover->setEnabled(!chosen().empty());
    cmdDelete->setEnabled(any);
}

void RecoveryDialog::deleteTicked() {
    // Any answer but the first button leaves every copy and the list as they were.
    if (m_messages.choose(this, services::MessageIcon::Question,
                          QStringLiteral("Удалить отмеченные копии? Несохранённые изменения в "
                                         "них будут потеряны."),
                          {QStringLiteral("Удалить"), QStringLiteral("Отмена")}, 1) != 0)
        return;
    std::vector<model::RecoveryEntry> kept;
    QStringList failed;
    // Unticked rows are kept; a ticked row whose copy cannot be removed is kept as well and named
    // in the warning.
    for (std::size_t k = 0; k < m_entries.size(); ++k) {
        if (!ticked(static_cast<int>(k))) {
            kept.push_back(m_entries[k]);
        } else if (!model::removeRecoveryCopy(m_entries[k].file)) {
            failed << services::qs(m_entries[k].file);
            kept.push_back(m_entries[k]);
        }
    }
    m_entries = std::move(kept);
    // The list is refilled before the warning, so the box shows over the copies that remain.
    fill();
    if (!failed.isEmpty())
        m_messages.warning(
            this,
            QStringLiteral("Не удалось удалить копии:\n%1").arg(failed.join(QLatin1Char('\n'))));
    if (m_entries.empty())
        reject(); // nothing left to recover
}

} // namespace brumalo::shell
