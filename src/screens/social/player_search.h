#pragma once

#include "screens/social/social_parts.h"

#include "online/remote_profile.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QWidget>

#include <QCoroTask>

#include <functional>
#include <optional>

namespace online {
class Account;
}
namespace ui {
class PressButton;
class Spinner;
} // namespace ui

namespace social {

// Runs action once after ms milliseconds unless context is gone first. Tests pass their own
// clock's; timerSchedule() is a Qt timer's.
using Schedule = std::function<void(int ms, QObject *context, std::function<void()> action)>;
Schedule timerSchedule();

// The search for players by username behind the friends panel's field. Each change of the query
// starts a new run and abandons the one before: a run waits debounceMs, then asks the service for
// the trimmed query. Only the newest run may land, so an answer for an older query is dropped.
// While a newer query waits, the last results stay.
class PlayerSearch : public QObject
{
    Q_OBJECT
public:
    static constexpr int debounceMs = 250;

    // account outlives the search; an empty schedule means timerSchedule().
    PlayerSearch(online::Account &account, Schedule schedule = {}, QObject *parent = nullptr);

    QString query() const { return m_query; }
    void setQuery(const QString &query);
    // A run is waiting or asking.
    bool isSearching() const { return m_searching; }
    // The players of the last answer, in the service's order (the player's own name included).
    const QList<online::RemoteProfile> &results() const { return m_results; }
    // The sentence of the last failed run; cleared by an answer or an empty query.
    const std::optional<QString> &error() const { return m_error; }

Q_SIGNALS:
    // The query, the searching flag, the results or the error changed.
    void changed();
    // An answer arrived for a run that a newer query had replaced; it was not used.
    void answerDropped();

private:
    QCoro::Task<> send(quint64 run, QString trimmed);
    void apply(bool searching, QList<online::RemoteProfile> results, std::optional<QString> error);

    online::Account &m_account;
    Schedule m_schedule;
    QString m_query;
    bool m_searching = false;
    QList<online::RemoteProfile> m_results;
    std::optional<QString> m_error;
    quint64 m_run = 0; // counts runs; only the latest may land
};

// The search field on its rounded card: the magnifying glass, the field, and at its end the
// spinner while a search runs, else the clear button while anything is typed.
class SearchCard : public FieldFrame
{
    Q_OBJECT
public:
    explicit SearchCard(PlayerSearch &search, QWidget *parent = nullptr);

    ThemedLineEdit *field() const { return m_field; }
    ui::Spinner *spinner() const { return m_spinner; }
    ui::PressButton *clearButton() const { return m_clear; }

private:
    void follow();

    PlayerSearch &m_search;
    ThemedLineEdit *m_field;
    ui::Spinner *m_spinner;
    ui::PressButton *m_clear;
};

} // namespace social
