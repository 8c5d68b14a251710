/*
 * Shows a player's profile in a sheet, with statistics and buttons for the relation to that
 * player, and holds the form for reporting them. setUsername clears what belongs to one player,
 * load() fetches the page, and its answer lands in m_page or m_loadError; showState works out from
 * these two which block is visible. Changes of relation load the page again afterwards, while a
 * successful block closes the sheet. Requests are not cancelled, so a generation counter tells a
 * current page from an outdated one.
 */
#include "screens/social/player_sheet.h"

#include "screens/me/avatar_image_cache.h"
#include "screens/me/profile_header.h"
#include "screens/me/sticker_detail_sheet.h"
#include "screens/social/social_parts.h"
#include "screens/today/themed_scroll_page.h"

#include "core/profile_store.h"
#include "game/sudoku_store.h"
#include "online/account.h"
#include "online/shown_text.h"
#include "ui/controls.h"
#include "ui/kit/action_menu.h"
#include "ui/kit/confirmation_dialog.h"
#include "ui/kit/press_button.h"
#include "ui/kit/spinner.h"
#include "ui/kit/symbol_view.h"
#include "ui/kit/text_button.h"
#include "ui/kit/themed_label.h"
#include "ui/kit/window_chrome.h"
#include "ui/sticker_view.h"
#include "ui/symbols.h"
#include "ui/theme_scope.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace social {

namespace {

using ui::TextStyle;

// A statistic: an optional symbol and the value in the clock face, over its label.
QWidget *statisticTile(const QString &symbol, const QString &value, const QString &label)
{
    auto *card = new ui::Card(12);
    QVBoxLayout *layout = card->contentLayout();
    // With no alignment flags the layout fills the card, which gives the stretches on both sides
    // of the value room to centre it.
    layout->setAlignment(Qt::Alignment());
    layout->setSpacing(4);
    auto *top = new QHBoxLayout;
    top->setSpacing(4);
    top->addStretch();
    if (!symbol.isEmpty())
        top->addWidget(new ui::SymbolView(symbol, 12, &ui::Palette::accent));
    auto *valueLabel = new ui::ThemedLabel(value, TextStyle::clock(18, QFont::DemiBold));
    // statisticTexts() finds the two labels by their object names, so a new name here must be
    // changed there too.
    valueLabel->setObjectName(QStringLiteral("value"));
    top->addWidget(valueLabel);
    top->addStretch();
    layout->addLayout(top);
    auto *name
        = new ui::ThemedLabel(label, TextStyle::ui(11, QFont::Medium, &ui::Palette::inkSoft));
    name->setObjectName(QStringLiteral("label"));
    name->setAlignment(Qt::AlignHCenter);
    layout->addWidget(name);
    return card;
}

// How one action's button looks. The colours are pointers to palette members rather than colours,
// so a look names a role and holds for any theme.
struct ActionLook
{
    double size;
    double minimumHeight;
    QColor ui::Palette::*ink;
    QColor ui::Palette::*fill;
};

ActionLook actionLook(PlayerAction action)
{
    // There is no default case, so a compiler that checks enum switches can point out an action
    // added without a look. unblock takes the plain look after the switch.
    switch (action) {
    case PlayerAction::addFriend:
        return { 17, 50, &ui::Palette::accentInk, &ui::Palette::accent };
    case PlayerAction::accept:
        return { 16, 50, &ui::Palette::accentInk, &ui::Palette::accent };
    case PlayerAction::decline:
        return { 16, 50, &ui::Palette::ink, &ui::Palette::surfaceHigh };
    case PlayerAction::cancelRequest:
        return { 15, 46, &ui::Palette::inkSoft, &ui::Palette::surfaceHigh };
    case PlayerAction::removeFriend:
        return { 15, 46, &ui::Palette::error, &ui::Palette::surfaceHigh };
    case PlayerAction::unblock:
        break;
    }
    return { 15, 46, &ui::Palette::ink, &ui::Palette::surfaceHigh };
}

} // namespace

PlayerSheet::PlayerSheet(
    const QString &username, online::Account &account, game::SudokuStore &store, QWidget *parent)
    : PlayerSheet(username, account, store, me::AvatarImageCache::shared(), parent)
{ }

PlayerSheet::PlayerSheet(const QString &username, online::Account &account,
    game::SudokuStore &store, me::AvatarImageCache &cache, QWidget *parent)
    : SheetContent(parent)
    , m_username(username)
    , m_account(account)
    , m_store(store)
    , m_cache(cache)
    , m_bar(new SheetBar(QString(), SheetBar::Button::doneLeading))
    , m_menuButton(new ui::PressButton(ui::PressStyle::press(0.92)))
    , m_menu(new ui::ActionMenu(this))
{
    // The cleaned name is for people to read; m_username stays as given, because the requests to
    // the account carry it.
    setAccessibleName(online::shownServiceText(username));
    m_menuButton->setAccessibleName(QStringLiteral("More"));
    m_menuButton->setPreferredSize(QSize(40, 36));
    m_menuButton->setPainter([](QPainter &painter, const QRectF &rect, const ui::Theme &theme) {
        ui::Symbols::paint(painter, rect, u"ellipsis.circle", theme.palette.accent, 22);
    });
    m_bar->addTrailing(m_menuButton);
    // The text is empty for now; setUsername fills in the player's name at the end of this
    // constructor.
    m_blockEntry = m_menu->addEntry(QStringLiteral("hand.raised"), QString(), true);
    m_reportEntry
        = m_menu->addEntry(QStringLiteral("exclamationmark.bubble"), QStringLiteral("Report"));
    connect(m_blockEntry, &QAction::triggered, this, &PlayerSheet::askToBlock);
    connect(m_reportEntry, &QAction::triggered, this, &PlayerSheet::openReport);
    connect(
        m_menuButton, &QAbstractButton::clicked, this, [this] { ui::popUp(m_menu, m_menuButton); });
    connect(m_bar, &SheetBar::buttonClicked, this, &PlayerSheet::dismiss);
    connect(&store.profile(), &core::ProfileStore::localAvatarDataChanged, this,
        &PlayerSheet::followLocalPhoto);

    m_loading = buildLoading();
    m_error = buildError();
    m_loaded = buildLoaded();
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(20);
    // All three blocks stay in the column for good and showState only shows or hides them; a
    // hidden widget takes no room in a layout.
    layout->addWidget(m_loading);
    layout->addWidget(m_error);
    layout->addWidget(m_loaded);
    layout->addStretch();

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(m_bar);
    // The bar stays outside the scrolling page, so "Done" and the menu remain in reach however
    // long the profile is.
    outer->addWidget(today::themedScrollPage(column, true), 1);
    // Comes last because it writes to the menu entry, the labels and the blocks made above. It
    // starts no request yet: m_shown is still false, and the first showEvent does the loading.
    setUsername(username);
}

ui::SheetOptions PlayerSheet::sheetOptions()
{
    ui::SheetOptions options;
    options.detent = ui::SheetOptions::Detent::large;
    options.showsDone = false; // the sheet's own bar has "Done"
    return options;
}

QWidget *PlayerSheet::buildLoading()
{
    auto *loading = new QWidget;
    auto *layout = new QVBoxLayout(loading);
    layout->setContentsMargins(60, 60, 60, 60);
    layout->addWidget(new ui::Spinner(28), 0, Qt::AlignHCenter);
    return loading;
}

QWidget *PlayerSheet::buildError()
{
    auto *error = new QWidget;
    auto *layout = new QVBoxLayout(error);
    layout->setContentsMargins(0, 60, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(new ui::SymbolView(QStringLiteral("person.crop.circle.badge.exclamationmark"),
                          32, &ui::Palette::inkFaint),
        0, Qt::AlignHCenter);
    m_errorLabel
        = new ui::ThemedLabel(QString(), TextStyle::ui(14, QFont::Medium, &ui::Palette::inkSoft));
    m_errorLabel->setWordWrap(true);
    m_errorLabel->setAlignment(Qt::AlignHCenter);
    layout->addWidget(m_errorLabel);
    m_tryAgain = makeTryAgainButton();
    layout->addWidget(m_tryAgain, 0, Qt::AlignHCenter);
    // The returned task is dropped on purpose of the signal's form: a click waits for nothing, and
    // the outcome appears through showState().
    connect(m_tryAgain, &QAbstractButton::clicked, this, [this] { load(); });
    return error;
}

QWidget *PlayerSheet::buildLoaded()
{
    auto *loaded = new QWidget;
    auto *layout = new QVBoxLayout(loaded);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(20);
    m_card = new me::ProfileHeader({}, m_account, m_cache);
    layout->addWidget(m_card);
    // These two empty layouts hold the places of the statistics and the buttons between card and
    // note, as both widgets are deleted and made anew with each page.
    m_statsSlot = new QVBoxLayout;
    layout->addLayout(m_statsSlot);
    m_actionsSlot = new QVBoxLayout;
    layout->addLayout(m_actionsSlot);
    m_noteLabel
        = new ui::ThemedLabel(QString(), TextStyle::ui(13, QFont::Medium, &ui::Palette::inkSoft));
    m_noteLabel->setWordWrap(true);
    m_noteLabel->setAlignment(Qt::AlignHCenter);
    m_noteLabel->hide();
    layout->addWidget(m_noteLabel);
    return loaded;
}

void PlayerSheet::setUsername(const QString &username)
{
    m_username = username;
    // With neither a page nor an error left, showState() falls back to the spinner, so nothing of
    // the player before stays visible.
    m_page.reset();
    m_loadError.reset();
    m_reason.clear();
    setNote(std::nullopt);
    ++m_loadGeneration; // whatever is still on its way belongs to the player before
    m_blockEntry->setText(QStringLiteral("Block ") + online::shownServiceText(username));
    // An open dialog or report form still names the player before. Its handlers read m_username
    // only when they run, so an answer given after the switch would act on the new player.
    if (m_confirmation)
        m_confirmation->cancel();
    if (m_reportSheet)
        m_reportSheet->close();
    showState();
    // Before the first show there is nothing to do here; showEvent will load whichever name is set
    // by then.
    if (m_shown)
        load();
}

void PlayerSheet::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A widget gets a show event each time it is shown again, and only the first one should fetch
    // the page.
    if (m_shown)
        return;
    m_shown = true;
    load();
}

QCoro::Task<> PlayerSheet::load()
{
    QPointer self(this);
    // Each load retires the one before it. If a reload takes generation 5 while 4 is still out,
    // the answer to 4 is dropped even when it arrives last.
    const quint64 generation = ++m_loadGeneration;
    online::Account &account = m_account;
    // Copied before the wait, since setUsername may change the member while the request is out.
    const QString username = m_username;
    // Only the error is cleared, not m_page: a first load or a retry shows the spinner, while a
    // reload after an action keeps the page on screen until the new one arrives.
    m_loadError.reset();
    showState();
    std::optional<online::PlayerPage> page;
    std::optional<QString> failure;
    try {
        page = co_await account.player(username);
    } catch (...) {
        failure = failureText(std::current_exception(), playerLoadFailure());
    }
    // The sheet may have been destroyed during the wait; this test must come before any use of a
    // member, the generation included.
    if (!self)
        co_return;
    if (generation != self->m_loadGeneration) {
        Q_EMIT self->answerDropped(); // a newer load, or another player, took over
        co_return;
    }
    if (page) {
        // The page is stored first because showPage() reads it from m_page, and the block is
        // filled before showState() makes it visible.
        self->m_page = std::move(page);
        self->showPage();
    } else {
        // An older page stays in m_page, and showState() prefers it, so a failed reload does not
        // replace the profile with the error block.
        self->m_loadError = failure;
    }
    self->showState();
    // Sent after a failure too: it says that this load has ended, not that a page arrived.
    Q_EMIT self->loaded();
}

void PlayerSheet::showState()
{
    const bool loaded = m_page.has_value();
    m_loaded->setVisible(loaded);
    // A page outranks an error, and the spinner stands for having neither, so exactly one of the
    // three blocks is shown.
    m_error->setVisible(!loaded && m_loadError);
    m_loading->setVisible(!loaded && !m_loadError);
    m_errorLabel->setText(m_loadError.value_or(QString()));
    // Blocking or reporting makes no sense on one's own page, and before a page arrives the
    // relation is unknown, so the menu button is hidden in both cases.
    m_menuButton->setVisible(loaded && m_page->relation != online::Relation::self);
}

void PlayerSheet::showPage()
{
    // Call this only while m_page holds a page; the two rebuild methods below read it without a
    // test as well.
    const online::PlayerPage &page = *m_page;
    me::ProfileHeader::Content content;
    content.look = page.profile.look();
    content.name = page.profile.username;
    content.username = page.profile.username;
    if (page.relation == online::Relation::self)
        content.localAvatarData = m_store.profile().localAvatarData();
    content.subtitle = joinedLine(page.profile.joined);
    content.onSelectSticker = [this](const core::Sticker &sticker) { showSticker(sticker); };
    m_card->setContent(std::move(content));
    rebuildStatistics();
    rebuildActions();
}

void PlayerSheet::followLocalPhoto()
{
    // Only one's own card shows this device's photo.
    if (!m_page || m_page->relation != online::Relation::self)
        return;
    // Takes the content already shown and swaps only the photo, so the statistics and buttons need
    // no rebuilding.
    me::ProfileHeader::Content content = m_card->content();
    content.localAvatarData = m_store.profile().localAvatarData();
    m_card->setContent(std::move(content));
}

void PlayerSheet::rebuildStatistics()
{
    delete m_stats;
    // Cleared at once because a profile without statistics returns just below, and
    // statisticTexts() tests this pointer.
    m_stats = nullptr;
    if (!m_page->profile.stats)
        return;
    const online::RemoteProfile::Stats &stats = *m_page->profile.stats;
    m_stats = new QWidget;
    auto *grid = new QGridLayout(m_stats);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(10);
    const struct
    {
        const char16_t *symbol;
        QString value;
        const char16_t *label;
    } tiles[] = {
        { u"flame.fill", QString::number(stats.streak), u"Streak" },
        { u"checkmark.seal.fill", QString::number(stats.solved), u"Solved" },
        { u"seal.fill", QString::number(stats.stickers), u"Stickers" },
        { u"", bestText(stats.best.easy), u"Easy best" },
        { u"", bestText(stats.best.medium), u"Medium best" },
        { u"", bestText(stats.best.hard), u"Hard best" },
    };
    // Three tiles to a row: index 4, the medium best, lands in row 1, column 1. The bound must
    // match the number of tiles in the array above.
    for (int i = 0; i < 6; ++i)
        grid->addWidget(statisticTile(QString::fromUtf16(tiles[i].symbol), tiles[i].value,
                            QString::fromUtf16(tiles[i].label)),
            i / 3, i % 3);
    // Equal stretch shares the spare width evenly, so a long value does not draw all of it to its
    // own column.
    for (int column = 0; column < 3; ++column)
        grid->setColumnStretch(column, 1);
    m_statsSlot->addWidget(m_stats);
}

QList<std::pair<QString, QString>> PlayerSheet::statisticTexts() const
{
    QList<std::pair<QString, QString>> texts;
    if (!m_stats)
        return texts;
    const auto cards = m_stats->findChildren<ui::Card *>();
    // The cards in m_stats come from statisticTile, which names both labels, so both lookups find
    // one.
    for (const ui::Card *card : cards)
        texts.append({ card->findChild<ui::ThemedLabel *>(QStringLiteral("value"))->text(),
            card->findChild<ui::ThemedLabel *>(QStringLiteral("label"))->text() });
    return texts;
}

void PlayerSheet::rebuildActions()
{
    delete m_actions;
    m_actions = nullptr;
    const QList<PlayerActionButton> buttons = playerActions(m_page->relation, m_username);
    // A relation without actions leaves m_actions null, which actionButtons() answers with an
    // empty list, and adds no blank row to the sheet.
    if (buttons.isEmpty())
        return;
    m_actions = new QWidget;
    auto *row = new QHBoxLayout(m_actions);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    for (const PlayerActionButton &button : buttons) {
        const ActionLook look = actionLook(button.action);
        auto *capsule = new CapsuleButton(button.title, look.fill, look.ink, look.minimumHeight);
        capsule->setFontSize(look.size);
        // Copied for the handler: button refers into a list that is gone by the time anyone
        // clicks.
        const PlayerAction action = button.action;
        connect(capsule, &QAbstractButton::clicked, this, [this, action] { runAction(action); });
        row->addWidget(capsule, 1);
    }
    m_actionsSlot->addWidget(m_actions);
}

QList<CapsuleButton *> PlayerSheet::actionButtons() const
{
    return m_actions ? m_actions->findChildren<CapsuleButton *>() : QList<CapsuleButton *>();
}

void PlayerSheet::runAction(PlayerAction action)
{
    // Five of the six actions need just three requests: adding and accepting both call addFriend,
    // declining, cancelling and removing all call removeFriend. Only removing a friend asks first.
    // The relation addFriend returns is discarded because the page is loaded again anyway.
    switch (action) {
    case PlayerAction::addFriend:
    case PlayerAction::accept:
        relationRequest(discardRelation(m_account.addFriend(m_username)));
        return;
    case PlayerAction::decline:
    case PlayerAction::cancelRequest:
        relationRequest(m_account.removeFriend(m_username));
        return;
    case PlayerAction::removeFriend:
        askToRemove();
        return;
    case PlayerAction::unblock:
        relationRequest(m_account.unblock(m_username));
        return;
    }
}

void PlayerSheet::relationRequest(QCoro::Task<> request)
{
    // Clears the message of an earlier action, which would otherwise read as the outcome of this
    // one.
    setNote(std::nullopt);
    // Whatever the outcome, the page is loaded again to show how the service now relates them.
    finishAction(std::move(request), this, [this](const std::optional<QString> &failure) {
        if (failure)
            setNote(failure);
        // load() leaves the note alone, so a failure's message stays in place under the reloaded
        // page.
        load();
    });
}

void PlayerSheet::askToRemove()
{
    m_confirmation = ui::ConfirmationDialog::ask(this,
        QStringLiteral("Remove ") + online::shownServiceText(m_username)
            + QStringLiteral(" from friends?"),
        QString(), QStringLiteral("Remove friend"));
    // The request is made inside the handler, so nothing is sent until the dialog is confirmed.
    // The dialog is kept in m_confirmation so that setUsername can cancel it.
    connect(m_confirmation, &ui::ConfirmationDialog::confirmed, this,
        [this] { relationRequest(m_account.removeFriend(m_username)); });
}

void PlayerSheet::askToBlock()
{
    m_confirmation = ui::ConfirmationDialog::ask(this,
        QStringLiteral("Block ") + online::shownServiceText(m_username) + u'?',
        QString::fromUtf16(
            u"They won\u2019t see you on leaderboards or search, and any friendship will end."),
        QStringLiteral("Block"));
    connect(m_confirmation, &ui::ConfirmationDialog::confirmed, this, &PlayerSheet::block);
}

void PlayerSheet::block()
{
    setNote(std::nullopt);
    // Does not go through relationRequest, as success closes the sheet instead of loading the page
    // again. A failure keeps it open with the message.
    finishAction(m_account.block(m_username), this, [this](const std::optional<QString> &failure) {
        if (failure)
            setNote(failure);
        else
            dismiss();
    });
}

void PlayerSheet::openReport()
{
    auto *form = new ReportForm(m_username, m_reason);
    // Each edit is kept in m_reason, and the form starts from it, so a report that was cancelled
    // is still there when the form is opened again.
    connect(form, &ReportForm::reasonChanged, this,
        [this](const QString &reason) { m_reason = reason; });
    connect(form, &ReportForm::sent, this, &PlayerSheet::sendReport);
    m_reportSheet = ui::Sheet::present(this, form, ReportForm::sheetOptions());
}

ui::ConfirmationDialog *PlayerSheet::confirmation() const
{
    return m_confirmation;
}

ReportForm *PlayerSheet::reportForm() const
{
    // Null when there is no report sheet or its content is something other than a report form.
    return m_reportSheet ? qobject_cast<ReportForm *>(m_reportSheet->content()) : nullptr;
}

void PlayerSheet::sendReport(const QString &reason)
{
    setNote(std::nullopt);
    finishAction(
        m_account.report(m_username, reason), this, [this](const std::optional<QString> &failure) {
            if (failure) {
                // m_reason is left as it is, so after a failure the form opens with the same text
                // for another try; only a report that went through clears it.
                setNote(failure);
                return;
            }
            m_reason.clear();
            setNote(QString::fromUtf16(u"Thanks. We\u2019ll take a look."));
        });
}

void PlayerSheet::showSticker(const core::Sticker &sticker)
{
    // Another player's sticker: its detail, read only.
    auto *detail = new me::StickerDetailSheet(sticker, m_store.profile(), m_account, false);
    // The detail is created before its sheet because the sheet's options depend on the detail's
    // state.
    ui::Sheet::present(this, detail, me::StickerDetailSheet::sheetOptions(detail->state()));
}

void PlayerSheet::setNote(const std::optional<QString> &note)
{
    m_note = note;
    m_noteLabel->setText(note.value_or(QString()));
    // Hidden rather than left blank, so that having no note leaves no gap in the column.
    m_noteLabel->setVisible(note.has_value());
}

ReportForm::ReportForm(const QString &username, const QString &reason, QWidget *parent)
    : QWidget(parent)
    , m_field(new ThemedLineEdit(QString::fromUtf16(u"What\u2019s wrong?"), TextStyle::ui(15)))
    , m_send(new ui::TextButton(QStringLiteral("Send"), 16, QFont::DemiBold))
    , m_cancel(new ui::TextButton(QStringLiteral("Cancel"), 16, QFont::Normal))
{
    setAccessibleName(QStringLiteral("Report ") + online::shownServiceText(username));
    // Set before textChanged is connected below, so filling in the kept text is not reported as an
    // edit.
    m_field->setText(reason);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(22, 22, 22, 16);
    layout->setSpacing(10);
    auto *title
        = new ui::ThemedLabel(QStringLiteral("Report ") + online::shownServiceText(username),
            TextStyle::ui(17, QFont::DemiBold));
    title->setAlignment(Qt::AlignHCenter);
    layout->addWidget(title);
    auto *message = new ui::ThemedLabel(QStringLiteral("Reports go to the people who run Tavo."),
        TextStyle::ui(13, QFont::Medium, &ui::Palette::inkSoft));
    message->setWordWrap(true);
    message->setAlignment(Qt::AlignHCenter);
    layout->addWidget(message);
    auto *frame = new FieldFrame(10);
    auto *inner = new QHBoxLayout(frame);
    inner->setContentsMargins(12, 10, 12, 10);
    inner->addWidget(m_field);
    layout->addWidget(frame);
    layout->addStretch();

    m_cancel->setPreferredSize(QSize(120, 40));
    m_send->setPreferredSize(QSize(120, 40));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_cancel, 1);
    buttons->addWidget(m_send, 1);
    layout->addLayout(buttons);

    connect(m_field, &QLineEdit::textChanged, this, &ReportForm::reasonChanged);
    // Return goes through the button's own click, so both ways of sending run the same handler.
    connect(m_field, &QLineEdit::returnPressed, m_send, &QAbstractButton::click);
    connect(m_cancel, &QAbstractButton::clicked, this, [this] { closeEnclosingSheet(this); });
    connect(m_send, &QAbstractButton::clicked, this, [this] {
        // The text is copied before the sheet closes, and sent follows the close, so the receiver
        // starts with the form already dismissed. Closing must therefore not delete the form on
        // the spot.
        const QString reason = m_field->text();
        closeEnclosingSheet(this);
        Q_EMIT sent(reason);
    });
}

ui::SheetOptions ReportForm::sheetOptions()
{
    ui::SheetOptions options;
    options.detent = ui::SheetOptions::Detent::fixed;
    options.fixedHeight = 230;
    options.maximumWidth = 380;
    options.showsDone = false; // "Cancel" and "Send" end it
    return options;
}

void ReportForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Waits for the next turn of the event loop, when showing has finished, before taking the
    // focus. With the field as context, the call is dropped if the field is gone by then.
    QTimer::singleShot(0, m_field, [field = m_field] { field->setFocus(Qt::OtherFocusReason); });
}

} // namespace social
