/*
 * Caches built render styles in two maps, one keyed by object and one by part, each then keyed by
 * state and component. The lookups find or insert a slot and pass it by reference to GetStyleImpl,
 * which returns, moves or rebuilds the style in it. A cached style is not compared with its source
 * values, so after those change the matching dirty call must come before the next lookup.
 */
#include "DesignSurface/RenderStyleManager.h"

#include "Trellis/LayoutObject.h"
#include "Trellis/TNTheme.h"

RenderStyleManager::RenderStyleManager()
{
    m_objects.max_load_factor(1.0f);
    m_parts.max_load_factor(1.0f);
}

std::shared_ptr<RenderStyle> RenderStyleManager::GetStyleFor(uint64_t objectKey, uint8_t objectKind,
    const ValueSource& source, Vireo::TNStyle::Component component, Vireo::TNStyle::State state,
    const Vireo::CoordRect* rect, const RenderStyleContext& context, bool* created)
{
    // Indexing inserts an empty slot when none exists, so even a lookup that ends up returning
    // null leaves an entry behind until the object is marked dirty.
    auto& slot = m_objects[objectKey][StyleKey(state, component)];
    return GetStyleImpl(slot, objectKind == 7 ? kRenderBoxOval : kRenderBoxNormal, source, component, state, rect,
        context, created);
}

std::shared_ptr<RenderStyle> RenderStyleManager::GetStyleFor(const Vireo::LayoutObject& object,
    const Vireo::TNTheme& theme, Vireo::TNStyle::Component component, Vireo::TNStyle::State state,
    const Vireo::CoordRect* rect, RenderStyleContext context, bool* created)
{
    using K = Vireo::LayoutObject;
    uint8_t kind = object.GetKind();
    // The context is taken by value so that these kind flags can be overwritten without touching
    // the caller's copy.
    context.isObjectStyle = true;
    context.isField = kind == K::kField;
    context.isPortal = kind == K::kPortal;
    context.isSlideControl = kind == K::kSlideControl;
    context.isPopover = kind == K::kPopover;
    context.isButton = kind == K::kButton || kind == K::kPopoverButton;
    const Vireo::ObjectStyle& style = object.GetStyle();
    // Holds the style and theme by reference, which works because the source is only called before
    // this method returns and is not stored.
    ValueSource source = [&style, &theme, kind](Vireo::TNStyle::Component c, Vireo::TNStyle::State s) {
        return StyleValues::FromStyle(style, theme, kind, c, s);
    };
    // The self component feeds a build, and nothing is built without a rectangle, so the work is
    // skipped for a pure lookup.
    if (rect)
        context.selfComponent = source(Vireo::TNStyle::kSelf, state);
    return GetStyleFor(object.GetKey(), kind, source, component, state, rect, context, created);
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
    // A style built without a view counts as missing once the context has one. If there is no
    // rectangle to build from, the caller gets the slot as it is: null or the older style.
    if (!slot || (context.hasView && slot->BuiltWithoutView())) {
        if (!rect)
            return slot;
        build = true;
    } else if (rect) {
        const Vireo::CoordRect& old = slot->GetRect();
        // For a size-dependent style, going from 100x20 to 120x20 rebuilds, while a pure move only
        // updates the rectangle. That update is made in the shared object, so earlier holders see
        // it too; a rebuild leaves them with the old object.
        if (slot->IsSizeDependent() && (old.width != rect->width || old.height != rect->height))
            build = true;
        else if (old != *rect)
            slot->SetRect(*rect);
    }
    if (build) {
        // The rectangle can be dereferenced here because both paths that set build have already
        // found it non-null.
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
    // Index -1 drops the styles of all parts, whatever the flag says.
    if (partIndex == -1)
        m_parts.clear();
    else
        m_parts.erase(PartKey(partIndex, partFlag));
}
