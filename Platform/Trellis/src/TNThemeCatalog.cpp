#include "Trellis/TNThemeCatalog.h"

#include "Trellis/TNTheme.h"

namespace Vireo {

namespace {

const HBAbstractKey kThemes = HBAbstractKey::Byte(30);
const HBAbstractKey kBaseName = HBAbstractKey::Byte(1);
const HBAbstractKey kCustom = HBAbstractKey::Byte(2);

}

TNThemeCatalog::TNThemeCatalog(DBFile& file) : DBCatalog(file, kThemes) {}

DBError TNThemeCatalog::AddBuiltInThemes()
{
    for (const char* id : { TNTheme::kClassicName, TNTheme::kModernName }) {
        const unistring name = unistring::FromUTF8(id);
        if (FindByName(name) != KUnknown)
            continue;
        TNThemeMember theme(*this);
        DBError e = theme.Create(name);
        if (!e)
            e = theme.SetBaseName(id);
        if (!e)
            e = theme.Commit();
        if (e) {
            theme.Abort();
            return e;
        }
    }
    return {};
}

std::vector<unistring> TNThemeCatalog::GetDisplayNames() const
{
    std::vector<unistring> names;
    auto it = MakeIterator(kByCreation);
    HBAbstractKey key;
    while (it->Next(key)) {
        unistring name;
        if (!GetMemberName(key, name))
            names.push_back(name);
    }
    return names;
}

bool TNThemeMember::IsCustom() const
{
    std::vector<uint8_t> data;
    return !GetData(kCustom, data) && !data.empty() && data[0] != 0;
}

DBError TNThemeMember::SetCustom(bool custom) { return SetData(kCustom, { uint8_t(custom ? 1 : 0) }); }

std::string TNThemeMember::GetBaseName() const
{
    std::vector<uint8_t> data;
    if (GetData(kBaseName, data))
        return {};
    return std::string(data.begin(), data.end());
}

DBError TNThemeMember::SetBaseName(const std::string& name) { return SetData(kBaseName, { name.begin(), name.end() }); }

DBError TNThemeMember::Rename(const unistring& name, bool custom)
{
    if (!custom && !IsCustom())
        return {};
    return SetName(name);
}

}
