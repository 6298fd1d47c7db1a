/*
 * Shows a container object through a lazily made renderer and one content view. The renderer's
 * layout type decides whether a content view exists at all, and CreateChildView replaces it when
 * that type changes. Data changes run through UpdateContent, which resets the renderer, checks the
 * type and refreshes the content. Layout changes only give the content a new frame. Mouse and
 * focus calls are passed on to the content if there is one.
 */
#include "DesignSurface/ContainerLayoutObjectView.h"

#include "DesignSurface/BrowseFieldLayoutObjectBehavior.h"
#include "DesignSurface/CSSBlockView.h"
#include "DesignSurface/ContainerBrowseLayoutObjectBehavior.h"
#include "DesignSurface/ContainerImageView.h"
#include "DesignSurface/LayoutObjectBehavior.h"
#include "LayoutObjectImageCacheEntryDelegate.h"
#include "DesignSurface/LayoutObjectRenderProxy.h"
#include "DesignSurface/NovaContainerRenderer.h"
#include "DesignSurface/RenderStyle.h"
#include "Trellis/LayoutObject.h"

ContainerLayoutObjectView::ContainerLayoutObjectView() = default;

ContainerLayoutObjectView::~ContainerLayoutObjectView()
{
    // The content is reference counted and may be held elsewhere, so it is detached explicitly.
    if (m_content)
        m_content->RemoveFromParent();
}

ContainerRenderer* ContainerLayoutObjectView::GetContainerRenderer()
{
    // Without a proxy the result is null and the next call tries again, so callers must check it.
    if (!m_renderer && GetProxy())
        m_renderer = std::make_unique<NovaContainerRenderer>(*GetProxy());
    return m_renderer.get();
}

CSSBlockView* ContainerLayoutObjectView::InstallComponentViews()
{
    CSSBlockView* inner = LayoutObjectView::InstallComponentViews();
    // The contents component needs the parts the base call installs, so it comes second.
    m_contents = InstallContentsComponent();
    return inner;
}

void ContainerLayoutObjectView::CreateChildView()
{
    // Makes the call valid before any layout has run.
    if (!m_contents)
        InstallComponentViews();
    ContainerRenderer* renderer = GetContainerRenderer();
    const int32_t type = renderer ? renderer->GetLayoutType() : ContainerRenderer::kLayoutUnrendered;
    // A shown placeholder draws in the placeholder state's style.
    if (LayoutObjectBehavior* behavior = GetBehavior(); behavior && renderer
        && behavior->HasStateOn(Vireo::TNStyle::kPlaceholder) != renderer->IsPlaceholderShown())
        behavior->SetState(Vireo::TNStyle::kPlaceholder, renderer->IsPlaceholderShown());
    if (m_content) {
        // The same type keeps the existing view, so callers that need fresh content must update it
        // themselves.
        if (type == m_layoutType)
            return;
        m_content->RemoveFromParent();
        m_content = nullptr;
    }
    // Remembered even when no view is made.
    m_layoutType = type;
    // With nothing to show, any earlier content is already gone and m_content stays null.
    if (type == ContainerRenderer::kLayoutUnrendered || type == ContainerRenderer::kLayoutNothing)
        return;
    m_content = Vireo::MakeRefCounted<ContainerImageView>();
    m_content->SetOwner(this);
    AddChild(m_content.get());
    // Gives the new view its frame and first contents at once.
    AdjustContentViewsBasedOnSelfComponent();
}

void ContainerLayoutObjectView::EnterContainer(const Vireo::CoordPoint& point, const IMouseButtonDownEvent* event)
{
    if (!m_content)
        CreateChildView();
    const LayoutObjectBehavior* behavior = GetBehavior();
    // Creation can leave m_content null when there is nothing to show. An active container is not
    // entered a second time.
    if (!m_content || !behavior || behavior->IsActiveObject(false))
        return;
    m_content->EnterContainer(point, event);
}

void ContainerLayoutObjectView::HandleDouleClick(const IMouseButtonDownEvent* event)
{
    if (m_content)
        m_content->HandleDouleClick(event);
}

void ContainerLayoutObjectView::UpdateChildViewState()
{
    if (m_content)
        m_content->UpdateState();
}

void ContainerLayoutObjectView::OnResignActiveView()
{
    if (m_content)
        m_content->OnResignActiveView();
}

bool ContainerLayoutObjectView::OnDragSourceDataRequest(uint32_t flavor, XInternalDragReference* drag)
{
    // Only the browse behaviour can supply container data; any other leaves the request to the
    // base class.
    if (auto* behavior = dynamic_cast<ContainerBrowseLayoutObjectBehavior*>(GetBehavior()))
        return behavior->OnDragSourceDataRequest(flavor, drag);
    return LayoutObjectView::OnDragSourceDataRequest(flavor, drag);
}

void ContainerLayoutObjectView::UpdateContent()
{
    // The reset must precede CreateChildView, which asks the renderer for the layout type and
    // would otherwise judge by the old data.
    if (m_renderer)
        m_renderer->Reset();
    CreateChildView();
    // Needed because CreateChildView returns early when the type is unchanged, as when one picture
    // replaces another.
    if (m_content)
        m_content->UpdateComponents();
    NeedsDisplay();
}

void ContainerLayoutObjectView::AdjustContentViewsBasedOnSelfComponent()
{
    if (!m_content)
        return;
    m_content->SetFrame(GetContentsFrame());
    // The components are laid out within the view's bounds, so the frame has to be set first.
    m_content->UpdateComponents();
}

void ContainerLayoutObjectView::LayoutComponentsIfNeeded(bool force)
{
    // Read before the base call, which does the pending layout and may clear the flag.
    const bool pending = GetFlags() & kComponentsNeedLayout;
    LayoutObjectView::LayoutComponentsIfNeeded(force);
    if ((!pending && !force) || !GetSelfComponent())
        return;
    CreateChildView();
    AdjustContentViewsBasedOnSelfComponent();
}

void ContainerLayoutObjectView::HandleMessage(int32_t message)
{
    LayoutObjectView::HandleMessage(message);
    // These messages can mean other content, so the renderer starts afresh. A layout message keeps
    // it and only fits the content to the new frame.
    if (message == kFieldDataChanged || message == kRefresh || message == kModelChanged)
        UpdateContent();
    else if (message == kDoComponentLayout)
        AdjustContentViewsBasedOnSelfComponent();
}

bool ContainerLayoutObjectView::HasEventPriority(const IEvent*, const Vireo::CoordPoint&) const
{
    const Vireo::LayoutObject* object = GetLayoutObject();
    if (IsLayoutMode() || !object || object->GetKind() != Vireo::LayoutObject::kField)
        return false;
    const auto* behavior = dynamic_cast<const BrowseFieldLayoutObjectBehavior*>(GetBehavior());
    if (!behavior)
        return false;
    // An active field keeps priority whatever the tests below would say.
    if (behavior->IsActiveObject(false))
        return true;
    // Inside a group button, an inactive container does not claim the event.
    if (object->GetOwningGroupButton() || !behavior->AllowFieldEntry())
        return false;
    // Matches the test in AllowHoverState, so a field with no record to hold its data claims
    // nothing unless it is global.
    return behavior->HasRecords() || behavior->IsGlobalField();
}

void ContainerLayoutObjectView::InformSlideMgrOfShrinkability(DSDocSlideMgr& manager)
{
    RememberShrinkageCommon(manager, false);
}

void ContainerLayoutObjectView::ApplySlideMgrAdjustments(DSDocSlideMgr& manager)
{
    const Vireo::LayoutObject* object = GetLayoutObject();
    if (!object || !(object->GetFlags() & (Vireo::LayoutObject::kSlideLeft | Vireo::LayoutObject::kSlideUp)))
        return;
    // Fields have their own way of sliding; other container objects share the common one.
    if (object->GetKind() == Vireo::LayoutObject::kField)
        ApplyFieldSliding(manager);
    else
        ApplySlidingCommon(manager);
    // Forced, because sliding can change the size without a layout being pending.
    LayoutComponentsIfNeeded(true);
}

std::unique_ptr<IImageCacheEntryDelegate> ContainerLayoutObjectView::CreateCacheEntryDelegate()
{
    const Vireo::LayoutObject* object = GetLayoutObject();
    // Null when there is no object or no component to take the image from.
    if (!object || !GetSelfComponent())
        return nullptr;
    return std::make_unique<LayoutObjectImageCacheEntryDelegate>(*object, *this);
}

std::string ContainerLayoutObjectView::DebugStr() const
{
    return "ContainerLayoutObjectView " + LayoutObjectView::DebugStr();
}
