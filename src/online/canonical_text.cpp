/*
 * Compares texts by their canonical decomposition, with the optional and list overloads resting on
 * the plain one.
 */
#include "online/canonical_text.h"

#include <algorithm>

namespace online {

bool canonicallyEqual(const QString &a, const QString &b)
{
    // Identical strings skip the costlier normalization.
    return a == b
        || a.normalized(QString::NormalizationForm_D) == b.normalized(QString::NormalizationForm_D);
}

bool canonicallyEqual(const std::optional<QString> &a, const std::optional<QString> &b)
{
    if (a.has_value() != b.has_value())
        return false;
    // Both are present or both absent here, so testing a covers b.
    return !a || canonicallyEqual(*a, *b);
}

bool canonicallyEqual(const QStringList &a, const QStringList &b)
{
    // The size check must come first: std::equal takes b's length on trust.
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(),
            [](const QString &x, const QString &y) { return canonicallyEqual(x, y); });
}

} // namespace online
