/*
 * Keeps the themes of a database file as named catalog members, each holding a few byte strings
 * under short keys. The catalog adds the built-in themes and lists names, while a member reads and
 * writes its own values. AddBuiltInThemes shows the order for a new member: create, set values,
 * then commit, or abort on an error. DBError tests true on failure, so a negated read means the
 * value was found.
 */
#include "Trellis/TNThemeCatalog.h"

#include "Trellis/TNTheme.h"
#include "Trellis/ThemeDef.h"

namespace Vireo {

namespace {

const HBAbstractKey kThemes = HBAbstractKey::Byte(30);
const HBAbstractKey kBaseName = HBAbstractKey::Byte(1);
const HBAbstractKey kCustom = HBAbstractKey::Byte(2);
const HBAbstractKey kStyles = HBAbstractKey::Byte(3);
// Four bytes of type, then the picture.
const HBAbstractKey kPreview = HBAbstractKey::Byte(4);

}

TNThemeCatalog::TNThemeCatalog(DBFile& file) : DBCatalog(file, kThemes) {}

// Can run again on the same file: a name already present is skipped and its theme left as it is.
// Themes are committed one by one, so if the second fails the first stays.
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

// A theme that is not custom keeps its name unless custom is true, and the call still reports
// success.
DBError TNThemeMember::Rename(const unistring& name, bool custom)
{
    if (!custom && !IsCustom())
        return {};
    return SetName(name);
}

size_t TNThemeMember::GetStyles(ThemeDef& out) const
{
    std::vector<uint8_t> data;
    out.Clear();
    if (GetData(kStyles, data))
        return 0;
    return ThemeDef::Decode(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()), out);
}

DBError TNThemeMember::SetStyles(const ThemeDef& styles)
{
    const std::string text = styles.Encode();
    return SetData(kStyles, { text.begin(), text.end() });
}

DBError TNThemeMember::SetPreviewPicture(const std::vector<uint8_t>& bytes, uint32_t type)
{
    std::vector<uint8_t> data { uint8_t(type >> 24), uint8_t(type >> 16), uint8_t(type >> 8), uint8_t(type) };
    data.insert(data.end(), bytes.begin(), bytes.end());
    return SetData(kPreview, std::move(data));
}

bool TNThemeMember::GetPreviewPicture(std::vector<uint8_t>& bytes, uint32_t& type) const
{
    std::vector<uint8_t> data;
    // Exactly four bytes make a valid type with an empty picture. On false the outputs are
    // untouched.
    if (GetData(kPreview, data) || data.size() < 4)
        return false;
    // The bytes are widened before the shift, because a uint8_t promotes to int and 0x80 << 24
    // does not fit in one. Bytes 1, 2, 3, 4 give 0x01020304.
    type = uint32_t(data[0]) << 24 | uint32_t(data[1]) << 16 | uint32_t(data[2]) << 8 | data[3];
    bytes.assign(data.begin() + 4, data.end());
    return true;
}

// The name and the custom flag are not copied. A value missing from the source is skipped, so the
// target keeps its own.
DBError TNThemeMember::CopyFrom(const TNThemeMember& source)
{
    for (const HBAbstractKey& key : { kBaseName, kStyles, kPreview }) {
        std::vector<uint8_t> data;
        if (source.GetData(key, data))
            continue;
        if (DBError e = SetData(key, std::move(data)))
            return e;
    }
    return {};
}

}
