#pragma once

#include "me/render_looks.h"

namespace socialtest {

// The looks the social renders are drawn in: every style in light and night, each with its own
// tint (the Me screen's table).
using testing_me::Look;
inline const auto &looks = testing_me::renderLooks;

} // namespace socialtest
