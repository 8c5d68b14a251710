#include "engine/grader.h"

namespace engine::Grader {

// Not searched yet: reports nothing until this technique is built.
Outcome nakedSubset(State &, int, bool)
{
    return Outcome::none();
}

// Not searched yet: reports nothing until this technique is built.
Outcome hiddenSubset(State &, int, bool)
{
    return Outcome::none();
}

} // namespace engine::Grader
