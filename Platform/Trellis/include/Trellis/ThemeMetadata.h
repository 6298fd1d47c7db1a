/*
 * Keeps strings in one ordered map keyed by category and name together, so the same name can stand
 * under two categories.
 */
#pragma once

#include <map>
#include <string>
#include <utility>

namespace Vireo {

// Named text values of a theme, kept by category.
class ThemeMetadata {
public:
    using Key = std::pair<int, std::string>;

    // Empty when there is none.
    std::string GetValue(int category, const std::string& name) const
    {
        auto it = m_values.find({ category, name });
        // A stored empty text reads the same as a missing one; only Values() tells them apart.
        return it == m_values.end() ? std::string() : it->second;
    }
    // Replaces the text already stored under the same pair.
    void SetValue(int category, const std::string& name, std::string value) { m_values[{ category, name }] = std::move(value); }
    const std::map<Key, std::string>& Values() const { return m_values; }
    bool IsEmpty() const { return m_values.empty(); }

    friend bool operator==(const ThemeMetadata&, const ThemeMetadata&) = default;

private:
    std::map<Key, std::string> m_values;
};

}
