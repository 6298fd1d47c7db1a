#pragma once

#include "Stratum/DBCatalog.h"
#include "Stratum/DBCatalogMember.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Vireo {

class TNLayoutCatalog;
class ThemeDef;

// The catalogue name of the built-in classic theme, which a file always keeps.
inline constexpr const char16_t* kTNLAYOUT_CLASSIC_THEME_ID = u"Classic";

// The themes of a file: the built-in ones, named by their ids, and custom
// copies of them under names of their own.
class TNThemeCatalog : public DBCatalog {
public:
    explicit TNThemeCatalog(DBFile& file);
    // The built-in themes become members where the file has none of them.
    DBError AddBuiltInThemes();
    std::vector<unistring> GetDisplayNames() const;
};

// One theme of the catalogue: which built-in theme it is or copies, and
// whether it is a custom copy.
class TNThemeMember : public DBCatalogMember {
public:
    TNThemeMember(TNThemeCatalog& catalog, const HBAbstractKey& key = KUnknown) : DBCatalogMember(catalog, key) {}

    bool IsCustom() const;
    DBError SetCustom(bool custom);
    // The built-in theme the styles come from (its own name for a built-in).
    std::string GetBaseName() const;
    DBError SetBaseName(const std::string& name);
    unistring GetDisplayName() const { return GetName(); }
    // The theme's named styles; the answer is the number of damaged
    // entries left out.
    size_t GetStyles(ThemeDef& out) const;
    DBError SetStyles(const ThemeDef& styles);
    // The picture shown for the theme, with its four-character type.
    DBError SetPreviewPicture(const std::vector<uint8_t>& bytes, uint32_t type);
    bool GetPreviewPicture(std::vector<uint8_t>& bytes, uint32_t& type) const;
    // Takes the other theme's base, styles and picture.
    DBError CopyFrom(const TNThemeMember& source);
    // A custom theme takes the name; a built-in one keeps its id.
    DBError Rename(const unistring& name, bool custom);
};

}
