/*
 * Lists the blocked names, each with a button, and keeps the list in step with the account. A
 * press calls unblock(), which starts the account's request and passes the outcome to
 * setFailure(). The press itself removes no row: that happens when the account signals
 * blockedChanged and rebuild() draws the names anew. m_names holds the names last drawn, and
 * either the empty notice or the list is present, not both.
 */
#include "screens/social/blocked_accounts_sheet.h"

#include "screens/social/social_parts.h"
#include "screens/social/social_rules.h"
#include "screens/today/themed_scroll_page.h"

#include "online/account.h"
#include "online/shown_text.h"
#include "ui/controls.h"
#include "ui/kit/press_button.h"
#include "ui/kit/text_button.h"
#include "ui/kit/themed_label.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace social {

namespace {

using ui::TextStyle;

// "Unblock": accent text, as large as its text in the current theme.
ui::TextButton *unblockButton()
{
    auto *button = new ui::TextButton(QStringLiteral("Unblock"), 14, QFont::DemiBold);
    // unblockButtons() finds the buttons by this object name, so the two strings must stay equal.
    button->setObjectName(QStringLiteral("unblock"));
    button->fitText(QSizeF(12, 8));
    return button;
}

} // namespace

BlockedAccountsSheet::BlockedAccountsSheet(online::Account &account, QWidget *parent)
    : SheetContent(parent)
    , m_account(account)
    , m_bar(new SheetBar(QStringLiteral("Blocked accounts"), SheetBar::Button::done))
    , m_listSlot(new QVBoxLayout)
    , m_failureLabel(
          new ui::ThemedLabel(QString(), TextStyle::ui(13, QFont::Medium, &ui::Palette::error)))
{
    setAccessibleName(QStringLiteral("Blocked accounts"));
    m_failureLabel->setWordWrap(true);
    m_failureLabel->hide();
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 20);
    column->setSpacing(0);
    m_listSlot->setContentsMargins(0, 0, 0, 0);
    // The list has a layout of its own, so rebuild() can replace its content while the failure
    // line keeps its place below.
    column->addLayout(m_listSlot);
    auto *failureRow = new QHBoxLayout;
    failureRow->setContentsMargins(20, 0, 20, 0);
    failureRow->addWidget(m_failureLabel);
    column->addLayout(failureRow);
    column->addStretch();

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(m_bar);
    // Only the content scrolls; the bar stays outside the page, so its button remains in view
    // above a long list.
    outer->addWidget(today::themedScrollPage(content, true), 1);

    connect(m_bar, &SheetBar::buttonClicked, this, &BlockedAccountsSheet::dismiss);
    connect(&account, &online::Account::blockedChanged, this, &BlockedAccountsSheet::rebuild);
    // The signal tells of changes only; without this first call the sheet would open with neither
    // list nor notice.
    rebuild();
}

ui::SheetOptions BlockedAccountsSheet::sheetOptions()
{
    ui::SheetOptions options;
    options.detent = ui::SheetOptions::Detent::medium;
    options.offersLarge = true;
    options.showsDone = false; // the sheet's own bar has "Done"
    options.maximumWidth = 520;
    return options;
}

void BlockedAccountsSheet::rebuild()
{
    const QStringList names = sortedNames(m_account.blocked());
    // Equal names alone are not enough to stop here: on the first call with nobody blocked, both
    // lists are empty but nothing has been drawn. The second test lets that call go on to make the
    // notice.
    if (names == m_names && (m_empty || m_card))
        return;
    m_names = names;
    // Deleting a widget also takes it out of its layout, and deleting null does nothing. The card
    // and its rows are children of m_list and go with it, so m_card is only cleared.
    delete m_empty;
    delete m_list;
    m_empty = nullptr;
    m_card = nullptr;
    m_list = nullptr;

    if (names.isEmpty()) {
        m_empty = new ui::ThemedLabel(QString::fromUtf8("You haven\u2019t blocked anyone."),
            TextStyle::ui(14, QFont::Medium, &ui::Palette::inkSoft));
        m_empty->setWordWrap(true);
        m_empty->setAlignment(Qt::AlignHCenter);
        m_empty->setContentsMargins(40, 40, 40, 40);
        m_listSlot->addWidget(m_empty);
        // m_card stays null on this path, which unblockButtons() and separatorCount() take to mean
        // that there are no rows.
        return;
    }
    m_list = new QWidget;
    auto *around = new QVBoxLayout(m_list);
    around->setContentsMargins(20, 20, 20, 20);
    m_card = new ui::Card(4);
    m_card->contentLayout()->setSpacing(0);
    m_card->contentLayout()->setAlignment(Qt::AlignTop);
    for (qsizetype i = 0; i < names.size(); ++i) {
        // A copy for the click handler, which runs long after this loop. The label shows the name
        // after shownServiceText(), while the handler passes on the unaltered name that the
        // account listed.
        const QString name = names[i];
        auto *row = new QWidget;
        auto *layout = new QHBoxLayout(row);
        layout->setContentsMargins(16, 12, 16, 12);
        auto *label
            = new ui::ThemedLabel(online::shownServiceText(name), TextStyle::ui(16, QFont::Medium));
        label->setObjectName(QStringLiteral("name"));
        layout->addWidget(label, 1);
        auto *button = unblockButton();
        button->setAccessibleName(QStringLiteral("Unblock ") + name);
        layout->addWidget(button);
        connect(button, &QAbstractButton::clicked, this, [this, name] { unblock(name); });
        m_card->contentLayout()->addWidget(row);
        // Dividers stand between rows only: three names give two of them, one name gives none.
        if (i + 1 < names.size()) {
            auto *separator = new RowDivider(16, 0.5);
            separator->setObjectName(QStringLiteral("separator"));
            m_card->contentLayout()->addWidget(separator);
        }
    }
    around->addWidget(m_card);
    m_listSlot->addWidget(m_list);
}

QList<QAbstractButton *> BlockedAccountsSheet::unblockButtons() const
{
    QList<QAbstractButton *> buttons;
    if (!m_card)
        return buttons;
    const auto found = m_card->findChildren<ui::PressButton *>(QStringLiteral("unblock"));
    // Copied one by one because a QList of a derived pointer type does not convert to a QList of
    // the base pointer type.
    for (ui::PressButton *button : found)
        buttons.append(button);
    return buttons;
}

int BlockedAccountsSheet::separatorCount() const
{
    // The search covers the whole tree under the card and matches the object name set in
    // rebuild().
    return m_card ? int(m_card->findChildren<QWidget *>(QStringLiteral("separator")).size()) : 0;
}

void BlockedAccountsSheet::unblock(const QString &name)
{
    // Not tied to the sheet: the block is lifted even when the sheet closes first.
    finishAction(m_account.unblock(name), this,
        [this](const std::optional<QString> &failure) { setFailure(failure); });
}

void BlockedAccountsSheet::setFailure(const std::optional<QString> &failure)
{
    // An empty optional means success: it clears and hides the message of an earlier attempt, so
    // no old failure stays on screen.
    m_failure = failure;
    m_failureLabel->setText(failure.value_or(QString()));
    m_failureLabel->setVisible(failure.has_value());
}

} // namespace social
