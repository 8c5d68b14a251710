#include "core/launch_options.h"

#include "core/preferences.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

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

std::optional<QVariant> LaunchOptions::value(const QString &key) const
{
    const QString flag = QLatin1Char('-') + key;
    for (qsizetype i = m_arguments.size() - 2; i >= 1; --i) {
        if (m_arguments.at(i) == flag)
            return QVariant(m_arguments.at(i + 1));
    }
    if (m_settings && m_settings->contains(key))
        return m_settings->value(key);
    return std::nullopt;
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
    const auto day = text(QStringLiteral("TavoToday"));
    return day ? Day::fromText(*day) : std::nullopt;
}

std::optional<QUrl> LaunchOptions::apiBase() const
{
    const auto address = text(QStringLiteral("TavoAPIBase"));
    if (!address)
        return std::nullopt;
    const QUrl url(*address, QUrl::StrictMode);
    if (!isAcceptableAPIBase(url))
        return std::nullopt;
    return url;
}

bool LaunchOptions::isUITest() const
{
    const auto found = value(QStringLiteral("TavoUITest"));
    return found && truthOf(*found);
}

bool LaunchOptions::isAcceptableAPIBase(const QUrl &url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    if (url.scheme() == QStringLiteral("https"))
        return true;
    return url.scheme() == QStringLiteral("http") && isLoopbackHost(url.host());
}

} // namespace core
