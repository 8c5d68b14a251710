#include "core/launch_options.h"

#include "core/preferences.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace core {

namespace {

bool isLoopbackHost(const QString &host)
{
    if (host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0
        || host == QStringLiteral("::1"))
        return true;
    const QStringList parts = host.split(QLatin1Char('.'));
    if (parts.size() != 4 || parts.first() != QStringLiteral("127"))
        return false;
    for (const QString &part : parts) {
        bool ok = false;
        const int value = part.toInt(&ok);
        if (!ok || value < 0 || value > 255 || part.startsWith(QLatin1Char('+')))
            return false;
    }
    return true;
}

QString userInfoReason()
{
    return QStringLiteral("a user name or password is not accepted (it is left out here)");
}

// Why url cannot serve as the service's base; nothing when it can.
std::optional<QString> refusalOf(const QUrl &url)
{
    const bool https = url.scheme() == QStringLiteral("https");
    const bool http = url.scheme() == QStringLiteral("http");
    if (!url.isValid() || (!https && !http && url.host().isEmpty()))
        return QStringLiteral("it is not a web address");
    if (!https && !http)
        return QStringLiteral("only https is accepted, or http to this machine");
    if (url.host().isEmpty())
        return QStringLiteral("it names no host");
    if (!url.userInfo().isEmpty())
        return userInfoReason();
    if (http && !isLoopbackHost(url.host()))
        return QStringLiteral(
            "plain http is accepted only to this machine (localhost, 127.0.0.0/8, ::1)");
    return std::nullopt;
}

// text as it may be shown in one line: characters that do not print (line breaks among them) as
// "?", and no longer than a line.
QString oneLine(const QString &text)
{
    QList<uint> points = text.toUcs4();
    for (uint &point : points)
        if (!QChar::isPrint(char32_t(point)))
            point = '?';
    constexpr qsizetype longest = 200;
    if (points.size() > longest) {
        points.resize(longest - 1);
        points.append(0x2026); // an ellipsis
    }
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(points.constData()), points.size());
}

// text as a reader takes it: percent-encoding undone however often it was applied, and the
// compatibility forms of characters folded to the plain ones (a full-width "＠" is "@").
QString plainText(QString text)
{
    // Every round but the last undoes an escape; past this many, the text is no address anyway.
    for (int round = 0; round < 64; ++round) {
        const QString next
            = QUrl::fromPercentEncoding(text.toUtf8()).normalized(QString::NormalizationForm_KC);
        if (next == text)
            break;
        text = next;
    }
    return text;
}

// text without the user name and password it may hold; absent when it holds no "@" where they
// may be.
std::optional<QString> withoutUserInfo(QString text)
{
    // User info can only begin after a scheme and the slashes that follow it ("//user@host",
    // "http:/user@host" and "user:pw@host" too).
    static const QRegularExpression lead(
        QStringLiteral(R"(^(?:[A-Za-z][A-Za-z0-9+.\-]*:(?=[/\\]))?[/\\]*)"));
    const qsizetype start = lead.match(text).capturedLength();
    // A password may hold "/", "?", "#" and "@": anything before the last "@" may be part of one.
    const qsizetype userEnd = text.lastIndexOf(u'@');
    if (userEnd < start)
        return std::nullopt;
    text.remove(start, userEnd + 1 - start);
    return text;
}

// An address as it may be shown: decoded, without user name or password, query or fragment,
// whatever its shape (parsed as an address or not), in one line.
QString shownAddress(const QString &address)
{
    const QString plain = plainText(address);
    QString shown = withoutUserInfo(plain).value_or(plain);
    // A query or fragment may carry a token.
    static const QRegularExpression queryOrFragment(QStringLiteral("[?#]"));
    const qsizetype tail = shown.indexOf(queryOrFragment);
    if (tail >= 0)
        shown.truncate(tail);
    return oneLine(shown);
}

// Why address cannot serve as the service's base, said of it as shownAddress() shows it; nothing
// when it can.
std::optional<QString> addressRefusal(const QString &address)
{
    const auto refusalOfText
        = [](const QString &text) { return refusalOf(QUrl(text, QUrl::StrictMode)); };
    const QString plain = plainText(address);
    // However the "@" is written, a user name or password makes the address unusable: the
    // client would refuse every request to it. What else is wrong is said of the address
    // without them, as it is shown.
    if (const auto bare = withoutUserInfo(plain)) {
        const auto rest = refusalOfText(withoutUserInfo(address).value_or(*bare));
        return rest ? userInfoReason() + QStringLiteral(", and ") + *rest : userInfoReason();
    }
    auto refusal = refusalOfText(address);
    // Shown decoded, an address may read as a different fault, or none.
    if (refusal && refusalOfText(plain) != refusal)
        *refusal += QStringLiteral(" as written (it is shown decoded here)");
    return refusal;
}

// The day a "TavoToday" setting names, when it is one of the calendar: a day that is none would
// show one date and play another.
std::optional<Day> dayOf(const QVariant &value)
{
    const auto day = Day::fromText(value.toString());
    if (!day || !day->isCalendarDay())
        return std::nullopt;
    return day;
}

bool truthOf(const QVariant &value)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    const QString text = value.toString().trimmed();
    if (text.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0
        || text.compare(QStringLiteral("yes"), Qt::CaseInsensitive) == 0)
        return true;
    bool ok = false;
    const qlonglong number = text.toLongLong(&ok);
    return ok && number != 0;
}

} // namespace

LaunchOptions::LaunchOptions(QStringList arguments, std::shared_ptr<QSettings> settings)
    : m_arguments(std::move(arguments))
    , m_settings(std::move(settings))
{ }

LaunchOptions LaunchOptions::current()
{
    return LaunchOptions(QCoreApplication::arguments(), openPreferences());
}

const QStringList &LaunchOptions::keys()
{
    static const QStringList keys { QStringLiteral("TavoStorageRoot"), QStringLiteral("TavoToday"),
        QStringLiteral("TavoAPIBase") };
    return keys;
}

bool LaunchOptions::startsPair(const QStringList &arguments, qsizetype index)
{
    return index >= 1 && index + 1 < arguments.size() && arguments.at(index).startsWith(u'-');
}

std::optional<QVariant> LaunchOptions::fromCommandLine(const QString &key) const
{
    const QString flag = QLatin1Char('-') + key;
    for (qsizetype i = m_arguments.size() - 1; i >= 1; --i) {
        if (startsPair(m_arguments, i) && m_arguments.at(i) == flag)
            return QVariant(m_arguments.at(i + 1));
    }
    return std::nullopt;
}

std::optional<QVariant> LaunchOptions::fromPreferences(const QString &key) const
{
    if (m_settings && m_settings->contains(key))
        return m_settings->value(key);
    return std::nullopt;
}

std::optional<LaunchOptions::Found> LaunchOptions::find(const QString &key) const
{
    if (auto given = fromCommandLine(key))
        return Found { std::move(*given), true };
    if (auto stored = fromPreferences(key))
        return Found { std::move(*stored), false };
    return std::nullopt;
}

std::optional<QVariant> LaunchOptions::value(const QString &key) const
{
    const auto found = find(key);
    return found ? std::optional(found->value) : std::nullopt;
}

std::optional<QString> LaunchOptions::text(const QString &key) const
{
    const auto found = value(key);
    return found ? std::optional(found->toString()) : std::nullopt;
}

std::optional<QString> LaunchOptions::storageRoot() const
{
    const auto path = text(QStringLiteral("TavoStorageRoot"));
    if (!path || path->isEmpty())
        return std::nullopt;
    return QDir::cleanPath(QFileInfo(*path).absoluteFilePath());
}

std::optional<Day> LaunchOptions::today() const
{
    const QString key = QStringLiteral("TavoToday");
    for (const auto &found : { fromCommandLine(key), fromPreferences(key) }) {
        if (const auto day = found ? dayOf(*found) : std::nullopt)
            return day;
    }
    return std::nullopt;
}

QStringList LaunchOptions::todayRefusals() const
{
    const QString key = QStringLiteral("TavoToday");
    const auto isNoDay
        = [](const std::optional<QVariant> &found) { return found && !dayOf(*found); };
    const auto given = fromCommandLine(key);
    const auto stored = fromPreferences(key);
    // Only what would be used is named: the command line's day, else the preferences' one.
    QList<std::pair<QVariant, const char *>> passedOver;
    if (isNoDay(given))
        passedOver.append({ *given, "command line" });
    if ((!given || isNoDay(given)) && isNoDay(stored))
        passedOver.append({ *stored, "preferences" });
    const auto used = today();
    const QString instead = used
        ? QStringLiteral("the day %1 from the preferences is used instead").arg(used->text())
        : QStringLiteral("the real date is used instead");
    QStringList lines;
    for (const auto &[text, source] : passedOver)
        lines.append(QStringLiteral("%1 \"%2\" from the %3 is not used: it is not a day "
                                    "(YYYY-MM-DD); %4")
                         .arg(key, oneLine(text.toString()), QLatin1String(source), instead));
    return lines;
}

std::optional<QUrl> LaunchOptions::apiBase() const
{
    const auto address = text(QStringLiteral("TavoAPIBase"));
    if (!address || addressRefusal(*address))
        return std::nullopt;
    return QUrl(*address, QUrl::StrictMode);
}

std::optional<QString> LaunchOptions::apiBaseRefusal() const
{
    const QString key = QStringLiteral("TavoAPIBase");
    const auto found = find(key);
    const QString address = found ? found->value.toString() : QString();
    if (address.isEmpty())
        return std::nullopt;
    const auto refusal = addressRefusal(address);
    if (!refusal)
        return std::nullopt;
    return QStringLiteral("%1 \"%2\" from the %3 is not used: %4")
        .arg(key, shownAddress(address),
            found->fromCommandLine ? QStringLiteral("command line") : QStringLiteral("preferences"),
            *refusal);
}

QStringList LaunchOptions::givenKeys() const
{
    QStringList given;
    for (const QString &key : keys())
        if (fromCommandLine(key))
            given.append(key);
    return given;
}

bool LaunchOptions::isUITest() const
{
    const auto found = value(QStringLiteral("TavoUITest"));
    return found && truthOf(*found);
}

bool LaunchOptions::isAcceptableAPIBase(const QUrl &url)
{
    return !refusalOf(url);
}

} // namespace core
