#pragma once

#include "Trellis/TNLayout.h"
#include "Trellis/TNWindowModel.h"

#include <cstdint>
#include <memory>
#include <optional>

class ChartRenderer;
class DSDocPreviewControllerBase;
class LayoutObjectView;
class IMouseButtonDownEvent;
class LayoutViewController;
class NotificationConsolidator;
class LayoutObjectRenderProxyManager;
class NovaLayoutObjectRenderProxyManager;

namespace Vireo {
struct DBFieldSpec;
class LayoutObjectStore;
}

// Tells the manager which objects of the container's list (and of the
// lists within) move or change size when the autoresize view changes;
// answers whether the active object was among them, which is not told.
bool NotifyObjectsInListOfAutosize(const Vireo::LayoutObjectStore& store, uint32_t container, bool moveAll,
    uint32_t parentFlags, LayoutObjectRenderProxyManager* manager, uint32_t active);

// The platform-neutral layer between the library's window model and the
// program's document window. Layout rendering talks only to this class;
// most of its queries are answered by the derived window.
class DSDocWindow : public Vireo::TNWindowModel {
public:
    // The transition flag of the model's flags word, held set while the
    // window initialises or changes mode or scale.
    static constexpr uint32_t kTransitionFlag = 0x40000;
    static constexpr double kUndefinedLength = -1.0;

    DSDocWindow(const Vireo::TNFileUser& fileUser, uint32_t layoutKey, const Vireo::unistring* name,
        const Vireo::XRect* frame, int options);
    DSDocWindow(const DSDocWindow& source, uint32_t layoutKey, const Vireo::unistring* name,
        const Vireo::XRect* frame, int options);
    ~DSDocWindow() override;

    NotificationConsolidator& GetConsolidator() const { return *m_consolidator; }
    // The pagination memory of print jobs, made on first use and kept for
    // the window's life; every job starts it afresh.
    DSDocPreviewControllerBase& GetPrintController();
    static constexpr int32_t kPrintRenderTargetPage = 99999999;

    // Model callbacks this layer handles first.
    void OnLayoutChange() override;
    void OnReallyClosingWindow() override;
    Vireo::Error SetUserMode(int16_t mode);
    // The window shows normally again (state 0): refresh everything.
    void OnWindowVisibleStateChange(int first, int second);

    // Answered by the document window.
    virtual void RecalcLayoutDisplayBoundsIfNeeded();
    virtual bool IsContentVisible() const { return true; }
    virtual void RebuildLayoutViewIfNeeded() {}
    virtual bool GetLayoutViewNeedsUpdate() const { return false; }
    virtual bool IsUpdatingWindow() const { return false; }
    virtual NovaLayoutObjectRenderProxyManager* GetLayoutObjectRenderProxyManager() const { return nullptr; }
    virtual NovaLayoutObjectRenderProxyManager* GetLayoutObjectRenderProxyManagerForPrinting() const { return nullptr; }
    virtual void DoApplyScaleFactor() {}
    virtual double GetPartWidth() const { return 20.0; }
    virtual bool TableViewShouldShowCreateNewFieldColumn() const { return false; }
    virtual void TableViewEmptyColumnMouseDown(LayoutObjectView& view, const IMouseButtonDownEvent* event)
    {
        (void)view;
        (void)event;
    }
    virtual void ScrollWindow(int command) { (void)command; }
    virtual LayoutViewController* GetLayoutViewController() const { return nullptr; }
    virtual Vireo::CoordRect GetScrollableViewportBoundsInTermsOfLayoutView() const { return {}; }
    // In a list or table, scrolls the current row's body into sight.
    virtual void SetRowSelectionInView();
    // The window's charts drop the pictures they keep of the table's records.
    virtual void FlushAllChartCaches(uint64_t table, const Vireo::DBFieldSpec* field, const Vireo::TNFileUser* file);
    // Draws and keeps the pictures of the window's charts; made on first use.
    virtual ChartRenderer* GetChartRenderer();
    // Anchored objects hear of a new autoresize view size: those that
    // stretch get a size notice, those that only move a position notice.
    void RelayoutIfNeeded(Vireo::TNLayout::AutoresizeChange change);

    Vireo::ScriptRuntimeBase* GetScriptRuntime() const;
    bool IsUpdatingFrozenByScript() const;
    bool IsMultiRowView() const { return GetViewStyle() != kFormView; }
    bool IsTableView() const { return GetViewStyle() == kTableView && GetUserMode() != kLayoutMode; }

    // The layout's width for display; cached outside layout mode until the
    // layout or the mode changes.
    int16_t GetLayoutWidth();
    int16_t ComputeLayoutWidth(bool* hasAutoresizingObject) const;
    bool HasCachedLayoutWidth() const { return m_layoutWidth.has_value(); }

    void RowDataChange(uint64_t row);

    // Line-break option of a file's options word (low two bits).
    static int LineBreakOptionFromFileOptions(uint32_t options);
    // The option of this window's file (a file without an options word reads as 0).
    int GetLineBreakOption() const override;

protected:
    void DropCachedLayoutWidth() { m_layoutWidth.reset(); }

private:
    uint32_t m_layoutObjectKey = Vireo::LayoutObject::kNoObjectKey;
    std::unique_ptr<NotificationConsolidator> m_consolidator;
    std::optional<int16_t> m_layoutWidth;
    std::unique_ptr<DSDocPreviewControllerBase> m_printController;
    std::unique_ptr<ChartRenderer> m_chartRenderer;
};
