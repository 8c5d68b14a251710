#include "engine/grader.h"

namespace engine::Grader {

// Not searched yet: reports nothing until this technique is built.
Outcome fish(State &, int, bool)
{
    return Outcome::none();
}

} // namespace engine::Grader
