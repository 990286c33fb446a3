/*
 * Builds one message naming both components, broken into lines by carriage returns, and throws it,
 * so control never comes back to the caller.
 */
#include "common/Xktbase.h"

#include "persistence/Component.h"
#include "support/Exceptions.h"

void XKTRaiseDockError(const TComponent& component, const TComponent& other)
{
    throw Exception("Component " + component.Name() +
                    ":\rA TXKTDockLabel- or Button component was already attached "
                    "to the component: " +
                    other.Name() + "\rOnly one XKTDockXXXX per control is allowed.");
}
