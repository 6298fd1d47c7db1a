#pragma once

#include "docwindow/ControlMgr.h"
#include "docwindow/DSDocWindow.h"
#include "docwindow/TNDocWindowProxy.h"
#include "Lattice/IView.h"
#include "Plinth/CoordGeometry.h"
#include "Plinth/Error.h"
#include "Stratum/DBFieldSpec.h"

#include <cstdint>
#include <functional>
#include <memory>

class CMacCmdUI;
class CMacKeyDownEvent;
class NSDraggingInfo;
class NSObject;
class DocViewController;
class DocWinControllerMac;
class DocWindowStatusController;
class GuideViewManager;
class IKeyDownEvent;
class ITNKeyboardOwner;
class ITextInputInsertEvent;
class ITextInputSetMarkedTextEvent;
class ITextInputUnmarkTextEvent;
class ScrollerViewController;
class TableViewHeaderDesc;
class DocWindowStatusModel;
class LMU_CommandFactory;
class SelectionViewManager;
class NovaLayoutObjectRenderProxyManager;
class NovaDocPreviewControllerBase;
class CVPreviewDisplay;
class ActiveColumnHeaderInfo;
class ActiveTextInterface;
class CFormatPainter;
class DocWindowPropMgr;
class SelectionPropMgr;
class ContainerRenderer;
class LayoutObjectRenderProxy;
class ReferenceGraphics;
class IGraphicsTextImplementation;
class XMenu;
class LayoutObjectView;
class IMouseButtonDownEvent;
class IMouseButtonUpEvent;
class IEvent;
namespace Vireo {
class FieldLayoutObject;
class LayoutObject;
class TNDevToolNode;
}

// The application's document window: one per open window of a file. It
// creates and owns its controls, status toolbar, property managers, render
// proxies and undo factory, and frees them in a fixed order.
class TNDocWindow : public DSDocWindow, public TNDocWindowProxy {
public:
    // Status flags consumed by the display pass.
    enum StatusFlags : uint32_t {
        kRulerInvalid = 0x002, kErrorPending = 0x008, kStatusRefresh = 0x010, kStatusFontChanged = 0x020,
        kStatusRefreshInScript = 0x040, kStatusShownChanged = 0x080, kGutterRedraw = 0x100, kNavChanged = 0x200,
    };

    TNDocWindow(const Vireo::TNFileUser& fileUser, uint32_t layoutKey, const Vireo::unistring* name,
        const Vireo::XRect* frame, int options);
    // The New Window command: a window like source.
    TNDocWindow(const TNDocWindow& source, uint32_t layoutKey, const Vireo::unistring* name,
        const Vireo::XRect* frame, int options);
    ~TNDocWindow() override;

    Vireo::Error Init() override;

    uint64_t GetSerialNumber() const { return m_serial; }
    uint32_t GetStatusFlags() const { return m_statusFlags; }
    void ClearStatusFlags(uint32_t f) { m_statusFlags &= ~f; }
    // Marks the status area for a full refresh.
    void MarkStatusArea();
    void InvalStatusArea() { MarkStatusArea(); }
    // A full status update once no script runs.
    void MarkStatusRefreshAfterScript() { m_statusFlags |= kStatusRefreshInScript; }
    // The selection's formatting changed: the status area hears of it at the next pass.
    void MarkFormattingUpdate() { m_statusFlags |= kStatusFontChanged; }
    // Everything is drawn again at the next pass.
    void InvalWindow();
    void InvalContentArea();
    // Draws what is pending in the layout view now.
    void FlushPendingDisplay(bool flag);
    // Passes the status flags on to the status model, controller and title bar.
    void UpdateStatusAreaAsNeeded();
    void UpdateToggleAreaAsNeeded();

    ControlMgr& GetControlMgr() { return m_controlMgr; }
    // Zoom, forwarded to the control manager.
    Vireo::Error ScaleTo(float factor) { return m_controlMgr.ScaleTo(factor); }
    void DoZoomInCommand() { m_controlMgr.DoZoomInCommand(); }
    void DoZoomOutCommand() { m_controlMgr.DoZoomOutCommand(); }
    void DoToggleZoomCommand() { m_controlMgr.DoToggleZoomCommand(); }
    float GetMaxZoomFactorAllowed() const { return m_controlMgr.GetMaxZoomFactorAllowed(); }
    float GetMinZoomFactorAllowed() const { return ControlMgr::kMinZoom; }
    bool IsZoomLocked() const { return m_controlMgr.IsZoomLocked(); }
    void GetUserModeString(Vireo::unistring& text) const { m_controlMgr.GetModeText(text); }
    DocWindowStatusModel* GetStatusModel() const { return m_statusModel.get(); }
    DocWindowStatusController* GetStatusController() const { return m_statusController.get(); }
    DocWinControllerMac* GetWindowController() const { return m_controller.get(); }
    ScrollerViewController* GetScrollerViewController() const;
    DocViewController* GetDocViewController() const;
    SelectionPropMgr& GetSelectionPropMgr() { return *m_selectionPropMgr; }
    const SelectionPropMgr& GetSelectionPropMgr() const { return *m_selectionPropMgr; }
    DocWindowPropMgr& GetDocWindowPropMgr() { return *m_windowPropMgr; }
    LMU_CommandFactory* GetCommandFactory() const { return m_commandFactory; }
    NovaLayoutObjectRenderProxyManager* GetLayoutObjectRenderProxyManager() const override { return m_screenProxies.get(); }
    NovaLayoutObjectRenderProxyManager* GetLayoutObjectRenderProxyManagerForPrinting() const override
    {
        return m_printProxies.get();
    }
    // The window's own measuring graphics, made on first use, unless a
    // running job's override is set.
    IGraphics* GetReferenceContext() override;
    void SetPrintingOverrideReferenceContext(IGraphics* graphics) override { m_printingReference = graphics; }
    IGraphics* GetPrintingOverrideReferenceContext() const { return m_printingReference; }
    // The printing override's text implementation when it has one, else
    // the window's own text emulation.
    IGraphicsTextImplementation* GetTextImplementationForDrawing();
    // Printed views rebuild the related sets they wait for.
    void OnLayoutHierarchyPrepareForPrinting(IView* view) override;
    // The text views under the view's top-most view take their new text providers.
    void OnUpdateTextProvider(IView* view);

    // Modes and layouts.
    void ExitMode(int16_t mode) override;
    void OnModeChange(int16_t previousMode) override;
    void OnLayoutChange() override;
    void OnViewChange() override;
    void OnLayoutListChange() override;
    void OnThemeChange() override;
    void RestoreDefaultVisiblePanelIndexes();
    float GetPreviewScale() const { return m_previewScale; }
    float GetOtherModesScale() const { return m_otherScale; }
    bool IsInPreview() const { return m_inPreview; }
    // Preview mode: the controller exists from entering it to leaving it.
    NovaDocPreviewControllerBase* GetPreviewController() const { return m_preview.get(); }
    void Preview_Enter();
    void Preview_Exit();
    void Preview_Reset();
    // A new controller, as after leaving and entering preview mode.
    void Preview_Restart();
    // Shows the page, laying out pages up to it first; the page becomes the
    // one shown (the last there is beyond it), 0 outside preview mode.
    void Preview_SetupPage(long long& page);
    // Copy Page, Print Setup and Print at the point (screen coordinates).
    void Preview_TrackContextMenu(const Vireo::CoordPoint& point);
    // The page view of preview mode in the layout view, if it is there.
    CVPreviewDisplay* GetPreviewDisplay() const;
    void SetPreviewDisplay(const IView* display) { m_previewDisplay = display ? display->GetViewID() : IView::kNullViewID; }
    // The selected part: layout mode's, or in a table view the part whose
    // row was last clicked with the secondary button; -1 when none.
    int16_t GetSelectedPartIndex() const { return m_selectedPart; }
    void SetSelectedPartIndex(int16_t part) { m_selectedPart = part; }
    void ClearPartSelection() { m_selectedPart = -1; }
    // Layout mode's selection manager; null outside layout mode.
    SelectionViewManager* GetSelectionViewManager() const;
    void MarkLayoutViewForRebuild();
    // The two undo-recording flags of layout snapshots.
    bool IsSnapshotPending() const { return m_snapshotPending; }
    void SetSnapshotPending(bool on) { m_snapshotPending = on; }
    bool IsSnapshotTaken() const { return m_snapshotTaken; }
    void SetSnapshotTaken(bool on) { m_snapshotTaken = on; }
    // Bit n set: layout operation n was applied last.
    uint64_t GetChangeMask() const { return m_changeMask; }
    void SetChangeMask(uint64_t mask) { m_changeMask = mask; }
    // Leaving layout mode and closing ask whether to keep the layout edits.
    Vireo::Error CommitLayoutEdits() override;
    // Closing the last window of its file first closes the file's script
    // workspaces (through the DocWindowShell); when they cannot be saved
    // the window stays open.
    bool OnCloseWindow() override;
    // A secondary click on a part (not on an object) in browse or find mode.
    bool DoContextMenu(const Vireo::CoordPoint& point, int16_t partType, int16_t part) override;
    // Deleting a record (cmd::kDeleteRecord), a portal row (cmd::kDeletePortalRow) or the found set
    // (cmd::kDeleteAllRecords) asks first; 1 goes ahead.
    int ConfirmRequest(int request) override;
    int GetPanelResets() const { return m_panelResets; }

    // Data changes go to the consolidator and mark the status area.
    // A find that matched nothing asks whether to modify it (16) or give it
    // up (1); a script that captures its errors is not asked.
    void ConfirmQueryResult(Vireo::DBError& error) override;
    // The sort dialog edits the order (false when cancelled; Unsort sets
    // the action) and the record-number dialog the count to omit, when the
    // window has a DocWindowShell.
    bool SpecifySortSpec(Vireo::DBSortSpec& spec, Vireo::DataEntryView::SortAction& action) override;
    bool SpecifyOmitCount(long long& count) override;
    // Relookup asks to go ahead for the found set's records (3307).
    bool ConfirmRelookup(Vireo::DBField& field) override;
    // A bulk operation's error, reported later by the library (2040).
    void SetBulkError(Vireo::DBError& error, const Vireo::unistring& text1, const Vireo::unistring& text2) override;
    // Once per window, when its file's formats differ from the system's and
    // the file asks for it: which formats to show values in.
    void AskUseSystemFormat() override;
    // The system's formats on or off (toggle flips the present choice);
    // every field is shown again.
    void SetUseSystemFormats(bool toggle, bool value) override;
    bool UsesSystemFormats() const { return HasStateFlag(kStateSystemFormats); }
    // The find operators pop-up of the status area, while the area shows;
    // the chosen operator is typed into the active field.
    bool InvokeSymbolPopup() const;
    // Asks for a record, request or page number and goes there.
    void DoGotoSpecifyRecord();

    // The menus that follow the front window's file: menu 8 enabled when
    // it has items, the solution's primary file found for the file (and
    // kept), the file's scripts menu installed (the application's when the
    // top window closes). Run when the window is made, activated and
    // destroyed (closing).
    static void UpdateFileBasedMenus(TNDocWindow& window, bool closing);
    // The primary file changed: the About item's text, and a menu update.
    static void InstallDevToolMenus();
    // Points the node at the window's file and reads it (its error dropped).
    static void ReadInDevToolNode(Vireo::TNDevToolNode& node, const TNDocWindow* window);
    // The View menu's layouts menu (161) filled for the window: its layouts
    // with the current one checked, or one disabled item while the status
    // area is locked and hidden. Null when the bar has no such menu or in
    // kiosk mode (but for dialog-mode windows).
    static XMenu* InstallViewLayoutMenu(TNDocWindow* window);
    XMenu* GetScriptsMenu() const;

    // The table's empty row: shown as the browse layer decides; a click
    // there makes a record with the clicked field entered (the secondary
    // button opens the context menu).
    bool TableViewShouldShowEmptyRow() const override
    {
        return sDataEntryHooks.showEmptyRow && sDataEntryHooks.showEmptyRow(*this);
    }
    void TableViewEmptyRowMouseDown(LayoutObjectView& view, const IMouseButtonDownEvent* event);
    // The table's new-field column: the primary button makes a field and
    // goes to it, the secondary one opens the column's part menu.
    void TableViewEmptyColumnMouseDown(LayoutObjectView& view, const IMouseButtonDownEvent* event) override;
    using CreateFieldForColumnHandler = Vireo::Error (*)(TNDocWindow&, Vireo::DBFieldSpec&);
    static void SetCreateFieldForColumnHandler(CreateFieldForColumnHandler handler) { sCreateFieldForColumn = handler; }
    // The gutter's context menu, for no part.
    void GutterViewMouseDown(const Vireo::CoordPoint& point);
    // An unknown spec takes the window's default one, else the layout's table.
    void InitDefaultFieldSpec(Vireo::DBFieldSpec& spec) const;
    void OnDataChange(uint64_t rid) override;
    void OnDataChange() override;
    void OnRelatedDataChange(uint64_t table, uint64_t rid) override;
    // The found set's summaries are shown again (not while the record in
    // an active object is typed into).
    void OnSummaryValuesChange();
    // Only in browse and find mode does a new found set or count redraw
    // the content.
    void OnRowSetChange() override;
    void OnRowCountChange() override;
    void OnRowStateChange() override;
    // A list redraws the selection state of the rows that lost and gained
    // it (and their data); a form, or a list with no earlier row, all.
    void OnRowSelectionChange() override;
    // Redraws the whole window now (a script's refresh, for one). The
    // library's own RefreshWindow() only says that an update bracket closed.
    void RefreshWindow(bool a, bool b, bool c);
    using Vireo::TNWindowModel::RefreshWindow;
    // The window shows the record in its active object unsaved.
    static bool UserHasActiveRow(const TNDocWindow& window);
    void LayoutDisplayBoundsNeedsUpdate() { m_layoutBoundsStale = true; }
    bool LayoutDisplayBoundsStale() const { return m_layoutBoundsStale; }
    void RecalcLayoutDisplayBoundsIfNeeded() override { RecalcLayoutDisplayBoundsIfNeeded(false); }
    void RecalcLayoutDisplayBoundsIfNeeded(bool noRelayout);
    void UpdateGutterAreaAsNeeded();
    // The list areas above and below the rows, when the content leaves room for them.
    bool ShouldDisplayMultiRowViewHeader() const override;
    bool ShouldDisplayMultiRowViewFooter() const override;
    int16_t GetGutterViewWidth() const;
    // Table view's column headers: one per column of the body part.
    bool ShouldDisplayTableViewColumnHeaders() const;
    // The layout's header height, this one when it sets none.
    static constexpr double kTableViewTableHeaderHeight = 20;
    double GetTableViewTableHeaderHeight() const;
    void GetTableViewHeaderDesc(TableViewHeaderDesc& desc) const;
    // The columns show sort indicators: browse mode over a sorted found set.
    bool ShowsTableViewSortIndicators() const;
    // The body part's own fill, else a light grey: behind the table's header row.
    Vireo::TNStyle::Color GetTableViewBackgroundColor() const;
    void UpdateTableHeaderSortViews();
    // Redraws the whole column header row of the table view.
    void InvalTableColumnHeaders();
    // 0 ascending, 1 descending, 2 by a value list; 4 when the field is not sorted on.
    int GetTableViewHeaderSortOrder(const Vireo::FieldLayoutObject& field) const;
    // The indicator image of the field's sort order; empty when it has none.
    Vireo::unistring GetTableViewHeaderSortImageFileName(const Vireo::FieldLayoutObject& field) const;
    bool CanChangeTableColumns() const { return HasDesignAccess(); }
    // Columns may be resized (moved): the right to change them, and a
    // layout whose flags are 0 or allow resizing (moving).
    bool CanResizeTableColumns() const;
    bool CanReorderTableColumns() const;
    // Headers show their menu icon under the pointer: browse mode, table
    // view, the account's right to context menus, and not in the kiosk window.
    bool ShouldShowColumnHeaderMenuIcon() const;
    // The header icon under the pointer, in column-header coordinates; the
    // old and new places are redrawn.
    void UpdateHotColumnHeaderIconRect(const Vireo::CoordRect& rect);
    const Vireo::CoordRect& GetHotColumnHeaderIconRect() const { return m_hotColumnHeaderIcon; }
    // Resizes the column of the key, or every selected column for no key,
    // and moves the selected columns next to the target; true when the
    // layout was changed (the rows are rebuilt then).
    bool ResizeTableColumns(double width, Vireo::LayoutObject::Key key);
    bool ReorderTableColumns(Vireo::LayoutObject::Key target, bool before);
    // Runs a change of the columns inside an open layout: stored when it
    // succeeds, given up when it fails.
    bool ChangeTableColumns(const std::function<Vireo::Error()>& change);
    // The selected columns, kept by the window across rebuilds and reloads
    // of the layout.
    bool IsTableColumnSelected(Vireo::LayoutObject::Key key) const;
    void SelectTableColumn(Vireo::LayoutObject::Key key, bool on);
    void ClearTableColumnSelection() { m_selectedColumns.clear(); }
    // The selected columns in the order they were selected.
    const std::vector<Vireo::LayoutObject::Key>& GetTableColumnSelection() const { return m_selectedColumns; }
    // The selected columns in column order.
    std::vector<Vireo::LayoutObject::Key> GetSelectedTableColumns() const;
    // The column header whose title is being entered.
    ActiveColumnHeaderInfo& GetActiveColumnHeaderInfo();
    const ActiveColumnHeaderInfo& GetActiveColumnHeaderInfo() const;
    // Whether the column of the field may have its title entered; none
    // without data entry.
    bool CanEnterColumnHeader(const Vireo::DBFieldSpec& spec) const
    {
        return sDataEntryHooks.canEnterColumnHeader && sDataEntryHooks.canEnterColumnHeader(*this, spec);
    }
    // Makes the title view the window's edited text.
    void EnterColumnHeaderText(LayoutObjectView& view, const IEvent* event)
    {
        if (sDataEntryHooks.enterColumnHeader)
            sDataEntryHooks.enterColumnHeader(*this, view, event);
    }
    // The part of the document the scroll view shows, and the scrollable
    // document, in the layout view's coordinates (empty without them).
    Vireo::CoordRect GetScrollableViewportBoundsInTermsOfLayoutView() const override;
    LayoutViewController* GetLayoutViewController() const override;
    void SetDocumentBoundsInTermsOfLayoutView(const Vireo::CoordRect& bounds);

    void OnReallyClosingWindow() override;
    void ResizeControlsToWindow();

    // Layout view through the document view controller.
    void RebuildLayoutViewIfNeeded() override;
    bool GetLayoutViewNeedsUpdate() const override;
    bool IsUpdatingWindow() const override { return m_updating; }
    void DoApplyScaleFactor() override;
    // 1 top, 2 bottom, 3 a page up, 4 a page down; every command is noted.
    void ScrollWindow(int command) override;
    int GetLastScrollCommand() const { return m_lastScrollCommand; }
    // The wheel scrolls by whole lines (positive deltas up and left), unless
    // a script, a modal state or a frozen or suppressed display holds it.
    void ScrollWheel(const Vireo::CoordPoint& point, double dx, double dy);
    // The visible part of the scrolled content.
    Vireo::CoordRect GetScrollableViewBounds() const;
    // How far the content reaches, at the window's scale: the width and
    // height the document scrolls over in the current mode. An active
    // object outside a portal widens it (as it is now, or as laid out);
    // a form leaves out its navigation parts unless fullLayoutHeight.
    void GetViewMax(Vireo::Coord& width, Vireo::Coord& height, bool useCurrentActiveFrame, bool fullLayoutHeight) const;
    // Before the user scrolls: the composition of the edited text ends and
    // its drop-down closes.
    void OnAboutToScrollInteractively();
    // Undoes or redoes the window's last layout change, the edited object
    // kept first; nothing when there is none.
    void DoUndo(bool redo);

    // TNDocWindowProxy.
    int16_t GetDocUserMode() const override { return GetUserMode(); }
    int16_t GetCoreUserMode() const override { return GetUserMode(); }
    bool IsMultiRowView() const override { return DSDocWindow::IsMultiRowView(); }
    int16_t GetViewStyle() const override { return DSDocWindow::GetViewStyle(); }
    bool IsTableView() const override { return DSDocWindow::IsTableView(); }
    // The scale the document view shows now; the setting until it has one.
    float GetDocViewScaleFactor() const override;
    float GetScaleSetting() const override { return m_controlMgr.GetScaleSetting(); }
    bool ShouldPostponeUpdate() const override;
    // The render pass: pending scale, layout view, notifications, then the
    // drawing between BeginUpdate and EndUpdate.
    void UpdateWindow() override;
    // Brings the window up to date now: with rebuild the layout view is
    // built again, with everything all of it is redrawn.
    void UpdateWindow(bool rebuildLayoutView, bool everything);
    // Brackets the drawing of a pass; false when it must wait.
    bool BeginUpdate();
    void EndUpdate();
    int GetRenderPassCount() const { return m_renderPasses; }

    // Window rectangles between desktop coordinates (from the top left of
    // the menu-bar screen's visible frame) and global ones.
    static void DesktopToGlobalWindowRect(Vireo::XRect& rect);
    static void GlobalToDesktopWindowRect(Vireo::XRect& rect);
    // Moves a desktop rectangle from one screen to another, in global
    // coordinates, kept 2 points inside the target's right and bottom edges
    // (unless it already overhung the source) and at least 50 by 50.
    static void MapWindowRect(Vireo::XRect& rect, const Vireo::XRect& fromScreen, const Vireo::XRect& toScreen);

    // Error to show at the next idle.
    void SetPendingError(const Vireo::Error& e);
    // Shows a pending error, then the display pass.
    void OnIdle() override { OnIdle(false); }
    // A light pass (the only kind while a script runs) updates the status
    // and toggle areas only.
    void OnIdle(bool lightPass);
    const Vireo::Error& GetPendingError() const { return m_pendingError; }

    static uint64_t PeekNextSerialNumber() { return m_nextID + 1; }

    // Data entry, installed by the browse layer: it makes the window's
    // active objects, takes its key presses in browse and find mode and
    // does its part of the idle pass.
    enum class DragPhase { enter, update, exit, drop };
    struct DataEntryHooks {
        std::unique_ptr<Vireo::ActiveObjectBase> (*createActiveObject)(TNDocWindow&, Vireo::ActiveObjectBase::Kind,
            Vireo::LayoutObject::Key, int16_t) = nullptr;
        bool (*keyDown)(TNDocWindow&, const CMacKeyDownEvent&) = nullptr;
        void (*idle)(TNDocWindow&) = nullptr;
        // The view that hosts the window's active object.
        Vireo::RefCountedObjPtr<IView> (*createActiveObjectView)(TNDocWindow&) = nullptr;
        // The context menu of a part at a point in layout coordinates.
        void (*contextMenu)(TNDocWindow&, const Vireo::CoordPoint&, int16_t partType, int16_t part) = nullptr;
        // The window laid its controls out again: drop-downs follow their fields.
        void (*controlsMoved)(TNDocWindow&) = nullptr;
        // Replace Field Contents asks how: error 1 when the user cancelled.
        Vireo::Error (*specifyReplace)(TNDocWindow&, Vireo::ReplaceSettings&, Vireo::DBData&, const Vireo::DBField&)
            = nullptr;
        // A drag over the content at a point of the root view: the operation
        // for entry and moves, non-zero for a drop taken.
        unsigned (*drag)(TNDocWindow&, DragPhase, NSDraggingInfo*, IView& root, const Vireo::CoordPoint&) = nullptr;
        // The table view's commands: which are built, whether one is
        // enabled, running one.
        bool (*isTableCommand)(uint32_t) = nullptr;
        bool (*tableCommandEnabled)(const TNDocWindow&, CMacCmdUI&) = nullptr;
        void (*tableCommand)(TNDocWindow&, uint32_t) = nullptr;
        // The context menu of the selected column's header at a point of the root view.
        void (*columnMenu)(TNDocWindow&, const Vireo::CoordPoint&) = nullptr;
        // The text of the active object, as input methods see it.
        ActiveTextInterface* (*activeText)(TNDocWindow&) = nullptr;
        bool (*showEmptyRow)(const TNDocWindow&) = nullptr;
        // The active object sets the cursor for a point of the content view
        // that shows it; false when it set none.
        bool (*trackCursor)(TNDocWindow&, IView& contentView, const Vireo::CoordPoint&) = nullptr;
        // Entering a column header's title.
        bool (*canEnterColumnHeader)(const TNDocWindow&, const Vireo::DBFieldSpec&) = nullptr;
        void (*enterColumnHeader)(TNDocWindow&, LayoutObjectView&, const IEvent*) = nullptr;
        // The list of the active object's value-list drop-down while it is open.
        NSObject* (*openValueList)(TNDocWindow&) = nullptr;
    };
    static void SetDataEntryHooks(const DataEntryHooks& hooks);
    // Makes the instances of external objects (web viewers); set by data entry.
    using ELOFactory = std::unique_ptr<Vireo::ELOInstance> (*)(TNDocWindow&, Vireo::LayoutObject::Key);
    static void SetELOFactory(ELOFactory factory) { sELOFactory = factory; }
    std::unique_ptr<Vireo::ELOInstance> CreateELOInstance(Vireo::LayoutObject::Key key) override
    {
        return sELOFactory ? sELOFactory(*this, key) : nullptr;
    }
    bool TrackActiveObjectCursor(IView& contentView, const Vireo::CoordPoint& point);
    NSObject* GetOpenValueList() { return sDataEntryHooks.openValueList ? sDataEntryHooks.openValueList(*this) : nullptr; }
    // Without data entry nothing is replaced.
    Vireo::Error SpecifyReplace(Vireo::ReplaceSettings& settings, Vireo::DBData& data, const Vireo::DBField& field) override;
    static bool IsTableCommand(uint32_t id) { return sDataEntryHooks.isTableCommand && sDataEntryHooks.isTableCommand(id); }
    bool IsTableCommandEnabled(CMacCmdUI& ui) const
    {
        return sDataEntryHooks.tableCommandEnabled && sDataEntryHooks.tableCommandEnabled(*this, ui);
    }
    void ShowColumnHeaderMenu(const Vireo::CoordPoint& point)
    {
        if (sDataEntryHooks.columnMenu && GetUserMode() == kBrowseMode)
            sDataEntryHooks.columnMenu(*this, point);
    }
    void DoTableCommand(uint32_t id)
    {
        if (sDataEntryHooks.tableCommand)
            sDataEntryHooks.tableCommand(*this, id);
    }
    unsigned DeliverDrag(DragPhase phase, NSDraggingInfo* info, IView& root, const Vireo::CoordPoint& point);
    std::unique_ptr<Vireo::ActiveObjectBase> CreateActiveObject(Vireo::ActiveObjectBase::Kind kind,
        Vireo::LayoutObject::Key key, int16_t repetition) override;
    // The host view of the active object, made on first use; null without data entry.
    IView* GetActiveObjectView();

    // The status area and formatting bar along the window's top; in kiosk
    // mode only dialog-style windows keep them.
    bool IsStatusAreaVisible() const;
    void SetStatusAreaVisible(bool visible);
    bool IsStatusAreaLocked() const { return IsStatusLocked(); }
    // A trigger's script paused: presses and composed text wait for it.
    bool TriggerAutoPaused() const;
    bool IsFormattingBarVisible() const;
    // With toggle, the bar of the current mode shows or hides; always the
    // status area is redrawn and the controls laid out again.
    void SetFormattingBarVisible(bool toggle);

    // Runs a mode command as its menu item does.
    bool DoChangeUserMode(unsigned command);
    // The layout's width (x) and the height of all its parts (y).
    Vireo::CoordPoint GetLayoutSize() const;
    // A container renderer for the proxy; the caller owns it.
    static std::unique_ptr<ContainerRenderer> CreateContainerRenderer(LayoutObjectRenderProxy& proxy);
    static CFormatPainter& GetFormatPainter();
    // True while the active object is a web viewer.
    bool ActiveObjectIsContainingView() const;
    // The list areas around the records and the document view are drawn again.
    void ForceInvalContentArea(bool flag);
    // Every shown document window draws its content again, with its zoom
    // controls when asked.
    static void InvalAllDocWindows(bool zoomControlsToo);

    // Layout mode's menu of one object, the point in layout view coordinates
    // (it is also remembered as the last mouse-down for pasting).
    void DoLayoutObjectContextMenu(const LayoutObjectView& view, const Vireo::CoordPoint& point);
    // Objects have no set-up dialog of their own here.
    void DoSetupLayoutObjectDialog(LayoutObjectView&, const IMouseButtonUpEvent*) {}
    void CloseActiveObjectPopupWindow(bool endAutoComplete, bool clearSubset);
    // Draws the layout's open popover again for the current record; false
    // when none is open.
    bool UpdateActivePopup();

    // Rulers: the units of the model, whether they show, and the text
    // ruler's flag, on while it edits the text being edited.
    void SetRulerUnits(int16_t units);
    void SetShowRulers(bool shown);
    bool ShouldShowGraphicRulers() const;
    bool ShouldShowTextRuler() const;
    void InvalRulerArea();
    bool IsTextRulerEnabled() const { return m_textRulerEnabled; }
    void SetTextRulerEnabled(bool enabled) { m_textRulerEnabled = enabled; }
    // The guides of layout mode; null in the other modes.
    GuideViewManager* GetGuideViewManager();

    // Activation and visibility. Activating while another document window
    // is the session's last modal one brings that window (or its card)
    // forward instead.
    void Activate(bool activating);
    bool IsWindowActive() const;
    void ShowWindow();
    void HideWindow();
    // Recreates the Cocoa window in the normal (0) or the kiosk (1)
    // appearance; other values do nothing.
    void ChangeWindowStyle(int appearance);
    bool HasKioskStyle() const { return m_kioskStyle; }
    // The menu access of the privilege set the account logged in with:
    // every menu command, or at least those of editing.
    bool HasAllMenuAccess() const;
    bool HasEditingMenuAccess() const;
    void SelectWindow(bool bringToFront);
    void MinimizeWindow();
    bool OKToMiniaturize() const;
    // A card window shows itself as a sheet over its parent.
    void SetupWindowPlatformStyle();
    // The parent of a card moves: a running script waits until the card
    // has moved with it.
    void WillMoveResizeCardWindowParent(const Vireo::XRect& from, const Vireo::XRect& to);
    // A card's frame below its own title bar.
    Vireo::XRect AdjustChildCardWindowFrame(const Vireo::XRect& rect) const;
    using Vireo::TNWindowModel::CalibrateChildCardWindow;
    void CalibrateChildCardWindow(const Vireo::XRect& rect);
    // The layer over a card's parent while the card shows.
    void DisplayTranslucentLayer();
    void RemoveTranslucentLayer();
    // The model places the card; with flag 4 (8) a given x (y) other than
    // -1 adds its move from the last position to the horizontal (vertical)
    // offset.
    using Vireo::TNWindowModel::UpdateCardWindowPosition;
    void UpdateCardWindowPosition(int flags, int16_t x, int16_t y);
    int16_t GetCardOffsetX() const { return m_cardOffsetX; }
    int16_t GetCardOffsetY() const { return m_cardOffsetY; }
    bool IsVisible() const;
    bool IsContentVisible() const override { return IsVisible(); }
    TNDocWindow* GetNextDocWindowToBeFocused() const;
    static void SelectDocWindow(TNDocWindow* window);
    int GetActivationCount() const { return m_activations; }

    // Geometry and zoom; rectangles in desktop coordinates unless said.
    void GetWindowRects(Vireo::XRect& frame, Vireo::XRect& userState, bool evenIfMinimised, bool contentOnly) const;
    void MoveResizeWindow(const Vireo::XRect& globalRect);
    void MoveResizeDocWindow(const Vireo::CoordRect& globalRect);
    Vireo::CoordRect GetWindowContentRect() const;
    // What a later window of the same model reopens with.
    void PushWindowStateToUserModel();
    // Replaces the rectangle's origin by its place on the desktop.
    void ConvertToDesktopRect(Vireo::CoordRect& rect) const;
    Vireo::CoordRect GetDisplayRect() const;
    // The standard state of a window whose frame is rect on the screen.
    void CalcZoomRect(Vireo::XRect& rect, const Vireo::XRect& screen) const;
    void GetWindowZoomState(Vireo::XRect& userState, Vireo::XRect& standard, bool fullScreen) const;
    // Window part code 8 or 0 (toggling) zooms to the standard state, others to the user state.
    void ZoomWindow(int16_t part, bool fullScreen);
    Vireo::CoordRect GetAvailableContentFrame() const;

    // Text input: what input methods ask of the text being edited. Each
    // answers nothing (0, an empty range or rectangle) without an active
    // object whose text takes entry in this mode; a concealed field shows
    // no text.
    ActiveTextInterface* GetActiveTextInterface();
    bool IsInActiveTextEntryCompatibleMode();
    bool HasActiveText();
    bool TextEditingIsAvailable();
    bool WillDisplayTextInputCandidates() const { return true; }
    // The characters first to last (inclusive); their count.
    int32_t GetTextContentInRange(Vireo::unistring& text, int32_t first, int32_t last);
    bool HasMarkedText();
    // last is inclusive; second is past the selection.
    void GetMarkedTextRange(int32_t& first, int32_t& last);
    void GetSelectedTextRange(int32_t& first, int32_t& second);
    // The first line's rectangle of the characters start to last, in the
    // coordinates of the window's root view (of the text itself while no
    // view shows it).
    Vireo::CoordRect GetRectForFirstLineInCharacterRange(int32_t start, int32_t last);
    int32_t CharacterIndexAtPoint(const Vireo::CoordPoint& point);
    // Text the input system commits, composes or ends composing; typed keys
    // keep their key code so Tab, Return and Enter follow the entry options.
    bool OnTextInsertion(const ITextInputInsertEvent* event);
    bool OnSetMarkedText(const ITextInputSetMarkedTextEvent* event);
    bool OnUnmarkText(const ITextInputUnmarkTextEvent* event);
    bool HandleTextInputFromSystem(const ITextInputInsertEvent* event, const CMacKeyDownEvent& key);
    // In layout mode without edited text, an empty entry lets the selected text take the input.
    bool AttemptTextActivation();
    // The view system's modifier bits as a key event's.
    static int KeyModifiersOf(uint32_t viewModifiers);
    // Commits the text an input method is still composing.
    void FixTextServiceDocument();
    // An input-method error shown at the next idle.
    void ImeNeedAlert(const Vireo::Error& error);
    // The input method places its own windows here: these do nothing.
    void ImeSetOpenState(bool) {}
    void SetImeInputWindow(bool) {}
    void ImeOnEnterField() {}
    void ImeOnExitField() {}
    void OnIMECompositionStart() {}
    void OnIMECompositionEnd() {}
    bool ShouldRepositionIMECompositionWindows() const { return false; }
    void OnPositionableIMECandidateWindowOpen(int) {}
    void OnPositionableIMECandidateWindowClose(int) {}
    bool IsImeInputWindowOpen() const { return false; }

    // Page geometry. The four numbers of a margins rectangle are the left,
    // top, right and bottom margins.
    struct PageGeometry {
        // The paper with its origin at the printable area's top left.
        Vireo::CoordRect adjustedPaper;
        double printableWidth = 0;
        double printableHeight = 0;
        // 2 and 3 turn the page.
        int orientation = 1;
    };
    // The page of the file's page format; a provider, when set, answers
    // instead (tests, and print set-ups not yet stored).
    using PageGeometryProvider = std::function<PageGeometry(const TNDocWindow&)>;
    static void SetPageGeometryProvider(PageGeometryProvider provider);
    PageGeometry GetPageGeometry() const;
    void GetDefaultPaperMargins(Vireo::CoordRect& margins) const;
    void GetPaperMargins(Vireo::CoordRect& margins) const;
    // The current layout's own margins (insets), unmirrored; false when it
    // has none and the page format's apply.
    bool GetFixedPaperMargins(Vireo::CoordRect& margins) const;
    void GetPageRectForLayout(Vireo::CoordRect& rect, const Vireo::TNLayout& layout) const;
    // The layout has fixed margins that even pages mirror.
    bool HasFacingPages() const;
    void GetPageRect(Vireo::CoordRect& rect) const;

    // Mouse-downs: only with no script running and input not blocked. A
    // click in a background window brings it forward (a beep while a
    // script runs or waits); the handler never consumes the event.
    bool AllowMouseDown() const;
    bool MouseDownHandler(bool handledElsewhere);
    void MouseDown();
    bool IsTopDocWindow() const;

    // Keys. The object that owns the keyboard is installed by data entry;
    // null when nothing owns it.
    void SetKeyboardOwner(ITNKeyboardOwner* owner) { m_keyboardOwner = owner; }
    ITNKeyboardOwner* GetKeyboardOwner() const { return m_keyboardOwner; }
    // While set (a find/replace or spelling dialog is open), deactivating
    // the window leaves its active object active.
    void SetKeepActive(bool keep) { m_keepActive = keep; }
    bool GetKeepActive() const { return m_keepActive; }
    bool HandleKeyDown(const CMacKeyDownEvent& event);
    bool PerformKeyEquivalent(const CMacKeyDownEvent& event);
    bool OnIViewKeyDown(const IKeyDownEvent* event);
    bool TriggerKeystrokeScript(const CMacKeyDownEvent& event);
    bool HandleEditKey(const CMacKeyDownEvent& event);
    bool HandleTextInsertion(const ITextInputInsertEvent* insert, const CMacKeyDownEvent& event);
    void DoKeyMenu(unsigned command);
    bool ShouldDoSpecialTabKeyHandling() const;
    // The views under the pointer set the cursor; outside the window, the arrow.
    void TrackCursor();
    bool InModalState() const;
    bool IsDocumentModal() const;
    static void EnterApplicationModalState(TNDocWindow* front);
    static void ExitApplicationModalState();
    // The keystroke trigger of the active object, else of the layout; null
    // when neither has one.
    const Vireo::ScriptTrigger* GetKeystrokeScriptTrigger();
    // Queues the object's trigger of the event for its script, in the modes
    // it is set for. The flags are the engine's; it queues every trigger
    // alike.
    static constexpr uint32_t kTriggerAheadOfChange = 4;
    Vireo::Error CallScriptTrigger(uint16_t event, uint32_t flags, const Vireo::LayoutObject* object);
    // Errors key handling reported (3850 for a character nothing took), for
    // tests; the errors also go to the alerts.
    int GetLastKeyError() const { return m_lastKeyError; }

private:
    void InstallCommandFactory();
    void ConnectRenderProxies();
    void CreateOwnerWindow(bool kiosk = false);
    void DisconnectOwnerWindow();
    bool HoldTransitionFlag();
    bool AskKeystrokeTrigger(const CMacKeyDownEvent& event);
    bool BrowseKeyDown(const CMacKeyDownEvent& event);
    void ReportKeyError(int16_t code);
    void RenderPass();
    void GetBrowseViewMax(Vireo::Coord& width, Vireo::Coord& height, bool useCurrentActiveFrame,
        bool fullLayoutHeight) const;
    void GetLayoutViewMax(Vireo::Coord& width, Vireo::Coord& height) const;
    void GetPreviewViewMax(Vireo::Coord& width, Vireo::Coord& height) const;

    static uint64_t m_nextID;
    static DataEntryHooks sDataEntryHooks;
    static ELOFactory sELOFactory;
    static inline CreateFieldForColumnHandler sCreateFieldForColumn = nullptr;

    uint32_t m_statusFlags = 0;
    bool m_keepFlag = true;
    bool m_kioskStyle = false;
    Vireo::CoordRect m_hotColumnHeaderIcon;
    // Both keys unknown, the first repetition.
    Vireo::DBFieldSpec m_defaultFieldSpec;
    int32_t m_partLabelState = 0;
    bool m_objectCreation = false;
    int16_t m_selectedPart = -1;
    bool m_snapshotPending = false;
    bool m_snapshotTaken = false;
    uint64_t m_changeMask = 0;
    bool m_inPreview = false;
    std::unique_ptr<NovaDocPreviewControllerBase> m_preview;
    IView::ViewID m_previewDisplay = IView::kNullViewID;
    bool m_textRulerEnabled = false;
    std::unique_ptr<DocWinControllerMac> m_controller;
    bool m_updating = false;
    ControlMgr m_controlMgr;
    std::unique_ptr<DocWindowStatusModel> m_statusModel;
    std::unique_ptr<DocWindowStatusController> m_statusController;
    std::unique_ptr<SelectionPropMgr> m_selectionPropMgr;
    std::unique_ptr<DocWindowPropMgr> m_windowPropMgr;
    float m_previewScale = 1.0f;
    float m_otherScale = 1.0f;
    Vireo::Error m_pendingError;
    uint64_t m_serial = 0;
    std::unique_ptr<NovaLayoutObjectRenderProxyManager> m_screenProxies;
    std::unique_ptr<NovaLayoutObjectRenderProxyManager> m_printProxies;
    std::unique_ptr<ReferenceGraphics, void (*)(ReferenceGraphics*)> m_reference;
    IGraphics* m_printingReference = nullptr;
    // Owned by the model's undo command manager.
    LMU_CommandFactory* m_commandFactory = nullptr;
    int m_panelResets = 0;
    int m_lastScrollCommand = 0;
    int m_renderPasses = 0;
    ITNKeyboardOwner* m_keyboardOwner = nullptr;
    bool m_keepActive = false;
    Vireo::RefCountedObjPtr<IView> m_activeObjectView;
    int m_activations = 0;
    int m_lastKeyError = 0;
    bool m_browseKeyTried = false;
    bool m_layoutBoundsStale = false;
    std::vector<Vireo::LayoutObject::Key> m_selectedColumns;
    mutable std::unique_ptr<ActiveColumnHeaderInfo> m_columnHeaderInfo;
    // The record last shown as selected, 0 before the first.
    uint64_t m_selectedRow = 0;
    int16_t m_cardLastX = 0;
    int16_t m_cardLastY = 0;
    int16_t m_cardOffsetX = 0;
    int16_t m_cardOffsetY = 0;
};
