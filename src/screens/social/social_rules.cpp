/*
 * Holds the decisions behind the social screens apart from the widgets: functions without state of
 * their own that turn typed values and service records into sentences, flags and lists. The three
 * checks of SignInForm read the same trimmed name and, in create mode, the same username rule, so
 * the message, the checkmark and the submit button agree. hasMinimumPassword() is likewise shared
 * by the sign-in form and the account sheet.
 */
#include "screens/social/social_rules.h"

#include "core/clock.h"
#include "core/day.h"
#include "core/graphemes.h"
#include "online/account.h"
#include "online/api_error.h"
#include "online/remote_profile.h"
#include "online/shown_text.h"

#include <algorithm>

namespace social {

namespace {

// Splitting keeps empty pieces, so "-2026-01-05" has four and is refused. "2026-01-05" and
// "+2026-1-5" both give 2026, 1 and 5.
std::optional<core::Day> joinedDay(QStringView text)
{
    const QList<QStringView> pieces = text.split(u'-');
    if (pieces.size() != 3)
        return std::nullopt;
    qint64 numbers[3] = {};
    for (int i = 0; i < 3; ++i) {
        QStringView piece = pieces[i];
        if (piece.startsWith(u'+'))
            piece = piece.sliced(1);
        // toLongLong() accepts a sign itself, so without this test "++5" would pass once its first
        // plus is removed.
        const bool digits = !piece.isEmpty()
            && std::all_of(
                piece.begin(), piece.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
        // Stays false for a piece that is not made of digits as well as for a number beyond 64
        // bits, so one test refuses both.
        bool fits = false;
        numbers[i] = digits ? piece.toLongLong(&fits) : 0;
        if (!fits)
            return std::nullopt;
    }
    return core::Day(numbers[0], numbers[1], numbers[2]);
}

bool hasMinimumPassword(const QString &password)
{
    return core::graphemeCount(password, SignInForm::minimumPassword)
        >= SignInForm::minimumPassword;
}

} // namespace

QString genericFailure()
{
    return QStringLiteral("Something went wrong.");
}

// Rethrowing is the way to learn the type behind an exception_ptr; the pointer must not be null.
QString failureText(const std::exception_ptr &error, const QString &fallback)
{
    try {
        std::rethrow_exception(error);
    } catch (const online::APIError &apiError) {
        return apiError.friendlyMessage();
    } catch (...) {
        return fallback;
    }
}

// The username's problem comes before the password's, and an empty field is passed over, so a
// fresh form shows no complaint.
std::optional<QString> SignInForm::validationMessage() const
{
    if (!creating)
        return std::nullopt;
    const QString name = trimmedUsername();
    if (!name.isEmpty()) {
        if (std::optional<QString> problem = online::Account::usernameProblem(name))
            return problem;
    }
    if (!password.isEmpty() && !hasMinimumPassword(password))
        return QStringLiteral("Passwords need at least 8 characters");
    return std::nullopt;
}

// Signing in asks only for two filled fields, leaving the judgement to the service. In create mode
// an empty name goes to the username rule too, where validationMessage() would stay silent.
bool SignInForm::canSubmit() const
{
    const QString name = trimmedUsername();
    if (!creating)
        return !name.isEmpty() && !password.isEmpty();
    return !online::Account::usernameProblem(name) && hasMinimumPassword(password);
}

bool SignInForm::showsCheckmark() const
{
    const QString name = trimmedUsername();
    return creating && !name.isEmpty() && !online::Account::usernameProblem(name);
}

// A missing text and an empty one count alike, so either form of "not set" leaves the look blank.
bool isBlankLook(const online::RemoteProfile &profile)
{
    const auto absent = [](const std::optional<QString> &text) { return !text || text->isEmpty(); };
    return profile.avatar.sticker == QStringLiteral("pencil") && absent(profile.title)
        && absent(profile.avatar.imageVersion) && profile.showcase.isEmpty()
        && (absent(profile.banner) || *profile.banner == QStringLiteral("wash"))
        && absent(profile.bio);
}

QString friendsSegmentTitle(qint64 incoming)
{
    if (incoming <= 0)
        return QStringLiteral("Friends");
    return QStringLiteral("Friends (%1)").arg(incoming);
}

// For example U+FF01 sorts before U+1F600 here, though the latter's first UTF-16 unit, D83D, is
// the smaller.
QStringList sortedNames(const QSet<QString> &names)
{
    QStringList sorted(names.cbegin(), names.cend());
    // QString's operator< compares UTF-16 units; code points order the same except across the
    // surrogate range, so compare the UCS-4 form.
    std::sort(sorted.begin(), sorted.end(),
        [](const QString &a, const QString &b) { return a.toUcs4() < b.toUcs4(); });
    return sorted;
}

// newPassword matters only for the password action; the other needs just the current one.
bool canSubmitAccountAction(
    AccountAction action, const QString &current, const QString &newPassword)
{
    if (current.isEmpty())
        return false;
    return action != AccountAction::password || hasMinimumPassword(newPassword);
}

QString playerLoadFailure()
{
    return QString::fromUtf16(u"Couldn\u2019t load this profile.");
}

std::optional<QString> joinedLine(const std::optional<QString> &joined, const QLocale &locale)
{
    if (!joined)
        return std::nullopt;
    const std::optional<core::Day> day = joinedDay(*joined);
    if (!day)
        return std::nullopt;
    return QStringLiteral("Joined ") + day->shortTitle(locale);
}

// Tests for presence, not value: a best of 0 seconds is still formatted as a time.
QString bestText(const std::optional<qint64> &seconds)
{
    return seconds ? core::Clock::format(double(*seconds)) : QString::fromUtf16(u"\u2014");
}

// The switch has no default, so a compiler can warn when a relation is added without a case. Only
// incoming gives two buttons, with accept last.
QList<PlayerActionButton> playerActions(online::Relation relation, const QString &username)
{
    switch (relation) {
    case online::Relation::self:
        return {};
    case online::Relation::friends:
        return { { PlayerAction::removeFriend, QStringLiteral("Remove friend") } };
    case online::Relation::outgoing:
        return { { PlayerAction::cancelRequest, QStringLiteral("Cancel friend request") } };
    case online::Relation::incoming:
        return { { PlayerAction::decline, QStringLiteral("Decline") },
            { PlayerAction::accept, QStringLiteral("Accept request") } };
    case online::Relation::blocked:
        return { { PlayerAction::unblock,
            QStringLiteral("Unblock ") + online::shownServiceText(username) } };
    case online::Relation::none:
        break;
    }
    return { { PlayerAction::addFriend, QStringLiteral("Add friend") } };
}

} // namespace social
