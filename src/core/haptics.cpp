/*
 * Holds the single player, a function-local static built on first call.
 */
#include "core/haptics.h"

namespace core {

Haptics &Haptics::shared()
{
    static Haptics haptics;
    return haptics;
}

} // namespace core
