/*
 * Lets the player create an account or sign in from one sheet. Both fields and the mode switch
 * write into m_form, and refresh() then redraws the titles, checkmark, validation line, reveal
 * button and submit state from it, so the widgets hold no separate copy of the mode. Submitting
 * ends in request(), which hands the form to signInAndReconcile(); changes which that makes to the
 * profile come back through the store's signals and update the avatar. The footer's links go
 * through a replaceable opener.
 */
#include "screens/social/sign_in_view.h"

#include "screens/me/avatar_image_cache.h"
#include "screens/me/avatar_view.h"
#include "screens/social/sign_in_flow.h"
#include "screens/social/social_parts.h"
#include "screens/today/themed_scroll_page.h"

#include "core/haptics.h"
#include "core/profile_store.h"
#include "game/sudoku_store.h"
#include "online/account.h"
#include "ui/kit/segmented_control.h"
#include "ui/kit/symbol_view.h"
#include "ui/kit/text_button.h"
#include "ui/kit/themed_label.h"
#include "ui/symbols.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace social {

namespace {

using ui::TextStyle;

// Shared by the bar, the submit button and the mode switch, so their wording can't drift apart.
QString modeTitle(bool creating)
{
    return creating ? QStringLiteral("Create account") : QStringLiteral("Sign in");
}

QString footnoteText(bool creating)
{
    if (creating)
        return QStringLiteral("Just a username and a password. Works with Bitwarden, 1Password and "
                              "KeePassXC. Keep usernames, bios and avatars respectful.");
    return QString::fromUtf8(
        "Forgot your password? There\u2019s no email on file, so it can\u2019t "
        "be reset. Create a new account if needed.");
}

const TextStyle fieldStyle = TextStyle::ui(17);

// A link of the footer: its text in the accent colour, 12 points medium, sized to its text in
// the current theme.
ui::PressButton *linkButton(const QString &text)
{
    auto *link = new ui::TextButton(text, 12, QFont::Medium, ui::PressStyle::press(0.97));
    link->fitText(QSizeF(8, 8));
    return link;
}

// A row of the credentials card, inset 16 on every side with 10 between its parts.
QHBoxLayout *credentialsRow(QVBoxLayout *card)
{
    auto *row = new QHBoxLayout;
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(10);
    card->addLayout(row);
    return row;
}

} // namespace

// Delegates with the shared avatar cache; the other constructor takes the cache from its caller.
SignInView::SignInView(online::Account &account, core::ProfileStore &profile,
    game::SudokuStore &store, QWidget *parent)
    : SignInView(account, profile, store, me::AvatarImageCache::shared(), parent)
{ }

// The submit button goes to the base class, which hands it back through submitButton(). The
// "Create account" texts given here are only starting values, since refresh() at the end sets the
// title and footnote from m_form.creating.
SignInView::SignInView(online::Account &account, core::ProfileStore &profile,
    game::SudokuStore &store, me::AvatarImageCache &cache, QWidget *parent)
    : SubmitSheet(
        new CapsuleButton(modeTitle(true), &ui::Palette::accent, &ui::Palette::accentInk, 52),
        parent)
    , m_account(account)
    , m_profile(profile)
    , m_store(store)
    , m_openLink([](const QUrl &url) { QDesktopServices::openUrl(url); })
    , m_bar(new SheetBar(modeTitle(true), SheetBar::Button::cancel))
    , m_avatar(new me::AvatarView(profile.look(), 84, account, cache))
    , m_mode(new ui::SegmentedControl({ modeTitle(true), modeTitle(false) }))
    , m_validation(
          new ui::ThemedLabel(QString(), TextStyle::ui(13, QFont::Medium, &ui::Palette::inkSoft)))
{
    setAccessibleName(modeTitle(true));
    m_avatar->setLocalData(profile.localAvatarData());
    errorLine()->setObjectName(QStringLiteral("signInError"));
    errorLine()->setAnimated(true);
    submitButton()->setObjectName(QStringLiteral("submit"));
    m_validation->setWordWrap(true);

    // The avatar, fields and footer scroll together in this column, while the bar is added to the
    // outer layout and stays in place above them.
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(24, 24 + 12, 24, 24); // 12 more above the avatar
    layout->setSpacing(22);
    layout->addWidget(m_avatar, 0, Qt::AlignHCenter);
    layout->addWidget(m_mode);
    layout->addWidget(buildCredentials());
    layout->addWidget(m_validation);
    layout->addWidget(errorLine());
    layout->addWidget(submitButton());
    layout->addWidget(buildFooter());
    // Takes up spare height, so the parts stay together at the top of a tall sheet.
    layout->addStretch();

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(m_bar);
    outer->addWidget(today::themedScrollPage(column, true), 1);

    connect(m_bar, &SheetBar::buttonClicked, this, &SignInView::dismiss);
    // Index 0 is "Create account" and 1 is "Sign in", the order of the labels given to m_mode;
    // setCreating() relies on the same order.
    connect(m_mode, &ui::SegmentedControl::currentIndexChanged, this,
        [this](int index) { setCreating(index == 0); });
    // The look and photo can change while the sheet is up: signing in may adopt the account's look
    // or drop the local photo, and the avatar follows.
    connect(&profile, &core::ProfileStore::lookChanged, this,
        [this] { m_avatar->setLook(m_profile.look()); });
    connect(&profile, &core::ProfileStore::localAvatarDataChanged, this,
        [this] { m_avatar->setLocalData(m_profile.localAvatarData()); });
    // Has to come last: it touches widgets which buildCredentials() and buildFooter() create.
    refresh();
}

ui::SheetOptions SignInView::sheetOptions()
{
    ui::SheetOptions options;
    options.detent = ui::SheetOptions::Detent::large;
    options.showsDone = false; // the sheet's own bar has "Cancel"
    options.maximumWidth = 520;
    return options;
}

// Creates m_username, m_check, m_password and m_reveal, and wires both fields to m_form. The
// signals are connected once all four exist, because refresh() uses them together.
QWidget *SignInView::buildCredentials()
{
    auto *card = new FieldFrame(16);
    auto *stack = new QVBoxLayout(card);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);

    m_username = new ThemedLineEdit(QStringLiteral("Username"), fieldStyle);
    m_username->setObjectName(QStringLiteral("username"));
    m_username->setInputMethodHints(
        Qt::ImhNoAutoUppercase | Qt::ImhNoPredictiveText | Qt::ImhPreferLatin | Qt::ImhLatinOnly);
    m_check = new ui::SymbolView(QStringLiteral("checkmark.circle.fill"), 16, &ui::Palette::accent);
    QHBoxLayout *first = credentialsRow(stack);
    first->addWidget(m_username, 1);
    first->addWidget(m_check);

    stack->addWidget(new RowDivider(0, 0.5));

    m_password = social::passwordField(QStringLiteral("Password"), fieldStyle);
    m_password->setObjectName(QStringLiteral("password"));
    m_reveal = new ui::PressButton(ui::PressStyle::press(0.9));
    m_reveal->setPreferredSize(QSize(28, 24));
    // Reached by Tab but not by a click, so clicking the eye leaves the keyboard focus in the
    // password field.
    m_reveal->setFocusPolicy(Qt::TabFocus);
    // Reads m_revealed at each paint, which is why refresh() calls update() on the button after
    // the flag changes.
    m_reveal->setPainter([this](QPainter &painter, const QRectF &rect, const ui::Theme &theme) {
        ui::Symbols::paint(
            painter, rect, m_revealed ? u"eye.slash" : u"eye", theme.palette.inkFaint, 16);
    });
    QHBoxLayout *second = credentialsRow(stack);
    second->addWidget(m_password, 1);
    second->addWidget(m_reveal);

    connect(m_username, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_form.username = text;
        refresh();
    });
    connect(m_password, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_form.password = text;
        refresh();
    });
    // Return steps from the name to the password, and from there submits. With the Tab reason
    // QLineEdit selects what the field already holds, so typing replaces it.
    connect(m_username, &QLineEdit::returnPressed, this,
        [this] { m_password->setFocus(Qt::TabFocusReason); });
    connect(m_password, &QLineEdit::returnPressed, this, &SignInView::submit);
    connect(m_reveal, &QAbstractButton::clicked, this, [this] {
        core::Haptics::shared().play(core::Haptics::Event::toggle);
        setPasswordRevealed(!m_revealed);
    });
    return card;
}

QWidget *SignInView::buildFooter()
{
    auto *footer = new QWidget;
    auto *layout = new QVBoxLayout(footer);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    m_footnote = new ui::ThemedLabel(
        footnoteText(true), TextStyle::ui(12, QFont::Medium, &ui::Palette::inkSoft));
    m_footnote->setWordWrap(true);
    m_footnote->setAlignment(Qt::AlignHCenter);
    layout->addWidget(m_footnote);

    m_privacy = linkButton(QStringLiteral("Privacy Policy"));
    m_terms = linkButton(QStringLiteral("Terms of Use"));
    auto *links = new QHBoxLayout;
    // Comes to 6.
    links->setSpacing(14 - 8); // the links' own padding makes up the rest
    links->addStretch();
    links->addWidget(m_privacy);
    links->addWidget(new ui::ThemedLabel(
        QString::fromUtf8("\u00b7"), TextStyle::ui(12, QFont::Medium, &ui::Palette::inkFaint)));
    links->addWidget(m_terms);
    links->addStretch();
    layout->addLayout(links);

    // The opener is looked up at the click through this, so one set later with setLinkOpener()
    // applies to both links.
    connect(m_privacy, &QAbstractButton::clicked, this,
        [this] { m_openLink(sitePage(QStringLiteral("/privacy/"))); });
    connect(m_terms, &QAbstractButton::clicked, this,
        [this] { m_openLink(sitePage(QStringLiteral("/terms/"))); });
    return footer;
}

// Runs for a tap on the switch and for calls from code. m_form.creating is set before the switch
// moves, so if setCurrentIndex() signals back into this method, the check at the top ends the
// second call and the haptic plays once.
void SignInView::setCreating(bool creating)
{
    if (creating == m_form.creating)
        return;
    m_form.creating = creating;
    m_mode->setCurrentIndex(creating ? 0 : 1);
    core::Haptics::shared().play(core::Haptics::Event::tick);
    // An error from an attempt in the other mode no longer applies.
    setError(std::nullopt);
    refresh();
}

void SignInView::setPasswordRevealed(bool revealed)
{
    if (revealed == m_revealed)
        return;
    m_revealed = revealed;
    refresh();
}

void SignInView::setLinkOpener(LinkOpener opener)
{
    m_openLink = std::move(opener);
}

// Brings the widgets in line with m_form and m_revealed. It only reads that state, so it can be
// called again at any time after construction.
void SignInView::refresh()
{
    const bool creating = m_form.creating;
    m_bar->setTitle(modeTitle(creating));
    submitButton()->setTitle(modeTitle(creating));
    m_footnote->setText(footnoteText(creating));
    // The form decides when the name earns its checkmark.
    m_check->setShown(m_form.showsCheckmark());

    // With an empty password there is nothing to reveal, so the eye is hidden.
    const bool typed = !m_form.password.isEmpty();
    m_reveal->setVisible(typed);
    m_reveal->setAccessibleName(
        m_revealed ? QStringLiteral("Hide password") : QStringLiteral("Show password"));
    m_reveal->update();
    m_password->setEchoMode(m_revealed ? QLineEdit::Normal : QLineEdit::Password);

    // Without a problem the label is hidden as well as emptied, as a visible empty label would
    // still take a place in the column.
    const std::optional<QString> problem = m_form.validationMessage();
    m_validation->setText(problem.value_or(QString()));
    m_validation->setVisible(problem.has_value());

    submitButton()->setDimmed(!canSubmit());
    refreshButton();
}

// The zero timer puts the focus change after the event now being handled. m_username is the
// timer's context object, so the call is dropped if the field is destroyed first.
void SignInView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The sheet takes the focus as it opens; the username field takes it from there.
    QTimer::singleShot(
        0, m_username, [field = m_username] { field->setFocus(Qt::OtherFocusReason); });
}

// The name goes trimmed, the password exactly as typed, spaces included. signInAndReconcile()
// takes both strings and the mode by value, so edits made while the request runs don't reach it. A
// refused registration or sign-in comes out of the returned task as an exception.
QCoro::Task<> SignInView::request()
{
    return signInAndReconcile(
        m_account, m_profile, m_store, m_form.creating, m_form.trimmedUsername(), m_form.password);
}

} // namespace social
