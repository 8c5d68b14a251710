/*
 * Turns JSON bytes into typed values and back, and refuses whatever does not have the exact form
 * asked for. Parsed values pass through the single-value readers, which check the type and then
 * the range before converting. The member readers further down add no checks of their own: each
 * pairs one of those readers with the templates from json.h, which look up the key and attach it
 * to a failure. Failures leave as DecodeError, so a caller never receives a default in place of
 * bad input. Nothing here keeps state between calls.
 */
#include "core/json.h"

#include <QJsonDocument>
#include <QJsonParseError>

#include <cmath>
#include <limits>

namespace core {

namespace {

// Gives the JSON name of a type for error messages; an undefined value, which is what looking up a
// missing key yields, comes out as "nothing".
QString typeName(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Null:
        return QStringLiteral("null");
    case QJsonValue::Bool:
        return QStringLiteral("boolean");
    case QJsonValue::Double:
        return QStringLiteral("number");
    case QJsonValue::String:
        return QStringLiteral("string");
    case QJsonValue::Array:
        return QStringLiteral("array");
    case QJsonValue::Object:
        return QStringLiteral("object");
    case QJsonValue::Undefined:
        break;
    }
    return QStringLiteral("nothing");
}

// Never returns, so the readers below can convert straight after their type check without an else
// branch.
[[noreturn]] void wrongType(const char *expected, const QJsonValue &found)
{
    throw DecodeError(
        QStringLiteral("expected %1, found %2").arg(QLatin1StringView(expected), typeName(found)));
}

// Seconds either side of the reference date that a stored date may lie (about 30 000 years).
constexpr double dateBoundSeconds = 1e12;

} // namespace

QJsonValue parseJson(const QByteArray &bytes)
{
    // QJsonDocument takes only an object or an array at the top; a bare value is read as the
    // single element of an array around it (trailing text still fails the parse).
    QJsonParseError error;
    const QByteArray wrapped = '[' + bytes + ']';
    const QJsonDocument document = QJsonDocument::fromJson(wrapped, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        throw DecodeError(QStringLiteral("not JSON: ") + error.errorString());
    const QJsonArray array = document.array();
    // Empty input becomes [] and has no element, while 1,2 becomes [1,2] and has two; both parse
    // as arrays and are refused only here.
    if (array.size() != 1)
        throw DecodeError(QStringLiteral("not a single JSON value"));
    return array.first();
}

QByteArray encodeJson(const QJsonValue &value)
{
    if (value.isObject())
        return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    if (value.isArray())
        return QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    // A document cannot hold a bare value, so it is written as a one-element array and the
    // brackets are cut off: 5 is written as [5], and dropping the first and last byte leaves 5.
    const QByteArray wrapped = QJsonDocument(QJsonArray { value }).toJson(QJsonDocument::Compact);
    return wrapped.mid(1, wrapped.size() - 2);
}

// The type check has to come first: toObject() on another type returns an empty object, which
// would hide the error. The array, string and boolean readers below follow the same pattern.
QJsonObject objectValue(const QJsonValue &value)
{
    if (!value.isObject())
        wrongType("object", value);
    return value.toObject();
}

QJsonArray arrayValue(const QJsonValue &value)
{
    if (!value.isArray())
        wrongType("array", value);
    return value.toArray();
}

QString stringValue(const QJsonValue &value)
{
    if (!value.isString())
        wrongType("string", value);
    return value.toString();
}

bool boolValue(const QJsonValue &value)
{
    if (!value.isBool())
        wrongType("boolean", value);
    return value.toBool();
}

double doubleValue(const QJsonValue &value)
{
    if (!value.isDouble())
        wrongType("number", value);
    const double number = value.toDouble();
    if (!std::isfinite(number))
        throw DecodeError(QStringLiteral("number out of range"));
    return number;
}

// The checks run on the double, but the result comes from the stored value: 9007199254740993
// rounds to 9007199254740992 as a double, yet is returned exactly. Without the checks toInteger()
// would turn a fraction into its default, 0.
qint64 int64Value(const QJsonValue &value)
{
    const double number = doubleValue(value);
    if (number != std::trunc(number))
        throw DecodeError(QStringLiteral("expected a whole number"));
    // 2^63 is the first double beyond qint64; toInteger keeps the exact value of large integers.
    constexpr double limit = 9223372036854775808.0;
    if (number >= limit || number < -limit)
        throw DecodeError(QStringLiteral("whole number out of range"));
    return value.toInteger();
}

int intValue(const QJsonValue &value)
{
    // Read at 64 bits first, so that a number such as 3000000000 is refused with a 32-bit int
    // instead of being changed by the cast.
    const qint64 number = int64Value(value);
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
        throw DecodeError(QStringLiteral("whole number out of range"));
    return int(number);
}

QJsonValue dateJson(const QDateTime &date)
{
    // Milliseconds from the reference date, negative before it: 1500 is written as 1.5, -2000 as
    // the integer -2.
    const qint64 ms = date.toMSecsSinceEpoch() - referenceDateUnixSeconds * 1000;
    if (ms % 1000 == 0)
        return QJsonValue(ms / 1000); // an integer, written without a fraction
    return QJsonValue(double(ms) / 1000.0);
}

QDateTime dateValue(const QJsonValue &value)
{
    const double seconds = doubleValue(value);
    // Must precede the conversion: at the bound the product is 1e15 milliseconds, which llround
    // and the sum below hold without overflow.
    if (std::abs(seconds) > dateBoundSeconds)
        throw DecodeError(QStringLiteral("date out of range"));
    // Rounds to the nearest millisecond, as a decimal fraction is seldom exact in binary. 1.5
    // gives 1500 + 978307200000 = 978307201500.
    const qint64 ms = std::llround(seconds * 1000.0) + referenceDateUnixSeconds * 1000;
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
}

bool isAbsent(const QJsonObject &object, QAnyStringView key)
{
    const QJsonValue value = object.value(key.toString());
    return value.isUndefined() || value.isNull();
}

// Looks the key up with constFind to tell a missing member from a null one. The error names the
// key itself because readRequired calls this before entering insideKey.
QJsonValue requireValue(const QJsonObject &object, QAnyStringView key)
{
    const QString name = key.toString();
    const auto found = object.constFind(name);
    if (found == object.constEnd())
        throw DecodeError(QStringLiteral("missing key"), name);
    return found.value();
}

// A null member counts as present here, so it reaches stringValue and fails as the wrong type, not
// as a missing key.
QString requireString(const QJsonObject &object, QAnyStringView key)
{
    return readRequired(object, key, stringValue);
}

// Only a missing or null member gives nothing; a member of another type still throws.
std::optional<QString> optionalString(const QJsonObject &object, QAnyStringView key)
{
    return readOptional<QString>(object, key, stringValue);
}

bool requireBool(const QJsonObject &object, QAnyStringView key)
{
    return readRequired(object, key, boolValue);
}

std::optional<bool> optionalBool(const QJsonObject &object, QAnyStringView key)
{
    return readOptional<bool>(object, key, boolValue);
}

int requireInt(const QJsonObject &object, QAnyStringView key)
{
    return readRequired(object, key, intValue);
}

std::optional<int> optionalInt(const QJsonObject &object, QAnyStringView key)
{
    return readOptional<int>(object, key, intValue);
}

qint64 requireInt64(const QJsonObject &object, QAnyStringView key)
{
    return readRequired(object, key, int64Value);
}

std::optional<qint64> optionalInt64(const QJsonObject &object, QAnyStringView key)
{
    return readOptional<qint64>(object, key, int64Value);
}

double requireDouble(const QJsonObject &object, QAnyStringView key)
{
    return readRequired(object, key, doubleValue);
}

std::optional<double> optionalDouble(const QJsonObject &object, QAnyStringView key)
{
    return readOptional<double>(object, key, doubleValue);
}

QDateTime requireDate(const QJsonObject &object, QAnyStringView key)
{
    return readRequired(object, key, dateValue);
}

std::optional<QDateTime> optionalDate(const QJsonObject &object, QAnyStringView key)
{
    return readOptional<QDateTime>(object, key, dateValue);
}

// Checks only that the member is an object; what it contains is left for the caller to read.
QJsonObject requireObject(const QJsonObject &object, QAnyStringView key)
{
    return readRequired(object, key, objectValue);
}

QJsonArray requireArray(const QJsonObject &object, QAnyStringView key)
{
    return readRequired(object, key, arrayValue);
}

// An empty array is present, so it comes back as an empty array and not as nothing.
std::optional<QJsonArray> optionalArray(const QJsonObject &object, QAnyStringView key)
{
    return readOptional<QJsonArray>(object, key, arrayValue);
}

} // namespace core
