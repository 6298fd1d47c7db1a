/*
 * Keeps a registry of render proxies grouped by layout object key, and turns changes to objects,
 * rows and styles into numbered messages for the views behind those proxies. A typical Notify
 * method gives up when proxies are disabled, stores its row or repetition in shared filter
 * members, and then runs one or more passes pairing a filter with an action. A pass collects the
 * matching proxies before it runs its first action. The filters read members such as m_filterRow
 * when they run, so these must be set before the pass starts. Image and style invalidation and the
 * shared record cursor work outside this path.
 */
#include "DesignSurface/LayoutObjectRenderProxyManager.h"

#include "DesignSurface/IRenderProxyView.h"
#include "DesignSurface/ImageCacheEntryStore.h"
#include "DesignSurface/LayoutObjectRenderProxy.h"
#include "DesignSurface/ViewImageCache.h"
#include "Stratum/DBCursor.h"
#include "Trellis/LayoutObject.h"
#include "Trellis/TNEngineRowSet.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNWindowModel.h"

// Stays null until outside code points it at a vector, and nothing is logged until then. The
// destructor writes to it too, so the vector must outlive each manager that dies while it is set.
std::vector<std::string>* LayoutObjectRenderProxyManager::sLifeLog = nullptr;

namespace {

// Row 0 stands for "no particular row" and gives an empty string; row 7 gives " row 7".
std::string RowSuffix(uint64_t row)
{
    return row ? " row " + std::to_string(row) : std::string();
}

}

LayoutObjectRenderProxyManager::LayoutObjectRenderProxyManager(Vireo::TNWindowModel& window, const char* role)
    : m_window(window), m_styles(std::make_unique<RenderStyleManager>()),
      m_imageCache(std::make_unique<ViewImageCache>()), m_entryStore(std::make_unique<ImageCacheEntryStore>()),
      m_role(role)
{
    if (sLifeLog)
        sLifeLog->push_back("new " + m_role);
}

LayoutObjectRenderProxyManager::~LayoutObjectRenderProxyManager()
{
    // Each set is moved out and its key erased before its proxies are destroyed, so m_proxies no
    // longer lists a proxy whose destructor is running.
    while (!m_proxies.empty()) {
        ProxySet set = std::move(m_proxies.begin()->second);
        m_proxies.erase(m_proxies.begin());
        for (const auto& pair : set)
            m_owned.erase(pair.first);
    }
    m_owned.clear();
    // The styles go after the proxies, so the style manager still exists while proxies are being
    // destroyed.
    m_styles.reset();
    if (sLifeLog)
        sLifeLog->push_back("delete " + m_role);
}

void LayoutObjectRenderProxyManager::SetLayoutViewHooks(std::function<bool()> needsUpdate,
    std::function<void()> rebuildIfNeeded)
{
    // Either hook may be empty, as both are tested before they are called. Without needsUpdate,
    // proxies never count as disabled.
    m_layoutViewNeedsUpdate = std::move(needsUpdate);
    m_rebuildLayoutView = std::move(rebuildIfNeeded);
}

LayoutObjectRenderProxy* LayoutObjectRenderProxyManager::CreateProxy(IView& view, uint32_t repetition)
{
    auto owned = std::make_unique<LayoutObjectRenderProxy>(*this, m_window, view, repetition);
    LayoutObjectRenderProxy* proxy = owned.get();
    // m_proxies holds plain pointers for lookup by object key, while m_owned holds the ownership
    // by proxy ID. The pointer returned to the caller is therefore non-owning and ends with
    // DestroyProxy or the manager.
    m_proxies[proxy->GetObjectKey()].insert({ proxy->GetID(), proxy });
    m_owned[proxy->GetID()] = std::move(owned);
    return proxy;
}

void LayoutObjectRenderProxyManager::DestroyProxy(LayoutObjectRenderProxy* proxy)
{
    if (!proxy)
        return;
    // The set is found through the proxy's current object key, so that key must still be the one
    // it was registered under. Unregistering comes before the release below, because the key and
    // ID are read from the proxy itself.
    auto it = m_proxies.find(proxy->GetObjectKey());
    if (it != m_proxies.end()) {
        it->second.erase({ proxy->GetID(), proxy });
        if (it->second.empty())
            m_proxies.erase(it);
    }
    auto owner = m_owned.find(proxy->GetID());
    // The pointer comparison makes sure that only the proxy stored under this ID is released, not
    // another one that shares the ID.
    if (owner != m_owned.end() && owner->second.get() == proxy)
        m_owned.erase(owner);
}

size_t LayoutObjectRenderProxyManager::GetProxyCount(uint32_t objectKey) const
{
    auto it = m_proxies.find(objectKey);
    return it == m_proxies.end() ? 0 : it->second.size();
}

bool LayoutObjectRenderProxyManager::IsProxiesDisabled() const
{
    // Printing overrides the hook: proxies stay enabled even while the layout view reports that it
    // needs an update.
    if (m_forPrinting)
        return false;
    return m_layoutViewNeedsUpdate && m_layoutViewNeedsUpdate();
}

IRenderProxyView* LayoutObjectRenderProxyManager::LiveView(const LayoutObjectRenderProxy& proxy)
{
    // The view is looked up by ID on each call instead of through a kept pointer. The result is
    // null when the lookup finds nothing or the view is not an IRenderProxyView, so filters must
    // test it.
    return dynamic_cast<IRenderProxyView*>(IView::ViewByIDIfExistsAndIsNotInOrphanedHierarchy(proxy.GetViewID()));
}

void LayoutObjectRenderProxyManager::ProcessFilteredProxySetForKeyWith(const Action& action, const Filter& filter,
    uint32_t objectKey)
{
    // The hook must run before the lookup, since a rebuild may add or remove proxies and would
    // leave an earlier iterator stale. It runs even if the key turns out to have no proxies.
    if (m_rebuildLayoutView)
        m_rebuildLayoutView();
    auto it = m_proxies.find(objectKey);
    if (it == m_proxies.end())
        return;
    // A copy: an action may create or destroy proxies.
    std::vector<ProxyPair> kept;
    // The filter runs while the live set is being iterated, so it must not create or destroy
    // proxies under this key. An empty filter keeps every pair.
    for (const auto& pair : it->second)
        if (!filter || filter(pair))
            kept.push_back(pair);
    for (const auto& pair : kept) {
        // The set is looked up again for each pair because an earlier action may have changed it.
        // With A, B and C kept, if the action on A destroys B, only C still runs; a proxy created
        // meanwhile waits for the next pass.
        auto now = m_proxies.find(objectKey);
        if (now != m_proxies.end() && now->second.count(pair))
            action(*pair.second);
    }
}

void LayoutObjectRenderProxyManager::ProcessFilteredProxySetWith(const Action& action, const Filter& filter)
{
    // Unlike the keyed variant, this one does not call the rebuild hook, so it works on the
    // proxies that exist now.
    std::vector<ProxyPair> kept;
    for (const auto& [key, set] : m_proxies)
        for (const auto& pair : set)
            if (!filter || filter(pair))
                kept.push_back(pair);
    for (const auto& pair : kept) {
        auto it = m_proxies.find(pair.second->GetObjectKey());
        if (it != m_proxies.end() && it->second.count(pair))
            action(*pair.second);
    }
}

LayoutObjectRenderProxyManager::Action LayoutObjectRenderProxyManager::Guarded(Action action) const
{
    return [this, action = std::move(action)](LayoutObjectRenderProxy& proxy) {
        // The test is made per proxy at call time, not once per pass. If the second of five
        // proxies causes the proxies to become disabled, the remaining three get nothing.
        if (!IsProxiesDisabled())
            action(proxy);
    };
}

LayoutObjectRenderProxyManager::Action LayoutObjectRenderProxyManager::Message(int32_t message,
    bool queued) const
{
    return Guarded([message, queued](LayoutObjectRenderProxy& p) { p.NotifyViews_WithMessage(message, queued); });
}

bool LayoutObjectRenderProxyManager::RowConditions(const IRenderProxyView& view) const
{
    if (view.GetMainRow() != m_filterRow)
        return false;
    // The related row counts only when m_hasFilterRelatedRow is set, and a portal row of 0 never
    // matches. With filter row 5 and related row 9, a view on main row 5 passes with portal row 9
    // but not with 0 or 8; without a related row, main row 5 is enough.
    return !m_hasFilterRelatedRow || (view.GetPortalRow() && view.GetPortalRow() == m_filterRelatedRow);
}

LayoutObjectRenderProxyManager::Filter LayoutObjectRenderProxyManager::RowFilter() const
{
    // Captures the manager, not the row, so the comparison uses whatever m_filterRow holds when
    // the pass runs. Row 0 is not a wildcard here: it matches only views whose main row is 0.
    // Callers that want every row pass an empty filter instead.
    return [this](const ProxyPair& pair) {
        auto* view = LiveView(*pair.second);
        return view && view->GetMainRow() == m_filterRow;
    };
}

LayoutObjectRenderProxyManager::Filter LayoutObjectRenderProxyManager::RowDataFilter() const
{
    return [this](const ProxyPair& pair) {
        auto* view = LiveView(*pair.second);
        // Once a view's reaction disabled the proxies the pass sends nothing more.
        if (!view || view->GetMainRow() != m_filterRow || IsProxiesDisabled())
            return false;
        if (m_fieldsOnly) {
            const auto* object = view->GetLayoutObject();
            if (!object || object->GetKind() != Vireo::LayoutObject::kField)
                return false;
        }
        // This filter has a side effect: it sends 10002 while the pass is still collecting, so
        // matching views are sent it before the pass's first action. Do not use it merely to
        // select proxies, and do not add a separate 10002 pass beside it.
        pair.second->NotifyViews_WithMessage(10002, true);
        return true;
    };
}

LayoutObjectRenderProxyManager::Filter LayoutObjectRenderProxyManager::HiddenConditionInRowFilter() const
{
    return [this](const ProxyPair& pair) {
        auto* view = LiveView(*pair.second);
        // Row 0 skips the row conditions, so views on any row qualify as long as their object has
        // a hide condition.
        if (!view || (m_filterRow && !RowConditions(*view)))
            return false;
        const auto* object = view->GetLayoutObject();
        return object && !object->GetHideCondition().empty();
    };
}

LayoutObjectRenderProxyManager::Filter LayoutObjectRenderProxyManager::RepetitionFilter(bool inRow) const
{
    return [this, inRow](const ProxyPair& pair) {
        auto* view = LiveView(*pair.second);
        if (!view || (inRow && !RowConditions(*view)))
            return false;
        const auto* object = view->GetLayoutObject();
        // The repetition applies only to fields. With m_filterRepetition 2, a field view at
        // repetition 3 is rejected while a non-field view at repetition 3 is accepted. Fields also
        // need a behavior, and a filter value of 0 accepts every repetition.
        if (!object || object->GetKind() != Vireo::LayoutObject::kField)
            return true;
        if (!view->HasBehavior())
            return false;
        return m_filterRepetition == 0 || view->GetRepetition() == m_filterRepetition;
    };
}

void LayoutObjectRenderProxyManager::SetProxyNeedsComponentLayout(const LayoutObjectRenderProxy& proxy)
{
    // A set of view IDs, so repeated requests for one view lead to a single message.
    m_pendingComponentLayout.insert(proxy.GetViewID());
}

void LayoutObjectRenderProxyManager::MakeViewsDoComponentLayoutIfNeeded()
{
    boost::unordered_set<IView::ViewID> pending;
    // Swapping first means a request made while the messages go out lands in the emptied member
    // and waits for the next call, rather than changing the set being iterated.
    pending.swap(m_pendingComponentLayout);
    for (IView::ViewID id : pending)
        IView::SendMessage(id, 10005, true);
}

void LayoutObjectRenderProxyManager::MakeViewsRebuildRelatedSetIfNeeded()
{
    // The action is not wrapped in Guarded, so this pass runs even while proxies are disabled. A
    // proxy without a live view fails the filter and keeps its own flag.
    ProcessFilteredProxySetWith(
        [](LayoutObjectRenderProxy& p) {
            p.NotifyViews_WithMessage(10007, false);
            p.SetNeedsRelatedSet(false);
        },
        [](const ProxyPair& pair) { return LiveView(*pair.second) && pair.second->NeedsRelatedSet(); });
    m_viewsNeedRelatedSet = false;
}

void LayoutObjectRenderProxyManager::InvalidateAllStyles()
{
    m_styles->ObjectStyleDirtyFor(RenderStyleManager::kAllObjects);
    m_styles->PartStyleDirtyFor(-1, false);
    // Cached images go together with the styles, so none drawn with the old styles is reused.
    InvalidateAllImages();
}

RenderStyleManager& LayoutObjectRenderProxyManager::GetRenderStyleManager()
{
    // A layout switch is noticed lazily, on the next request for the styles. When the key goes
    // from 3 to 4, the first call invalidates everything and later calls return at once. The new
    // key is stored first, so a nested call would not invalidate again.
    if (const uint32_t layout = m_window.GetLayoutKey(); layout != m_stylesLayout) {
        m_stylesLayout = layout;
        InvalidateAllStyles();
    }
    return *m_styles;
}

void LayoutObjectRenderProxyManager::InvalidatePartStyles()
{
    // Resets part styles just as InvalidateAllStyles does, but leaves object styles and cached
    // images alone.
    m_styles->PartStyleDirtyFor(-1, false);
}

IView::ViewID LayoutObjectRenderProxyManager::GetLayoutObjectViewID(uint32_t objectKey, uint64_t row)
{
    m_filterRow = row;
    // Reset first so that no match yields kNullViewID. If several views match, the last one
    // visited wins.
    m_foundViewID = IView::kNullViewID;
    ProcessFilteredProxySetForKeyWith([this](LayoutObjectRenderProxy& p) { m_foundViewID = p.GetViewID(); },
        RowFilter(), objectKey);
    return m_foundViewID;
}

const std::vector<IView::ViewID>& LayoutObjectRenderProxyManager::GetLayoutObjectViewIDs(uint32_t objectKey,
    uint64_t row)
{
    m_filterRow = row;
    m_foundViewIDs.clear();
    ProcessFilteredProxySetForKeyWith([this](LayoutObjectRenderProxy& p) { m_foundViewIDs.push_back(p.GetViewID()); },
        RowFilter(), objectKey);
    // The reference is to a member that the next call clears and refills, so copy the list if it
    // must last longer.
    return m_foundViewIDs;
}

void LayoutObjectRenderProxyManager::ForceCreateAncestorViews(uint32_t objectKey, bool filterByRow)
{
    const auto& layout = m_window.GetLayout();
    if (!layout)
        return;
    const Vireo::LayoutObject* object = layout->GetObjectStore().GetObject(objectKey);
    std::vector<uint32_t> chain;
    // The limit of 64 ends the walk even if the container links form a loop.
    for (; object && chain.size() < 64; object = object->GetContainerObject())
        chain.push_back(object->GetKey());
    // Goes from the outermost container inwards, because a container's view may first have to
    // create the child views that the next step looks for. For object 30 inside 20 inside 10, the
    // chain is 30, 20, 10 and the order is 10, 20, 30. With filterByRow, the caller must have set
    // m_filterRow already.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        ProcessFilteredProxySetForKeyWith(Guarded([](LayoutObjectRenderProxy& p) {
            if (auto* view = p.GetView())
                view->CreateChildLayoutObjectViewsIfNeeded(true);
        }), filterByRow ? RowFilter() : Filter(), *it);
}

Vireo::DBCursor* LayoutObjectRenderProxyManager::GetMainRecordCursor(uint64_t row)
{
    auto* rows = dynamic_cast<Vireo::TNEngineRowSet*>(m_window.GetRowSet().get());
    if (!rows || !row)
        return nullptr;
    Vireo::DBRowSet* set = &rows->GetDBRowSet();
    // The cursor is cached and rebuilt only when the window's row set has changed.
    // PositionMainCursor shares it, so a returned pointer may be moved to another row by the next
    // call to either method.
    if (!m_mainCursor || m_mainCursor->GetRowSet().get() != set)
        m_mainCursor = std::make_unique<Vireo::DBCursor>(Vireo::DBRowSetPtr(set));
    // Set is skipped when the cursor already stands on the row; null is returned if it has to move
    // and fails.
    if (m_mainCursor->GetRowID() != row && !m_mainCursor->Set(Vireo::DBRowKey(row)))
        return nullptr;
    return m_mainCursor.get();
}

Vireo::DBCursor* LayoutObjectRenderProxyManager::PositionMainCursor(uint64_t row, int64_t rowOffset)
{
    auto* rows = dynamic_cast<Vireo::TNEngineRowSet*>(m_window.GetRowSet().get());
    if (!rows || !row)
        return nullptr;
    Vireo::DBRowSet* set = &rows->GetDBRowSet();
    if (!m_mainCursor || m_mainCursor->GetRowSet().get() != set)
        m_mainCursor = std::make_unique<Vireo::DBCursor>(Vireo::DBRowSetPtr(set));
    // The offset is only a hint, and the row ID decides. For row 42 at offset 7, if offset 7 now
    // holds row 50, the lookup falls back to the row key. An offset of 0 or less goes straight to
    // the fallback.
    if (rowOffset > 0 && m_mainCursor->GetRowID() != row && m_mainCursor->SetRowOffset(rowOffset)
        && m_mainCursor->GetRowID() == row)
        return m_mainCursor.get();
    return GetMainRecordCursor(row);
}

void LayoutObjectRenderProxyManager::NotifyChangeInLayoutObjectRenderStyle(uint32_t objectKey)
{
    // Comes before the disabled check, so stale images are dropped even when no proxy can be told.
    InvalidateImagesFor(objectKey);
    if (IsProxiesDisabled())
        return;
    ProcessFilteredProxySetForKeyWith(
        Guarded([](LayoutObjectRenderProxy& p) { p.NotifyChangeInLayoutObjectRenderStyle(); }), {}, objectKey);
}

void LayoutObjectRenderProxyManager::NotifyChangeInLayoutObjectRenderStyle()
{
    if (IsProxiesDisabled())
        return;
    ProcessFilteredProxySetWith(
        Guarded([](LayoutObjectRenderProxy& p) { p.NotifyChangeInLayoutObjectRenderStyle(); }), {});
}

void LayoutObjectRenderProxyManager::NotifyChangeInLayoutObjectState(uint32_t objectKey)
{
    if (objectKey == Vireo::LayoutObject::kNoObjectKey || IsProxiesDisabled())
        return;
    // Two passes rather than one, so every proxy of the object is sent 10001 before any is sent
    // 10006.
    ProcessFilteredProxySetForKeyWith(Message(10001, true), {}, objectKey);
    ProcessFilteredProxySetForKeyWith(Message(10006, true), {}, objectKey);
}

void LayoutObjectRenderProxyManager::NotifyChangeInLayoutObjectFieldData()
{
    // Noted before the disabled check, so the note is made even when nothing is sent.
    Note("field data all");
    if (IsProxiesDisabled())
        return;
    // The three steps are separate passes: all proxies are sent the unqueued 10021 before any is
    // sent 10002, and the proxies' own handlers come last.
    ProcessFilteredProxySetWith(Message(10021, false), {});
    ProcessFilteredProxySetWith(Message(10002, true), {});
    ProcessFilteredProxySetWith(
        Guarded([](LayoutObjectRenderProxy& p) { p.NotifyChangeInLayoutObjectFieldData(); }), {});
}

void LayoutObjectRenderProxyManager::NotifyChangeInLayoutObjectFieldData(uint32_t objectKey, uint64_t row)
{
    Note("field data " + std::to_string(objectKey) + RowSuffix(row));
    if (IsProxiesDisabled())
        return;
    auto change = Guarded([](LayoutObjectRenderProxy& p) { p.NotifyChangeInLayoutObjectFieldData(); });
    // Row 0 means all rows. These passes use no filter, so 10002 needs a pass of its own; in the
    // row case below, RowDataFilter sends it.
    if (!row) {
        ProcessFilteredProxySetForKeyWith(Message(10021, false), {}, objectKey);
        ProcessFilteredProxySetForKeyWith(Message(10002, true), {}, objectKey);
        ProcessFilteredProxySetForKeyWith(change, {}, objectKey);
        return;
    }
    m_filterRow = row;
    ProcessFilteredProxySetForKeyWith(Message(10021, false), RowFilter(), objectKey);
    ProcessFilteredProxySetForKeyWith(change, RowDataFilter(), objectKey);
}

void LayoutObjectRenderProxyManager::NotifyChangeInObjectRendering()
{
    Note("rendering all");
    if (IsProxiesDisabled())
        return;
    ProcessFilteredProxySetWith(Message(10001, true), {});
}

void LayoutObjectRenderProxyManager::NotifyChangeInObjectRendering(uint32_t objectKey, uint64_t row)
{
    if (IsProxiesDisabled())
        return;
    m_filterRow = row;
    // Row 0 switches to an empty filter and reaches the object's proxies on all rows.
    ProcessFilteredProxySetForKeyWith(Message(10001, true), row ? RowFilter() : Filter(), objectKey);
}

void LayoutObjectRenderProxyManager::NotifyChangeInRowRendering(uint64_t row)
{
    Note("rendering row " + std::to_string(row));
    if (IsProxiesDisabled())
        return;
    m_filterRow = row;
    ProcessFilteredProxySetWith(Message(10012, true), RowFilter());
    ProcessFilteredProxySetWith(Message(10001, true), RowFilter());
}

void LayoutObjectRenderProxyManager::NotifyChartCacheFlushed()
{
    Note("chart cache flushed");
    if (IsProxiesDisabled())
        return;
    // Both messages go out in one pass, so each proxy is sent 10016 directly followed by 10015,
    // and the disabled check is made once for the pair.
    ProcessFilteredProxySetWith(Guarded([](LayoutObjectRenderProxy& p) {
        p.NotifyViews_WithMessage(10016, true);
        p.NotifyViews_WithMessage(10015, true);
    }), {});
}

void LayoutObjectRenderProxyManager::NotifyChangeInLayoutObjectFieldRenderState()
{
    if (IsProxiesDisabled())
        return;
    ProcessFilteredProxySetWith(Message(10009, true), [](const ProxyPair& pair) {
        auto* view = LiveView(*pair.second);
        const auto* object = view ? view->GetLayoutObject() : nullptr;
        return object && object->GetKind() == Vireo::LayoutObject::kField;
    });
}

void LayoutObjectRenderProxyManager::NotifyChangeInLayoutObjectPosition(uint32_t objectKey)
{
    Note("position " + std::to_string(objectKey));
    if (IsProxiesDisabled())
        return;
    // A position change sends 10004 unqueued, while a size change sends the same message queued.
    ProcessFilteredProxySetForKeyWith(Message(10004, false), {}, objectKey);
}

void LayoutObjectRenderProxyManager::NotifyChangeInLayoutObjectSize(uint32_t objectKey)
{
    Note("size " + std::to_string(objectKey));
    if (IsProxiesDisabled())
        return;
    ProcessFilteredProxySetForKeyWith(Message(10004, true), {}, objectKey);
}

void LayoutObjectRenderProxyManager::NotifyChangeInScrollSettings(uint64_t row)
{
    Note(row ? "scroll settings row " + std::to_string(row) : std::string("scroll settings all"));
    if (IsProxiesDisabled())
        return;
    // For all rows only 10010 is sent. For a single row, the views are sent 10021, then 10002 from
    // within RowDataFilter, then 10010.
    if (!row) {
        ProcessFilteredProxySetWith(Message(10010, true), {});
        return;
    }
    m_filterRow = row;
    ProcessFilteredProxySetWith(Message(10021, false), RowFilter());
    ProcessFilteredProxySetWith(Message(10010, true), RowDataFilter());
}

void LayoutObjectRenderProxyManager::NotifyChangeInActiveRelatedRow(uint32_t objectKey, uint64_t row)
{
    if (IsProxiesDisabled())
        return;
    m_filterRow = row;
    ProcessFilteredProxySetForKeyWith(Message(10011, false), RowFilter(), objectKey);
}

void LayoutObjectRenderProxyManager::NotifyRefreshObject(uint32_t objectKey, int repetition, uint64_t row,
    uint64_t relatedRow)
{
    Note("refresh " + std::to_string(objectKey) + " " + std::to_string(repetition) + RowSuffix(row));
    if (IsProxiesDisabled())
        return;
    m_filterRow = row;
    // A related row counts only together with a main row: row 0 with related row 9 leaves the flag
    // false.
    m_hasFilterRelatedRow = row && relatedRow;
    m_filterRelatedRow = relatedRow;
    // Narrowed to 16 bits before it is compared with a view's repetition; 0 selects all
    // repetitions.
    m_filterRepetition = int16_t(repetition);
    // This pass ignores the repetition, so views with a hide condition are sent 10019 at every
    // repetition before the refresh itself is narrowed down.
    ProcessFilteredProxySetForKeyWith(Message(10019, true), HiddenConditionInRowFilter(), objectKey);
    ProcessFilteredProxySetForKeyWith(Guarded([](LayoutObjectRenderProxy& p) { p.NotifyRefreshObject(); }),
        RepetitionFilter(row != 0), objectKey);
    // Cleared so that the related row does not leak into a later pass that uses RowConditions.
    m_hasFilterRelatedRow = false;
}

void LayoutObjectRenderProxyManager::NotifyRefreshVisibility(uint32_t objectKey, uint64_t row,
    uint64_t relatedRow)
{
    if (IsProxiesDisabled())
        return;
    m_filterRow = row;
    m_hasFilterRelatedRow = row && relatedRow;
    m_filterRelatedRow = relatedRow;
    ProcessFilteredProxySetForKeyWith(Message(10019, true), HiddenConditionInRowFilter(), objectKey);
    m_hasFilterRelatedRow = false;
}

void LayoutObjectRenderProxyManager::NotifyChangeInRowData(uint64_t row, bool rowState, bool fieldsOnly)
{
    Note("row data " + std::to_string(row) + (rowState ? " a" : "") + (fieldsOnly ? " b" : ""));
    if (IsProxiesDisabled())
        return;
    m_filterRow = row;
    // Read by RowDataFilter. With fieldsOnly and rowState both true, 10021 is skipped, field views
    // of the row get 10002 and the field data handler, and then all views of the row are sent
    // 10012.
    m_fieldsOnly = fieldsOnly;
    if (!fieldsOnly)
        ProcessFilteredProxySetWith(Message(10021, false), RowFilter());
    ProcessFilteredProxySetWith(Guarded([](LayoutObjectRenderProxy& p) { p.NotifyChangeInLayoutObjectFieldData(); }),
        RowDataFilter());
    if (rowState)
        ProcessFilteredProxySetWith(Message(10012, true), RowFilter());
    // Must be reset, since other notifications share RowDataFilter and would otherwise skip
    // everything but fields.
    m_fieldsOnly = false;
}

void LayoutObjectRenderProxyManager::NotifyChangeInLayoutObjectModel(uint32_t objectKey, uint64_t row)
{
    Note("model " + std::to_string(objectKey) + " row " + std::to_string(row));
    if (IsProxiesDisabled())
        return;
    m_filterRow = row;
    // Needs m_filterRow from the line above when a row is given. It runs before the pass so that
    // proxies created along with the ancestors' child views are reached too.
    ForceCreateAncestorViews(objectKey, row != 0);
    ProcessFilteredProxySetForKeyWith(
        Guarded([](LayoutObjectRenderProxy& p) { p.NotifyChangeInLayoutObjectModel(false); }),
        row ? RowFilter() : Filter(), objectKey);
}

void LayoutObjectRenderProxyManager::NotifyChangeInLayoutObjectModelImmediately(uint32_t objectKey)
{
    if (IsProxiesDisabled())
        return;
    // Covers all rows, and the handler below gets true where NotifyChangeInLayoutObjectModel
    // passes false.
    ForceCreateAncestorViews(objectKey, false);
    ProcessFilteredProxySetForKeyWith(
        Guarded([](LayoutObjectRenderProxy& p) { p.NotifyChangeInLayoutObjectModel(true); }), {}, objectKey);
}

void LayoutObjectRenderProxyManager::NotifyChangeInRepresentedRowForView(const char* view)
{
    // This overload only makes a note and tells no proxy. The text must not be null, as it is
    // appended to a std::string.
    Note(std::string("represented row ") + view);
}

void LayoutObjectRenderProxyManager::VisitDescendants(IView* view, const Action& action)
{
    // Views are gathered before any action runs, so an action may change the hierarchy without
    // disturbing the traversal. The starting view is included, and neither row filters nor the
    // rebuild hook apply.
    std::vector<IViewReference> views;
    IView::TraverseViewAndDescendants(view, [&views](IView* v) {
        if (auto* rv = dynamic_cast<IRenderProxyView*>(v); rv && rv->GetProxy())
            views.emplace_back(v);
    });
    for (const auto& v : views)
        if (auto* proxy = dynamic_cast<IRenderProxyView*>(v.get())->GetProxy())
            action(*proxy);
}

void LayoutObjectRenderProxyManager::NotifyChangeInRepresentedRowForView(IView* view)
{
    if (!view || IsProxiesDisabled())
        return;
    // Holds a reference across the four passes, since each of them starts again from this view
    // after other views have reacted.
    IViewReference hold(view);
    VisitDescendants(view, Message(10021, false));
    VisitDescendants(view, Message(10002, true));
    VisitDescendants(view, Guarded([](LayoutObjectRenderProxy& p) { p.NotifyChangeInLayoutObjectFieldData(); }));
    VisitDescendants(view, Message(10008, true));
}

void LayoutObjectRenderProxyManager::NotifyChangeInRepresentedRowForViewWhenPaginating(IView* view)
{
    if (!view || IsProxiesDisabled())
        return;
    // The same first three passes as in NotifyChangeInRepresentedRowForView, but without the
    // closing 10008.
    VisitDescendants(view, Message(10021, false));
    VisitDescendants(view, Message(10002, true));
    VisitDescendants(view, Guarded([](LayoutObjectRenderProxy& p) { p.NotifyChangeInLayoutObjectFieldData(); }));
}

void LayoutObjectRenderProxyManager::NotifyChangeInDescendentBoundsForView(IView* view)
{
    if (!view || IsProxiesDisabled())
        return;
    VisitDescendants(view, Guarded([](LayoutObjectRenderProxy& p) {
        const auto* object = p.GetLayoutObject();
        if (!object)
            return;
        uint32_t flags = object->GetFlags();
        bool left = flags & Vireo::LayoutObject::kAnchorLeft, right = flags & Vireo::LayoutObject::kAnchorRight;
        // An object anchored only on the left keeps its place and width when its container's width
        // changes, so it is told nothing. Left and right together give a queued 10004; right
        // alone, or neither, gives an unqueued one.
        if (left && !right)
            return;
        // A stretching object waits for the queue; a moving one is told now.
        p.NotifyViews_WithMessage(10004, left && right);
    }));
}

void LayoutObjectRenderProxyManager::NotifyDecendentsOfInitialAdditionToLayout(IView* view)
{
    if (!view || IsProxiesDisabled())
        return;
    // Sent whatever the anchors are, unlike a change of bounds, because objects new to the layout
    // all need it.
    VisitDescendants(view, Message(10004, true));
}

void LayoutObjectRenderProxyManager::InvalidateAllImages()
{
    Note("images invalidated");
    // Images are held in two places, the image cache and the entry store, and both must be
    // invalidated together or one could still supply an old image.
    m_imageCache->InvalidateAllImages();
    m_entryStore->InvalidateAll();
}

void LayoutObjectRenderProxyManager::InvalidateImagesFor(uint32_t objectKey)
{
    Note("images invalidated " + std::to_string(objectKey));
    m_imageCache->InvalidateImagesFor(objectKey);
    m_entryStore->InvalidateFor(objectKey);
}
