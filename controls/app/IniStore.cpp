#include "app/IniStore.h"

#include "persistence/Component.h"
#include "text/NumberText.h"
#include "persistence/PropertyTable.h"

int TXKTIniStore::ReadInteger(std::string_view section, std::string_view ident, int def)
{
    int value = def;
    return ParseIniInteger(ReadString(section, ident, ""), value) ? value : def;
}

bool TXKTIniStore::ReadBool(std::string_view section, std::string_view ident, bool def)
{
    return ReadInteger(section, ident, def ? 1 : 0) != 0;
}

double TXKTIniStore::ReadFloat(std::string_view section, std::string_view ident, double def)
{
    const std::string text = ReadString(section, ident, "");
    return text.empty() ? def : StrToFloat(text);
}

void TXKTIniStore::WriteInteger(std::string_view section, std::string_view ident, int value)
{
    WriteString(section, ident, std::to_string(value));
}

void TXKTIniStore::WriteBool(std::string_view section, std::string_view ident, bool value)
{
    WriteString(section, ident, value ? "1" : "0");
}

void TXKTIniStore::WriteFloat(std::string_view section, std::string_view ident, double value)
{
    WriteString(section, ident, FloatToStr(value));
}

std::string TXKTIniFileStore::ReadString(std::string_view section, std::string_view ident,
                                         std::string_view def)
{
    return file_.Document().ReadString(section, ident, def);
}

void TXKTIniFileStore::WriteString(std::string_view section, std::string_view ident, std::string_view value)
{
    file_.Document().WriteString(section, ident, value);
    changed_ = true;
}

void TXKTIniFileStore::DeleteKey(std::string_view section, std::string_view ident)
{
    file_.Document().DeleteKey(section, ident);
    changed_ = true;
}

void TXKTIniFileStore::EraseSection(std::string_view section)
{
    file_.Document().EraseSection(section);
    changed_ = true;
}

std::vector<std::string> TXKTIniFileStore::ReadSection(std::string_view section)
{
    return file_.Document().KeyNames(section);
}

std::vector<std::string> TXKTIniFileStore::ReadSections()
{
    return file_.Document().SectionNames();
}

std::vector<std::string> TXKTIniFileStore::ReadSectionValues(std::string_view section)
{
    return file_.Document().SectionValues(section);
}

void TXKTIniFileStore::UpdateFile()
{
    if (!changed_)
        return;
    file_.Save();
    changed_ = false;
}

void XKTSaveObjectProperties(TXKTIniStore& store, std::string_view section, const TObject& object)
{
    const TPropertyTable table = GetPropList(object.ClassType());
    for (const TPropInfo& info : table.Properties()) {
        if (!info.Set || !info.Stored)
            continue;
        const TPropValue value = info.Get(object);
        switch (info.Kind) {
        case TTypeKind::tkInteger:
        case TTypeKind::tkEnumeration:
            if (IsStoredProp(object, info))
                store.WriteString(section, info.Name, std::to_string(std::get<std::int64_t>(value)));
            break;
        case TTypeKind::tkFloat:
            if (std::get<double>(value) != 0)
                store.WriteFloat(section, info.Name, std::get<double>(value));
            break;
        case TTypeKind::tkString:
            if (!std::get<std::string>(value).empty())
                store.WriteString(section, info.Name, std::get<std::string>(value));
            break;
        default:
            break;
        }
    }
}

namespace {

void LoadProperties(TXKTIniStore& store, std::string_view section, TObject& object)
{
    const TPropertyTable table = GetPropList(object.ClassType());
    for (const TPropInfo& info : table.Properties()) {
        if (!info.Set)
            continue;
        const TPropValue value = info.Get(object);
        switch (info.Kind) {
        case TTypeKind::tkInteger:
        case TTypeKind::tkEnumeration: {
            const auto current = std::get<std::int64_t>(value);
            const std::string text = store.ReadString(section, info.Name, "");
            int read = 0;
            if (ParseIniInteger(text, read))
                info.Set(object, std::int64_t{read});
            else
                info.Set(object, current);
            break;
        }
        case TTypeKind::tkFloat:
            info.Set(object, store.ReadFloat(section, info.Name, std::get<double>(value)));
            break;
        case TTypeKind::tkString:
            info.Set(object, store.ReadString(section, info.Name, std::get<std::string>(value)));
            break;
        default:
            break;
        }
    }
}

} // namespace

void XKTLoadObjectProperties(TXKTIniStore& store, std::string_view section, TObject& object)
{
    // A component takes them as from a stored form: setters that wait for the
    // whole set wait, and Loaded follows.
    auto* component = dynamic_cast<TComponent*>(&object);
    if (component != nullptr && !component->Loading())
        component->Load([&] { LoadProperties(store, section, object); });
    else
        LoadProperties(store, section, object);
}
