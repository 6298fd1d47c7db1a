#pragma once

#include "DesignSurface/RenderStyle.h"

#include <boost/unordered_map.hpp>

#include <functional>
#include <memory>

namespace Vireo {
class LayoutObject;
class TNTheme;
}

// The render styles of one window, by object and by part, each under
// state << 32 | component. A style is rebuilt only when it must.
class RenderStyleManager {
public:
    using StyleMap = boost::unordered_map<uint64_t, std::shared_ptr<RenderStyle>>;
    // The style values of a component in a state.
    using ValueSource = std::function<StyleValues(Vireo::TNStyle::Component, Vireo::TNStyle::State)>;
    static constexpr uint64_t kAllObjects = ~uint64_t(0);

    RenderStyleManager();

    // objectKind 7 (oval) draws an oval box.
    std::shared_ptr<RenderStyle> GetStyleFor(uint64_t objectKey, uint8_t objectKind, const ValueSource& source,
        Vireo::TNStyle::Component component, Vireo::TNStyle::State state, const Vireo::CoordRect* rect,
        const RenderStyleContext& context, bool* created = nullptr);
    // The style of a layout object, read from its own style and the theme;
    // the context's object-kind answers come from the object.
    std::shared_ptr<RenderStyle> GetStyleFor(const Vireo::LayoutObject& object, const Vireo::TNTheme& theme,
        Vireo::TNStyle::Component component, Vireo::TNStyle::State state, const Vireo::CoordRect* rect,
        RenderStyleContext context, bool* created = nullptr);
    std::shared_ptr<RenderStyle> GetPartStyleFor(int16_t partIndex, bool partFlag, const ValueSource& source,
        Vireo::TNStyle::Component component, Vireo::TNStyle::State state, const Vireo::CoordRect* rect,
        const RenderStyleContext& context, bool* created = nullptr);

    void ObjectStyleDirtyFor(uint64_t objectKey);
    // Index -1 drops every part style.
    void PartStyleDirtyFor(int16_t partIndex, bool partFlag);

    static uint64_t StyleKey(Vireo::TNStyle::State s, Vireo::TNStyle::Component c)
    {
        return uint64_t(s) << 32 | uint64_t(c);
    }
    static uint32_t PartKey(int16_t index, bool flag) { return uint32_t(uint16_t(index)) | uint32_t(flag) << 16; }
    size_t PartCount() const { return m_parts.size(); }

private:
    std::shared_ptr<RenderStyle> GetStyleImpl(std::shared_ptr<RenderStyle>& slot, RenderBoxShape shape,
        const ValueSource& source, Vireo::TNStyle::Component component, Vireo::TNStyle::State state,
        const Vireo::CoordRect* rect, const RenderStyleContext& context, bool* created);

    boost::unordered_map<uint64_t, StyleMap> m_objects;
    boost::unordered_map<uint32_t, StyleMap> m_parts;
};
