#pragma once

#include "DesignSurface/RenderStyleManager.h"
#include "Lattice/IView.h"
#include "Stratum/DBData.h"

#include <boost/unordered_set.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Vireo {
class DBCursor;
class TNWindowModel;
}
class IRenderProxyView;
class LayoutObjectRenderProxy;
class ViewImageCache;
class ImageCacheEntryStore;

// The render proxies of one window's layout object views, by object key,
// with the window's render styles and the cursor the proxies read through.
// Change notifications select the proxies concerned and send their views
// numbered messages, at once or queued (10000 to 10021). Every notification
// does nothing while the proxies are disabled.
class LayoutObjectRenderProxyManager {
public:
    using ProxyPair = std::pair<uint64_t, LayoutObjectRenderProxy*>;
    using ProxySet = std::set<ProxyPair>;
    using Filter = std::function<bool(const ProxyPair&)>;
    using Action = std::function<void(LayoutObjectRenderProxy&)>;

    explicit LayoutObjectRenderProxyManager(Vireo::TNWindowModel& window, const char* role = "render proxies");
    virtual ~LayoutObjectRenderProxyManager();
    LayoutObjectRenderProxyManager(const LayoutObjectRenderProxyManager&) = delete;
    LayoutObjectRenderProxyManager& operator=(const LayoutObjectRenderProxyManager&) = delete;

    Vireo::TNWindowModel& GetWindow() const { return m_window; }
    // The window's answers on its layout view: a rebuild pending, and the
    // rebuild itself. Unset, no rebuild is ever pending.
    void SetLayoutViewHooks(std::function<bool()> needsUpdate, std::function<void()> rebuildIfNeeded);

    // Life of proxies: made and destroyed by their views. The view must be
    // an IRenderProxyView.
    LayoutObjectRenderProxy* CreateProxy(IView& view, uint32_t repetition);
    void DestroyProxy(LayoutObjectRenderProxy* proxy);
    size_t GetProxyCount(uint32_t objectKey) const;
    bool HasObject(uint32_t objectKey) const { return m_proxies.count(objectKey) != 0; }

    // Settings and queries.
    void SetForPrinting(bool forPrinting) { m_forPrinting = forPrinting; }
    bool IsForPrinting() const { return m_forPrinting; }
    bool IsProxiesDisabled() const;
    void SetCursorPrefetch(int16_t rows) { m_prefetch = rows; }
    int16_t GetCursorPrefetch() const { return m_prefetch; }
    void SetViewsNeedRelatedSet(bool needs) { m_viewsNeedRelatedSet = needs; }
    bool ViewsNeedRelatedSet() const { return m_viewsNeedRelatedSet; }
    void SetProxyNeedsComponentLayout(const LayoutObjectRenderProxy& proxy);
    void MakeViewsDoComponentLayoutIfNeeded();
    void MakeViewsRebuildRelatedSetIfNeeded();
    void InvalidateAllStyles();
    void InvalidatePartStyles();
    IView::ViewID GetLayoutObjectViewID(uint32_t objectKey, uint64_t row);
    const std::vector<IView::ViewID>& GetLayoutObjectViewIDs(uint32_t objectKey, uint64_t row);
    void ForceCreateAncestorViews(uint32_t objectKey, bool filterByRow);

    // The styles of the window's current layout: those kept for another
    // layout are dropped first, since layouts reuse object keys and part
    // indexes.
    RenderStyleManager& GetRenderStyleManager();
    const Vireo::DBLocale& GetLocale() const { return m_locale; }
    void SetLocale(Vireo::DBLocale locale) { m_locale = std::move(locale); }
    // The cursor shared by the proxies, on the row; null when the window's
    // records are not the engine's or the row is not among them.
    Vireo::DBCursor* GetMainRecordCursor(uint64_t row);
    // The same, placed by the row's offset in the found set when it holds
    // the row there (a lookup by record id reads the whole table again
    // after every write to the file).
    Vireo::DBCursor* PositionMainCursor(uint64_t row, int64_t rowOffset);
    // The engine access flags held on the main cursor.
    uint32_t& MainCursorAccessFlags() { return m_mainCursorAccess; }

    // Notifications. Row 0 means every row; repetition 0 any repetition.
    void NotifyChangeInLayoutObjectRenderStyle(uint32_t objectKey);
    void NotifyChangeInLayoutObjectRenderStyle();
    void NotifyChangeInLayoutObjectState(uint32_t objectKey);
    void NotifyChangeInLayoutObjectFieldData();
    void NotifyChangeInLayoutObjectFieldData(uint32_t objectKey, uint64_t row = 0);
    void NotifyChangeInObjectRendering();
    void NotifyChangeInObjectRendering(uint32_t objectKey, uint64_t row = 0);
    void NotifyChangeInRowRendering(uint64_t row);
    void NotifyChartCacheFlushed();
    void NotifyChangeInLayoutObjectFieldRenderState();
    void NotifyChangeInLayoutObjectPosition(uint32_t objectKey);
    void NotifyChangeInLayoutObjectSize(uint32_t objectKey);
    void NotifyChangeInScrollSettings(uint64_t row = 0);
    void NotifyChangeInActiveRelatedRow(uint32_t objectKey, uint64_t row);
    void NotifyRefreshObject(uint32_t objectKey, int repetition, uint64_t row = 0, uint64_t relatedRow = 0);
    void NotifyRefreshVisibility(uint32_t objectKey, uint64_t row, uint64_t relatedRow = 0);
    void NotifyChangeInRowData(uint64_t row, bool rowState, bool fieldsOnly);
    // Queued, for every row (row 0) or the proxies of one row.
    void NotifyChangeInLayoutObjectModel(uint32_t objectKey, uint64_t row);
    void NotifyChangeInLayoutObjectModelImmediately(uint32_t objectKey);
    // The chrome's views by name (header, footer, navigation parts), noted
    // only until those views exist.
    void NotifyChangeInRepresentedRowForView(const char* view);
    void NotifyChangeInRepresentedRowForView(IView* view);
    void NotifyChangeInRepresentedRowForViewWhenPaginating(IView* view);
    void NotifyChangeInDescendentBoundsForView(IView* view);
    void NotifyDecendentsOfInitialAdditionToLayout(IView* view);
    // The view image cache.
    ViewImageCache& GetViewImageCache() { return *m_imageCache; }
    // The image-cache entries of the views that give a text key.
    ImageCacheEntryStore& GetImageCacheEntryStore() { return *m_entryStore; }
    void InvalidateAllImages();
    void InvalidateImagesFor(uint32_t objectKey);

    // What the window was told, in order.
    const std::vector<std::string>& Calls() const { return m_calls; }
    void ClearCalls() { m_calls.clear(); }
    // When set, construction and destruction are noted here.
    static std::vector<std::string>* sLifeLog;

private:
    void Note(std::string s) { m_calls.push_back(std::move(s)); }
    static IRenderProxyView* LiveView(const LayoutObjectRenderProxy& proxy);
    void ProcessFilteredProxySetForKeyWith(const Action& action, const Filter& filter, uint32_t objectKey);
    void ProcessFilteredProxySetWith(const Action& action, const Filter& filter);
    // Wraps a per-proxy step so that it stops once the proxies are disabled.
    Action Guarded(Action action) const;
    Action Message(int32_t message, bool queued) const;
    void VisitDescendants(IView* view, const Action& action);

    Filter RowFilter() const;
    Filter RowDataFilter() const;
    Filter HiddenConditionInRowFilter() const;
    Filter RepetitionFilter(bool inRow) const;
    bool RowConditions(const IRenderProxyView& view) const;

    std::map<uint32_t, ProxySet> m_proxies;
    // The owners of the proxies in m_proxies, by proxy id.
    std::map<uint64_t, std::unique_ptr<LayoutObjectRenderProxy>> m_owned;
    boost::unordered_set<IView::ViewID> m_pendingComponentLayout;
    std::unique_ptr<Vireo::DBCursor> m_mainCursor;
    uint32_t m_mainCursorAccess = 0;
    int16_t m_prefetch = 0;
    uint64_t m_filterRow = 0;
    uint64_t m_filterRelatedRow = 0;
    bool m_hasFilterRelatedRow = false;
    bool m_fieldsOnly = false;
    int16_t m_filterRepetition = 1;
    Vireo::TNWindowModel& m_window;
    IView::ViewID m_foundViewID = IView::kNullViewID;
    std::vector<IView::ViewID> m_foundViewIDs;
    std::unique_ptr<RenderStyleManager> m_styles;
    uint32_t m_stylesLayout = 0;
    std::unique_ptr<ViewImageCache> m_imageCache;
    std::unique_ptr<ImageCacheEntryStore> m_entryStore;
    bool m_viewsNeedRelatedSet = false;
    bool m_forPrinting = false;
    Vireo::DBLocale m_locale;
    std::function<bool()> m_layoutViewNeedsUpdate;
    std::function<void()> m_rebuildLayoutView;
    std::string m_role;
    std::vector<std::string> m_calls;
};
