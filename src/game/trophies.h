#pragma once

#include "game/solve_record.h"

#include <QHashFunctions>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace game {

// A one-off award, earned by the first solve that meets its condition.
struct Trophy
{
    QString id; // the key kept in the game meta file
    QString name;
    QString detail; // how it is earned
    QString symbol;

    bool operator==(const Trophy &) const = default;
};

inline size_t qHash(const Trophy &trophy, size_t seed = 0)
{
    return qHashMulti(seed, trophy.id, trophy.name, trophy.detail, trophy.symbol);
}

namespace Trophies {

// What one finished solve brings to the evaluation.
struct Context
{
    SolveRecord record;
    int solveCount = 0; // records, this one included
    int streak = 0; // the current daily streak after the solve
    int dailiesSolvedThatDay = 0; // difficulties solved of the daily's day; 0 for practice
    bool isNewBest = false;
};

// The 24 trophies in display order.
const QList<Trophy> &all();
// The trophy with exactly this id.
std::optional<Trophy> trophy(const QString &id);
// Whether the solve meets the trophy's condition; false for an unknown id.
bool isMet(const QString &id, const Context &context);
// The trophies the solve earns that are not owned yet, in display order.
QList<Trophy> earned(const Context &context, const QSet<QString> &owned);

} // namespace Trophies
} // namespace game
