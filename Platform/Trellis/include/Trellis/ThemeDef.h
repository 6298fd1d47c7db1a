#pragma once

#include "Trellis/TNStyle.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>

namespace Vireo {

// Named styles by object type (a layout-object kind or one of the
// TNStyle::ObjectType values), with the names deleted for a type. A theme
// keeps one; a layout keeps one of the changes it has not saved into its
// theme.
class ThemeDef {
public:
    using StyleMap = std::map<std::string, TNStyle>;

    const TNStyle* GetCustomStyle(const std::string& name, uint8_t type) const;
    bool HasCustomStyle(const std::string& name, uint8_t type) const { return GetCustomStyle(name, type) != nullptr; }
    // Defines (or redefines) the style; a deleted name comes back.
    void SetCustomStyle(const std::string& name, uint8_t type, TNStyle style);
    bool IsDeleted(const std::string& name, uint8_t type) const { return m_deleted.count({ type, name }) != 0; }
    // Drops the definition and marks the name deleted for the type.
    void DeleteStyle(const std::string& name, uint8_t type);
    StyleMap GetCustomStylesForType(uint8_t type) const;
    const std::map<uint8_t, StyleMap>& GetCustomStylesByType() const { return m_styles; }
    const std::set<std::pair<uint8_t, std::string>>& GetDeleted() const { return m_deleted; }
    bool IsEmpty() const { return m_styles.empty() && m_deleted.empty(); }
    void Clear() { *this = {}; }
    // The changes' definitions replace these and their deletions remove
    // them; the result keeps no deletion marks.
    void Apply(const ThemeDef& changes);

    // A line-based text form for storage.
    std::string Encode() const;
    // Reads what it can into out (emptied first); the answer is the number
    // of entries skipped as damaged.
    static size_t Decode(std::string_view text, ThemeDef& out);

    friend bool operator==(const ThemeDef&, const ThemeDef&) = default;

private:
    std::map<uint8_t, StyleMap> m_styles;
    std::set<std::pair<uint8_t, std::string>> m_deleted;
};

}
