/*
 * Builds the set's texts once, on first use, from the list in Xktconst.inc; lookups try the
 * program's resources first and fall back to that table.
 */
#include "common/Xktconst.h"

const TResourceTable& XKTConstTable()
{
    static const TResourceTable table = [] {
        TResourceTable strings;
#define XKT_STRING(name, id, text) strings.AddString(id, text);
#include "common/Xktconst.inc"
#undef XKT_STRING
        return strings;
    }();
    return table;
}

std::string XKTConstText(int id)
{
    return XKTConstTable().LoadStr(id);
}

std::string XKTLoadStr(const TResources& resources, int id)
{
    if (auto text = resources.FindString(id))
        return *text;
    return XKTConstText(id);
}
