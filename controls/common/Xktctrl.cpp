/*
 * Tries numbers from 1 upward until the owner finds no component of that name.
 */
#include "common/Xktctrl.h"

#include "persistence/Component.h"

std::string XKTUniqueName(std::string_view baseName, const TComponent* owner)
{
    std::string_view base = baseName;
    if (!base.empty() && (base.front() == 'T' || base.front() == 't'))
        base = base.substr(1, 254);
    const std::string stem(base);
    if (!owner)
        return stem + "1";
    // Gaps are reused: with XKTPanel1 and XKTPanel3 present the result is XKTPanel2.
    for (int n = 1;; ++n) {
        std::string candidate = stem + std::to_string(n);
        if (!owner->FindComponent(candidate))
            return candidate;
    }
}
