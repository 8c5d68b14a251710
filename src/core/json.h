#pragma once

#include "core/decode_error.h"

#include <QAnyStringView>
#include <QByteArray>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

// The one strict JSON layer of the program. Readers take exact JSON types (a string is never read
// as a number, a number never as a string or a boolean), integers must be whole numbers within
// range, and keys a record does not know are ignored. Every failure throws core::DecodeError.
// Writers produce compact JSON with the keys of every object sorted.
namespace core {

// Bytes holding one JSON value of any kind (an object, an array or a bare string, number, ...).
QJsonValue parseJson(const QByteArray &bytes);
// Compact form, keys sorted; a bare value is written on its own. Equal values give equal bytes.
QByteArray encodeJson(const QJsonValue &value);

QJsonObject objectValue(const QJsonValue &value);
QJsonArray arrayValue(const QJsonValue &value);
QString stringValue(const QJsonValue &value);
bool boolValue(const QJsonValue &value);
// Any finite JSON number.
double doubleValue(const QJsonValue &value);
// A JSON number without a fraction that fits 64 bits (2.0 is accepted, 2.5 is not).
qint64 int64Value(const QJsonValue &value);
// As int64Value, within the range of int.
int intValue(const QJsonValue &value);

// Dates travel as a JSON number of seconds since 2001-01-01 00:00:00 UTC, fractions kept to the
// millisecond. Reading accepts dates within about 30 000 years of that instant.
QJsonValue dateJson(const QDateTime &date);
QDateTime dateValue(const QJsonValue &value);
// 2001-01-01 00:00:00 UTC as Unix time.
inline constexpr qint64 referenceDateUnixSeconds = 978307200;

// True when the key is absent or holds null: an optional member that is not there.
bool isAbsent(const QJsonObject &object, QAnyStringView key);
// The member under key; a missing key fails with "missing key" (null is returned as null).
QJsonValue requireValue(const QJsonObject &object, QAnyStringView key);

// Runs read(value) and reports a failure as found under key.
template <typename Read> auto insideKey(QAnyStringView key, Read &&read) -> decltype(read())
{
    try {
        return read();
    } catch (const DecodeError &error) {
        throw error.inside(key.toString());
    }
}

// read(member) for a required member, failures reported under key.
template <typename Read>
auto readRequired(const QJsonObject &object, QAnyStringView key, Read &&read)
{
    const QJsonValue value = requireValue(object, key);
    return insideKey(key, [&] { return read(value); });
}

// read(member) for an optional member: nothing when missing or null.
template <typename T, typename Read>
std::optional<T> readOptional(const QJsonObject &object, QAnyStringView key, Read &&read)
{
    if (isAbsent(object, key))
        return std::nullopt;
    const QJsonValue value = object.value(key.toString());
    return insideKey(key, [&] { return T(read(value)); });
}

QString requireString(const QJsonObject &object, QAnyStringView key);
std::optional<QString> optionalString(const QJsonObject &object, QAnyStringView key);
bool requireBool(const QJsonObject &object, QAnyStringView key);
std::optional<bool> optionalBool(const QJsonObject &object, QAnyStringView key);
int requireInt(const QJsonObject &object, QAnyStringView key);
std::optional<int> optionalInt(const QJsonObject &object, QAnyStringView key);
qint64 requireInt64(const QJsonObject &object, QAnyStringView key);
std::optional<qint64> optionalInt64(const QJsonObject &object, QAnyStringView key);
double requireDouble(const QJsonObject &object, QAnyStringView key);
std::optional<double> optionalDouble(const QJsonObject &object, QAnyStringView key);
QDateTime requireDate(const QJsonObject &object, QAnyStringView key);
std::optional<QDateTime> optionalDate(const QJsonObject &object, QAnyStringView key);
QJsonObject requireObject(const QJsonObject &object, QAnyStringView key);
QJsonArray requireArray(const QJsonObject &object, QAnyStringView key);
std::optional<QJsonArray> optionalArray(const QJsonObject &object, QAnyStringView key);

} // namespace core
