/*
 * Gives the base class a UTF-8 message and keeps the original QString beside it.
 */
#include "online/transport_error.h"

namespace online {

TransportError::TransportError(QNetworkReply::NetworkError error, const QString &description)
    : std::runtime_error(description.toStdString())
    , m_error(error)
    , m_description(description)
{ }

} // namespace online
