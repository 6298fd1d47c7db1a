#include "DesignSurface/RenderStyleManager.h"

RenderStyleManager::RenderStyleManager()
{
    m_objects.max_load_factor(1.0f);
    m_parts.max_load_factor(1.0f);
}

std::shared_ptr<RenderStyle> RenderStyleManager::GetStyleFor(uint64_t objectKey, uint8_t objectKind,
    const ValueSource& source, Vireo::TNStyle::Component component, Vireo::TNStyle::State state,
    const Vireo::CoordRect* rect, const RenderStyleContext& context, bool* created)
{
    auto& slot = m_objects[objectKey][StyleKey(state, component)];
    return GetStyleImpl(slot, objectKind == 7 ? kRenderBoxOval : kRenderBoxNormal, source, component, state, rect,
        context, created);
}

std::shared_ptr<RenderStyle> RenderStyleManager::GetPartStyleFor(int16_t partIndex, bool partFlag,
    const ValueSource& source, Vireo::TNStyle::Component component, Vireo::TNStyle::State state,
    const Vireo::CoordRect* rect, const RenderStyleContext& context, bool* created)
{
    auto& slot = m_parts[PartKey(partIndex, partFlag)][StyleKey(state, component)];
    return GetStyleImpl(slot, kRenderBoxNormal, source, component, state, rect, context, created);
}

std::shared_ptr<RenderStyle> RenderStyleManager::GetStyleImpl(std::shared_ptr<RenderStyle>& slot,
    RenderBoxShape shape, const ValueSource& source, Vireo::TNStyle::Component component,
    Vireo::TNStyle::State state, const Vireo::CoordRect* rect, const RenderStyleContext& context, bool* created)
{
    if (created)
        *created = false;
    bool build = false;
    if (!slot || (context.hasView && slot->BuiltWithoutView())) {
        if (!rect)
            return slot;
        build = true;
    } else if (rect) {
        const Vireo::CoordRect& old = slot->GetRect();
        if (slot->IsSizeDependent() && (old.width != rect->width || old.height != rect->height))
            build = true;
        else if (old != *rect)
            slot->SetRect(*rect);
    }
    if (build) {
        slot = std::make_shared<RenderStyle>(*rect, source(component, state), component, shape, context);
        if (created)
            *created = true;
    }
    return slot;
}

void RenderStyleManager::ObjectStyleDirtyFor(uint64_t objectKey)
{
    if (objectKey == kAllObjects)
        m_objects.clear();
    else
        m_objects.erase(objectKey);
}

void RenderStyleManager::PartStyleDirtyFor(int16_t partIndex, bool partFlag)
{
    if (partIndex == -1)
        m_parts.clear();
    else
        m_parts.erase(PartKey(partIndex, partFlag));
}
