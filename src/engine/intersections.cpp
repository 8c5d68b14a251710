#include "engine/grader.h"

namespace engine::Grader {

// Not searched yet: reports nothing until this technique is built.
Outcome pointing(State &, bool)
{
    return Outcome::none();
}

// Not searched yet: reports nothing until this technique is built.
Outcome claiming(State &, bool)
{
    return Outcome::none();
}

} // namespace engine::Grader
