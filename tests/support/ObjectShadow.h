/*
 * Builds a style source that takes the object's own style and replaces the shadow of the self
 * component, then requests the self style of every state through it. The stale mark on the
 * object's styles comes before those requests and the view's layout comes last, so the layout
 * finds the shadowed styles already made.
 */
#pragma once

// Gives an object's self component an outer box shadow in the style cache
// its views draw from, as if its style carried one, and lays out the given
// view anew so that it installs the shadow.
#include "DesignSurface/DSResources.h"
#include "DesignSurface/LayoutObjectBehavior.h"
#include "DesignSurface/LayoutObjectView.h"
#include "DesignSurface/RenderStyleManager.h"
#include "DesignSurface/StyleValues.h"
#include "Trellis/LayoutObject.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNWindowModel.h"

namespace tn::test {

struct OuterShadow {
    double offsetX = 3, offsetY = 4, blur = 4, spread = 0;
    igColor color { 0, 0, 0, 0.8f };
};

inline void GiveOuterShadow(LayoutObjectView& view, RenderStyleManager& styles, const OuterShadow& shadow = {})
{
    using S = Vireo::TNStyle;
    const Vireo::LayoutObject* object = view.GetLayoutObject();
    const Vireo::TNWindowModel& window = view.GetBehavior()->GetWindow();
    // Without an object or a layout, which supplies the theme, the call returns with nothing
    // changed.
    if (!object || !window.GetLayout())
        return;
    const Vireo::TNTheme& theme = window.GetLayout()->GetTheme();
    // The shadow is captured by value, but the theme by reference and the object by pointer, so
    // the source must not outlive either.
    const RenderStyleManager::ValueSource source = [object, &theme, shadow](S::Component c, S::State s) {
        StyleValues v = StyleValues::FromStyle(object->GetStyle(), theme, object->GetKind(), c, s);
        if (c == S::kSelf) {
            v.shadow.kind = 1;
            v.shadow.color = shadow.color;
            v.shadow.offsetX.value = shadow.offsetX;
            v.shadow.offsetY.value = shadow.offsetY;
            v.shadow.blur.value = shadow.blur;
            v.shadow.spread.value = shadow.spread;
        }
        return v;
    };
    RenderStyleContext context;
    context.userMode = window.GetUserMode();
    context.viewStyle = window.GetViewStyle();
    context.stateFlags = window.GetStateFlags();
    context.hasView = true;
    context.fileUser = &window.GetFileUser();
    context.imageData = DSThemeImageData;
    context.isField = object->GetKind() == Vireo::LayoutObject::kField;
    styles.ObjectStyleDirtyFor(object->GetKey());
    const Vireo::CoordRect rect = view.GetHostBounds();
    // Each state gets its own request, with the self component of that same state in the context,
    // so the shadow doesn't depend on the state the view is in.
    for (int state = 0; state < S::kStateCount; ++state) {
        context.selfComponent = source(S::kSelf, S::State(state));
        styles.GetStyleFor(object->GetKey(), object->GetKind(), source, S::kSelf, S::State(state), &rect, context, nullptr);
    }
    view.ScheduleComponentLayout(true, true);
    view.LayoutComponentsIfNeeded(true);
}

}
