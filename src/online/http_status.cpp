/*
 * Turns a status number into short English text by an exact table lookup, then by a fallback on
 * the hundreds, so every int gets a non-empty answer. In APIClient, refusal() uses that text as
 * the message of an APIError when the body of a refused request does not decode.
 */
#include "online/http_status.h"

#include <QHash>

namespace online {

QString httpReasonPhrase(int status)
{
    // Built on the first call and only read after that; if threads race to that call, one builds
    // it while the others wait. The values are string literals, which last as long as the program,
    // so bare pointers to them stay valid.
    static const QHash<int, const char *> phrases = {
        { 100, "Continue" },
        { 101, "Switching Protocols" },
        { 102, "Processing" },
        { 103, "Early Hints" },
        { 200, "OK" },
        { 201, "Created" },
        { 202, "Accepted" },
        { 203, "Non-Authoritative Information" },
        { 204, "No Content" },
        { 205, "Reset Content" },
        { 206, "Partial Content" },
        { 300, "Multiple Choices" },
        { 301, "Moved Permanently" },
        { 302, "Found" },
        { 303, "See Other" },
        { 304, "Not Modified" },
        { 307, "Temporary Redirect" },
        { 308, "Permanent Redirect" },
        { 400, "Bad Request" },
        { 401, "Unauthorized" },
        { 402, "Payment Required" },
        { 403, "Forbidden" },
        { 404, "Not Found" },
        { 405, "Method Not Allowed" },
        { 406, "Not Acceptable" },
        { 407, "Proxy Authentication Required" },
        { 408, "Request Timeout" },
        { 409, "Conflict" },
        { 410, "Gone" },
        { 411, "Length Required" },
        { 412, "Precondition Failed" },
        { 413, "Content Too Large" },
        { 414, "URI Too Long" },
        { 415, "Unsupported Media Type" },
        { 416, "Range Not Satisfiable" },
        { 417, "Expectation Failed" },
        { 421, "Misdirected Request" },
        { 422, "Unprocessable Content" },
        { 425, "Too Early" },
        { 426, "Upgrade Required" },
        { 428, "Precondition Required" },
        { 429, "Too Many Requests" },
        { 431, "Request Header Fields Too Large" },
        { 451, "Unavailable For Legal Reasons" },
        { 500, "Internal Server Error" },
        { 501, "Not Implemented" },
        { 502, "Bad Gateway" },
        { 503, "Service Unavailable" },
        { 504, "Gateway Timeout" },
        { 505, "HTTP Version Not Supported" },
        { 511, "Network Authentication Required" },
    };
    if (const auto it = phrases.constFind(status); it != phrases.cend())
        return QString::fromLatin1(it.value());
    // Integer division drops the last two digits: 306 has no entry above, and 306 / 100 is 3, so
    // it becomes "Redirection".
    switch (status / 100) {
    case 1:
        return QStringLiteral("Informational");
    case 2:
        return QStringLiteral("Success");
    case 3:
        return QStringLiteral("Redirection");
    case 4:
        return QStringLiteral("Client Error");
    case 5:
        return QStringLiteral("Server Error");
    // Takes whatever lies outside 100 to 599: 99 / 100 is 0, 600 / 100 is 6, and negative numbers
    // match no case either.
    default:
        return QStringLiteral("Unknown Status");
    }
}

} // namespace online
