#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace online {

// Texts of the service compare as Unicode text: canonically equivalent texts are equal (a
// precomposed é equals e + combining acute); case matters.
bool canonicallyEqual(const QString &a, const QString &b);
bool canonicallyEqual(const std::optional<QString> &a, const std::optional<QString> &b);
// Element by element, in order.
bool canonicallyEqual(const QStringList &a, const QStringList &b);

} // namespace online
