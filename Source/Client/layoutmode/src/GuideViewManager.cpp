/*
 * Keeps the guide views in step with two guide lists, the layout's own and the window's global
 * one, and handles dragging, creating, locking and removing guides. The lists hold the lasting
 * data; the views are thrown away and made again on a reinstall. A click finds the guide under a
 * view and records it as the selection by list and index, and the later drag and menu steps work
 * on that record. A drag from a ruler makes a view first and adds to the list only at its end.
 * Changes to global guides are also stored with the window's state.
 */
#include "layoutmode/GuideViewManager.h"

#include "docwindow/DocViewController.h"
#include "docwindow/DynamicTooltip.h"
#include "docwindow/ScrollerViewController.h"
#include "docwindow/TNDocWindow.h"
#include "framework/CMacApp.h"
#include "framework/CMacFrameWnd.h"
#include "framework/XMenu.h"
#include "layoutmode/LAY.h"
#include "layoutmode/LMU_Command.h"
#include "layoutmode/SelectionViewManager.h"

#include "Trellis/TNFileUser.h"

#include "DesignSurface/LayoutView.h"
#include "Lattice/ScrollView.h"
#include "Trellis/GuideList.h"
#include "Trellis/TNLayout.h"

#include <algorithm>
#include <cmath>

namespace {

// The guide menu's commands go to the application's main window, whose
// command switch sends them back to the window's guides.
class GuideMenuTarget : public CMacWnd {
public:
    bool OnCmdMsg(unsigned int id, int code, void* extra, MAC_CMDHANDLERINFO* info) override
    {
        // Without an application or a main window the command counts as not handled.
        CMacWnd* main = gCMacApp ? gCMacApp->GetMainFrame() : nullptr;
        return main && main->OnCmdMsg(id, code, extra, info);
    }
};

// A locked guide keeps its place, so it shows no dragging cursor.
void ShowGuideState(GuideView& view, bool locked, bool global)
{
    // Locked wins over global: a guide that is both shows the locked colour.
    view.SetGuideColor(locked ? GuideView::kGuideColorLocked
                              : global ? GuideView::kGuideColorGlobal : GuideView::kGuideColorLocal);
    view.SetDefaultCursorEnabled(!locked);
}

}

GuideViewManager::GuideViewManager(TNDocWindow& window) : m_window(window) {}

GuideViewManager::~GuideViewManager()
{
    // The uninstall below does nothing unless guides were installed, so the view of an unfinished
    // ruler drag is taken out separately.
    if (GuideView* view = m_newView.get())
        view->RemoveFromParent();
    UnInstallGuideViews();
}

std::vector<GuideView*> GuideViewManager::Alive(const Views& views)
{
    // Entries can turn null when a view dies elsewhere; callers get only the living ones, in their
    // stored order and in a list that stays valid while the views are being removed.
    std::vector<GuideView*> alive;
    for (const auto& view : views)
        if (GuideView* v = view.get())
            alive.push_back(v);
    return alive;
}

IView* GuideViewManager::GetLayer() const
{
    // The guides lie in the static guide layer once the layout view's
    // builder placed it over the layout.
    if (SelectionViewManager* selection = m_window.GetSelectionViewManager())
        if (IView* layer = selection->GetStaticGuideLayer(); layer && layer->GetParent())
            return layer;
    // Before that the layout view itself serves as the layer. The result is null without a
    // document controller, and callers have to check it.
    DocViewController* doc = m_window.GetDocViewController();
    return doc ? doc->GetLayoutView() : nullptr;
}

Vireo::GuideList* GuideViewManager::GetList(bool global) const
{
    if (global)
        return &m_window.GetGlobalGuides();
    // Only the layout's own list can be missing, when the window has no layout; the global one
    // exists as long as the window does.
    const auto& layout = m_window.GetLayout();
    return layout ? &layout->GetGuideList() : nullptr;
}

std::vector<GuideViewManager::Guide> GuideViewManager::GetGuides() const
{
    std::vector<Guide> guides;
    // Only the layout's own guides are returned here; GetGuidePositions covers the global ones
    // too.
    if (const Vireo::GuideList* list = GetList(false))
        for (short i = 0; i < list->GetCount(); ++i)
            guides.push_back({ list->Get(i).type == Vireo::TGuide::kHorizontal ? GuideView::kHorizontal : GuideView::kVertical,
                list->Get(i).position });
    return guides;
}

void GuideViewManager::GetGuidePositions(std::vector<Vireo::Coord>& ys, std::vector<Vireo::Coord>& xs) const
{
    for (bool global : { false, true })
        if (const Vireo::GuideList* list = GetList(global))
            for (short i = 0; i < list->GetCount(); ++i)
                (list->Get(i).type == Vireo::TGuide::kHorizontal ? ys : xs).push_back(list->Get(i).position);
}

void GuideViewManager::GetSortedGuidePositions(const std::vector<Vireo::Coord>*& ys,
    const std::vector<Vireo::Coord>*& xs) const
{
    // The caller gets pointers into the cache, not copies. A later call that finds changed guides
    // rewrites the same vectors.
    ys = &m_sorted.ys;
    xs = &m_sorted.xs;
    const Vireo::GuideList* lists[] = { GetList(false), GetList(true) };
    size_t count = 0;
    // The cache is checked by comparing the guides in both lists, one after the other, with those
    // it was built from, so code that edits a list need not report the change.
    bool same = m_sorted.valid;
    for (const Vireo::GuideList* list : lists)
        for (short i = 0; list && i < list->GetCount(); ++i, ++count)
            same = same && count < m_sorted.from.size() && list->Get(i) == m_sorted.from[count];
    // The count catches removals at the end: with three guides cached and two left, both
    // comparisons succeed but 2 differs from 3.
    if (same && count == m_sorted.from.size())
        return;
    m_sorted.from.clear();
    for (const Vireo::GuideList* list : lists)
        for (short i = 0; list && i < list->GetCount(); ++i)
            m_sorted.from.push_back(list->Get(i));
    m_sorted.ys.clear();
    m_sorted.xs.clear();
    GetGuidePositions(m_sorted.ys, m_sorted.xs);
    std::sort(m_sorted.ys.begin(), m_sorted.ys.end());
    std::sort(m_sorted.xs.begin(), m_sorted.xs.end());
    m_sorted.valid = true;
}

double GuideViewManager::LengthOf(bool horizontal) const
{
    const IView* layer = GetLayer();
    const Vireo::CoordRect b = layer ? layer->GetBounds() : Vireo::CoordRect {};
    return horizontal ? b.width : b.height;
}

// Makes a view and hands it to the layer, returning a plain pointer. The callers check GetLayer()
// first, because without a layer nothing would hold the view after the return.
GuideView* GuideViewManager::CreateGuideView(bool horizontal, double position, double length, bool global, bool locked)
{
    auto view = Vireo::MakeRefCounted<GuideView>();
    view->Init(position, length, m_window.GetScaleSetting(), horizontal ? GuideView::kHorizontal : GuideView::kVertical, 0);
    view->SetDefaultCursor(horizontal ? IView::kCursorHorizontalRuler : IView::kCursorVerticalRuler);
    ShowGuideState(*view, locked, global);
    view->SetDelegate(this);
    // The layer holds the view from here.
    AddGuideView(view.get(), global);
    return view.get();
}

void GuideViewManager::AddGuideView(GuideView* view, bool global)
{
    IView* layer = GetLayer();
    if (!view || !layer)
        return;
    Views& into = global ? m_global : m_local;
    // Adding a view twice to the same group has no effect.
    for (const auto& v : into)
        if (v.get() == view)
            return;
    // Global guides lie over the layout's own, newer over older.
    const std::vector<GuideView*> globals = Alive(m_global), locals = Alive(m_local);
    // A view already in the layer keeps its place in the stack. A local one otherwise goes under
    // the lowest global one, if there is any.
    if (view->GetParent() != layer) {
        if (!global && !globals.empty())
            layer->InsertChildViewBelowChildView(view, globals.front());
        else
            layer->AddChild(view);
    }
    // Views are appended in the order of the guide list, and HandleCommand relies on that to find
    // a view by its guide's index.
    into.emplace_back(view);
}

void GuideViewManager::RemoveGuideView(GuideView* view, bool global)
{
    Views& from = global ? m_global : m_local;
    for (auto it = from.begin(); it != from.end(); ++it)
        if (it->get() == view) {
            // The loop must end here, since erasing makes the iterator invalid.
            from.erase(it);
            break;
        }
    if (view)
        view->RemoveFromParent();
}

void GuideViewManager::InstallGuideViews(const Vireo::GuideList& list, bool global)
{
    for (short i = 0; i < list.GetCount(); ++i) {
        const Vireo::TGuide& g = list.Get(i);
        const bool horizontal = g.type == Vireo::TGuide::kHorizontal;
        // The guide being dragged keeps its view.
        GuideView* dragged = m_selectedView.get();
        // Making a new view for this guide would cut off the drag that the old view is still
        // receiving. It is recognised by list and index, as its position may already differ from
        // the stored one.
        if (dragged && dragged->IsDragging() && global == m_selectedGlobal && i == m_selectedIndex) {
            AddGuideView(dragged, global);
            continue;
        }
        // Length comes from the layer's present size, so guides reach across it as it is at the
        // time of installing.
        CreateGuideView(horizontal, std::round(g.position), LengthOf(horizontal), global, g.HasFlag(Vireo::TGuide::kLocked));
    }
}

void GuideViewManager::InstallGuideViews()
{
    // Without a layer the installed flag stays false, so a later call can still do the work.
    if (m_installed || !GetLayer())
        return;
    // Local guides go first, which puts the global ones over them.
    for (bool global : { false, true })
        if (const Vireo::GuideList* list = GetList(global))
            InstallGuideViews(*list, global);
    m_installed = true;
}

void GuideViewManager::UnInstallGuideViews()
{
    if (!m_installed)
        return;
    for (GuideView* view : Alive(m_local))
        view->RemoveFromParent();
    for (GuideView* view : Alive(m_global))
        view->RemoveFromParent();
    m_local.clear();
    m_global.clear();
    m_installed = false;
}

void GuideViewManager::ReInstallGuideViews()
{
    // The old views always go, even when guides are switched off; the flag decides only whether
    // new ones are made. The layout view's builder calls this after placing the static guide
    // layer, so the views move to that layer.
    UnInstallGuideViews();
    if (m_window.HasGuideFlag(Vireo::TNWindowModel::kShowGuides))
        InstallGuideViews();
}

bool GuideViewManager::ShouldIgnoreMouseEvents()
{
    return m_window.GetUserMode() != Vireo::DataEntryView::kLayoutMode;
}

bool GuideViewManager::AllowGuideModification()
{
    // A nonzero result from OpenLayout counts as a refusal, and so does a window without a layout.
    return m_window.GetLayout() != nullptr && !m_window.OpenLayout(true);
}

IView* GuideViewManager::DelegateEventView() { return GetLayer(); }

Vireo::Coord GuideViewManager::MinimalPosition(const GuideView&) { return 0; }

// Finds the guide behind a view by geometry, as the view does not carry an index. Orientation and
// lock state must agree and the guide's position must lie within the view's thickness, both edges
// included: a vertical view covering 99.5 to 100.5 matches a guide at 100. The first match wins,
// and without one the output arguments are left alone.
bool GuideViewManager::FindGuide(const GuideView& view, const Vireo::GuideList& list, short& index,
    Vireo::TGuide& guide) const
{
    const IView* layer = GetLayer();
    // Guide positions are in the layer's coordinates, so the frame is converted when the view has
    // a parent.
    const Vireo::CoordRect frame = layer && view.GetParent() ? view.GetParent()->ConvertRectToView(view.GetFrame(), layer)
                                                             : view.GetFrame();
    const bool vertical = view.GetOrientation() == GuideView::kVertical;
    const double from = vertical ? frame.left : frame.top, to = vertical ? frame.Right() : frame.Bottom();
    for (short i = 0; i < list.GetCount(); ++i) {
        const Vireo::TGuide& g = list.Get(i);
        if ((g.type == Vireo::TGuide::kVertical) != vertical || g.HasFlag(Vireo::TGuide::kLocked) != view.IsLocked())
            continue;
        if (g.position >= from && g.position <= to) {
            index = i;
            guide = g;
            return true;
        }
    }
    return false;
}

void GuideViewManager::Deselect()
{
    m_selectedGlobal = false;
    // An index of -1 means that nothing is selected; the editing methods test for it before
    // touching a list.
    m_selectedIndex = -1;
    m_selectedView = nullptr;
    m_selectedGuide = {};
}

void GuideViewManager::SelectedGuide(GuideView& view)
{
    Deselect();
    // Global guides are tried first because they lie on top. If neither list has a match, the
    // selection stays empty.
    for (bool global : { true, false }) {
        const Vireo::GuideList* list = GetList(global);
        short index = -1;
        Vireo::TGuide guide;
        if (list && FindGuide(view, *list, index, guide)) {
            m_selectedGlobal = global;
            m_selectedIndex = index;
            m_selectedView = &view;
            m_selectedGuide = guide;
            return;
        }
    }
}

// Tells whether dropping a guide at this point removes it. Only the axis the guide moves along
// counts: with 0 to 600 visible, a horizontal guide at y 610 goes, however far left or right the
// pointer is. Without a layer the answer is true, so nothing is placed.
bool GuideViewManager::InRemoveArea(const Vireo::CoordPoint& screen, bool horizontal) const
{
    const IView* layer = GetLayer();
    if (!layer)
        return true;
    const Vireo::CoordPoint p = layer->GetLocalCoordinatesFromScreen(screen);
    Vireo::CoordRect visible = m_window.GetScrollableViewportBoundsInTermsOfLayoutView();
    // An empty viewport would put every point outside, so the whole layer stands in for it.
    if (visible.IsEmpty())
        visible = layer->GetBounds();
    return horizontal ? (p.y < visible.top || p.y > visible.Bottom()) : (p.x < visible.left || p.x > visible.Right());
}

void GuideViewManager::UpdatePositionInfo(const Vireo::CoordPoint& screen, double position, bool)
{
    IView* layer = GetLayer();
    if (!layer)
        return;
    // Dividing by the scale keeps the offset at 7 units on screen: at scale 2 it is 3.5 in the
    // layer. A scale of zero or less counts as 1.
    const double scale = m_window.GetScaleSetting() > 0 ? m_window.GetScaleSetting() : 1;
    const Vireo::CoordPoint at = layer->GetLocalCoordinatesFromScreen(screen);
    // The number shown is rounded like the position that will be stored, so 99.6 reads 100.
    DynamicTooltip::Show(Vireo::unistring::FromASCII(std::to_string(long(std::lround(position)))), *layer,
        { at.x + 7 / scale, at.y + 7 / scale });
}

void GuideViewManager::SelectedGuidePositionChanging(const Vireo::CoordPoint& screen)
{
    GuideView* view = m_selectedView.get();
    if (m_selectedIndex < 0 || !view)
        return;
    const bool horizontal = view->GetOrientation() == GuideView::kHorizontal;
    // Outside the area the view is only hidden, and it comes back if the pointer returns; the list
    // changes when the drag ends.
    view->SetVisible(!InRemoveArea(screen, horizontal));
    UpdatePositionInfo(screen, view->GetPosition(), horizontal);
}

void GuideViewManager::SelectedGuidePositionChanged(const Vireo::CoordPoint& screen)
{
    GuideView* view = m_selectedView.get();
    Vireo::GuideList* list = GetList(m_selectedGlobal);
    // The index is checked against the list again, as the list may have become shorter since the
    // guide was selected.
    if (m_selectedIndex < 0 || !view || !list || m_selectedIndex >= list->GetCount())
        return;
    const bool horizontal = view->GetOrientation() == GuideView::kHorizontal;
    if (InRemoveArea(screen, horizontal)) {
        RemoveSelectedGuide();
    } else {
        // Guides are stored at whole positions, whatever fraction the drag ended on.
        list->Get(m_selectedIndex).position = std::round(view->GetPosition());
        m_selectedGuide = list->Get(m_selectedIndex);
        if (m_selectedGlobal)
            KeepGlobalGuides();
    }
    DynamicTooltip::Hide();
    LAY_ResetSizeInfo(m_window, true, false, true);
}

void GuideViewManager::AutoScrollGuide(GuideView& view, const Vireo::CoordPoint& screen)
{
    ScrollerViewController* scroller = m_window.GetScrollerViewController();
    ScrollView* scroll = scroller ? scroller->GetScrollView() : nullptr;
    IView* content = scroll ? scroll->GetDocumentView() : nullptr;
    IView* layer = GetLayer();
    // Only the selected guide scrolls the window, and only during its drag.
    if (!content || !layer || &view != m_selectedView.get() || !view.IsDragging())
        return;
    // Past the visible area (less a margin) the window scrolls by four
    // times the distance, along the guide's own axis.
    constexpr double kMargin = 8;
    const Vireo::CoordPoint p = content->GetLocalCoordinatesFromScreen(screen);
    const Vireo::CoordRect visible = content->GetVisibleBounds();
    // In a smaller area the two margins would overlap and the low limit would pass the high one.
    if (visible.width < 2 * kMargin || visible.height < 2 * kMargin)
        return;
    const bool horizontal = view.GetOrientation() == GuideView::kHorizontal;
    const double at = horizontal ? p.y : p.x;
    const double low = (horizontal ? visible.top : visible.left) + kMargin;
    const double high = (horizontal ? visible.Bottom() : visible.Right()) - kMargin;
    if (at >= low && at < high)
        return;
    // With the visible bottom at 600 the limit is 592, so a pointer at 597 scrolls by 20. With the
    // top at 0 the limit is 8, and a pointer at 5 scrolls by -12.
    const double by = 4 * (at < low ? at - low : at - high);
    if (horizontal)
        scroll->ScrollBy(0, by);
    else
        scroll->ScrollBy(by, 0);
    // The guide stays under the pointer.
    const Vireo::CoordPoint q = layer->GetLocalCoordinatesFromScreen(screen);
    view.SetPosition(horizontal ? q.y : q.x);
    SelectedGuidePositionChanging(screen);
}

void GuideViewManager::ToggleSelectedGuideGlobal()
{
    Vireo::GuideList* from = GetList(m_selectedGlobal);
    Vireo::GuideList* to = GetList(!m_selectedGlobal);
    if (m_selectedIndex < 0 || !from || !to || m_selectedIndex >= from->GetCount())
        return;
    const Vireo::TGuide guide = from->Get(m_selectedIndex);
    // The guide is added before it is removed, so if the other list refuses it, nothing has
    // changed.
    if (!to->Add(guide))
        return;
    from->Remove(m_selectedIndex);
    // One of the two lists is the global one, whichever way the guide moves, so the state is
    // stored in both cases.
    KeepGlobalGuides();
    m_selectedGlobal = !m_selectedGlobal;
    // The guide now stands last in its new list, and the selection follows it there.
    m_selectedIndex = short(to->GetCount() - 1);
    if (GuideView* view = m_selectedView.get()) {
        // The removal below takes the view out of its parent, which could release the last
        // reference before it is added again.
        Vireo::RefCountedObjPtr<GuideView> keep(view);
        ShowGuideState(*view, guide.HasFlag(Vireo::TGuide::kLocked), m_selectedGlobal);
        // The selection already names the new list, so the view leaves the opposite group. Adding
        // it again also gives it the right place in the stack.
        RemoveGuideView(view, !m_selectedGlobal);
        AddGuideView(view, m_selectedGlobal);
    }
}

void GuideViewManager::ToggleSelectedGuideLocked()
{
    Vireo::GuideList* list = GetList(m_selectedGlobal);
    if (m_selectedIndex < 0 || !list || m_selectedIndex >= list->GetCount())
        return;
    Vireo::TGuide& guide = list->Get(m_selectedIndex);
    guide.SetFlag(Vireo::TGuide::kLocked, !guide.HasFlag(Vireo::TGuide::kLocked));
    // The selection holds a copy of the guide, which has to be refreshed after the list changes.
    m_selectedGuide = guide;
    if (m_selectedGlobal)
        KeepGlobalGuides();
    if (GuideView* view = m_selectedView.get())
        ShowGuideState(*view, guide.HasFlag(Vireo::TGuide::kLocked), m_selectedGlobal);
}

void GuideViewManager::RemoveSelectedGuide()
{
    Vireo::GuideList* list = GetList(m_selectedGlobal);
    if (m_selectedIndex < 0 || !list || m_selectedIndex >= list->GetCount())
        return;
    list->Remove(m_selectedIndex);
    // The view goes from its group together with the guide from the list, which keeps their
    // indexes in step. Deselect comes last because it resets the view and the global flag used
    // here.
    RemoveGuideView(m_selectedView.get(), m_selectedGlobal);
    if (m_selectedGlobal)
        KeepGlobalGuides();
    Deselect();
}

void GuideViewManager::KeepGlobalGuides() const
{
    // Nothing is stored for a remote file, so there a changed global list lives on only in the
    // window.
    if (!m_window.GetFileUser().IsRemote())
        m_window.StoreWindowState();
}

void GuideViewManager::TakeSnapshotForUndo()
{
    LMU_Command::SnapShotCommand(m_window, Vireo::kUndoGuides, Vireo::kSnapshotOwn, true, false);
}

void GuideViewManager::RemoveLastSnapshot()
{
    m_window.GetCommandManager().DeleteLastCommand(true, true);
}

void GuideViewManager::OnContextMenu(const Vireo::CoordPoint& screen)
{
    XMenu* menu = XMenu::Create(kGuideMenu, Vireo::unistring::FromASCII("Guide"));
    if (!menu)
        return;
    static const struct {
        unsigned int id;
        const char* title;
    } kItems[] = { { cmd::kGlobalGuide, "Global Guide" }, { cmd::kLockGuide, "Lock Guide" },
        { cmd::kRemoveGuide, "Remove Guide" } };
    // Inserting at the current item count appends, so the menu keeps the order of the table.
    for (const auto& item : kItems)
        menu->InsertCommand(Vireo::unistring::FromASCII(item.title), item.id, short(menu->GetItemCount()));
    GuideMenuTarget target;
    // The target lives on the stack, so the menu's hold on it has to end before this method
    // returns.
    XMenu::HoldContextCommand(&target);
    // The casts drop fractions, so the menu opens at a whole screen position.
    menu->TrackContextMenu(double(int16_t(screen.x)), double(int16_t(screen.y)), &target, nullptr, -1);
    XMenu::DischargeContextCommand();
    menu->Destroy();
}

bool GuideViewManager::IsCommandEnabled(unsigned int id, bool& checked) const
{
    // The check mark is worked out apart from the result, which needs both a known command and a
    // selected guide.
    checked = (id == cmd::kGlobalGuide && IsSelectedGuideGlobal())
        || (id == cmd::kLockGuide && IsSelectedGuideLocked());
    return (id == cmd::kGlobalGuide || id == cmd::kLockGuide || id == cmd::kRemoveGuide) && HasSelectedGuide();
}

bool GuideViewManager::HandleCommand(unsigned int id)
{
    bool checked = false;
    if (!IsCommandEnabled(id, checked) || !AllowGuideModification())
        return false;
    // The undo name is chosen before the change: a guide that is locked now is about to be
    // unlocked.
    const Vireo::UndoOperations op = id == cmd::kGlobalGuide ? Vireo::kUndoGuides
        : id == cmd::kRemoveGuide                            ? Vireo::kUndoDelete
        : IsSelectedGuideLocked()                            ? Vireo::kUndoUnlock
                                                             : Vireo::kUndoLock;
    // A nonzero result means that the snapshot failed, and the guide is then left unchanged so
    // that there is no edit without an undo step.
    if (LMU_Command::SnapShotCommand(m_window, op, Vireo::kSnapshotPlain, true, false))
        return false;
    // The snapshot may have rebuilt the views: the selected one is found
    // again by its place in the list.
    if (!m_selectedView.get()) {
        const std::vector<GuideView*> views = Alive(m_selectedGlobal ? m_global : m_local);
        // If guides are hidden there may be no view at this index; the commands below then change
        // the list alone.
        if (m_selectedIndex < short(views.size()))
            m_selectedView = views[size_t(m_selectedIndex)];
    }
    if (id == cmd::kGlobalGuide)
        ToggleSelectedGuideGlobal();
    else if (id == cmd::kLockGuide)
        ToggleSelectedGuideLocked();
    else
        RemoveSelectedGuide();
    return true;
}

// Starts a new guide from a ruler. No view is made yet, and without permission to change the
// layout the gesture flag stays off, so the update and end steps do nothing.
void GuideViewManager::BeginRulerGuesture(IView&, int32_t rulerOrientation, const Vireo::CoordPoint&)
{
    if (!AllowGuideModification())
        return;
    // A new guide would be invisible with guides switched off, so they are switched on and the
    // existing ones shown first.
    if (!m_window.HasGuideFlag(Vireo::TNWindowModel::kShowGuides)) {
        m_window.SetGuideFlag(Vireo::TNWindowModel::kShowGuides, true);
        ReInstallGuideViews();
    }
    m_rulerGesture = true;
    m_newOrientation = rulerOrientation == 0 ? GuideView::kHorizontal : GuideView::kVertical;
}

void GuideViewManager::UpdateRulerGuesture(IView& ruler, const Vireo::CoordPoint& point)
{
    IView* layer = GetLayer();
    if (!m_rulerGesture || !layer)
        return;
    const bool horizontal = m_newOrientation == GuideView::kHorizontal;
    const Vireo::CoordPoint screen = ruler.GetScreenCoordinatesFromLocal(point);
    const Vireo::CoordPoint p = layer->GetLocalCoordinatesFromScreen(screen);
    GuideView* view = m_newView.get();
    // Over the ruler or outside the visible area the guide would be dropped, and hiding the view
    // shows that.
    if (InRemoveArea(screen, horizontal) || ruler.HitTest(point)) {
        if (view)
            view->SetVisible(false);
    } else {
        // The view is made the first time the pointer reaches the layout and is then reused. It
        // starts as a local, unlocked guide, and the list does not know of it yet.
        if (!view) {
            view = CreateGuideView(horizontal, horizontal ? p.y : p.x, LengthOf(horizontal), false, false);
            m_newView = view;
        }
        view->SetVisible(true);
        view->SetPosition(horizontal ? p.y : p.x);
    }
    if (view)
        UpdatePositionInfo(screen, view->GetPosition(), horizontal);
}

void GuideViewManager::EndRulerGuesture(IView& ruler, const Vireo::CoordPoint& point)
{
    if (!m_rulerGesture)
        return;
    m_rulerGesture = false;
    GuideView* view = m_newView.get();
    // The member is cleared before any exit, so the next gesture starts without a view; the layer
    // and the local group still hold this one.
    m_newView = nullptr;
    DynamicTooltip::Hide();
    // The pointer never reached the layout, so there is no guide to add or remove.
    if (!view) {
        LAY_ResetSizeInfo(m_window, true, false, true);
        return;
    }
    const bool horizontal = view->GetOrientation() == GuideView::kHorizontal;
    const Vireo::CoordPoint screen = ruler.GetScreenCoordinatesFromLocal(point);
    // New guides go to the layout's own list. In the condition below the snapshot comes last, so
    // it is taken only when the other tests have let the guide through; if it fails, the view is
    // removed as well.
    Vireo::GuideList* list = GetList(false);
    // A full list takes no guide and leaves no undo step.
    if (!list || InRemoveArea(screen, horizontal) || ruler.HitTest(point) || list->GetCount() >= Vireo::GuideList::kMaxGuides
        || LMU_Command::SnapShotCommand(m_window, Vireo::kUndoGuides, Vireo::kSnapshotPlain, true, false))
        RemoveGuideView(view, false);
    else
        list->Add({ horizontal ? Vireo::TGuide::kHorizontal : Vireo::TGuide::kVertical, 0, std::round(view->GetPosition()) });
    LAY_ResetSizeInfo(m_window, true, false, true);
}
