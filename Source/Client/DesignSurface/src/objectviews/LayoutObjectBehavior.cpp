/*
 * Links a layout object to its view: it finds the object, tracks its states and answers whether it
 * is active, in the current record or in a certain part. SetState updates a bit mask, which
 * CompositeState reduces to the one state that shows, and then asks the view for a new layout
 * where the look may change. Focus follows the active object of the window's data entry model
 * through BecomeActive and ResignActive.
 */
#include "DesignSurface/LayoutObjectBehavior.h"

#include "DesignSurface/IActiveObjectView.h"
#include "DesignSurface/LayoutObjectRenderProxy.h"
#include "DesignSurface/LayoutObjectView.h"
#include "DesignSurface/LayoutView.h"
#include "DesignSurface/LayoutViewController.h"
#include "DesignSurface/PartsView.h"
#include "Stratum/DBSession.h"
#include "Trellis/DataEntryModel.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNRowSet.h"
#include "Trellis/TNSession.h"
#include "Trellis/TNWindowModel.h"

std::function<void(Vireo::TNWindowModel&, int32_t)> LayoutObjectBehavior::sErrorHandler;

// Only the object's key is kept, so GetLayoutObject looks the object up anew on each call and
// callers must expect null. The view and the window are held by reference and must outlive the
// behavior.
LayoutObjectBehavior::LayoutObjectBehavior(LayoutObjectView& view, Vireo::TNWindowModel& window,
    const Vireo::LayoutObject& object)
    : m_view(view), m_window(window), m_objectKey(object.GetKey())
{
}

LayoutObjectBehavior::~LayoutObjectBehavior() = default;

const Vireo::LayoutObject* LayoutObjectBehavior::GetLayoutObject() const
{
    if (m_objectKey == Vireo::LayoutObject::kNoObjectKey)
        return nullptr;
    const auto& layout = m_window.GetLayout();
    if (!layout)
        return nullptr;
    // A layout view showing another layout has none of this layout's objects.
    if (const LayoutView* lv = GetLayoutView(); lv && lv->GetLayoutKey() && lv->GetLayoutKey() != layout->GetKey())
        return nullptr;
    return layout->GetObjectStore().GetObject(m_objectKey);
}

int16_t LayoutObjectBehavior::GetMode() const
{
    return m_window.GetUserMode();
}

int16_t LayoutObjectBehavior::GetViewStyle() const
{
    return m_window.GetViewStyle();
}

bool LayoutObjectBehavior::IsTableView() const
{
    return GetViewStyle() == Vireo::DataEntryView::kTableView && GetMode() != Vireo::DataEntryView::kLayoutMode;
}

Vireo::CoordRect LayoutObjectBehavior::GetLayoutObjectFrame() const
{
    const Vireo::LayoutObject* object = GetLayoutObject();
    if (!object)
        return {};
    const Vireo::XRect& b = object->GetBounds();
    return { double(b.left), double(b.top), double(b.Width()), double(b.Height()) };
}

Vireo::CoordRect LayoutObjectBehavior::GetLayoutObjectUnrotatedBounds() const
{
    return GetLayoutObjectFrame();
}

void LayoutObjectBehavior::SetLayoutObjectBoundsForViewFrame(const Vireo::CoordRect& rect, bool)
{
    const auto& layout = m_window.GetLayout();
    if (!layout || !GetLayoutObject())
        return;
    // The rectangle is given as top, left, bottom, right, and the casts drop fractions: left 10.7
    // with width 50 is stored as 10 and 60.
    layout->GetObjectStore().SetBounds(m_objectKey,
        Vireo::XRect { int16_t(rect.top), int16_t(rect.left), int16_t(rect.top + rect.height),
            int16_t(rect.left + rect.width) });
}

// The mask holds one bit per state value. With hover and focus both set the result is kFocus; with
// none of the listed bits set it is kNormal.
LayoutObjectBehavior::State LayoutObjectBehavior::CompositeState(uint32_t states)
{
    // The strongest look wins: a drop target over a disabled object, then a
    // press, the checked segment or tab, focus and hover.
    for (State s : { Vireo::TNStyle::kDropTarget, Vireo::TNStyle::kDisabled, Vireo::TNStyle::kPressed,
             Vireo::TNStyle::kChecked, Vireo::TNStyle::kFocus, Vireo::TNStyle::kHover, Vireo::TNStyle::kPlaceholder })
        if ((states >> s) & 1u)
            return s;
    return Vireo::TNStyle::kNormal;
}

LayoutObjectBehavior::State LayoutObjectBehavior::GetState() const
{
    return CompositeState(m_states);
}

void LayoutObjectBehavior::SetState(State state, bool on, LayoutObjectView* view)
{
    if (!view)
        view = GetLayoutObjectView();
    const Vireo::LayoutObject* object = GetLayoutObject();
    if (!object || !view)
        return;
    // Only switching on is refused while the view takes no enter and leave events. Switching off
    // passes this test, so a hover or press set earlier can still be cleared.
    if (on && (state == Vireo::TNStyle::kHover || state == Vireo::TNStyle::kPressed)
        && !IsEnterLeaveEventReceived(Vireo::CoordPoint { -1, -1 }))
        return;
    // Read before m_states changes, because the tests below need the look the object had until
    // now.
    const State current = GetState();
    // Table view keeps the look of body objects under hover and press.
    const bool frozen = IsTableView() && state != Vireo::TNStyle::kDropTarget
        && current != Vireo::TNStyle::kDropTarget && state != Vireo::TNStyle::kFocus && !IsInHeaderOrFooter()
        && !IsInNavPart();
    if (frozen) {
        // A frozen object keeps its m_states. The call goes on to a new layout only for a view
        // whose components can differ in state.
        if (!view->CanComponentsHaveDifferentStates())
            return;
    } else {
        const uint32_t before = m_states;
        m_states = on ? (m_states | (1u << state)) : (m_states & ~(1u << state));
        const State now = CompositeState(m_states);
        const bool changed = CompositeState(before) != now;
        // Themes style every state but the normal one.
        const bool defined = current != Vireo::TNStyle::kNormal || now != Vireo::TNStyle::kNormal;
        if (changed && defined) {
            if (LayoutObjectRenderProxy* proxy = view->GetProxy())
                proxy->SetTextDirty(true);
        } else if (!view->CanComponentsHaveDifferentStates() && !changed) {
            return;
        }
    }
    if (ShouldSkipComponentLayoutForStateChange(state))
        return;
    view->ScheduleComponentLayout(true, true);
    view->UpdateForStateChange();
}

bool LayoutObjectBehavior::BecomeActive(const IEvent*)
{
    // This sets or clears: called for an object that is not the active one, it removes the focus
    // state.
    SetState(Vireo::TNStyle::kFocus, IsActiveObject(false));
    return true;
}

void LayoutObjectBehavior::ResignActive(const IEvent*)
{
    SetState(Vireo::TNStyle::kFocus, false, &m_view);
}

bool LayoutObjectBehavior::ShouldDrawIconOrScrollbar() const
{
    if (!IsTableView())
        return true;
    // In table view icons show only on the active object, apart from objects in parts outside the
    // main scroll view.
    if (IsActiveObject(false))
        return true;
    return PartKindOfObject() >= 0 && IsInPartOutsideOfMainScrollView();
}

bool LayoutObjectBehavior::IsEnterLeaveEventReceived(const Vireo::CoordPoint& point) const
{
    // The qualified call runs IView's own version without virtual dispatch, so a view that
    // forwards this question to its behavior does not loop.
    return m_view.IView::IsEnterLeaveEventReceived(point);
}

IView::CursorType LayoutObjectBehavior::GetDefaultCursor() const
{
    return m_view.IView::GetDefaultCursor();
}

void LayoutObjectBehavior::OnEndMouseTracking()
{
    if (IView* parent = m_view.GetParent(); parent && GetLayoutObject())
        parent->OnEndMouseTracking();
}

// A matching key is not enough, because one object can be shown for several records, repetitions
// and portal rows. Each check rules out another such copy, and a view that is printing does not
// count as active.
bool LayoutObjectBehavior::IsActiveObject(bool ignoreRepetition) const
{
    const Vireo::ActiveObjectBase* active = m_window.GetDataEntryModel().GetActiveObject();
    if (!active || active->GetObjectKey() != m_objectKey)
        return false;
    if (!IsCurrentRecord())
        return false;
    if (const LayoutView* lv = GetLayoutView(); lv && lv->IsPrinting())
        return false;
    const Vireo::LayoutObject* object = GetLayoutObject();
    if (!ignoreRepetition && object && object->GetKind() == Vireo::LayoutObject::kField
        && active->GetRepetition() != GetRepetition())
        return false;
    // In a portal only the view of the active object's row is active.
    return m_view.GetPortalRowOffset() == 0 || active->GetPortalRow() == m_view.GetPortalRowOffset();
}

LayoutView* LayoutObjectBehavior::GetLayoutView() const
{
    return m_view.GetLayoutView();
}

LayoutObjectRenderProxy* LayoutObjectBehavior::GetProxy() const
{
    const LayoutObjectView* view = GetLayoutObjectView();
    return view ? view->GetProxy() : nullptr;
}

IActiveObjectView* LayoutObjectBehavior::GetActiveObjectView() const
{
    const LayoutView* lv = GetLayoutView();
    LayoutViewController* controller = lv ? lv->GetController() : nullptr;
    return controller ? dynamic_cast<IActiveObjectView*>(controller->GetActiveObjectView()) : nullptr;
}

PartsView* LayoutObjectBehavior::GetPartsView() const
{
    return m_view.GetPartsView();
}

int LayoutObjectBehavior::PartKindOfObject() const
{
    const Vireo::LayoutObject* object = GetLayoutObject();
    const auto& layout = m_window.GetLayout();
    if (!object || !layout)
        return -1;
    // The root's top edge decides, so a nested object counts to the part its root starts in, even
    // if it lies lower itself. The result is -1 without an object, a layout or a part at that
    // position.
    const Vireo::LayoutObject* root = object->GetRoot();
    const int index = layout->GetPartList().PartAt((root ? root : object)->GetBounds().top);
    if (index < 0)
        return -1;
    return layout->GetPartList().GetPart(size_t(index)).GetType();
}

bool LayoutObjectBehavior::IsInHeaderOrFooter() const
{
    const int kind = PartKindOfObject();
    return kind == Vireo::LayoutPart::kHeader || kind == Vireo::LayoutPart::kFooter;
}

bool LayoutObjectBehavior::IsInNavPart() const
{
    const int kind = PartKindOfObject();
    return kind == Vireo::LayoutPart::kTopNavigation || kind == Vireo::LayoutPart::kBottomNavigation;
}

bool LayoutObjectBehavior::IsInPartOutsideOfMainScrollView() const
{
    // In form view only the navigation parts count; in other views headers and footers do as well.
    return IsInNavPart() || (GetViewStyle() != Vireo::DataEntryView::kFormView && IsInHeaderOrFooter());
}

bool LayoutObjectBehavior::HasRecords() const
{
    return m_window.GetRowCount() > 0;
}

bool LayoutObjectBehavior::IsCurrentRecord() const
{
    const PartsView* row = GetPartsView();
    // A view without a row of its own counts as current, as does any view in form view.
    if (!row || !row->HasOwnRow() || GetViewStyle() == Vireo::DataEntryView::kFormView)
        return true;
    // Record offsets run one ahead of the cursor: cursor 4 matches offset 5.
    return row->GetRecOffset() == m_window.GetCursor() + 1;
}

// Sets focus again on a view that shows the active object, and does nothing for others.
void LayoutObjectBehavior::UpdateIfActiveView()
{
    if (IsActiveObject(false))
        BecomeActive(nullptr);
}

// A code of 0 means no error and is ignored. An installed sErrorHandler replaces the session's
// handling and does not run in addition to it.
void LayoutObjectBehavior::ReportError(Vireo::TNWindowModel& window, int32_t code)
{
    if (!code)
        return;
    if (sErrorHandler) {
        sErrorHandler(window, code);
        return;
    }
    window.GetSession().HandleError(Vireo::DBError(code));
}
