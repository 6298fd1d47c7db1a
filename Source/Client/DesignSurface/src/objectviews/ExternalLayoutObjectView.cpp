#include "DesignSurface/ExternalLayoutObjectView.h"

#include "DesignSurface/CSSBlockView.h"
#include "DesignSurface/ChartFocusRingView.h"
#include "DesignSurface/ExternalBrowseLayoutObjectBehavior.h"
#include "DesignSurface/ExternalChildView.h"
#include "DesignSurface/LayoutObjectBehavior.h"
#include "DesignSurface/RenderStyle.h"
#include "Stratum/DBResource.h"
#include "Trellis/ExternalLayoutObject.h"
#include "Trellis/FieldLayoutObject.h"

ExternalLayoutObjectView::ExternalLayoutObjectView() = default;

ExternalLayoutObjectView::~ExternalLayoutObjectView() = default;

bool ExternalLayoutObjectView::IsWebContainer() const
{
    const auto* field = dynamic_cast<const Vireo::FieldLayoutObject*>(GetLayoutObject());
    return field && field->ShowsInteractiveContent();
}

int32_t ExternalLayoutObjectView::GetType() const
{
    if (IsWebContainer())
        return kWebViewer;
    const auto* object = dynamic_cast<const Vireo::ExternalLayoutObject*>(GetLayoutObject());
    if (!object)
        return kOther;
    if (object->IsWebViewer())
        return kWebViewer;
    return object->GetComponent() == "chart" ? kChart : kOther;
}

CSSBlockView* ExternalLayoutObjectView::InstallComponentViews()
{
    CSSBlockView* inner = LayoutObjectView::InstallComponentViews();
    m_contents = InstallContentsComponent();
    m_child = InitChildView();
    if (m_child) {
        m_child->Init(this);
        AddChild(m_child.get());
        m_child->UpdateContent(true);
    }
    AdjustContentViewsBasedOnSelfComponent();
    return inner;
}

void ExternalLayoutObjectView::AdjustContentViewsBasedOnSelfComponent()
{
    if (!m_child)
        return;
    m_child->SetFrame(GetContentsFrame());
    auto* behavior = dynamic_cast<ExternalBrowseLayoutObjectBehavior*>(GetBehavior());
    if (ChartFocusRingView* ring = behavior ? behavior->GetFocusRing() : nullptr)
        ring->OnObservedViewGeometryChange(*this);
}

void ExternalLayoutObjectView::HandleMessage(int32_t message)
{
    LayoutObjectView::HandleMessage(message);
    if (!m_child)
        return;
    if (message != kModelChanged && message != kFieldDataChanged && message != kDoComponentLayout
        && message != kRefresh)
        return;
    const bool reload = GetType() == kChart || message == kFieldDataChanged || message == kRefresh;
    AdjustContentViewsBasedOnSelfComponent();
    m_child->UpdateContent(reload);
    m_child->UpdateText();
    NeedsDisplay();
}

bool ExternalLayoutObjectView::HasEventPriority(const IEvent*, const Vireo::CoordPoint&) const
{
    const Vireo::LayoutObject* object = GetLayoutObject();
    if (!object || object->GetOwningGroupButton())
        return false;
    return !IsLayoutMode();
}

void ExternalLayoutObjectView::InformSlideMgrOfShrinkability(DSDocSlideMgr& manager)
{
    if (GetType() != kOther)
        RememberShrinkageCommon(manager, false);
}

void ExternalLayoutObjectView::ApplySlideMgrAdjustments(DSDocSlideMgr& manager)
{
    const Vireo::LayoutObject* object = GetLayoutObject();
    if (GetType() == kOther || !object
        || !(object->GetFlags() & (Vireo::LayoutObject::kSlideLeft | Vireo::LayoutObject::kSlideUp)))
        return;
    ApplySlidingCommon(manager);
    LayoutComponentsIfNeeded(true);
}

namespace {

std::string KindName(int32_t type)
{
    return Vireo::DBResourceCacher::sDefaultResourceCacher
        ->GetResourceString(ExternalLayoutObjectView::kStrings,
            type == ExternalLayoutObjectView::kWebViewer ? ExternalLayoutObjectView::kWebViewerString
                                                         : ExternalLayoutObjectView::kChartString)
        .ToUTF8();
}

}

std::string ExternalLayoutObjectView::Automation_GetMeaningfulTitleForUserAsUTF8String() const
{
    const std::string title = LayoutObjectView::Automation_GetMeaningfulTitleForUserAsUTF8String();
    return (title.empty() ? title : title + " ") + KindName(GetType());
}

std::string ExternalLayoutObjectView::Automation_GetAutomationIdentificationAsUTF8String() const
{
    return (GetType() == kWebViewer ? "Web Viewer: " : "Chart: ") + Automation_GetFieldName().ToUTF8();
}

std::string ExternalLayoutObjectView::Automation_GetAutomationDescriptionAsUTF8String() const
{
    const std::string description = LayoutObjectView::Automation_GetAutomationDescriptionAsUTF8String();
    return description.empty() ? KindName(GetType()) : description;
}

std::string ExternalLayoutObjectView::DebugStr() const
{
    return "ExternalLayoutObjectView " + LayoutObjectView::DebugStr();
}
