/*
 * Shows a button from two style blocks, one for the icon and one for the text, plus a label view,
 * and keeps an attached popover in step with the button. InstallComponentViews creates the parts
 * the icon position asks for, and AdjustContentViewsBasedOnSelfComponent places them through
 * ButtonIconPositioner. HasAction decides both whether the button is disabled and whether it
 * claims events. The popover view is made on demand by GetPopoverView and follows each move or
 * resize until the button leaves the hierarchy.
 */
#include "DesignSurface/ButtonLayoutObjectView.h"

#include "DesignSurface/ButtonIconPositioner.h"
#include "DesignSurface/CSSBlockView.h"
#include "DesignSurface/DesignLayoutObjectBehavior.h"
#include "DesignSurface/IActiveObjectView.h"
#include "DesignSurface/LayoutObjectBehavior.h"
#include "DesignSurface/LayoutObjectRenderProxy.h"
#include "DesignSurface/LayoutView.h"
#include "DesignSurface/LayoutViewBuilder.h"
#include "DesignSurface/LayoutViewController.h"
#include "DesignSurface/ObjectLabelView.h"
#include "DesignSurface/PopoverLayoutObjectView.h"
#include "DesignSurface/RenderStyle.h"
#include "DesignSurface/SegmentedBarLayoutObjectView.h"
#include "Trellis/ButtonLayoutObject.h"
#include "Trellis/LayoutObjectStore.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNWindowModel.h"

#include <algorithm>
#include <cmath>

namespace {

const Vireo::ButtonLayoutObject* ButtonOf(const LayoutObjectView& view)
{
    return dynamic_cast<const Vireo::ButtonLayoutObject*>(view.GetLayoutObject());
}

}

ButtonLayoutObjectView::ButtonLayoutObjectView() = default;

ButtonLayoutObjectView::~ButtonLayoutObjectView() = default;

bool ButtonLayoutObjectView::IsSegment() const
{
    const auto* b = ButtonOf(*this);
    return b && b->IsSegment();
}

// A button step is enough for every kind. Without one, a popover button needs a popover key and
// must not itself lie in a popover, while other kinds need a script name.
bool ButtonLayoutObjectView::HasAction() const
{
    const auto* b = ButtonOf(*this);
    if (!b)
        return false;
    if (b->HasButtonStep())
        return true;
    if (b->GetKind() == Vireo::LayoutObject::kPopoverButton)
        return b->GetPopoverKey() != Vireo::LayoutObject::kNoObjectKey && !b->GetOwningPopover();
    return !b->GetScriptName().empty();
}

SegmentedBarLayoutObjectView* ButtonLayoutObjectView::GetSegmentedBarView() const
{
    if (!IsSegment())
        return nullptr;
    // Null also when the parent is some other kind of view, so callers have to check.
    return dynamic_cast<SegmentedBarLayoutObjectView*>(GetParentLayoutObjectView());
}

CSSBlockView* ButtonLayoutObjectView::InstallComponentViews()
{
    // The base call comes first because the blocks below are added to the self component, which is
    // fetched only afterwards.
    CSSBlockView* inner = LayoutObjectView::InstallComponentViews();
    const auto* b = ButtonOf(*this);
    CSSBlockView* self = GetSelfComponent();
    if (!b || !self)
        return inner;
    LayoutObjectBehavior* behavior = GetBehavior();
    // A button that would do nothing shows disabled and takes no press.
    if (behavior && !IsLayoutMode() && !HasAction())
        behavior->SetState(Vireo::TNStyle::kDisabled, true);
    if (b->GetIconPosition() != Vireo::ButtonLayoutObject::kLabelOnly) {
        // The icon block gets no event delegate; the text block takes one from the behaviour, if
        // there is a behaviour.
        m_iconBlock = Vireo::MakeRefCounted<CSSBlockView>();
        m_iconBlock->Init(this, Vireo::TNStyle::kIcon, {}, nullptr, true);
        self->AddChild(m_iconBlock.get());
    }
    if (b->GetIconPosition() != Vireo::ButtonLayoutObject::kIconOnly) {
        m_textBlock = Vireo::MakeRefCounted<CSSBlockView>();
        m_textBlock->Init(this, Vireo::TNStyle::kText, {},
            behavior ? behavior->GetEventDelegate(Vireo::TNStyle::kText) : nullptr, true);
        self->AddChild(m_textBlock.get());
        auto label = Vireo::MakeRefCounted<ObjectLabelView>(*this);
        m_textView = label;
        // The label view becomes a child of this view itself, while the two blocks are children of
        // the self component. That is why the layout sets its frame separately.
        IView::AddChild(label.get());
    }
    AdjustContentViewsBasedOnSelfComponent();
    return inner;
}

Vireo::CoordSize ButtonLayoutObjectView::MeasureLabel() const
{
    return ObjectLabelView::Measure(*this, Vireo::TNStyle::kNormal);
}

void ButtonLayoutObjectView::AdjustContentViewsBasedOnSelfComponent()
{
    const auto* b = ButtonOf(*this);
    const CSSBlockView* self = GetSelfComponent();
    if (!b || !self)
        return;
    ButtonIconPositioner::Input in;
    const RenderStyle* style = self->GetStyle();
    // The host bounds stand in until a style with a usable content rect exists.
    in.content = style && !style->GetContentRect().IsEmpty() ? style->GetContentRect() : GetHostBounds();
    // The positioner works from zero and uses only the width and height of the content, so its
    // origin is passed on as padding. Content starting at 6, 3 shifts both results by 6 and 3.
    in.padding = { in.content.left, in.content.top };
    in.iconSize = b->GetIconSize();
    in.gap = 4;
    in.textAlign = ObjectLabelView::TextAlign(*this);
    in.verticalAlign = 1;
    in.iconPosition = b->GetIconPosition();
    const uint8_t p = in.iconPosition;
    // The text size matters only when icon and label share the box, so measuring is skipped for
    // the other positions.
    if (p >= Vireo::ButtonLayoutObject::kIconAbove)
        in.textSize = MeasureLabel();
    // While the button is active the label is not trimmed to its text and keeps all the room the
    // icon leaves.
    in.editing = IsActiveView(false);
    ButtonIconPositioner(in).DoLayout(m_iconPlace, m_labelPlace);
    if (m_iconBlock)
        m_iconBlock->SetFrame(m_iconPlace);
    if (m_textBlock)
        m_textBlock->SetFrame(m_labelPlace);
    if (m_textView) {
        m_textView->SetFrame(m_labelPlace);
        // An empty place, as when the icon takes the whole width, hides the label.
        m_textView->SetVisible(!m_labelPlace.IsEmpty());
    }
}

Vireo::unistring ButtonLayoutObjectView::GetTextData(bool force)
{
    LayoutObjectRenderProxy* proxy = GetProxy();
    return proxy ? proxy->GetText(force) : Vireo::unistring();
}

void ButtonLayoutObjectView::HandleMessage(int32_t message)
{
    LayoutObjectView::HandleMessage(message);
    switch (message) {
    case kFieldDataChanged:
    case kRefresh:
        // Where icon and label share the box their places depend on the measured text, so new data
        // needs a new layout and not just a repaint.
        if (const auto* b = ButtonOf(*this); b && b->GetIconPosition() >= Vireo::ButtonLayoutObject::kIconAbove)
            ScheduleComponentLayout(true, true);
        if (m_textView)
            m_textView->NeedsDisplay();
        NeedsDisplay();
        break;
    case kPositionChanged:
    case kRowChanged:
        // The popover is placed relative to its button and must follow it.
        if (m_popover)
            m_popover->UpdateFrame();
        break;
    default:
        break;
    }
}

bool ButtonLayoutObjectView::HasEventPriority(const IEvent*, const Vireo::CoordPoint&) const
{
    const LayoutObjectBehavior* behavior = GetBehavior();
    // In layout mode the button never claims the event, whatever action it has.
    if (!behavior || IsLayoutMode())
        return false;
    return HasAction();
}

void ButtonLayoutObjectView::InformSlideMgrOfShrinkability(DSDocSlideMgr& manager)
{
    RememberShrinkageCommon(manager, true);
}

void ButtonLayoutObjectView::ApplySlideMgrAdjustments(DSDocSlideMgr& manager)
{
    const Vireo::LayoutObject* object = GetLayoutObject();
    // Shrinkability is reported for every button, but only one flagged to slide left or up is
    // adjusted.
    if (object && (object->GetFlags() & (Vireo::LayoutObject::kSlideLeft | Vireo::LayoutObject::kSlideUp)))
        ApplySlidingCommon(manager);
}

void ButtonLayoutObjectView::MoveView(const Vireo::CoordPoint& offset, const double* grid)
{
    LayoutObjectView::MoveView(offset, grid);
    // The base class moves the view first, so the popover reads the new position. A locked button
    // leaves its popover alone.
    if (m_popover && !IsLocked())
        m_popover->UpdateFrame();
}

void ButtonLayoutObjectView::SetFrame(const Vireo::CoordRect& frame)
{
    LayoutObjectView::SetFrame(frame);
    if (m_popover)
        m_popover->UpdateFrame();
}

void ButtonLayoutObjectView::OnViewOrphanedFromTopLevelHierarchy()
{
    LayoutObjectView::OnViewOrphanedFromTopLevelHierarchy();
    if (!m_popover)
        return;
    // The member gives up its reference before the removal starts, and the local one keeps the
    // popover alive until the call returns.
    Vireo::RefCountedObjPtr<PopoverLayoutObjectView> popover = std::move(m_popover);
    popover->NeedsToBeRemoved();
}

Vireo::RefCountedObjPtr<LayoutObjectView> ButtonLayoutObjectView::Clone() const
{
    // Cloning is for layout mode only; in other modes callers get null.
    if (!IsLayoutMode())
        return nullptr;
    auto clone = Vireo::MakeRefCounted<ButtonLayoutObjectView>();
    InitClone(*clone);
    return clone;
}

PopoverLayoutObjectView* ButtonLayoutObjectView::GetPopoverView(bool create)
{
    // A call that comes back here while the builder is at work gets null instead of starting a
    // second popover.
    if (m_popover || m_creatingPopover)
        return m_popover.get();
    const auto* b = ButtonOf(*this);
    LayoutObjectBehavior* behavior = GetBehavior();
    // Only a popover button with a key can have a popover, and none is built while the button is
    // the active view.
    if (!b || !behavior || b->GetKind() != Vireo::LayoutObject::kPopoverButton
        || b->GetPopoverKey() == Vireo::LayoutObject::kNoObjectKey || IsActiveView(false))
        return nullptr;
    const auto& layout = behavior->GetWindow().GetLayout();
    const Vireo::LayoutObject* popover = layout ? layout->GetObjectStore().GetObject(b->GetPopoverKey()) : nullptr;
    // The key may lead to nothing or to an object of another kind; both give null.
    if (!popover || popover->GetKind() != Vireo::LayoutObject::kPopover)
        return nullptr;
    // Without create, a view is built only for the popover the object store already holds as
    // active. With create that check is skipped.
    if (!create && layout->GetObjectStore().GetActivePopover() != popover->GetKey())
        return nullptr;
    LayoutView* lv = GetLayoutView();
    LayoutViewController* controller = lv ? lv->GetController() : nullptr;
    LayoutViewBuilder* builder = controller ? controller->GetLayoutViewBuilder() : nullptr;
    if (!builder)
        return nullptr;
    // The flag covers just the builder call, during which m_popover is still null.
    m_creatingPopover = true;
    m_popover = builder->CreateViewsForPopover(*popover, *this);
    m_creatingPopover = false;
    return m_popover.get();
}

std::string ButtonLayoutObjectView::Automation_GetMeaningfulTitleForUserAsUTF8String() const
{
    const std::string shown = Automation_GetDisplayingText().ToUTF8();
    // The text on display wins; a button showing none falls back to the base class title.
    return shown.empty() ? LayoutObjectView::Automation_GetMeaningfulTitleForUserAsUTF8String() : shown;
}

bool ButtonLayoutObjectView::Automation_IsSelected() const
{
    const LayoutObjectBehavior* behavior = GetBehavior();
    // Only segments report a selection; a checked button of another sort does not.
    return IsSegment() && behavior && behavior->HasStateOn(Vireo::TNStyle::kChecked);
}

std::string ButtonLayoutObjectView::Automation_GetButtonIdentification() const
{
    return "Button: " + std::to_string(GetViewID());
}

void ButtonLayoutObjectView::Automation_Invoke()
{
    LayoutObjectBehavior* behavior = GetBehavior();
    const auto* b = ButtonOf(*this);
    if (!behavior || !b || IsLocked())
        return;
    // A popover button opens its popover directly unless it has a button step. With a step it
    // takes the same path as other buttons, through the active object view.
    if (b->GetKind() == Vireo::LayoutObject::kPopoverButton && !b->HasButtonStep()) {
        if (PopoverLayoutObjectView* popover = GetPopoverView(true))
            popover->MakePopoverActive();
        return;
    }
    if (IActiveObjectView* active = behavior->GetActiveObjectView())
        active->DoButtonPress(*b);
}

std::vector<std::string> ButtonLayoutObjectView::Automation_GetActionNames() const
{
    if (!GetBehavior() || !ButtonOf(*this) || IsLocked())
        return {};
    return { "AXPress" };
}

bool ButtonLayoutObjectView::Automation_PerformAction(const std::string& action)
{
    // The empty list stands for a button that is locked or lacks its behaviour or object, so those
    // refuse the action. True says the action was accepted, not that the press had an effect.
    if (action != "AXPress" || Automation_GetActionNames().empty())
        return false;
    Automation_Invoke();
    return true;
}

std::string ButtonLayoutObjectView::DebugStr() const { return "ButtonLayoutObjectView " + LayoutObjectView::DebugStr(); }
