/*
 * Searches for players as a name is typed, and shows the field for it. SearchCard passes each edit
 * to setQuery, which numbers the run, waits out the debounce and asks the account; changed() leads
 * back to follow(), which brings the field, spinner and clear button into line. Nothing is
 * cancelled: an outdated timer or answer is told by its run number and ignored.
 */
#include "screens/social/player_search.h"

#include "screens/social/friends_panel_rules.h"
#include "screens/social/social_rules.h"

#include "online/account.h"
#include "ui/kit/press_button.h"
#include "ui/kit/spinner.h"
#include "ui/kit/symbol_view.h"
#include "ui/symbols.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QTimer>

namespace social {

Schedule timerSchedule()
{
    return [](int ms, QObject *context, std::function<void()> action) {
        QTimer::singleShot(ms, context, std::move(action));
    };
}

PlayerSearch::PlayerSearch(online::Account &account, Schedule schedule, QObject *parent)
    : QObject(parent)
    , m_account(account)
    , m_schedule(schedule ? std::move(schedule) : timerSchedule())
{ }

void PlayerSearch::setQuery(const QString &query)
{
    // Also ends the round trip when the query is set from code: follow() writes it into the field,
    // whose textChanged calls this again with the same text.
    if (query == m_query)
        return;
    m_query = query;
    const quint64 run = ++m_run; // whatever is still waiting or asking is abandoned
    const QString trimmed = trimmedQuery(query);
    if (trimmed.isEmpty()) {
        // The run number has already gone up, so an answer still on its way cannot refill the
        // emptied list.
        apply(false, {}, std::nullopt);
        return;
    }
    // The old results and error are passed back in to stay on screen until the new run lands.
    if (!m_searching)
        apply(true, m_results, m_error);
    else
        Q_EMIT changed(); // the query itself changed
    // Typing "a" and then "an" within 250 ms starts two timers; when the first fires, run is 1 and
    // m_run is 2, so only "an" is sent.
    m_schedule(debounceMs, this, [this, run, trimmed] {
        if (run == m_run)
            send(run, trimmed);
    });
}

QCoro::Task<> PlayerSearch::send(quint64 run, QString trimmed)
{
    // The search may be destroyed while the request is out, so no member is touched after the wait
    // until self has been tested.
    QPointer self(this);
    online::Account &account = m_account;
    std::optional<QList<online::RemoteProfile>> found;
    QString failure;
    try {
        found = co_await account.search(trimmed);
    } catch (...) {
        failure = failureText(std::current_exception(), searchFailure());
    }
    if (!self)
        co_return;
    if (run != self->m_run) {
        Q_EMIT self->answerDropped();
        co_return;
    }
    if (found)
        self->apply(false, std::move(*found), std::nullopt);
    else
        self->apply(false, {}, failure);
}

void PlayerSearch::apply(
    bool searching, QList<online::RemoteProfile> results, std::optional<QString> error)
{
    m_searching = searching;
    m_results = std::move(results);
    m_error = std::move(error);
    Q_EMIT changed();
}

SearchCard::SearchCard(PlayerSearch &search, QWidget *parent)
    : FieldFrame(14, parent)
    , m_search(search)
    , m_field(
          new ThemedLineEdit(QStringLiteral("Find a player by username"), ui::TextStyle::ui(16)))
    , m_spinner(new ui::Spinner(16))
    , m_clear(new ui::PressButton(ui::PressStyle::press(0.9)))
{
    // Usernames are lower-case ASCII: nothing capitalised, corrected or predicted.
    m_field->setInputMethodHints(
        Qt::ImhNoAutoUppercase | Qt::ImhNoPredictiveText | Qt::ImhPreferLatin);
    m_field->setText(search.query());
    m_clear->setAccessibleName(QStringLiteral("Clear search"));
    m_clear->setPreferredSize(QSize(22, 22));
    m_clear->setPainter([](QPainter &painter, const QRectF &rect, const ui::Theme &theme) {
        ui::Symbols::paint(painter, rect, u"xmark.circle.fill", theme.palette.inkFaint, 17);
    });

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(14, 14, 14, 14);
    row->setSpacing(10);
    row->addWidget(
        new ui::SymbolView(QStringLiteral("magnifyingglass"), 18, &ui::Palette::inkFaint));
    row->addWidget(m_field, 1);
    // The spinner and the clear button take turns in one place, so the field keeps its width.
    auto *end = new QWidget;
    end->setFixedSize(22, 22);
    m_spinner->setParent(end);
    m_spinner->setGeometry(3, 3, 16, 16);
    m_clear->setParent(end);
    m_clear->setGeometry(0, 0, 22, 22);
    row->addWidget(end);

    connect(m_field, &QLineEdit::textChanged, &search, &PlayerSearch::setQuery);
    connect(m_clear, &QAbstractButton::clicked, m_field, &QLineEdit::clear);
    connect(&search, &PlayerSearch::changed, this, &SearchCard::follow);
    follow();
}

void SearchCard::follow()
{
    // Writing the same text again would send the cursor to the end while someone edits in the
    // middle.
    if (m_field->text() != m_search.query())
        m_field->setText(m_search.query());
    m_spinner->setVisible(m_search.isSearching());
    m_clear->setVisible(!m_search.isSearching() && !m_search.query().isEmpty());
}

} // namespace social
