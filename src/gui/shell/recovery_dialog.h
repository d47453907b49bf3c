#pragma once
// frmRecovery "Восстановление документов": the recovery copies left by a
// program that ended without saving, one row each — the document's file
// name, its folder, the time of its last copy — each with a tick (all ticked
// at first). "Восстановить" recovers the ticked copies that can be read;
// "Удалить" deletes the ticked copies after a question and keeps the dialog
// open for the rest; "Позже" (also Esc and the close box) keeps every copy
// for the next start. A damaged copy shows its reason and can only be
// deleted.

#include "model/recovery_store.h"
#include "services/message_service.h"

#include <QDialog>
#include <vector>

class QPushButton;
class QTreeWidget;

namespace brumalo::shell {

class RecoveryDialog final : public QDialog {
    Q_OBJECT
public:
    RecoveryDialog(std::vector<model::RecoveryEntry> entries, services::MessageService& messages,
                   QWidget* parent = nullptr);

    // The ticked copies that can be recovered, in the list's order (newest
    // first): what "Восстановить" recovers.
    [[nodiscard]] std::vector<model::RecoveryEntry> chosen() const;
    // The copies still listed.
    [[nodiscard]] const std::vector<model::RecoveryEntry>& entries() const { return m_entries; }

    QTreeWidget* lstCopies = nullptr;
    QPushButton* cmdRecover = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdLater = nullptr;

private:
    void fill();
    void updateButtons();
    void deleteTicked();
    [[nodiscard]] bool ticked(int row) const;

    std::vector<model::RecoveryEntry> m_entries;
    services::MessageService& m_messages;
};

// The row texts of a copy: the document's file name, its folder, the time
// of the copy (local, "dd.MM.yyyy HH:mm") and what it is or why it is damaged.
[[nodiscard]] QStringList recoveryRowTexts(const model::RecoveryEntry& entry);

} // namespace brumalo::shell
