#pragma once

#include "core/json.h"

#include <QList>
#include <QMap>

#include <concepts>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

// JSON forms of record types. A record type R takes part by specialising
//     template <> struct core::JsonCodec<R> {
//         static QJsonValue encode(const R &value);
//         static R decode(const QJsonValue &json); // throws DecodeError
//     };
// Lists and maps of such types, and the raw-value enumerations (types with allCases() and
// rawValue()), have codecs here already.
namespace core {

template <typename T> struct JsonCodec;

template <typename T>
concept JsonCodable = requires(const T &value, const QJsonValue &json)
{
    {
        JsonCodec<T>::encode(value)
        } -> std::convertible_to<QJsonValue>;
    {
        JsonCodec<T>::decode(json)
        } -> std::convertible_to<T>;
};

template <JsonCodable T> QJsonValue toJson(const T &value)
{
    return JsonCodec<T>::encode(value);
}

template <JsonCodable T> T fromJson(const QJsonValue &json)
{
    return JsonCodec<T>::decode(json);
}

// Required member: a missing key, null or a value of another form fails.
template <JsonCodable T> T requireField(const QJsonObject &object, QAnyStringView key)
{
    return readRequired(object, key, fromJson<T>);
}

// Optional member: missing or null gives nothing; a value of another form fails.
template <JsonCodable T>
std::optional<T> optionalField(const QJsonObject &object, QAnyStringView key)
{
    return readOptional<T>(object, key, fromJson<T>);
}

// An optional member with a fallback for missing or null.
template <JsonCodable T> T fieldOr(const QJsonObject &object, QAnyStringView key, T fallback)
{
    return optionalField<T>(object, key).value_or(std::move(fallback));
}

// Writes the member only when the value is present (absent values are left out, never null).
template <JsonCodable T>
void insertOptional(QJsonObject &object, QAnyStringView key, const std::optional<T> &value)
{
    if (value)
        object.insert(key.toString(), toJson(*value));
}

template <> struct JsonCodec<QString>
{
    static QJsonValue encode(const QString &value) { return value; }
    static QString decode(const QJsonValue &json) { return stringValue(json); }
};

template <> struct JsonCodec<bool>
{
    static QJsonValue encode(bool value) { return value; }
    static bool decode(const QJsonValue &json) { return boolValue(json); }
};

template <> struct JsonCodec<int>
{
    static QJsonValue encode(int value) { return value; }
    static int decode(const QJsonValue &json) { return intValue(json); }
};

template <> struct JsonCodec<qint64>
{
    static QJsonValue encode(qint64 value) { return value; }
    static qint64 decode(const QJsonValue &json) { return int64Value(json); }
};

template <> struct JsonCodec<double>
{
    static QJsonValue encode(double value) { return value; }
    static double decode(const QJsonValue &json) { return doubleValue(json); }
};

// Seconds since 2001-01-01 00:00:00 UTC.
template <> struct JsonCodec<QDateTime>
{
    static QJsonValue encode(const QDateTime &value) { return dateJson(value); }
    static QDateTime decode(const QJsonValue &json) { return dateValue(json); }
};

inline QString rawText(const QString &raw)
{
    return raw;
}
inline QString rawText(std::string_view raw)
{
    return QString::fromUtf8(raw.data(), qsizetype(raw.size()));
}

// Enumerations written as their raw value; any text that names no case fails.
template <typename T>
concept RawValueEnum = requires(const T &value)
{
    T::allCases();
    rawText(value.rawValue());
};

template <RawValueEnum T> struct JsonCodec<T>
{
    static QJsonValue encode(const T &value) { return rawText(value.rawValue()); }
    static T decode(const QJsonValue &json)
    {
        const QString text = stringValue(json);
        for (const T candidate : T::allCases())
            if (rawText(candidate.rawValue()) == text)
                return candidate;
        throw DecodeError(QStringLiteral("Cannot initialize from invalid raw value ") + text);
    }
};

template <typename List, typename E> struct JsonListCodec
{
    static QJsonValue encode(const List &list)
    {
        QJsonArray array;
        for (const E &element : list)
            array.append(toJson(element));
        return array;
    }
    // Strict: one element that fails fails the list.
    static List decode(const QJsonValue &json)
    {
        List list;
        const QJsonArray array = arrayValue(json);
        for (qsizetype i = 0; i < array.size(); ++i)
            list.push_back(insideKey(indexKey(i), [&] { return fromJson<E>(array.at(i)); }));
        return list;
    }
    // Lenient: elements that fail are dropped; only a value that is no array fails.
    static List decodeLossy(const QJsonValue &json)
    {
        List list;
        for (const QJsonValue &element : arrayValue(json)) {
            try {
                list.push_back(fromJson<E>(element));
            } catch (const DecodeError &) { }
        }
        return list;
    }
    static QString indexKey(qsizetype i)
    {
        return QLatin1Char('[') + QString::number(i) + QLatin1Char(']');
    }
};

template <typename Map, typename E> struct JsonMapCodec
{
    static QJsonValue encode(const Map &map)
    {
        QJsonObject object;
        for (auto it = map.begin(); it != map.end(); ++it)
            object.insert(keyOf(it), toJson(valueOf(it)));
        return object;
    }
    static Map decode(const QJsonValue &json)
    {
        Map map;
        const QJsonObject object = objectValue(json);
        for (auto it = object.begin(); it != object.end(); ++it)
            put(map, it.key(), insideKey(it.key(), [&] { return fromJson<E>(it.value()); }));
        return map;
    }
    // Lenient: entries whose value fails are dropped; only a value that is no object fails.
    static Map decodeLossy(const QJsonValue &json)
    {
        Map map;
        const QJsonObject object = objectValue(json);
        for (auto it = object.begin(); it != object.end(); ++it) {
            try {
                put(map, it.key(), fromJson<E>(it.value()));
            } catch (const DecodeError &) { }
        }
        return map;
    }

private:
    static void put(Map &map, const QString &key, E value)
    {
        if constexpr (requires { map.insert_or_assign(key, std::move(value)); })
            map.insert_or_assign(key, std::move(value));
        else
            map.insert(key, std::move(value));
    }
    template <typename It> static QString keyOf(const It &it)
    {
        if constexpr (requires { it.key(); })
            return it.key();
        else
            return it->first;
    }
    template <typename It> static const E &valueOf(const It &it)
    {
        if constexpr (requires { it.value(); })
            return it.value();
        else
            return it->second;
    }
};

template <JsonCodable E> struct JsonCodec<QList<E>> : JsonListCodec<QList<E>, E>
{
};

template <JsonCodable E> struct JsonCodec<std::vector<E>> : JsonListCodec<std::vector<E>, E>
{
};

template <JsonCodable E> struct JsonCodec<QMap<QString, E>> : JsonMapCodec<QMap<QString, E>, E>
{
};

template <JsonCodable E>
struct JsonCodec<std::map<QString, E>> : JsonMapCodec<std::map<QString, E>, E>
{
};

// Lists and maps that can be salvaged element by element.
template <typename T>
concept LossyJsonCodable = JsonCodable<T> && requires(const QJsonValue &json)
{
    {
        JsonCodec<T>::decodeLossy(json)
        } -> std::convertible_to<T>;
};

} // namespace core
