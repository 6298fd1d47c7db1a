/*
 * Gives scroll bars their shared behaviour: a link to the owning view, wheel forwarding, and a
 * title and value that automation reads and writes as UTF-8. The owner is kept as a view ID and
 * looked up again at each use, so code here has to cope with a null owner. Values set through
 * automation end up between 0 and 1.
 */
#include "DesignSurface/TNScrollBar.h"

#include "DesignSurface/FieldTextView.h"
#include "DesignSurface/LayoutObjectView.h"
#include "DesignSurface/PortalLayoutObjectView.h"
#include "DesignSurface/TNOverlayScrollBar.h"
#include "DesignSurface/TNThemedScrollBar.h"
#include "Stratum/DBResource.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace {

constexpr int16_t kStrings = 129;
constexpr int16_t kScrollBarTitle = 1332;
constexpr Vireo::Coord kMinimumThumb = 14;

}

TNScrollBar::TNScrollBar(LayoutObjectView* owner, Vireo::TNWindowModel* window)
    : ScrollBar(window)
    , m_ownerID(owner ? owner->GetViewID() : IView::kNullViewID)
{
}

TNScrollBar* TNScrollBar::Create(LayoutObjectView* owner, Vireo::TNWindowModel* window, int32_t kind)
{
    switch (kind) {
    case kOverlay: return new TNOverlayScrollBar(owner, window);
    case kThemed: return new TNThemedScrollBar(owner, window);
    // An unknown kind yields null, so a caller has to check the result.
    default: return nullptr;
    }
}

void TNScrollBar::Init()
{
    ScrollBar::Init();
    SetMinimumThumbLength(kMinimumThumb);
}

LayoutObjectView* TNScrollBar::GetOwnerView() const
{
    return dynamic_cast<LayoutObjectView*>(IView::ViewByIDIfExists(m_ownerID));
}

void TNScrollBar::OnScrollWheel(const IScrollWheelEvent* event)
{
    if (!IsEnabled())
        return;
    // If the owner is gone or is neither a field nor a portal, both casts give null and the event
    // is dropped.
    if (auto* field = dynamic_cast<FieldTextView*>(GetOwnerView()))
        field->OnScrollWheelForScrollBar(event);
    else if (auto* portal = dynamic_cast<PortalLayoutObjectView*>(GetOwnerView()))
        portal->OnScrollWheel(event);
}

std::string TNScrollBar::Automation_GetTitleAsUTF8String() const
{
    return Vireo::DBResourceCacher::sDefaultResourceCacher->GetResourceString(kStrings, kScrollBarTitle).ToUTF8();
}

std::string TNScrollBar::Automation_GetValueAsUTF8String() const
{
    std::ostringstream out;
    out << GetValue();
    return out.str();
}

bool TNScrollBar::Automation_SetValueFromUTF8String(const std::string& text)
{
    const char* start = text.c_str();
    char* end = nullptr;
    const double value = std::strtod(start, &end);
    while (end && (*end == ' ' || *end == '\t'))
        ++end;
    // Trailing blanks are accepted but other leftovers are not: "0.5 " passes, while "0.5x", an
    // empty text and "inf" return false and leave the value as it was.
    if (end == start || *end != '\0' || !std::isfinite(value))
        return false;
    // A finite number out of range still succeeds after being pulled in: "1.7" sets 1.0.
    SetValue(std::clamp(value, 0.0, 1.0));
    return true;
}
