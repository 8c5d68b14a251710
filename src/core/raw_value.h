#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace core {

// The case of E whose raw value is exactly raw (case-sensitive); absent for any other text.
// E offers allCases() and rawValue(), as the choice enumerations do.
template <typename E> std::optional<E> caseWithRawValue(QStringView raw)
{
    for (const E candidate : E::allCases())
        if (candidate.rawValue() == raw)
            return candidate;
    return std::nullopt;
}

// A text with its first letter in upper case: "tangerine" -> "Tangerine".
inline QString capitalised(QStringView raw)
{
    if (raw.isEmpty())
        return {};
    return raw.first(1).toString().toUpper() + raw.sliced(1);
}

} // namespace core
