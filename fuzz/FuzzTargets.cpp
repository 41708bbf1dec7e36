/*
 * Turns a failed check into an exception that carries its message, and finds a target by its exact
 * name.
 */
#include "fuzz/FuzzTargets.h"

#include <string>

namespace quillon::fuzz {

void Require(bool holds, std::string_view message)
{
    if (!holds)
        throw EPropertyViolated(std::string(message));
}

const TFuzzTarget* FindFuzzTarget(std::string_view name)
{
    for (const TFuzzTarget& target : FuzzTargets)
        if (name == target.Name)
            return &target;
    return nullptr;
}

} // namespace quillon::fuzz
