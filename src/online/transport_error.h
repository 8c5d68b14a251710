#pragma once

#include <QNetworkReply>
#include <QString>

#include <stdexcept>

namespace online {

// A failure of the transport that does not mean "offline": a cancelled request, a TLS failure, a
// refused redirect, an answer that breaks HTTP, or one larger than the client accepts.
class TransportError : public std::runtime_error
{
public:
    TransportError(QNetworkReply::NetworkError error, const QString &description);

    QNetworkReply::NetworkError error() const { return m_error; }
    const QString &description() const { return m_description; }
    bool isCancellation() const { return m_error == QNetworkReply::OperationCanceledError; }

private:
    QNetworkReply::NetworkError m_error;
    QString m_description;
};

} // namespace online
