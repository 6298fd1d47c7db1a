/*
 * Keeps the set of selected layout objects in step with their selected flags and views, and turns
 * clicks, marquees, drags and knob resizes into changes of that set or of object bounds. Selection
 * changes made here go through SetSelected, which lets the object's primary view decide when there
 * is one and writes the flag itself otherwise. A move or resize has three phases: a Will call
 * records starting bounds, each mouse step shifts views only, and a Did call takes an undo
 * snapshot before writing to the store. The starting bounds in m_moving are shared by all three
 * phases, so they must be called in that order. The manager also owns the overlay layers and
 * supplies the snapping code with the frames that moving edges can line up with.
 */
#include "layoutmode/SelectionPropMgr.h"
#include "layoutmode/SelectionViewManager.h"

#include "layoutmode/LAY_TextObject.h"
#include "dialogs/CTNDialog.h"
#include "dialogs/TNError.h"

#include "docwindow/ControlMgr.h"
#include "layoutmode/CFormatPainter.h"
#include "layoutmode/LAY_ContextMenu.h"

#include "docwindow/DocViewController.h"
#include "docwindow/GridView.h"
#include "docwindow/NovaLayoutViewController.h"
#include "docwindow/TNDocWindow.h"
#include "docwindow/DynamicTooltip.h"
#include "docwindow/ExplicitLayoutWidthView.h"
#include "layoutmode/DynamicGuideLayer.h"
#include "StaticGuideLayer.h"
#include "layoutmode/TabOrderLayer.h"
#include "layoutmode/LAY_TabOrder.h"
#include "layoutmode/GuideViewManager.h"
#include "layoutmode/LMU_Command.h"
#include "layoutmode/LayoutSelection.h"
#include "layoutmode/PAGE.h"
#include "layoutmode/IContextualHUD.h"
#include "layoutmode/PartManager.h"
#include "layoutmode/PropGroup.h"
#include "layoutmode/RulerUnits.h"
#include "layoutmode/SelectionKnobView.h"
#include "layoutmode/SelectionLayer.h"

#include "DesignSurface/FieldTextView.h"
#include "DesignSurface/FrontLayerContainerView.h"
#include "DesignSurface/GroupLayoutObjectView.h"
#include "DesignSurface/SelectionGlowLayer.h"
#include "DesignSurface/ITextBaselineAlignable.h"
#include "DesignSurface/LayoutObjectBehavior.h"
#include "DesignSurface/LayoutObjectView.h"
#include "DesignSurface/LayoutView.h"
#include "AppKit/NSNumberFormatter.h"
#include "Lattice/IEvent.h"
#include "Plinth/ParamText.h"
#include "framework/XResString.h"
#include "Trellis/ButtonLayoutObject.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/LayoutObjectStore.h"
#include "Trellis/LayoutPartList.h"
#include "Trellis/StyleObjectType.h"
#include "Trellis/TNLayout.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// The view's first text baseline in the layout view's coordinates, for
// views whose text has one.
bool FirstBaselineInLayout(const LayoutObjectView* view, const LayoutView& lv, Vireo::Coord& y)
{
    // A null view casts to null and reports no baseline, which GetTextBaseline relies on when an
    // object has no view. The output is written only on success, so a caller can preset it with a
    // value meaning "none".
    const auto* text = dynamic_cast<const ITextBaselineAlignable*>(view);
    Vireo::Coord local = 0;
    if (!text || !text->GetFirstBaselinePosition(local))
        return false;
    y = view->ConvertPointToView({ 0, local }, &lv).y;
    return true;
}

// The view's frame for snapping and dynamic guides, in the layout view's
// coordinates; empty when it has none.
Vireo::CoordRect DynamicGuideFrameIn(const LayoutObjectView& view, const LayoutView& lv, bool useKnobFrames)
{
    const Vireo::CoordRect frame = view.GetDynamicGuideFrame(useKnobFrames);
    const IView* parent = view.GetParent();
    if (!parent || (frame.width <= 0 && frame.height <= 0))
        return {};
    // The guide frame is expressed in the parent's coordinates, so the conversion starts from the
    // parent and not from the view itself. A view without a parent therefore has no usable frame.
    return parent->ConvertRectToView(frame, &lv);
}

// Which of a text object's positions others line up with: an edge with a
// drawn border (style above 2) and the edges and centre its text sits
// against; a size only where both of its borders are drawn.
unsigned int TextMatchEligibility(const Vireo::LayoutObject& object, const Vireo::TNLayout& layout)
{
    using S = Vireo::TNStyle;
    using M = SnappingManager::MatchObject;
    // Reads the property as it takes effect from the object's own style and the theme. A property
    // set in neither comes back as an empty string, so an unset border style counts as 0 and is
    // not drawn.
    auto text = [&](S::Property p) {
        return Vireo::StyleObjectType::GetEffective<std::string>(object.GetStyle(), layout.GetTheme(), object.GetKind(),
            S::kSelf, S::kNormal, p).value_or(std::string());
    };
    auto drawn = [&](S::Property p) { return std::atoi(text(p).c_str()) > 2; };
    const bool left = drawn(S::kBorderLeftStyle), right = drawn(S::kBorderRightStyle);
    const bool top = drawn(S::kBorderTopStyle), bottom = drawn(S::kBorderBottomStyle);
    const std::string align = text(S::kTextAlign), vertical = text(S::kTextVerticalAlign);
    unsigned int eligible = 0;
    // Each position occupies the bit of its own number, while width and height are added below as
    // ready-made masks. A borderless text aligned left with no vertical alignment gets just the
    // left and top bits, because a missing vertical alignment is treated as top.
    auto set = [&](int pos, bool on) { eligible |= on ? 1u << pos : 0u; };
    set(SnappingManager::kLeft, left || align == "left");
    set(SnappingManager::kRight, right || align == "right");
    set(SnappingManager::kHCentre, align == "center");
    set(SnappingManager::kTop, top || vertical.empty() || vertical == "top");
    set(SnappingManager::kBottom, bottom || vertical == "bottom");
    set(SnappingManager::kVCentre, vertical == "middle");
    if (left && right)
        eligible |= M::kWidth;
    if (top && bottom)
        eligible |= M::kHeight;
    return eligible;
}

// Serves as the right-hand limit for moves and as the fallback when there is no layout or layout
// view to measure. It lies below 32767, so bounds kept within it fit the 16-bit coordinates of
// XRect.
constexpr double kLayoutLimit = 32000;
constexpr int32_t kGridMajor = 104;
constexpr uint16_t kGridMinor = 8;
// The inspector's sub-object type of a button bar's segments.
constexpr int32_t kSegmentSubObject = 40;
// The constructor registers for these properties and the destructor unregisters from the same
// list, so a name added here is paired without further work. Update must then handle it too, since
// names it doesn't recognise are ignored.
constexpr const char* kFollowedProperties[] = { PropBase::kSelectionChanged, PropBase::kHUDContextMayHaveChanged,
    PropBase::kObjectSubTypeSelectedIndex };

// The manager whose panel a modal run closes.
SelectionViewManager* sHUDOwner = nullptr;

// Several windows may each have a manager, but the dialog closer is shared. Only the manager that
// currently owns it may clear it, otherwise destroying one window would disable the closer of
// another's panel.
void ReleaseHUDCloser(const SelectionViewManager* manager)
{
    if (sHUDOwner != manager)
        return;
    sHUDOwner = nullptr;
    CTNDialog::SetContextualHUDCloser(nullptr);
}

}

// The layers are created before the stored selection is read, and the property registrations come
// last, so notifications reach a manager whose layers and selection already exist.
SelectionViewManager::SelectionViewManager(TNDocWindow& window)
    : m_window(window), m_snapping(std::make_unique<SnappingManager>(window, *this)),
      m_parts(std::make_unique<PartManager>(window, *this))
{
    CreateLayersForView();
    for (int32_t code = SelectionKnob::kTopLeft; code < SelectionKnob::kKnobCount; ++code)
        m_knobs.push_back({ code, true, false, {} });
    SelectionRestored();
    for (const char* key : kFollowedProperties)
        window.GetSelectionPropMgr().GetPropGroup().GetProp(key)->Register(this, true, nullptr);
}

// Unregistering comes first so that no property change reaches a manager being torn down. The
// closer is released because its static owner pointer would otherwise outlive this object, and the
// layers lose their delegates last.
SelectionViewManager::~SelectionViewManager()
{
    for (const char* key : kFollowedProperties)
        m_window.GetSelectionPropMgr().GetPropGroup().GetProp(key)->UnRegister(this);
    if (m_contextualHUD)
        m_contextualHUD->SelectionChanged();
    ReleaseHUDCloser(this);
    DestroyLayersForView();
}

// Calling this again replaces the whole set, because the old layers are detached first. The new
// layers have no parent yet; placing them in the view tree is a separate step.
void SelectionViewManager::CreateLayersForView()
{
    DestroyLayersForView();
    m_selectionLayer = Vireo::MakeRefCounted<SelectionLayer>();
    m_selectionLayer->Init(this, this, this);
    m_glowLayer = Vireo::MakeRefCounted<SelectionGlowLayer>();
    m_glowLayer->Init(this);
    m_deviceGuideLayer = Vireo::MakeRefCounted<StaticGuideLayer>();
    m_printColumnLayer = Vireo::MakeRefCounted<StaticGuideLayer>();
    m_staticGuideLayer = Vireo::MakeRefCounted<StaticGuideLayer>();
    m_guideLayer = Vireo::MakeRefCounted<DynamicGuideLayer>();
    m_guideLayer->Init(this);
    m_grid = Vireo::MakeRefCounted<GridView>();
    m_grid->Init(kGridMajor, kGridMinor);
    m_widthView = Vireo::MakeRefCounted<ExplicitLayoutWidthView>();
    m_widthView->Init(this);
    // It lies right of the layout, outside the layout view's bounds.
    m_widthView->SetClippedByParent(false);
    m_widthView->SetDefaultCursor(IView::kCursorVerticalRuler);
    m_widthView->SetDefaultCursorEnabled(true);
}

// The layers are reference counted and may live on in someone else's hands, so their back pointers
// to this manager are cleared before the references are dropped. Null layers are skipped, which
// lets the very first CreateLayersForView call run through here.
void SelectionViewManager::DestroyLayersForView()
{
    // The layers' views lose their delegate with this manager.
    if (m_selectionLayer)
        m_selectionLayer->Init(nullptr, nullptr, nullptr);
    if (m_glowLayer)
        m_glowLayer->Init(nullptr);
    if (m_guideLayer)
        m_guideLayer->Init(nullptr);
    if (m_widthView)
        m_widthView->Init(nullptr);
    // The column handle's delegate goes with this manager.
    if (m_printColumnLayer)
        while (!m_printColumnLayer->GetChildren().empty())
            m_printColumnLayer->GetChildren().back()->RemoveFromParent();
    // Takes the member by reference so that it ends up null. A second call then finds nothing to
    // detach.
    const auto release = [](auto& layer) {
        if (layer)
            layer->RemoveFromParent();
        layer = nullptr;
    };
    release(m_selectionLayer);
    release(m_glowLayer);
    release(m_deviceGuideLayer);
    release(m_printColumnLayer);
    release(m_staticGuideLayer);
    release(m_guideLayer);
    release(m_grid);
    release(m_widthView);
}

IView* SelectionViewManager::GetPartLabelLayer() const { return m_parts->GetLabelLayer(); }

IView* SelectionViewManager::GetDeviceGuideLayer() const { return m_deviceGuideLayer.get(); }

IView* SelectionViewManager::GetPrintColumnLayer() const { return m_printColumnLayer.get(); }

IView* SelectionViewManager::GetStaticGuideLayer() const { return m_staticGuideLayer.get(); }

// Does nothing until the window has a layout view. It runs again whenever an object joins the
// selection, so each step has to tolerate layers that are already in place.
void SelectionViewManager::InstallViews()
{
    LayoutView* lv = GetLayoutView();
    if (!lv)
        return;
    // Only the form view's builder places the layers; over rows they are
    // laid over the layout view here.
    if (lv->GetFrontLayerContainer())
        FitLayersToLayoutView(*lv);
    else
        InstallLayersOverLayoutView(*lv);
    for (int32_t code = SelectionKnob::kTopLeft; code < SelectionKnob::kKnobCount; ++code)
        if (SelectionKnobView* knob = GetKnob(code))
            knob->SetEventView(lv);
    UpdateKnobs();
}

// Stacking follows the order of the AddChild calls. Each layer is removed from its old parent
// before being added, so a repeated call puts it back at its proper height instead of leaving it
// where an earlier call had placed it. Moving a block up or down here changes what is drawn over
// what.
void SelectionViewManager::InstallLayersOverLayoutView(LayoutView& lv)
{
    // From the bottom: the grid, the print columns, the part lines and
    // page breaks, the placed guides, the dynamic guides, the selection's
    // glow, and on top the marquee, drag frames, knobs and gradient
    // handles.
    const Vireo::CoordRect bounds = lv.GetBounds();
    // This layer is only detached on this path and is not added again below. The placed guides are
    // put back by the guide view manager's ReInstallGuideViews call.
    m_staticGuideLayer->RemoveFromParent();
    m_grid->RemoveFromParent();
    lv.AddChild(m_grid.get());
    m_grid->UpdateView(m_window);
    m_widthView->RemoveFromParent();
    lv.AddChild(m_widthView.get());
    m_printColumnLayer->RemoveFromParent();
    lv.AddChild(m_printColumnLayer.get());
    m_printColumnLayer->SetFrame(bounds);
    m_parts->ReInstallPrintColumns(*m_printColumnLayer);
    m_parts->InstallPartLines(lv);
    m_parts->InstallPageBreaks(lv);
    m_parts->InstallLayoutBadges(lv);
    m_parts->InstallPartLabels();
    m_snapping->GetGuideViewManager()->ReInstallGuideViews();
    SetupExplicitLayoutWidthViewFrame();
    m_deviceGuideLayer->RemoveFromParent();
    lv.AddChild(m_deviceGuideLayer.get());
    m_deviceGuideLayer->SetFrame(bounds);
    m_guideLayer->RemoveFromParent();
    lv.AddChild(m_guideLayer.get());
    m_guideLayer->SetFrame(bounds);
    m_glowLayer->RemoveFromParent();
    lv.AddChild(m_glowLayer.get());
    m_glowLayer->SetFrame(bounds);
    m_selectionLayer->RemoveFromParent();
    lv.AddChild(m_selectionLayer.get());
    m_selectionLayer->SetFrame(bounds);
    LAY_ReinstallTabOrderLayer(m_window, lv);
    // Zero marks the snapping match maps as stale, so the next ReCalcDynamicGuidesMatchMapIfNeed
    // call rebuilds them for the new arrangement.
    m_visibleAreaFlags = 0;
}

// The container takes the layout view's bounds, and the layers inside it then take the container's
// own bounds, so both steps are needed after a size change. A layer that currently sits under some
// other parent is left alone, as these bounds would be in the wrong coordinates for it.
void SelectionViewManager::FitLayersToLayoutView(LayoutView& lv)
{
    // The builder placed the layers before the layout view took its size.
    if (FrontLayerContainerView* container = lv.GetFrontLayerContainer()) {
        container->SetFrame(lv.GetBounds());
        const Vireo::CoordRect bounds = container->GetBounds();
        IView* const layers[] = { m_printColumnLayer.get(), m_glowLayer.get(), m_deviceGuideLayer.get(),
            m_staticGuideLayer.get(), m_selectionLayer.get(), m_guideLayer.get(), LAY_GetTabOrderLayer() };
        for (IView* layer : layers)
            if (layer && layer->GetParent() == container)
                layer->SetFrame(bounds);
    }
    if (m_grid->GetParent())
        m_grid->UpdateView(m_window);
    SetupExplicitLayoutWidthViewFrame();
    m_visibleAreaFlags = 0;
}

// Measures the views as they stand on screen, so during a drag it follows the shifted views while
// the stored bounds are still the old ones. The ruler highlight uses it for that reason. Objects
// without a view are left out, and an empty selection gives a default rectangle.
Vireo::CoordRect SelectionViewManager::GetSelectionFrame() const
{
    LayoutView* lv = GetLayoutView();
    Vireo::CoordRect r;
    // Tells "nothing yet" apart from a zero-sized frame. Without it the union would start from the
    // default rectangle and could stretch to the origin.
    bool any = false;
    for (Vireo::LayoutObject::Key key : m_selected) {
        LayoutObjectView* view = lv ? ViewOf(key) : nullptr;
        if (!view)
            continue;
        const Vireo::CoordRect frame = view->ConvertRectToView(view->GetBounds(), lv);
        r = any ? r.Union(frame) : frame;
        any = true;
    }
    return r;
}

// Runs for both the press and the release. The press remembers the point and marks the selection
// on the rulers; the release removes the marks and is the moment the format painter applies its
// style, so one click applies it once.
void SelectionViewManager::ObjectClicked(LayoutObjectView&, const Vireo::CoordPoint& point, bool down)
{
    if (down)
        m_lastMouseDown = point;
    if (down)
        PAGE_TrackRulerHilite(m_window, GetSelectionFrame());
    else
        PAGE_HideRulerHilite(m_window);
    // The format painter gives the clicked object the copied style.
    if (!down && m_window.GetControlMgr().GetCurrentTool() == ControlMgr::kFormatPainterTool)
        CFormatPainter::Shared().ApplyAttributes(m_window);
}

void SelectionViewManager::ObjectDoubleClicked(LayoutObjectView& view)
{
    // The lock is tested before WillModifyLayout because that call opens the layout for editing. A
    // double click on a locked object thus has no such side effect.
    const Vireo::LayoutObject* object = view.GetLayoutObject();
    if (!object || object->HasFlag(Vireo::LayoutObject::kLocked) || !WillModifyLayout())
        return;
    if (Vireo::Error e = LAY_EnterLayoutText(m_window, object->GetKey(), false, true))
        TNError::HandleError(TNError(e));
}

void SelectionViewManager::ObjectContextClicked(LayoutObjectView& view, const Vireo::CoordPoint& point)
{
    m_window.DoLayoutObjectContextMenu(view, point);
}

void SelectionViewManager::LayoutContextClicked(const Vireo::CoordPoint& point)
{
    LAY_DisplayContextMenu(m_window, Vireo::LayoutObject::kNoObjectKey, point);
}

LayoutView* SelectionViewManager::GetLayoutView() const
{
    DocViewController* doc = m_window.GetDocViewController();
    return doc ? doc->GetLayoutView() : nullptr;
}

Vireo::LayoutObjectStore* SelectionViewManager::GetStore() const
{
    const auto& layout = m_window.GetLayout();
    return layout ? &layout->GetObjectStore() : nullptr;
}

// Clears the flags in the store but leaves m_selected as it is. The returned keys can be handed to
// SetSelectedFlags later to put the same flags back.
std::vector<Vireo::LayoutObject::Key> SelectionViewManager::ClearSelectedFlags(Vireo::LayoutObjectStore& store)
{
    std::vector<Vireo::LayoutObject::Key> keys;
    for (size_t i = 0; i < store.Count(); ++i) {
        const Vireo::LayoutObject& object = store.GetObjectAt(i);
        if (object.HasFlag(Vireo::LayoutObject::kSelected))
            keys.push_back(object.GetKey());
    }
    for (Vireo::LayoutObject::Key key : keys)
        store.GetObject(key)->SetFlags(store.GetObject(key)->GetFlags() & ~uint32_t(Vireo::LayoutObject::kSelected));
    return keys;
}

// Keys whose objects have since been deleted are skipped, so a list saved earlier may still be
// used after the layout has changed.
void SelectionViewManager::SetSelectedFlags(Vireo::LayoutObjectStore& store,
    const std::vector<Vireo::LayoutObject::Key>& keys)
{
    for (Vireo::LayoutObject::Key key : keys)
        if (Vireo::LayoutObject* object = store.GetObject(key))
            object->SetFlags(object->GetFlags() | Vireo::LayoutObject::kSelected);
}

// Finds the one view that stands for an object even when the object is drawn repeatedly. A
// registry answer is accepted only if it is the primary repetition and really shows this key;
// otherwise the tree is searched. The result may be null, and callers are expected to test for it.
LayoutObjectView* SelectionViewManager::ViewOf(Vireo::LayoutObject::Key key) const
{
    // The layout view's registry answers at once for most objects; the walk
    // finds the primary view of the others.
    LayoutView* lv = GetLayoutView();
    if (auto* view = lv ? dynamic_cast<LayoutObjectView*>(lv->GetView(key, 1)) : nullptr)
        if (view->GetBehavior() && view->GetBehavior()->IsPrimaryRepetition() && view->GetLayoutObject()
            && view->GetLayoutObject()->GetKey() == key)
            return view;
    // The traversal can't be stopped early, so this variable also acts as the stop sign: once it
    // is set, later views return at once and the first match is kept.
    LayoutObjectView* found = nullptr;
    IView::TraverseViewAndDescendants(lv, [&](IView* v) {
        auto* view = dynamic_cast<LayoutObjectView*>(v);
        if (found || !view || !view->GetBehavior() || !view->GetBehavior()->IsPrimaryRepetition())
            return;
        const Vireo::LayoutObject* object = view->GetLayoutObject();
        if (object && object->GetKey() == key)
            found = view;
    });
    return found;
}

// Two routes lead to the same state. With a primary view, the view is asked and m_selected is then
// set from the flag it leaves behind, so a refused selection is not recorded. Without one, the
// flag and the set are written directly. Both change m_selected, so callers must not be iterating
// over that set.
void SelectionViewManager::SetSelected(Vireo::LayoutObject::Key key, bool selected)
{
    // The inspector reads the selection again once it has changed.
    struct Stale {
        TNDocWindow& window;
        ~Stale() { window.GetSelectionPropMgr().PropertiesMayHaveChanged(false); }
    } stale { m_window };
    // The guard object declared above notifies the inspector when the function returns, which
    // covers every exit below and comes after the flag and the set have been updated.
    Vireo::LayoutObjectStore* store = GetStore();
    Vireo::LayoutObject* object = store ? store->GetObject(key) : nullptr;
    if (LayoutObjectView* view = ViewOf(key)) {
        view->SelectObject(selected, false);
        // The selection follows the object, also where the view had no delegate.
        if (object && object->HasFlag(Vireo::LayoutObject::kSelected))
            m_selected.insert(key);
        else
            m_selected.erase(key);
        return;
    }
    if (!object)
        return;
    // The new value is built from the current flags, so turning selection on or off leaves bits
    // such as the lock untouched.
    const uint32_t flags = object->GetFlags();
    store->SetFlags(key, selected ? (flags | Vireo::LayoutObject::kSelected) : (flags & ~uint32_t(Vireo::LayoutObject::kSelected)));
    if (selected)
        m_selected.insert(key);
    else
        m_selected.erase(key);
}

bool SelectionViewManager::IsSubObjectSelected(int32_t subObject) const
{
    return m_window.GetSelectionPropMgr().IsSubObjectSelected(subObject);
}

void SelectionViewManager::SetContextualHUD(IContextualHUD* hud)
{
    m_contextualHUD = hud;
    if (!hud) {
        ReleaseHUDCloser(this);
        return;
    }
    sHUDOwner = this;
    // The callback looks up the owner when it runs and does not hold on to this manager. If
    // another window's panel has taken over by then, that panel is closed; if the owner has gone,
    // nothing happens.
    CTNDialog::SetContextualHUDCloser([] {
        if (sHUDOwner)
            sHUDOwner->CloseContextualHUDIfExists();
    });
}

void SelectionViewManager::CloseContextualHUDIfExists()
{
    if (m_contextualHUD)
        m_contextualHUD->Close();
}

// Handles two unrelated jobs. Selection and context changes are passed on to the open panel, if
// there is one. A change of sub-object type makes sure that each selected button bar has a
// selected segment once the inspector is showing segments.
void SelectionViewManager::Update(Vireo::NotificationSubject* subject, void*)
{
    // The cast depends on this manager being registered with properties only. Registering it with
    // another kind of subject would need a check here.
    const std::string& name = static_cast<Prop*>(subject)->GetName();
    if (name == PropBase::kSelectionChanged || name == PropBase::kHUDContextMayHaveChanged) {
        if (!m_contextualHUD)
            return;
        if (name == PropBase::kSelectionChanged)
            m_contextualHUD->SelectionChanged();
        else
            m_contextualHUD->ContextMayHaveChanged();
        return;
    }
    Vireo::LayoutObjectStore* store = GetStore();
    if (name != PropBase::kObjectSubTypeSelectedIndex || !store || !IsSubObjectSelected(kSegmentSubObject))
        return;
    // The segments to select are gathered first because SetSelected changes m_selected, which the
    // loop walks. For a bar with segments 11, 12 and 13, none selected, 11 is recorded; if 12 is
    // already selected, the bar is left alone.
    std::vector<Vireo::LayoutObject::Key> firsts;
    for (Vireo::LayoutObject::Key key : m_selected) {
        const Vireo::LayoutObject* bar = store->GetObject(key);
        if (!bar || bar->GetKind() != Vireo::LayoutObject::kSegmentedBar)
            continue;
        const std::vector<Vireo::LayoutObject::Key> segments = store->GetChildren(key);
        const bool anySelected = std::any_of(segments.begin(), segments.end(), [&](Vireo::LayoutObject::Key s) {
            const Vireo::LayoutObject* segment = store->GetObject(s);
            return segment && segment->HasFlag(Vireo::LayoutObject::kSelected);
        });
        if (!segments.empty() && !anySelected)
            firsts.push_back(segments.front());
    }
    for (Vireo::LayoutObject::Key first : firsts)
        SetSelected(first, true);
}

// Limits the inspector's chosen style state to what the given object can show. With a null object
// the raw state is returned.
Vireo::TNStyle::State SelectionViewManager::GetState(const Vireo::LayoutObject* object) const
{
    using LO = Vireo::LayoutObject;
    if (!object)
        return m_state;
    const uint8_t kind = object->GetKind();
    const auto* button = dynamic_cast<const Vireo::ButtonLayoutObject*>(object);
    const auto* field = dynamic_cast<const Vireo::FieldLayoutObject*>(object);
    const bool checkable = kind == LO::kTabPanel || kind == LO::kSlidePanel || kind == LO::kSlideControl
        || (button && button->IsSegment())
        || (field
            && (field->GetDisplayType() == Vireo::FieldLayoutObject::kCheckBoxSet
                || field->GetDisplayType() == Vireo::FieldLayoutObject::kRadioButtonSet));
    // The checked state exists only for panels, slide controls, bar segments and check box or
    // radio button fields. Asking for a plain text object while m_state is checked therefore
    // yields normal.
    if (m_state == Vireo::TNStyle::kChecked && !checkable)
        return Vireo::TNStyle::kNormal;
    // A slide control counts as checkable, but not for its own body: with the component set to
    // kSelf it shows the normal state, and other components keep m_state.
    if (kind == LO::kSlideControl && m_component == Vireo::TNStyle::kSelf)
        return Vireo::TNStyle::kNormal;
    return m_state;
}

void SelectionViewManager::ClearSelection()
{
    // Works on a copy because SetSelected removes keys from m_selected as it goes. The flag sweep
    // further down then catches objects that were flagged in the store without being in the set.
    const std::set<Vireo::LayoutObject::Key> keys = m_selected;
    for (Vireo::LayoutObject::Key key : keys)
        SetSelected(key, false);
    m_selected.clear();
    m_selectedPanels.clear();
    m_state = Vireo::TNStyle::kNormal;
    m_component = Vireo::TNStyle::kSelf;
    // Forgetting this rectangle makes the next duplicate start again with the standard offset
    // instead of repeating an earlier distance.
    m_lastDuplicateRect = {};
    if (Vireo::LayoutObjectStore* store = GetStore())
        ClearSelectedFlags(*store);
    UpdateKnobs();
}

void SelectionViewManager::SelectAll()
{
    Vireo::LayoutObjectStore* store = GetStore();
    if (!store)
        return;
    // A tab or slide control is selected through the panel it shows; a
    // popover is only ever selected alone, so it is left out.
    std::set<Vireo::LayoutObject::Key> keys;
    for (Vireo::LayoutObject::Key key : store->GetTopLevelObjects()) {
        const uint8_t kind = store->GetObject(key)->GetKind();
        if (kind == Vireo::LayoutObject::kPopover)
            continue;
        const bool panels = kind == Vireo::LayoutObject::kTabControl || kind == Vireo::LayoutObject::kSlideControl;
        // When a control has no active panel, the key is zero and the control itself is taken
        // instead.
        const Vireo::LayoutObject::Key panel = panels ? store->GetActivePanel(key) : Vireo::LayoutObject::kNoObjectKey;
        keys.insert(panel ? panel : key);
    }
    SetSelection(keys);
}

// Applies only the difference between the old and new sets, so objects in both are not deselected
// and selected again. Keys without an object in the store are ignored.
void SelectionViewManager::SetSelection(const std::set<Vireo::LayoutObject::Key>& keys)
{
    Vireo::LayoutObjectStore* store = GetStore();
    if (!store)
        return;
    // Deselecting comes before selecting because MayJoinSelection judges a newcomer by what is
    // still selected. With the order reversed, an object inside a popover would be refused while
    // outside objects from the old selection remained.
    const std::set<Vireo::LayoutObject::Key> current = m_selected;
    for (Vireo::LayoutObject::Key key : current)
        if (!keys.count(key))
            SetSelected(key, false);
    for (Vireo::LayoutObject::Key key : keys)
        if (!m_selected.count(key) && store->GetObject(key))
            SetSelected(key, true);
    UpdateKnobs();
    m_window.GetSelectionPropMgr().AnalyzeSelection(false);
}

// Repeated pastes of the same size step down and right by 9. Pasting a 100 by 50 rectangle at (20,
// 30) for the first time gives offset (0, 0) and remembers (29, 39); pasting it again gives (9, 9)
// and remembers (38, 48). Only the size is compared, so different content of equal size continues
// the same cascade.
Vireo::CoordPoint SelectionViewManager::GetCascadingPasteOffset(const Vireo::CoordRect& rect)
{
    constexpr double kStep = 9;
    const Vireo::CoordPoint size { rect.width, rect.height };
    const bool again = m_lastPasteSize.x == size.x && m_lastPasteSize.y == size.y;
    const Vireo::CoordPoint origin = again ? m_nextPastePoint : Vireo::CoordPoint { rect.left, rect.top };
    m_lastPasteSize = size;
    m_nextPastePoint = { origin.x + kStep, origin.y + kStep };
    return { origin.x - rect.left, origin.y - rect.top };
}

// Prepares the next paste. With cascade, the size is remembered, so a paste of that size already
// lands 9 away from the copied original. Without it, the remembered size is zero, so content that
// has any extent is pasted at its own position and starts a new cascade.
void SelectionViewManager::SetCopySelectionPoint(const Vireo::CoordRect& rect, bool cascade)
{
    constexpr double kStep = 9;
    m_lastPasteSize = cascade ? Vireo::CoordPoint { rect.width, rect.height } : Vireo::CoordPoint {};
    m_nextPastePoint = { rect.left + kStep, rect.top + kStep };
}

// Repeats the distance by which the user moved the last duplicate. A rectangle at (10, 10) is
// remembered and gives (9, 9); if the copy is then dragged to (60, 10) and duplicated, the
// distance from the remembered rectangle gives (50, 0). A change of size starts over.
Vireo::CoordPoint SelectionViewManager::GetCascadingDuplicateOffset(const Vireo::CoordRect& rect)
{
    constexpr double kFirstOffset = 9;
    const Vireo::CoordRect& last = m_lastDuplicateRect;
    if (last.IsEmpty() || last.width != rect.width || last.height != rect.height)
        m_lastDuplicateRect = rect;
    const Vireo::CoordPoint d { rect.left - m_lastDuplicateRect.left, rect.top - m_lastDuplicateRect.top };
    if (d.x == 0 && d.y == 0)
        return { kFirstOffset, kFirstOffset };
    return d;
}

// Drops the manager's own records without touching the flags in the store. That is what allows
// SelectionRestored to rebuild the set from those flags.
void SelectionViewManager::ForgetSelection()
{
    m_selected.clear();
    m_marqueeStart.clear();
    m_marqueeActive = false;
    m_marqueeInPopover = false;
    m_moving.clear();
    m_selectedPanels.clear();
}

// Treats the flags in the store as the truth, for instance when a manager is created for a layout
// that already has flagged objects. It also forgets any marquee in progress.
void SelectionViewManager::SelectionRestored()
{
    ForgetSelection();
    Vireo::LayoutObjectStore* store = GetStore();
    if (!store)
        return;
    for (size_t i = 0; i < store->Count(); ++i)
        if (store->GetObjectAt(i).HasFlag(Vireo::LayoutObject::kSelected))
            m_selected.insert(store->GetObjectAt(i).GetKey());
    // This has to follow the loop above because it picks the panels out of m_selected. It keeps
    // only keys that have an object, so the lookups below need no null test.
    FindSelectedPanels();
    // A selected panel's control is selected with it.
    for (Vireo::LayoutObject::Key panel : m_selectedPanels)
        m_selected.insert(store->GetObject(panel)->GetContainer());
}

// Works from the stored bounds, so it includes locked objects and those without views, and doesn't
// follow a drag in progress. The overload taking a flag measures view frames and prefers unlocked
// objects; the two are not interchangeable.
Vireo::CoordRect SelectionViewManager::GetSelectionBoundingRect() const
{
    Vireo::CoordRect result;
    bool any = false;
    const Vireo::LayoutObjectStore* store = GetStore();
    for (Vireo::LayoutObject::Key key : m_selected) {
        const Vireo::LayoutObject* object = store ? store->GetObject(key) : nullptr;
        if (!object)
            continue;
        const Vireo::XRect& b = object->GetBounds();
        const Vireo::CoordRect r { double(b.left), double(b.top), double(b.Width()), double(b.Height()) };
        result = any ? result.Union(r) : r;
        any = true;
    }
    return result;
}

namespace {

bool IsSegment(const Vireo::LayoutObject* object)
{
    const auto* button = dynamic_cast<const Vireo::ButtonLayoutObject*>(object);
    return button && button->IsSegment();
}

}

// Answers whether a view may become selected and records it if so. Members of a group are refused
// unless forced. An exclusive request clears the old selection before the new object is tested, so
// a refusal can still leave fewer objects selected than before.
bool SelectionViewManager::WillSelectObject(LayoutObjectView& view, bool exclusive, bool force)
{
    const Vireo::LayoutObject* object = view.GetLayoutObject();
    if (!object || (!force && object->GetOwningGroup()))
        return false;
    // An exclusive click on a segment replaces just the other selected segments. The bar and the
    // rest of the selection stay, since clearing them would take away the context in which
    // segments are edited.
    if (exclusive && IsSegment(object))
        RemoveAllSelectedSegments();
    else if (exclusive)
        ClearSelection();
    if (!AddSelectedObject(view, force))
        return false;
    m_window.GetSelectionPropMgr().PropertiesMayHaveChanged(false);
    return true;
}

void SelectionViewManager::WillDeselectObject(LayoutObjectView& view)
{
    RemoveSelectedObject(view);
    RemoveSelectedSegmentsFromBar(view);
    // The chosen style state belongs to the selection, so it falls back to normal when the last
    // object leaves.
    if (m_selected.empty())
        m_state = Vireo::TNStyle::kNormal;
    m_window.GetSelectionPropMgr().PropertiesMayHaveChanged(false);
}

// Upholds the rule that a selection is either one popover by itself, objects that all lie in a
// popover, or objects that all lie outside one. AddSelectedObject consults it before adding a key;
// the route in SetSelected for objects without a view does not.
bool SelectionViewManager::MayJoinSelection(const Vireo::LayoutObject& object) const
{
    // Counted afresh: selected objects may have changed containers.
    const Vireo::LayoutObjectStore* store = GetStore();
    size_t inPopovers = 0;
    for (Vireo::LayoutObject::Key key : m_selected) {
        const Vireo::LayoutObject* selected = store ? store->GetObject(key) : nullptr;
        if (selected && selected->GetKind() == Vireo::LayoutObject::kPopover)
            return false;
        inPopovers += selected && selected->GetOwningPopover();
    }
    if (object.GetKind() == Vireo::LayoutObject::kPopover)
        return m_selected.empty() && !m_marqueeActive;
    const bool inside = object.GetOwningPopover() != nullptr;
    // With nothing selected both values are true, since 0 equals 0, so either kind of object may
    // start a selection. With two selected and one of them inside, both are false and no further
    // object may join.
    const bool allInside = inPopovers == m_selected.size(), noneInside = inPopovers == 0;
    if (m_marqueeActive && m_marqueeInPopover)
        return inside && allInside;
    if (m_marqueeActive)
        return !inside && noneInside;
    return inside ? allInside : noneInside;
}

void SelectionViewManager::FindSelectedPanels()
{
    m_selectedPanels.clear();
    const Vireo::LayoutObjectStore* store = GetStore();
    for (Vireo::LayoutObject::Key key : m_selected)
        if (const Vireo::LayoutObject* object = store ? store->GetObject(key) : nullptr; object && LAY_IsPanel(*object))
            m_selectedPanels.insert(key);
}

// Adds the key to the set and refreshes the overlays. An object already in the set only has its
// knobs updated and still counts as success.
bool SelectionViewManager::AddSelectedObject(LayoutObjectView& view, bool force)
{
    const Vireo::LayoutObject* object = view.GetLayoutObject();
    if (!object || (!force && object->GetOwningGroup()))
        return false;
    const Vireo::LayoutObject::Key key = object->GetKey();
    if (m_selected.count(key)) {
        UpdateKnobs();
        return true;
    }
    if (!MayJoinSelection(*object))
        return false;
    // A panel brings its control with it, and the control is added before the panel itself. The
    // panel is noted in m_selectedPanels so that RemoveSelectedObject can later decide when the
    // control may go too.
    if (LAY_IsPanel(*object) && object->GetContainerObject()) {
        m_selectedPanels.insert(key);
        if (LayoutObjectView* control = ViewOf(object->GetContainer()))
            AddSelectedObject(*control, force);
    }
    // Knob positions recorded for the old selection don't fit the new one. Part selection is
    // cleared here as well, so layout parts and objects are not selected together.
    m_startKnob = m_endKnob = {};
    PartManager::ClearPartSelection(m_window);
    m_selected.insert(key);
    InstallViews();
    return true;
}

void SelectionViewManager::RemoveSelectedObject(LayoutObjectView& view)
{
    const Vireo::LayoutObject* object = view.GetLayoutObject();
    if (!object) {
        UpdateKnobs();
        return;
    }
    const Vireo::LayoutObject::Key key = object->GetKey();
    // The control leaves with its last selected panel. If panels 7 and 8 of control 5 are
    // selected, removing 7 leaves 5 in place because 8 still belongs to it; removing 8 then drops
    // 5. The panel is erased before the search so that it doesn't count itself.
    if (m_selectedPanels.erase(key)) {
        const Vireo::LayoutObject::Key control = object->GetContainer();
        const Vireo::LayoutObjectStore* store = GetStore();
        bool another = false;
        for (Vireo::LayoutObject::Key panel : m_selectedPanels)
            another = another || (store && store->GetObject(panel) && store->GetObject(panel)->GetContainer() == control);
        if (!another)
            if (LayoutObjectView* controlView = ViewOf(control))
                RemoveSelectedObject(*controlView);
    }
    m_selected.erase(key);
    UpdateKnobs();
}

// Is called for any view being deselected and returns at once unless it shows a button bar. It
// goes through the bar's children and not through m_selected, because SetSelected shrinks that
// set. The bar is told to refresh once, after its segments have been handled.
void SelectionViewManager::RemoveSelectedSegmentsFromBar(LayoutObjectView& bar)
{
    const Vireo::LayoutObject* object = bar.GetLayoutObject();
    Vireo::LayoutObjectStore* store = GetStore();
    if (!object || !store || object->GetKind() != Vireo::LayoutObject::kSegmentedBar)
        return;
    for (Vireo::LayoutObject::Key segment : store->GetChildren(object->GetKey()))
        if (m_selected.count(segment))
            SetSelected(segment, false);
    bar.HandleMessage(LayoutObjectView::kStyleChanged);
    bar.HandleMessage(LayoutObjectView::kRenderingChanged);
}

// Collects the bars first, so each is handled once however many of its segments are selected, and
// so that m_selected isn't changed while being read. A bar without a view has its segments
// deselected directly, with no refresh messages.
void SelectionViewManager::RemoveAllSelectedSegments()
{
    const Vireo::LayoutObjectStore* store = GetStore();
    if (!store)
        return;
    std::set<Vireo::LayoutObject::Key> bars;
    for (Vireo::LayoutObject::Key key : m_selected) {
        const Vireo::LayoutObject* object = store->GetObject(key);
        if (IsSegment(object) && object->GetContainerObject())
            bars.insert(object->GetContainerObject()->GetKey());
    }
    for (Vireo::LayoutObject::Key bar : bars) {
        if (LayoutObjectView* view = ViewOf(bar)) {
            RemoveSelectedSegmentsFromBar(*view);
            continue;
        }
        for (Vireo::LayoutObject::Key segment : store->GetChildren(bar))
            if (m_selected.count(segment))
                SetSelected(segment, false);
    }
}

int32_t SelectionViewManager::GetStateSelectedIndex() const
{
    return m_window.GetSelectionPropMgr().GetStateSelectedIndex();
}

void SelectionViewManager::SetStateSelectedIndex(int32_t index)
{
    m_window.GetSelectionPropMgr().SetStateSelectedIndex(index);
}

int32_t SelectionViewManager::GetSubComponentSelectedIndex() const
{
    return m_window.GetSelectionPropMgr().GetSubComponentSelectedIndex();
}

void SelectionViewManager::SetSubComponentSelectedIndex(int32_t index)
{
    m_window.GetSelectionPropMgr().SetSubComponentSelectedIndex(index);
}

std::vector<IView::ViewID> SelectionViewManager::GetSelectedViewIDs() const
{
    const std::set<uint64_t> ids = GetSelectedLayoutObjectViewIDList();
    return { ids.begin(), ids.end() };
}

// Selected objects that have no primary view contribute nothing, so this set can be smaller than
// the selection.
std::set<uint64_t> SelectionViewManager::GetSelectedLayoutObjectViewIDList() const
{
    std::set<uint64_t> ids;
    for (Vireo::LayoutObject::Key key : m_selected)
        if (const LayoutObjectView* view = ViewOf(key))
            ids.insert(view->GetViewID());
    return ids;
}

// OpenLayout reports an error code, with zero for success, hence the negation. Call this before an
// edit and stop when it returns false.
bool SelectionViewManager::WillModifyLayout()
{
    return !m_window.OpenLayout(true);
}

namespace {

// Keeps the object views a marquee selects: selectable views of top-level
// objects (of objects on the popover, for a marquee in one) in their
// primary repetition.
class LayoutObjectViewVisitor : public IViewVisitor {
public:
    explicit LayoutObjectViewVisitor(Vireo::LayoutObject::Key popover) : m_popover(popover) {}
    bool Accept(IView& view, const Vireo::CoordRect& rect, bool flag) override
    {
        auto* objectView = dynamic_cast<LayoutObjectView*>(&view);
        // Repetitions above 1 are copies of the same object and would report its key again.
        // Refusing views of any other type also matters to ViewsHit, which casts the results
        // without checking.
        if (!objectView || !objectView->IsSelectable() || objectView->GetRepetition() > 1)
            return false;
        const Vireo::LayoutObject* object = objectView->GetLayoutObject();
        if (!object || object->GetContainer() != m_popover)
            return false;
        // A group is met on its members only.
        if (auto* group = dynamic_cast<GroupLayoutObjectView*>(objectView))
            return group->DoesIntersect(rect);
        return IViewVisitor::Accept(view, rect, flag);
    }

private:
    Vireo::LayoutObject::Key m_popover;
};

}

std::vector<LayoutObjectView*> SelectionViewManager::ViewsHit(const Vireo::CoordRect& rect, bool flag) const
{
    std::vector<LayoutObjectView*> hit;
    LayoutView* lv = GetLayoutView();
    if (!lv || !lv->IsVisibleInHierarchy())
        return hit;
    const Vireo::LayoutObjectStore* store = GetStore();
    LayoutObjectViewVisitor visitor(m_marqueeInPopover && store ? store->GetActivePopover() : Vireo::LayoutObject::kNoObjectKey);
    std::vector<IView*> views;
    lv->GetAllViewsHit(rect, visitor, flag, views);
    // The static cast is justified by the visitor, whose Accept returns false for anything that
    // isn't a LayoutObjectView.
    for (IView* view : views)
        hit.push_back(static_cast<LayoutObjectView*>(view));
    return hit;
}

// First of the marquee steps. The saved set is the base that each later update toggles against,
// and it must be taken before StartMarqueeSelection, which may remove the popover from it.
void SelectionViewManager::BeforeStartMarqueeSelection()
{
    m_marqueeStart = m_selected;
    PAGE_TrackRulerHilite(m_window, {});
}

void SelectionViewManager::StartMarqueeSelection(const Vireo::CoordPoint& point)
{
    m_marqueeActive = true;
    m_marqueeOrigin = point;
    m_selectedPanels.clear();
    // Started in the open popover, the marquee takes the popover's objects
    // instead of the popover.
    m_marqueeInPopover = false;
    const Vireo::LayoutObjectStore* store = GetStore();
    LayoutView* lv = GetLayoutView();
    LayoutObjectView* popover = store && lv ? ViewOf(store->GetActivePopover()) : nullptr;
    if (popover && popover->GetParent()) {
        const Vireo::CoordRect frame = popover->GetParent()->ConvertRectToView(popover->GetFrame(), lv);
        // The left and top edges belong to the popover, the right and bottom edges don't. For a
        // frame from 100 to 300, a press at 100 starts inside and one at 300 starts outside.
        if (point.x >= frame.left && point.y >= frame.top && point.x < frame.Right() && point.y < frame.Bottom()) {
            m_marqueeInPopover = true;
            // The popover is deselected and also taken out of the starting set. Left in that set,
            // it would be selected again by the next update, and MayJoinSelection would then
            // refuse the objects inside it.
            popover->SelectObject(false, false);
            m_marqueeStart.erase(store->GetActivePopover());
        }
    }
    m_window.GetSelectionPropMgr().PropertiesMayHaveChanged(false);
}

void SelectionViewManager::UpdateMarqueeSelection(const Vireo::CoordRect& rect, uint64_t modifiers)
{
    if (!m_marqueeActive)
        return;
    std::set<Vireo::LayoutObject::Key> hit;
    for (LayoutObjectView* view : ViewsHit(rect, (modifiers & IEvent::kCommandKey) != 0))
        hit.insert(view->GetLayoutObject()->GetKey());
    // The start selection with every hit object toggled.
    std::set<Vireo::LayoutObject::Key> wanted = m_marqueeStart;
    // Starting with objects 1 and 2 and touching 2 and 3 gives 1 and 3. Because each step begins
    // again from the starting set, pulling the marquee back off an object restores its earlier
    // state.
    for (Vireo::LayoutObject::Key key : hit)
        if (!wanted.erase(key))
            wanted.insert(key);
    // Objects are dropped before new ones are added, as in SetSelection, so that newcomers are
    // judged against the selection that remains. Objects in the right state already are not
    // touched, which avoids needless view updates on each mouse step.
    const std::set<Vireo::LayoutObject::Key> current = m_selected;
    for (Vireo::LayoutObject::Key key : current)
        if (!wanted.count(key))
            SetSelected(key, false);
    for (Vireo::LayoutObject::Key key : wanted)
        if (!m_selected.count(key))
            SetSelected(key, true);
    m_selectionLayer->SetDrawMarqueeSelection(rect, 0);
    PAGE_TrackRulerHilite(m_window, rect);
}

// The inspector analyses the final selection here. The starting set stays until
// AfterEndMarqueeSelection, which must follow to release it and hide the ruler marks.
void SelectionViewManager::EndMarqueeSelection()
{
    m_marqueeActive = false;
    m_marqueeInPopover = false;
    m_selectedPanels.clear();
    m_selectionLayer->SetDrawMarqueeSelection({}, 0);
    m_window.GetSelectionPropMgr().AnalyzeSelection(false);
}

void SelectionViewManager::AfterEndMarqueeSelection()
{
    m_marqueeStart.clear();
    PAGE_HideRulerHilite(m_window);
}

// The order matters: StartTracking fills the list of moving objects, TrackContents extends it to
// what they hold, and the match maps are built after that because GetMatchObjects leaves out
// everything in the list. Otherwise a moving object could snap to its own contents.
void SelectionViewManager::WillMoveSelection(const Vireo::CoordPoint& start)
{
    m_shiftConstraint = 0;
    m_systemDragged = false;
    m_moveStartPoint = start;
    StartTracking();
    TrackContents();
    ReCalcDynamicGuidesMatchMapIfNeed(false, false);
    m_moveStartRect = GetSelectionBoundingRect(false);
}

// Records two things for each unlocked selected object: its stored bounds, used to write the final
// result, and its view's frame, used for the preview. They are kept apart because a frame is
// relative to the parent view. Locked objects enter neither list and so stay put.
void SelectionViewManager::StartTracking()
{
    m_moving.clear();
    m_movingFrames.clear();
    m_moveOffset = {};
    Vireo::LayoutObjectStore* store = GetStore();
    if (!store)
        return;
    for (Vireo::LayoutObject::Key key : m_selected) {
        const Vireo::LayoutObject* object = store->GetObject(key);
        if (!object || object->HasFlag(Vireo::LayoutObject::kLocked))
            continue;
        m_moving[key] = object->GetBounds();
        if (LayoutObjectView* view = ViewOf(key))
            m_movingFrames[key] = view->GetFrame();
    }
}

// Adds all descendants of the moving objects to m_moving, locked ones included, since they travel
// with their container. They get no entry in m_movingFrames because their views are carried along
// by the container's view.
void SelectionViewManager::TrackContents()
{
    Vireo::LayoutObjectStore* store = GetStore();
    if (!store)
        return;
    TakeControlsOfPanels();
    std::vector<Vireo::LayoutObject::Key> pending;
    for (const auto& [key, bounds] : m_moving)
        pending.push_back(key);
    // A child is pushed only when it was newly added, so nothing is tracked or moved twice. If
    // group 1 holds 2 and 3 and both 1 and 2 are selected, 2 is already present and only 3 is
    // added.
    while (!pending.empty()) {
        const Vireo::LayoutObject::Key container = pending.back();
        pending.pop_back();
        for (Vireo::LayoutObject::Key child : store->GetChildren(container))
            if (m_moving.emplace(child, store->GetObject(child)->GetBounds()).second)
                pending.push_back(child);
    }
}

// Like TrackContents, but it separates contents that are scaled from those that merely follow. The
// followers go into m_riding, and MapResized later shifts them without changing their size.
void SelectionViewManager::ResizeContents()
{
    Vireo::LayoutObjectStore* store = GetStore();
    m_riding.clear();
    if (!store)
        return;
    TakeControlsOfPanels();
    // A group, tab control or slide control resizes what it holds, down to
    // a portal, panel or popover, whose own objects keep their sizes.
    std::vector<std::pair<Vireo::LayoutObject::Key, bool>> pending;
    for (const auto& [key, bounds] : m_moving)
        pending.push_back({ key, true });
    while (!pending.empty()) {
        const auto [container, scaled] = pending.back();
        pending.pop_back();
        const uint8_t kind = store->GetObject(container)->GetKind();
        const bool enters = scaled
            && (kind == Vireo::LayoutObject::kGroup || kind == Vireo::LayoutObject::kTabControl
                || kind == Vireo::LayoutObject::kSlideControl);
        for (Vireo::LayoutObject::Key child : store->GetChildren(container)) {
            const Vireo::LayoutObject* object = store->GetObject(child);
            // Scaling is handed down only through a scaled group or control and stops at a locked
            // child. In a group that holds a portal with a field, the portal is scaled, but the
            // field inside it rides along. Everything below a rider rides too.
            const bool childScaled = enters && !object->HasFlag(Vireo::LayoutObject::kLocked);
            if (!m_moving.emplace(child, object->GetBounds()).second)
                continue;
            if (!childScaled)
                m_riding.insert(child);
            pending.push_back({ child, childScaled });
        }
    }
}

void SelectionViewManager::TakeControlsOfPanels()
{
    Vireo::LayoutObjectStore* store = GetStore();
    if (!store)
        return;
    // A selected panel moves its control, and the control's view carries
    // the panel's.
    const std::map<Vireo::LayoutObject::Key, Vireo::XRect> selected = m_moving;
    // Loops over a copy because controls are added to m_moving on the way. The view frame entry
    // passes from the panel to its control, since moving both views would shift the panel twice. A
    // locked control leaves the panel as it was.
    for (const auto& [key, bounds] : selected) {
        const Vireo::LayoutObject* object = store->GetObject(key);
        const uint8_t kind = object ? object->GetKind() : 0;
        if (kind != Vireo::LayoutObject::kTabPanel && kind != Vireo::LayoutObject::kSlidePanel)
            continue;
        const Vireo::LayoutObject* control = object->GetContainerObject();
        if (!control || control->HasFlag(Vireo::LayoutObject::kLocked))
            continue;
        m_moving.emplace(control->GetKey(), control->GetBounds());
        if (LayoutObjectView* view = ViewOf(control->GetKey())) {
            m_movingFrames[control->GetKey()] = view->GetFrame();
            m_movingFrames.erase(key);
        }
    }
}

void SelectionViewManager::PlaceMoved(const Vireo::CoordPoint& offset)
{
    Vireo::LayoutObjectStore* store = GetStore();
    if (!store)
        return;
    // The offset is rounded once for all objects, so their distances from each other stay exact.
    // Each result is computed from the starting bounds and not the current ones, so an offset of
    // 12.6 places an object that started at 20 at 33 however often this runs.
    const int16_t dx = int16_t(std::lround(offset.x)), dy = int16_t(std::lround(offset.y));
    for (const auto& [key, start] : m_moving) {
        if (!store->GetObject(key))
            continue;
        store->SetBounds(key, { int16_t(start.top + dy), int16_t(start.left + dx), int16_t(start.bottom + dy),
            int16_t(start.right + dx) });
        if (LayoutObjectView* view = ViewOf(key))
            view->UpdateFrame();
    }
}

// The offset counts from the starting frames, so steps don't add up and a zero offset puts the
// views back where they were. DidMovedSelection uses that to cancel.
void SelectionViewManager::ShowMoved(const Vireo::CoordPoint& offset)
{
    // While the mouse is down only the views move; the layout takes the
    // move when it ends.
    for (const auto& [key, start] : m_movingFrames)
        if (LayoutObjectView* view = ViewOf(key))
            view->SetFrame({ start.left + std::round(offset.x), start.top + std::round(offset.y), start.width,
                start.height });
    UpdateKnobs();
    if (!m_movingFrames.empty())
        PAGE_TrackRulerHilite(m_window, GetSelectionFrame());
}

Vireo::CoordPoint SelectionViewManager::SnapMove(const Vireo::CoordPoint& delta, uint64_t modifiers)
{
    // Command turns snapping off.
    if (modifiers & IEvent::kCommandKey) {
        // Besides removing visible guides this marks the match maps as stale, so they are rebuilt
        // when the key is released and snapping resumes within the same drag.
        ClearDynamicGuides(false, false);
        return delta;
    }
    ReCalcDynamicGuidesMatchMapIfNeed(false, false);
    if (!m_snapping->ShouldSnap())
        return delta;
    // The baseline takes part only when exactly one object is selected and its text has one; with
    // several objects there is no single baseline to align.
    unsigned int edges = 0x3F;
    Vireo::Coord baseline = 0;
    if (GetTextBaseline(baseline))
        edges |= SnappingManager::kBaselineEdge;
    Vireo::CoordPoint snapped = delta;
    m_snapping->Snap(edges, m_moveStartRect, baseline, delta, false, snapped);
    return snapped;
}

Vireo::CoordPoint SelectionViewManager::KeepMoveInLayout(const Vireo::CoordPoint& delta) const
{
    bool any = false;
    Vireo::CoordRect b;
    for (const auto& [key, start] : m_moving) {
        const Vireo::CoordRect r { double(start.left), double(start.top), double(start.Width()), double(start.Height()) };
        b = any ? b.Union(r) : r;
        any = true;
    }
    if (!any)
        return delta;
    const auto& layout = m_window.GetLayout();
    const double bottom = layout ? double(layout->GetPartList().GetTotalHeight()) : kLayoutLimit;
    // The right and bottom limits are tested first so that the left and top limits have the last
    // word. A selection 600 high at top 0 in a layout 500 high is first pushed up by 100 and then
    // brought back to 0. In the usual case, an object at left 20 dragged by -50 moves by only -20.
    Vireo::CoordPoint d = delta;
    if (b.Right() + d.x > kLayoutLimit)
        d.x = kLayoutLimit - b.Right();
    if (b.left + d.x < 0)
        d.x = -b.left;
    if (b.Bottom() + d.y > bottom)
        d.y = bottom - b.Bottom();
    if (b.top + d.y < 0)
        d.y = -b.top;
    return d;
}

// Handles one mouse step, with the offset measured from the start of the drag. It is constrained
// by Shift, then snapped, then kept inside the layout, and the result is stored for
// DidMovedSelection. Nothing happens when no unlocked object is being tracked.
void SelectionViewManager::MoveSelection(const Vireo::CoordPoint& start, const Vireo::CoordPoint& current,
    uint64_t modifiers)
{
    if (m_moving.empty())
        return;
    Vireo::CoordPoint offset { std::round(current.x - start.x), std::round(current.y - start.y) };
    // Shift keeps the axis the first step with it went furthest along.
    if (!(modifiers & IEvent::kShiftKey)) {
        m_shiftConstraint = 0;
    } else {
        // Value 1 means that Shift has just been pressed; 3 then keeps the horizontal axis and 7
        // the vertical. An offset of (12, 5) sets 3, and a later (12, 40) stays horizontal because
        // setting the low bit again leaves 3 as it is. Equal distances choose 7. Releasing Shift
        // resets the choice.
        m_shiftConstraint |= 1;
        if (m_shiftConstraint == 1)
            m_shiftConstraint = std::fabs(offset.x) > std::fabs(offset.y) ? 3 : 7;
        if (m_shiftConstraint == 3)
            offset.y = 0;
        else
            offset.x = 0;
    }
    offset = SnapMove(offset, modifiers);
    if (std::fabs(offset.x) <= 0.5 && std::fabs(offset.y) <= 0.5)
        offset = {};
    // Limiting comes after snapping because a snap may pull the selection past the edge of the
    // layout.
    offset = KeepMoveInLayout(offset);
    m_moveOffset = offset;
    ShowMoved(offset);
    ShowDynamicTooltip(GetSelectionBoundingRect(false), true, -1);
    if (!(modifiers & IEvent::kCommandKey) && m_snapping->ShouldSnapToDynamicGuide())
        UpdateDynamicGuides(0x7F, false, {}, false);
}

// Ends a drag or a nudge. Up to here the store still has the old bounds, so the snapshot captures
// the state that undo must return to. If the snapshot fails, or nothing moved, the views go back
// to their starting frames.
void SelectionViewManager::DidMovedSelection()
{
    ClearDynamicGuides(true, true);
    m_shiftConstraint = 0;
    if (m_moving.empty())
        return;
    const Vireo::CoordPoint offset = m_moveOffset;
    // Uses the same rounding as PlaceMoved, so an offset that would leave the bounds unchanged
    // doesn't create an undo step.
    const bool moved = std::lround(offset.x) != 0 || std::lround(offset.y) != 0;
    // The snapshot takes the layout as it was before the drag.
    if (moved && !LMU_Command::SnapShotCommand(m_window, Vireo::kUndoMove, Vireo::kSnapshotPlain, true, false)) {
        // The new bounds are written first, and the containers are sorted out afterwards from
        // where the objects now lie.
        PlaceMoved(offset);
        ReparentSelection();
    } else
        ShowMoved({});
    m_moving.clear();
    m_movingFrames.clear();
    m_moveOffset = {};
    UpdateKnobs();
    m_window.GetSelectionPropMgr().PropertiesMayHaveChanged(true);
}

// Runs a keyboard move through the same path as a drag, so it gets the same limits and its own
// undo step. It returns true even if the limit reduces the step to nothing, as with a nudge to the
// left at position 0; in that case no snapshot is taken.
bool SelectionViewManager::NudgeSelection(int dx, int dy)
{
    if (m_selected.empty() || !WillModifyLayout())
        return false;
    StartTracking();
    TrackContents();
    m_moveOffset = KeepMoveInLayout({ double(dx), double(dy) });
    DidMovedSelection();
    return true;
}

// The panel or segment view that asks goes on after the snapshot.
bool SelectionViewManager::WillReorderObjects()
{
    // A reorder is an edit of the layout like any other: it is kept when the layout is saved.
    if (m_window.OpenLayout(true))
        return false;
    // The view that asked still has its change to make, so the command is told not to rebuild the
    // views first. DoCommand returns zero on success, which is why its result is negated.
    auto command = std::make_unique<LMU_Command>(m_window, Vireo::kUndoReorder, Vireo::kSnapshotPlain, true, false);
    command->SetRebuildViewFirst(false);
    return !m_window.GetCommandManager().DoCommand(std::move(command));
}

// Prepares a resize by recording the starting bounds, the combined rectangle of what will be
// scaled, and how far it may shrink. Riders are left out of that rectangle because they keep their
// size; counting them would distort the scale.
void SelectionViewManager::WillResizeSelection(int32_t hitCode)
{
    StartTracking();
    ResizeContents();
    m_resizeCode = hitCode;
    bool any = false;
    for (const auto& [key, b] : m_moving) {
        if (m_riding.count(key))
            continue;
        if (!any) {
            m_resizeStart = b;
            any = true;
            continue;
        }
        m_resizeStart = { std::min(m_resizeStart.top, b.top), std::min(m_resizeStart.left, b.left),
            std::max(m_resizeStart.bottom, b.bottom), std::max(m_resizeStart.right, b.right) };
    }
    m_resizeRect = m_resizeStart;
    m_minScaleX = m_minScaleY = 0;
    const Vireo::LayoutObjectStore* store = GetStore();
    for (const auto& [key, b] : m_moving) {
        const Vireo::LayoutObject* object = store ? store->GetObject(key) : nullptr;
        if (!object || object->GetKind() != Vireo::LayoutObject::kField || m_riding.count(key))
            continue;
        // A field must stay at least one text line high, or wide when it is turned. With a line of
        // 16, a field 40 high may shrink to 0.4 of its size and one 20 high only to 0.8; the
        // larger value wins, so the strictest field limits the whole selection.
        const double extent = GetMinFieldExtent();
        const bool turned = object->GetRotation() == 900 || object->GetRotation() == 2700;
        double& scale = turned ? m_minScaleX : m_minScaleY;
        const double size = turned ? b.Width() : b.Height();
        if (size > 0)
            scale = std::max(scale, extent / size);
    }
    ReCalcDynamicGuidesMatchMapIfNeed(true, false);
    m_moveStartRect = GetSelectionBoundingRect(true);
}

// Computes the new rectangle from the starting one, so repeated steps don't accumulate rounding.
// The tests below define the knob codes: 0 to 2 run along the top from left to right, 3 and 4 are
// the left and right sides, and 5 to 7 run along the bottom.
Vireo::XRect SelectionViewManager::ResizedRect(const Vireo::XRect& start, int32_t hitCode,
    const Vireo::CoordPoint& offset, bool proportional, bool square)
{
    const bool left = hitCode == 0 || hitCode == 3 || hitCode == 5;
    const bool right = hitCode == 2 || hitCode == 4 || hitCode == 7;
    const bool top = hitCode == 0 || hitCode == 1 || hitCode == 2;
    const bool bottom = hitCode == 5 || hitCode == 6 || hitCode == 7;
    double l = start.left, t = start.top, r = start.right, b = start.bottom;
    if (left)
        l += offset.x;
    if (right)
        r += offset.x;
    if (top)
        t += offset.y;
    if (bottom)
        b += offset.y;
    // Proportional sizing needs a corner knob and a starting rectangle with some extent on both
    // axes, as its sides are divisors. A 100 by 50 rectangle dragged by (50, 10) from knob 7 has
    // scales 1.5 and 1.2; the smaller gives 120 by 60. Signs are kept apart so that dragging past
    // the fixed corner still flips.
    const double w0 = start.Width(), h0 = start.Height();
    if (proportional && (left || right) && (top || bottom) && w0 > 0 && h0 > 0) {
        // The corner that does not move stays; the smaller scale wins.
        const double scale = std::min(std::fabs((r - l) / w0), std::fabs((b - t) / h0));
        const double w = w0 * scale * ((r - l) < 0 ? -1 : 1), h = h0 * scale * ((b - t) < 0 ? -1 : 1);
        if (left)
            l = r - w;
        else
            r = l + w;
        if (top)
            t = b - h;
        else
            b = t + h;
    }
    if (square && !proportional) {
        // The larger side; the edge opposite the knob stays.
        const double w = std::fabs(r - l), h = std::fabs(b - t);
        if (h < w) {
            if (top)
                t = b - w * (b >= t ? 1 : -1);
            else
                b = t + w * (b >= t ? 1 : -1);
        } else if (w < h) {
            if (left)
                l = r - h * (r >= l ? 1 : -1);
            else
                r = l + h * (r >= l ? 1 : -1);
        }
    }
    // Dragging an edge past its opposite flips the rectangle instead of giving it a negative size.
    // With left 10 and right 60, moving the right edge by -80 puts it at -20, and the result runs
    // from -20 to 10.
    if (l > r)
        std::swap(l, r);
    if (t > b)
        std::swap(t, b);
    return { int16_t(std::lround(t)), int16_t(std::lround(l)), int16_t(std::lround(b)), int16_t(std::lround(r)) };
}

double SelectionViewManager::GetMinFieldExtent() const
{
    return FieldTextView::TextLineHeight(GetLayoutView());
}

// Enlarges a rectangle that has become too small for the fields in the selection. It must run
// after ResizedRect and before the rectangle is mapped onto the objects.
void SelectionViewManager::KeepMinScale(Vireo::XRect& rect) const
{
    // The edge the knob moves gives way; the other stays.
    const bool left = m_resizeCode == 0 || m_resizeCode == 3 || m_resizeCode == 5;
    const bool top = m_resizeCode == 0 || m_resizeCode == 1 || m_resizeCode == 2;
    // Rounding up keeps the limit from falling short by a fraction: a start of 50 with scale 0.33
    // needs 16.5, so 17 is used. A scale of zero, when no field is involved, sets no limit.
    const int minWidth = int(std::ceil(m_resizeStart.Width() * m_minScaleX));
    const int minHeight = int(std::ceil(m_resizeStart.Height() * m_minScaleY));
    if (rect.Width() < minWidth) {
        // The comparison with the starting right edge detects a flip. While that edge is still in
        // place, the left one gives way; once the knob has crossed it, the old right edge has
        // become the left one, and the right edge moves instead.
        if (left && rect.right == m_resizeStart.right)
            rect.left = int16_t(rect.right - minWidth);
        else
            rect.right = int16_t(rect.left + minWidth);
    }
    if (rect.Height() < minHeight) {
        if (top && rect.bottom == m_resizeStart.bottom)
            rect.top = int16_t(rect.bottom - minHeight);
        else
            rect.bottom = int16_t(rect.top + minHeight);
    }
}

// Turns the new overall rectangle into bounds for each tracked object, reading only the bounds
// recorded at the start. It changes nothing, so it serves both the preview and the final result. A
// start with no width or height uses scale 1 on that axis.
std::map<Vireo::LayoutObject::Key, Vireo::XRect> SelectionViewManager::MapResized(const Vireo::XRect& rect) const
{
    std::map<Vireo::LayoutObject::Key, Vireo::XRect> result;
    const double w0 = m_resizeStart.Width(), h0 = m_resizeStart.Height();
    const double sx = w0 > 0 ? rect.Width() / w0 : 1, sy = h0 > 0 ? rect.Height() / h0 : 1;
    // In absolute mode these edge shifts are added to each object. If the overall right edge goes
    // from 100 to 150, an object from 20 to 40 becomes 20 to 90, while scaling would make it 30 to
    // 60. An object shrunk past nothing stops at zero size.
    const int16_t dl = int16_t(rect.left - m_resizeStart.left), dt = int16_t(rect.top - m_resizeStart.top);
    const int16_t dr = int16_t(rect.right - m_resizeStart.right), db = int16_t(rect.bottom - m_resizeStart.bottom);
    auto mapX = [&](int16_t x) { return int16_t(std::lround(rect.left + (x - m_resizeStart.left) * sx)); };
    auto mapY = [&](int16_t y) { return int16_t(std::lround(rect.top + (y - m_resizeStart.top) * sy)); };
    for (const auto& [key, b] : m_moving) {
        if (m_riding.count(key))
            continue;
        if (m_resizeAbsolute)
            result[key] = { int16_t(b.top + dt), int16_t(b.left + dl), int16_t(std::max<int>(b.top + dt, b.bottom + db)),
                int16_t(std::max<int>(b.left + dl, b.right + dr)) };
        else
            result[key] = { mapY(b.top), mapX(b.left), mapY(b.bottom), mapX(b.right) };
    }
    // What keeps its size goes where the nearest resized object around it went.
    const Vireo::LayoutObjectStore* store = GetStore();
    // Climbs through containers that are themselves riders until one with a computed result is
    // found, then applies the shift of that container's left and top edges. If a portal's corner
    // moves by (15, 0), an object inside moves by (15, 0) at its old size. With no such container,
    // the starting bounds are kept.
    for (Vireo::LayoutObject::Key key : m_riding) {
        const Vireo::LayoutObject* object = store ? store->GetObject(key) : nullptr;
        const Vireo::LayoutObject* around = object ? object->GetContainerObject() : nullptr;
        while (around && !result.count(around->GetKey()))
            around = m_riding.count(around->GetKey()) ? around->GetContainerObject() : nullptr;
        const Vireo::XRect& b = m_moving.at(key);
        if (!around) {
            result[key] = b;
            continue;
        }
        const Vireo::XRect& from = m_moving.at(around->GetKey());
        const Vireo::XRect& to = result.at(around->GetKey());
        const int dx = to.left - from.left, dy = to.top - from.top;
        result[key] = { int16_t(b.top + dy), int16_t(b.left + dx), int16_t(b.bottom + dy), int16_t(b.right + dx) };
    }
    return result;
}

// Previews a resize by applying the change in stored bounds to the recorded view frames.
// Differences are used because bounds and frames may have different origins. Contents without a
// recorded frame are skipped here and get their final place when DidResizeSelection updates the
// frames.
void SelectionViewManager::ShowBounds(const std::map<Vireo::LayoutObject::Key, Vireo::XRect>& bounds)
{
    for (const auto& [key, b] : bounds) {
        auto frame = m_movingFrames.find(key);
        auto start = m_moving.find(key);
        if (frame == m_movingFrames.end() || start == m_moving.end())
            continue;
        if (LayoutObjectView* view = ViewOf(key)) {
            const Vireo::CoordRect& f = frame->second;
            const Vireo::XRect& o = start->second;
            view->SetFrame({ f.left + (b.left - o.left), f.top + (b.top - o.top), f.width + (b.Width() - o.Width()),
                f.height + (b.Height() - o.Height()) });
        }
    }
    UpdateKnobs();
    PAGE_TrackRulerHilite(m_window, GetSelectionFrame());
}

// Handles one mouse step of a resize: the movement is limited to the knob's axes, snapped,
// rounded, and turned into a rectangle that is then spread over the objects. Only views change
// until DidResizeSelection. A negative knob code means that no resize is running.
void SelectionViewManager::ResizeSelection(const Vireo::CoordPoint& start, const Vireo::CoordPoint& current,
    uint64_t modifiers)
{
    if (m_moving.empty() || m_resizeCode < 0)
        return;
    const bool shift = modifiers & IEvent::kShiftKey, option = modifiers & IEvent::kOptionKey;
    // Shift with Option changes every object by the same amount; one
    // object is resized as without keys.
    m_resizeAbsolute = shift && option;
    // The edges each knob moves; a knob on one axis leaves the other.
    static constexpr unsigned int kKnobEdges[8] = { 9, 8, 10, 1, 2, 17, 16, 18 };
    // The bits match the knob tests in ResizedRect: 1 for left, 2 for right, 8 for top and 16 for
    // bottom. Knob 7 thus has 18, bottom and right, and knob 4 has just 2, so its vertical
    // movement is discarded below.
    const unsigned int edges = kKnobEdges[m_resizeCode & 7];
    Vireo::CoordPoint delta { current.x - start.x, current.y - start.y };
    if (!(edges & SnappingManager::kHorizontalEdges))
        delta.x = 0;
    if (!(edges & SnappingManager::kVerticalEdges))
        delta.y = 0;
    const bool command = modifiers & IEvent::kCommandKey;
    if (!command && m_snapping->ShouldSnap()) {
        Vireo::CoordPoint snapped = delta;
        m_snapping->Snap(edges, m_moveStartRect, 0, delta, true, snapped);
        delta = snapped;
    }
    delta = { std::round(delta.x), std::round(delta.y) };
    UpdateHitKnob(delta);
    // Shift alone keeps the proportions and Option alone makes a square. With both held neither
    // applies, because that combination selects the absolute mode above.
    m_resizeRect = ResizedRect(m_resizeStart, m_resizeCode, delta, shift && !option, option && !shift);
    KeepMinScale(m_resizeRect);
    ShowBounds(MapResized(m_resizeRect));
    ShowDynamicTooltip(GetSelectionBoundingRect(true), false, -1);
    if (command) {
        ClearDynamicGuides(false, false);
    } else if (m_snapping->ShouldSnapToDynamicGuide()) {
        // The edges that now lie where the knob's edges went.
        unsigned int guideEdges = edges;
        const Vireo::CoordRect moved = GetSelectionBoundingRect(true);
        if (moved.left != m_moveStartRect.left + delta.x && (edges & 0x3) && (edges & 0x3) != 0x3)
            guideEdges ^= 0x3;
        if (moved.top != m_moveStartRect.top + delta.y && (edges & 0x18) && (edges & 0x18) != 0x18)
            guideEdges ^= 0x18;
        UpdateDynamicGuides(guideEdges & 0x1B, true, {}, false);
    }
}

void SelectionViewManager::DidResizeSelection()
{
    if (m_moving.empty() || m_resizeCode < 0)
        return;
    // Compares the rectangle after snapping and limits, so a drag that ends where it began takes
    // no snapshot and leaves no undo step.
    const bool resized = !(m_resizeRect == m_resizeStart);
    if (resized && !LMU_Command::SnapShotCommand(m_window, Vireo::kUndoResize, Vireo::kSnapshotPlain, true, false)) {
        Vireo::LayoutObjectStore* store = GetStore();
        const std::map<Vireo::LayoutObject::Key, Vireo::XRect> resized = MapResized(m_resizeRect);
        // Every object first: a view's frame follows its container's bounds.
        for (const auto& [key, b] : resized)
            if (store && store->GetObject(key))
                store->SetBounds(key, b);
        for (const auto& [key, b] : resized)
            if (LayoutObjectView* view = store && store->GetObject(key) ? ViewOf(key) : nullptr)
                view->UpdateFrame();
    } else {
        // Mapping the starting rectangle onto itself gives scale 1 and no shift, so the views
        // return to their recorded frames. This covers an unchanged size as well as a failed
        // snapshot.
        ShowBounds(MapResized(m_resizeStart));
    }
    ClearDynamicGuides(true, true);
    m_moving.clear();
    m_movingFrames.clear();
    m_riding.clear();
    // Marks the resize as finished; ResizeSelection and DidResizeSelection ignore calls until
    // WillResizeSelection sets a knob again.
    m_resizeCode = -1;
    UpdateKnobs();
    PAGE_HideRulerHilite(m_window);
    m_window.GetSelectionPropMgr().PropertiesMayHaveChanged(true);
}

// Measures the views' guide frames, which makes it follow a drag and suits snapping and the
// tooltip. If any unlocked object has a frame, locked ones are ignored, as they don't move; a
// selection that is entirely locked still gets a rectangle.
Vireo::CoordRect SelectionViewManager::GetSelectionBoundingRect(bool useKnobFrames) const
{
    LayoutView* lv = GetLayoutView();
    Vireo::CoordRect unlocked, locked;
    if (!lv)
        return {};
    for (Vireo::LayoutObject::Key key : m_selected) {
        LayoutObjectView* view = ViewOf(key);
        if (!view)
            continue;
        const Vireo::CoordRect frame = DynamicGuideFrameIn(*view, *lv, useKnobFrames);
        if (frame.width <= 0 && frame.height <= 0)
            continue;
        // Locked and unlocked frames are gathered separately in one pass. The first frame replaces
        // the empty rectangle, so the union doesn't reach back to the origin.
        Vireo::CoordRect& into = view->IsLocked() ? locked : unlocked;
        into = into.width <= 0 && into.height <= 0 ? frame : into.Union(frame);
    }
    return unlocked.width > 0 || unlocked.height > 0 ? unlocked : locked;
}

bool SelectionViewManager::ShouldRoundSelectionRect() const
{
    if (m_selected.size() != 1)
        return false;
    const Vireo::LayoutObjectStore* store = GetStore();
    const Vireo::LayoutObject* object = store ? store->GetObject(*m_selected.begin()) : nullptr;
    return object && (object->GetRotation() == 900 || object->GetRotation() == 2700);
}

// Gives a baseline for a single selected object only. The size test also protects the access to
// the first key, and a missing view is reported as no baseline.
bool SelectionViewManager::GetTextBaseline(Vireo::Coord& y) const
{
    LayoutView* lv = GetLayoutView();
    if (!lv || m_selected.size() != 1)
        return false;
    return FirstBaselineInLayout(ViewOf(*m_selected.begin()), *lv, y);
}

double SelectionViewManager::GetLayoutWidth() const
{
    LayoutView* lv = GetLayoutView();
    return lv ? lv->GetBounds().width : kLayoutLimit;
}

// Lists what a moving edge may line up with, walking the view tree from the layout view's children
// down. Hidden views are skipped together with everything in them.
std::vector<SnappingManager::MatchObject> SelectionViewManager::GetMatchObjects(bool useKnobFrames, bool includeSelected) const
{
    std::vector<SnappingManager::MatchObject> objects;
    LayoutView* lv = GetLayoutView();
    if (!lv)
        return objects;
    // Only objects in the visible part of the layout are offered. If the viewport is empty, the
    // whole layout view is used instead.
    Vireo::CoordRect visible = m_window.GetScrollableViewportBoundsInTermsOfLayoutView();
    if (visible.IsEmpty())
        visible = lv->GetBounds();
    // Selected objects move, and so does what they hold; a group's members
    // line up through the group.
    std::function<void(IView*)> walk = [&](IView* v) {
        if (!v->IsVisible())
            return;
        if (auto* view = dynamic_cast<LayoutObjectView*>(v)) {
            const Vireo::LayoutObject* object = view->GetLayoutObject();
            const bool primary = !view->GetBehavior() || view->GetBehavior()->IsPrimaryRepetition();
            // Returning here skips the entire subtree, which keeps out the contents of a moving
            // container. The test of m_moving also catches tracked objects that carry no selected
            // flag of their own.
            if (object && !includeSelected
                && (object->HasFlag(Vireo::LayoutObject::kSelected) || m_moving.count(object->GetKey())))
                return;
            if (object && primary) {
                Vireo::CoordRect frame = DynamicGuideFrameIn(*view, *lv, useKnobFrames);
                if (object->GetRotation() == 900 || object->GetRotation() == 2700) {
                    // Edges are rounded and the size is taken from them, so both sides fall on
                    // whole units. A frame from 10.4 to 50.6 becomes 10 to 51, 41 wide; rounding
                    // the width by itself would give 40 and miss the right edge.
                    const double l = std::round(frame.left), t = std::round(frame.top);
                    frame = { l, t, std::round(frame.Right()) - l, std::round(frame.Bottom()) - t };
                }
                // This preset stays in place when the view has no text baseline, since the helper
                // writes only on success.
                Vireo::Coord baseline = SnappingManager::kMaximum;
                FirstBaselineInLayout(view, *lv, baseline);
                const bool some = frame.width > 0 || frame.height > 0;
                unsigned int eligible = SnappingManager::MatchObject::kAll;
                if (object->GetKind() == Vireo::LayoutObject::kText && m_window.GetLayout())
                    eligible = TextMatchEligibility(*object, *m_window.GetLayout());
                // A line without thickness is accepted without the visibility test, so it remains
                // something to align with.
                if (some && (!frame.Intersect(visible).IsEmpty() || frame.width == 0 || frame.height == 0))
                    objects.push_back({ frame, eligible, baseline });
            }
            if (object && object->GetKind() == Vireo::LayoutObject::kGroup)
                return;
        }
        for (const auto& child : v->GetChildren())
            walk(child.get());
    };
    for (const auto& child : lv->GetChildren())
        walk(child.get());
    return objects;
}

// Building the maps means walking the view tree, so they are kept for the length of a drag. They
// are rebuilt when m_visibleAreaFlags has been zeroed, as ClearDynamicGuides does, or when forced.
void SelectionViewManager::ReCalcDynamicGuidesMatchMapIfNeed(bool resizing, bool force)
{
    if (!m_snapping->ShouldSnapToDynamicGuide())
        return;
    constexpr uint32_t kLayoutArea = 1;
    if (!force && m_visibleAreaFlags == kLayoutArea)
        return;
    m_visibleAreaFlags = kLayoutArea;
    m_snapping->CalcMatchMaps(resizing, false);
}

void SelectionViewManager::UpdateDynamicGuides(unsigned int edges, bool resizing, const Vireo::CoordRect& rect,
    bool autoClear)
{
    const bool before = !m_dynamicGuides.empty();
    m_dynamicGuides.clear();
    m_snapping->CalcDynamicGuides(m_dynamicGuides, edges, resizing, rect);
    // The layer is also refreshed when guides existed before and none do now; otherwise the last
    // ones would stay on screen. The timer below starts only when the caller passed a rectangle
    // and guides were found.
    if (before || !m_dynamicGuides.empty())
        m_guideLayer->RefreshDynamicGuides();
    if (autoClear && !rect.IsEmpty() && !m_dynamicGuides.empty())
        m_guideLayer->StartAutoClearTimer();
}

// The match maps are marked stale before the early return, so this takes effect even when no guide
// is showing. The tooltip is hidden just on request, because while Command is held during a drag
// the guides go but the tooltip stays.
void SelectionViewManager::ClearDynamicGuides(bool hideTooltip, bool)
{
    m_visibleAreaFlags = 0;
    if (hideTooltip)
        DynamicTooltip::Hide();
    if (!m_snapping->ShouldSnapToDynamicGuide() || m_dynamicGuides.empty())
        return;
    m_dynamicGuides.clear();
    m_guideLayer->RefreshDynamicGuides();
}

Vireo::unistring SelectionViewManager::ConvertPixelsToUnitsForDisplay(const TNDocWindow& window, double value,
    bool vertical)
{
    constexpr int16_t kStrings = 129, kUnitNames = 1256;
    const int16_t units = window.GetRulerUnits();
    NSRef<NSNumberFormatter> formatter(new NSNumberFormatter());
    std::u16string text = formatter->stringFromNumber(PixelsToUnits(window, value, units, vertical));
    text += u" ";
    // Clamping the unit to 0 to 2 keeps the string number between 1256 and 1258, so unit 1 reads
    // 1257. A larger value would run into the tooltip strings that start at 1259.
    text += XGetResString(kStrings, int16_t(kUnitNames + std::clamp<int16_t>(units, 0, 2))).str();
    return Vireo::unistring(text);
}

// Shows the position while moving and the size while resizing, in the window's ruler units. An
// extra height of -1 means that there is no third line, and that line appears only together with a
// size.
void SelectionViewManager::ShowDynamicTooltip(const Vireo::CoordRect& rect, bool showPosition, double extraHeight)
{
    constexpr int16_t kStrings = 129, kWidth = 1259, kHeight = 1260, kX = 1261, kY = 1262, kRowHeight = 1263;
    LayoutView* lv = GetLayoutView();
    if (!lv)
        return;
    // The edges are rounded before the size is derived, so the position and size shown agree with
    // each other.
    const double left = std::round(rect.left), top = std::round(rect.top);
    const Vireo::CoordRect r { left, top, std::round(rect.Right()) - left, std::round(rect.Bottom()) - top };
    auto line = [&](int16_t index, double value, bool vertical) {
        Vireo::unistring text = XGetResString(kStrings, index);
        Vireo::Unicode::ParamText(text, ConvertPixelsToUnitsForDisplay(m_window, value, vertical), {}, {}, {});
        return text;
    };
    const Vireo::unistring kReturn = Vireo::unistring::FromASCII("\r");
    Vireo::unistring text = showPosition ? line(kX, r.left, false) + kReturn + line(kY, r.top, true)
                                         : line(kWidth, r.width, false) + kReturn + line(kHeight, r.height, true);
    if (!showPosition && extraHeight != -1)
        text = text + kReturn + line(kRowHeight, extraHeight, true);
    // Dividing by the zoom keeps the tooltip at the same distance on screen: at scale 2 the gap of
    // 10 becomes 5 layout units. A scale of zero or less is replaced by 1 to avoid dividing by it.
    const double scale = m_window.GetScaleSetting() > 0 ? m_window.GetScaleSetting() : 1;
    DynamicTooltip::Show(text, *lv, { r.Right() + 10 / scale, r.Bottom() - 40 / scale });
}
