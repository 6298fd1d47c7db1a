#pragma once

#include "Plinth/RefCountedObj.h"
#include "Trellis/TNStyle.h"
#include "Trellis/ThemeDef.h"
#include "Trellis/ThemeMetadata.h"

#include <map>
#include <string>
#include <utility>

namespace Vireo {

// A named set of styles by layout-object kind. The style of kind 0 is the
// theme's default: it holds every property of every component in the
// normal state, so every lookup through a theme ends with a value.
class TNTheme : public RefCountedObj {
public:
    TNTheme(std::string name, bool classic) : m_name(std::move(name)), m_classic(classic) {}

    const std::string& GetName() const { return m_name; }
    bool IsClassic() const { return m_classic; }
    // A classic theme redrawn with modern controls; none of the built-in
    // themes is one.
    bool IsClassicRefinedTheme() const { return false; }

    const TNStyle& GetKindStyle(uint8_t kind) const;
    void SetKindStyle(uint8_t kind, TNStyle s) { m_kinds[kind] = std::move(s); }
    // The style set for exactly this kind or type; null when none is.
    const TNStyle* FindKindStyle(uint8_t kind) const;
    // Named styles of the theme that objects may refer to.
    const TNStyle* GetNamedStyle(const std::string& name) const;
    void SetNamedStyle(const std::string& name, TNStyle s) { m_named[name] = std::move(s); }
    // The named style for an object type: the theme's styles by type (the
    // empty name is the type's own style), then the named styles above.
    const TNStyle* GetNamedStyle(const std::string& name, uint8_t type) const;
    const ThemeDef& GetStyles() const { return m_styles; }
    void SetStyles(ThemeDef styles) { m_styles = std::move(styles); }
    // A named value of the theme's metadata in a category; empty when none.
    std::string GetMetadataValue(int category, const std::string& name) const { return m_metadata.GetValue(category, name); }
    void SetMetadataValue(int category, const std::string& name, std::string value)
    {
        m_metadata.SetValue(category, name, std::move(value));
    }
    const ThemeMetadata& GetMetadata() const { return m_metadata; }

    static constexpr const char* kClassicName = "Classic";
    static constexpr const char* kModernName = "Enlightened";
    static RefCountedObjPtr<TNTheme> Classic();
    static RefCountedObjPtr<TNTheme> Modern();
    // One of the built-in themes by name; null when unknown.
    static RefCountedObjPtr<TNTheme> FindBuiltIn(const std::string& name);

private:
    std::string m_name;
    bool m_classic;
    std::map<uint8_t, TNStyle> m_kinds;
    std::map<std::string, TNStyle> m_named;
    ThemeDef m_styles;
    ThemeMetadata m_metadata;
};

}
