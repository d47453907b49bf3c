/*
 * Builds the first-run choice between the two reference databases: one radio button per entry of
 * databaseOptions(), a small note under each, and a default "Готово" button. Whenever an option
 * becomes checked, its caption is recorded, and onDone quotes that caption in its Yes/No/Cancel
 * question. Yes writes the file and units to the settings and accepts. No keeps the dialog open.
 * Cancel ends it rejected. Esc and the close box go through the overridden reject(), which asks
 * first. The first option is checked after its handler is connected, so a caption exists even if
 * the user never clicks.
 */
#include "shell/db_choice_dialog.h"

#include "model/program_files.h"
#include "shell/program_icons.h"
#include "shell/window_placement.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

namespace brumalo::shell {

namespace {

// What the close box and Esc are told: the question, and the farewell when
// the user will not choose.
constexpr const char* kNeedsDatabase =
    "Программе нужна база данных: без климатических данных городов и справочников "
    "материалов и заполнений проёмов расчёт невозможен.\n\n"
    "Выбрать базу данных? «Нет» завершит работу программы.";
constexpr const char* kEndsWithoutDatabase =
    "База данных не выбрана, программа завершает работу. При следующем запуске "
    "выбор будет предложен снова.";

} // namespace

// A function-local static, built once on first call. Its order is the order of optDataBase and
// lblOptionNote, which the constructor and onDone index with the same k.
const std::array<DatabaseOption, 2>& databaseOptions() {
    static const std::array<DatabaseOption, 2> options{{
        {"Страны СНГ и Балтии", model::CisDatabaseFile,
         "134 города: 40 крупнейших городов России по СП 131.13330 и 94 города 14 других "
         "стран бывшего СССР, в том числе все столицы, — по расчётным условиям ASHRAE "
         "(Туркестан — по СНиП 23-01-99), а не по национальным нормам"},
        {"Российская Федерация", model::RussiaDatabaseFile,
         "241 метеостанция России по СП 131.13330 «Строительная климатология»"},
    }};
    return options;
}

DbChoiceDialog::DbChoiceDialog(services::SettingsStore& settings,
                               services::MessageService& messages, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_settings(settings), m_messages(messages) {
    setObjectName(QStringLiteral("frmDBchoice"));
    setWindowTitle(QStringLiteral("Выбор базы данных Brumalo"));
    setWindowIcon(programIcon());

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("imgIcon"));
    icon->setPixmap(programIcon().pixmap(48, 48));
    icon->setAlignment(Qt::AlignTop);
    lblPrompt = new QLabel(QStringLiteral("Выберите одну из двух баз данных, поставляемых с "
                                          "программой и имеющих различные наборы климатических "
                                          "данных:"),
                           this);
    lblPrompt->setObjectName(QStringLiteral("lblPrompt"));
    lblPrompt->setWordWrap(true);
    lblPrompt->setFixedWidth(300);

    auto* options = new QVBoxLayout;
    options->addWidget(lblPrompt);
    for (std::size_t k = 0; k < optDataBase.size(); ++k) {
        auto* opt = new QRadioButton(QString::fromUtf8(databaseOptions()[k].caption), this);
        opt->setObjectName(QStringLiteral("optDataBase(%1)").arg(k));
        // The lambda captures the button, so the caption stored is the text actually shown. Only
        // the switch to on counts, because sibling radio buttons are exclusive and the option
        // being left also emits toggled(false).
        connect(opt, &QRadioButton::toggled, this, [this, opt](bool on) {
            if (on)
                m_chosenCaption = opt->text();
        });
        options->addWidget(opt);
        optDataBase[k] = opt;
        auto* note = new QLabel(QString::fromUtf8(databaseOptions()[k].note), this);
        note->setObjectName(QStringLiteral("lblOptionNote(%1)").arg(k));
        note->setWordWrap(true);
        note->setFixedWidth(260);
        QFont small = note->font();
        // The note is 0.9 times the label's own point size, e.g. 10 pt becomes 9 pt.
        small.setPointSizeF(small.pointSizeF() * 0.9);
        note->setFont(small);
        // Under the option's text, past its radio button: a space beside the
        // label, not its indent, which the label's height for its width
        // leaves out (a long note was cut at its top and bottom lines).
        auto* indented = new QHBoxLayout;
        indented->addSpacing(20);
        indented->addWidget(note);
        options->addLayout(indented);
        lblOptionNote[k] = note;
    }
    cmdDone = new QPushButton(QStringLiteral("Готово"), this);
    cmdDone->setObjectName(QStringLiteral("cmdDone"));
    cmdDone->setDefault(true);
    connect(cmdDone, &QPushButton::clicked, this, &DbChoiceDialog::onDone);

    auto* top = new QHBoxLayout;
    top->addWidget(icon);
    top->addLayout(options, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdDone);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(top);
    outer->addLayout(buttons);
    // SetFixedSize pins the dialog to its layout's size hint, so it cannot be resized and takes
    // the height the wrapped notes need.
    outer->setSizeConstraint(QLayout::SetFixedSize);

    // This is checked last, after the toggled handlers exist, so it fires and fills
    // m_chosenCaption with the first caption.
    optDataBase[0]->setChecked(true);
}

void DbChoiceDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Centred only after the base showEvent has run.
    centreOnScreen(this);
}

void DbChoiceDialog::reject() {
    const QString title = services::programTitle();
    // Yes means the user will still choose, so returning here without the base reject keeps the
    // dialog open. Any other answer falls through to the farewell.
    if (m_messages.show(this, services::MessageIcon::Question, title,
                        QString::fromUtf8(kNeedsDatabase),
                        services::MessageButtons::YesNo) == services::MessageAnswer::Yes)
        return; // the dialog stays for the choice
    m_messages.show(this, services::MessageIcon::Information, title,
                    QString::fromUtf8(kEndsWithoutDatabase), services::MessageButtons::Ok);
    // The base class ends the dialog Rejected. Nothing was written to the settings, and
    // chosenFile() stays empty.
    QDialog::reject();
}

void DbChoiceDialog::onDone() {
    const QString question =
        QStringLiteral("Вы выбрали базу данных '%1'. Хотите установить её?").arg(m_chosenCaption);
    // Cancel and Ok call QDialog::reject directly, bypassing the overridden reject() and its
    // question. Ok is listed only so every answer lands in a case.
    switch (m_messages.show(this, services::MessageIcon::Question, services::programTitle(),
                            question, services::MessageButtons::YesNoCancel)) {
    case services::MessageAnswer::No:
        return; // the dialog stays for another choice
    case services::MessageAnswer::Yes:
        break;
    case services::MessageAnswer::Cancel:
    case services::MessageAnswer::Ok:
        QDialog::reject(); // ends the program, as the user asked
        return;
    }
    // The checked radio button, not the stored caption, picks the file. Each slot is tested, and
    // the file of the checked one is kept.
    for (std::size_t k = 0; k < optDataBase.size(); ++k)
        if (optDataBase[k]->isChecked())
            m_chosen = QString::fromUtf8(databaseOptions()[k].file.data(),
                                         static_cast<qsizetype>(databaseOptions()[k].file.size()));
    if (m_chosen) {
        // A store that cannot be written does not stop the program: the
        // choice holds for this run, and the dialog comes back next time.
        auto failure = m_settings.write(QString::fromLatin1(services::kDatabaseFileKey), *m_chosen);
        if (!failure)
            failure =
                m_settings.write(QString::fromLatin1(services::kUnitsKey), QStringLiteral("0"));
        if (failure)
            m_messages.warning(this, *failure);
    }
    accept();
}

} // namespace brumalo::shell
