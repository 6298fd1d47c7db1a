/*
 * Holds custom styles by type and name together with the names that were deleted, and converts
 * both to and from lines of tab-separated text. A ThemeDef can also serve as a set of changes:
 * Apply carries out its deletions and then copies its styles into another one. SetCustomStyle and
 * DeleteStyle keep a name from being both present and deleted. Decode goes on past damaged lines
 * and returns how many it counted.
 */
#include "Trellis/ThemeDef.h"

#include "Trellis/LayoutObject.h"

#include <vector>

namespace Vireo {

namespace {

// Tabs and line breaks are the separators of the text form, so they become a backslash and a
// letter. The backslash is doubled, or a name holding a backslash and a "t" would come back as a
// tab.
std::string Escape(std::string_view s)
{
    std::string out;
    for (char c : s) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out;
}

bool Unescape(std::string_view s, std::string& out)
{
    out.clear();
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\') {
            out += s[i];
            continue;
        }
        // A backslash at the very end has no letter to go with it and makes the text damaged. Any
        // letter other than the ones Escape writes does too.
        if (++i == s.size())
            return false;
        if (s[i] == '\\')
            out += '\\';
        else if (s[i] == 't')
            out += '\t';
        else if (s[i] == 'n')
            out += '\n';
        else
            return false;
    }
    return true;
}

// Gives at least one field, so callers can look at the first without a test. Empty fields are
// kept: "S", tab, "1", tab gives three, the last being the empty name.
std::vector<std::string_view> Fields(std::string_view line)
{
    std::vector<std::string_view> fields;
    size_t pos = 0;
    for (;;) {
        const size_t tab = line.find('\t', pos);
        fields.push_back(line.substr(pos, tab == std::string_view::npos ? std::string_view::npos : tab - pos));
        if (tab == std::string_view::npos)
            return fields;
        pos = tab + 1;
    }
}

bool ParseType(std::string_view text, uint8_t& type)
{
    long long v = 0;
    if (!LayoutAttr::ToInt(text, 0, 255, v))
        return false;
    type = uint8_t(v);
    return true;
}

}

// The pointer leads into the stored map, so deleting that style ends its use; null means there is
// no such custom style.
const TNStyle* ThemeDef::GetCustomStyle(const std::string& name, uint8_t type) const
{
    auto byType = m_styles.find(type);
    if (byType == m_styles.end())
        return nullptr;
    auto it = byType->second.find(name);
    return it == byType->second.end() ? nullptr : &it->second;
}

void ThemeDef::SetCustomStyle(const std::string& name, uint8_t type, TNStyle style)
{
    // Setting a style takes back an earlier deletion of the same name and type.
    m_deleted.erase({ type, name });
    m_styles[type][name] = std::move(style);
}

void ThemeDef::DeleteStyle(const std::string& name, uint8_t type)
{
    if (auto byType = m_styles.find(type); byType != m_styles.end()) {
        byType->second.erase(name);
        // A type whose last style goes is removed too, so m_styles keeps no empty entry for it.
        if (byType->second.empty())
            m_styles.erase(byType);
    }
    // The name is recorded even when no such style was held here, because the deletion may be
    // meant for the definition these changes are applied to.
    m_deleted.insert({ type, name });
}

ThemeDef::StyleMap ThemeDef::GetCustomStylesForType(uint8_t type) const
{
    auto it = m_styles.find(type);
    return it == m_styles.end() ? StyleMap() : it->second;
}

void ThemeDef::Apply(const ThemeDef& changes)
{
    for (const auto& [type, name] : changes.m_deleted)
        DeleteStyle(name, type);
    // DeleteStyle has just recorded each name in this object as well. The result is a finished
    // state and not a set of changes, so the record is emptied, along with deletions noted before
    // the call.
    m_deleted.clear();
    for (const auto& [type, styles] : changes.m_styles)
        for (const auto& [name, style] : styles)
            m_styles[type][name] = style;
}

// S type name: a style, its values on the V lines that follow;
// V component state property value; D type name: a deleted name.
std::string ThemeDef::Encode() const
{
    // The V lines carry no style name and belong to the S line before them, so the order of lines
    // matters.
    std::string out;
    for (const auto& [type, styles] : m_styles)
        for (const auto& [name, style] : styles) {
            out += "S\t" + std::to_string(type) + "\t" + Escape(name) + "\n";
            style.ForEach([&](TNStyle::Component c, TNStyle::State s, TNStyle::Property p, const TNStyle::Value& v) {
                out += std::string("V\t") + TNStyle::ComponentName(c) + "\t" + TNStyle::StateName(s) + "\t"
                    + TNStyle::PropertyName(p) + "\t" + Escape(TNStyle::ValueToText(v)) + "\n";
            });
        }
    for (const auto& [type, name] : m_deleted)
        out += "D\t" + std::to_string(type) + "\t" + Escape(name) + "\n";
    return out;
}

size_t ThemeDef::Decode(std::string_view text, ThemeDef& out)
{
    out.Clear();
    size_t damaged = 0;
    // The style that V lines go to, or null when there is none; a V line that comes then counts as
    // damaged.
    TNStyle* current = nullptr;
    bool skipping = false; // the values of a damaged style go with it
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t nl = text.find('\n', pos);
        const std::string_view line = text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        // A last line without a line break is still read; the position then moves to the end and
        // stops the loop.
        pos = nl == std::string_view::npos ? text.size() : nl + 1;
        if (line.empty())
            continue;
        const std::vector<std::string_view> f = Fields(line);
        uint8_t type = 0;
        std::string name;
        // The empty name is the type's own style.
        if ((f[0] == "S" || f[0] == "D") && f.size() == 3 && ParseType(f[1], type) && Unescape(f[2], name)) {
            if (f[0] == "D") {
                // The deletion may erase the style current points to, so the pointer is dropped
                // with it.
                out.DeleteStyle(name, type);
                current = nullptr;
                skipping = false;
            } else {
                // A second S line for the same name and type starts again from an empty style, so
                // the later one wins.
                out.SetCustomStyle(name, type, {});
                current = &out.m_styles[type][name];
                skipping = false;
            }
            continue;
        }
        if (f[0] == "V" && f.size() == 5) {
            // After an S line with type 300, which ParseType refuses, two well-formed V lines are
            // passed over here and the count goes up by 1, not 3.
            if (skipping)
                continue;
            auto c = TNStyle::ComponentFromName(f[1]);
            auto s = TNStyle::StateFromName(f[2]);
            auto p = TNStyle::PropertyFromName(f[3]);
            std::string valueText;
            // An unreadable escape ends up as no value, the same as text that ValueFromText does
            // not know.
            auto v = Unescape(f[4], valueText) ? TNStyle::ValueFromText(valueText) : std::nullopt;
            if (current && c && s && p && v) {
                current->Set(*c, *s, *p, std::move(*v));
                continue;
            }
        }
        ++damaged;
        if (f[0] == "S") {
            // Without this the values of the damaged style would be set on the style before it.
            current = nullptr;
            skipping = true;
        }
    }
    return damaged;
}

}
