#pragma once

#include "online/shown_text.h"

#include <QString>

#include <QtGlobal>

namespace online {

// The service refused a request, its answer was unusable, the request could not be formed, or the
// connection was lost. `status` is the HTTP status, 0 when none applies. Thrown by value; callers
// tell it apart from the transport, encode and decode errors, which pass through as their own
// types.
struct APIError
{
    qint64 status = 0;
    QString code;
    QString message;

    // No connection to the service, or the connection dropped.
    static const APIError &offline();
    // The request's address could not be formed; nothing was sent.
    static APIError badRequest();
    // The answer was not an HTTP response.
    static APIError badResponse();

    // A fixed sentence for the codes a player can cause, else `message`, else a generic sentence.
    QString friendlyMessage() const;
    // What generic error reporting shows: `message`, also when it is empty.
    const QString &errorDescription() const { return message; }

    bool operator==(const APIError &) const = default;
};

} // namespace online
