#pragma once

#include <QNetworkReply>
#include <QObject>
#include <QTest>

#include "wait_limit.h"

#include <algorithm>

namespace tavo_test {

// Waits until every request sent through the network managers under owner (an account) has its
// answer or its failure. A fixture calls it before it takes the account down: a reply deleted
// with its manager mid-flight never resumes the code awaiting it, and that code would be left
// suspended (and reported as leaked) instead of finishing as it does in play.
inline bool requestsEnded(const QObject &owner)
{
    return QTest::qWaitFor(
        [&owner] {
            const QList<QNetworkReply *> replies = owner.findChildren<QNetworkReply *>();
            return std::all_of(replies.cbegin(), replies.cend(),
                [](const QNetworkReply *reply) { return reply->isFinished(); });
        },
        waitTimeoutMs);
}

} // namespace tavo_test
