#pragma once

#include "Plinth/CoordGeometry.h"
#include "Plinth/Geometry.h"
#include "Plinth/RefCountedObj.h"
#include "Plinth/unistring.h"
#include "Trellis/CommandManagerBase.h"
#include "Trellis/DataEntryModel.h"
#include "Trellis/DataEntryView.h"
#include "Trellis/ELOManager.h"
#include "Trellis/GuideList.h"
#include "Trellis/TNRowSet.h"

#include <memory>
#include <optional>
#include <vector>
#include "Stratum/DBError.h"

class IGraphics;
class IView;

namespace Vireo {

class ScriptRuntimeBase;
class TNFileUser;
class TNSession;

// The model behind a document window: the layout it shows, the found set
// and current record, its mode and view. The library does its own part of
// each change first and then calls the window's callback.
class TNWindowModel : public RefCountedObj, public DataEntryView {
public:
    // Style flags.
    // kFlagToggleControls: the bottom bar shows its zoom and mode controls
    // (every window unless its options clear it). kFlagZoomable: the window
    // zooms to its standard size and back (every window but a card).
    enum Flags : uint32_t { kFlagModal = 0x4, kFlagCard = 0x8, kFlagNoClose = 0x10, kFlagHidden = 0x20,
        // Layout mode shows the page with its paper margins.
        kFlagPaperMargins = 0x100, kFlagZoomable = 0x200,
        // Layout mode marks where printed pages break.
        kFlagPageBreaks = 0x1000,
        kFlagToggleControls = 0x80000,
        // Insert from Index shows the words of a text field's index.
        kFlagIndexWords = 0x400000,
        // The status area shows; the formatting bar shows in browse and find
        // mode, in layout mode, or is suppressed by a script.
        kFlagStatusArea = 0x80, kFlagFormattingBar = 0x20000, kFlagLayoutFormattingBar = 0x800000,
        kFlagNoFormattingBar = 0x40000000 };
    // State flags.
    enum StateFlags : uint32_t { kStateMinimized = 0x1, kStateStatusLocked = 0x2, kStateClosing = 0x4,
        kStateLayoutOpen = 0x8, kStateLayoutChanged = 0x10,
        // Values are shown in the system's formats instead of the file's.
        kStateSystemFormats = 0x40000,
        // The window has not yet asked which formats to show values in.
        kStateFormatsNotAsked = 0x2000000 };

    TNWindowModel(const TNFileUser& fileUser, uint32_t layoutKey, const unistring* name, const XRect* frame, int flags);
    // A new window like source: same file, mode, view and found set.
    TNWindowModel(const TNWindowModel& source, uint32_t layoutKey, const unistring* name, const XRect* frame, int flags);
    ~TNWindowModel() override;

    // Loads the layout and makes the found set (all records of the
    // layout's table). Error 108 when the file has no such layout.
    virtual Error Init();
    bool IsReady() const { return m_ready; }
    bool IsValidActiveDocWindow() const { return m_ready && !HasStateFlag(kStateClosing); }

    TNFileUser& GetFileUser() const { return *m_fileUser; }
    // A number unique among the session's windows, given when it opens.
    uint32_t GetWindowID() const { return m_id; }
    TNSession& GetSession() const;
    uint32_t GetLayoutKey() const { return m_layoutKey; }
    // The menu set the window shows: its own once set, else its file's.
    uint32_t GetMenuSetKey() const;
    // 0 lets the window follow its file again.
    void SetMenuSetKey(uint32_t key) { m_menuSetKey = key; }

    // Modes and views.
    Error SetUserMode(int16_t mode);
    // Queues the layout's trigger of the event for the script runtime (the
    // record load only with a current record).
    void FireLayoutTrigger(uint16_t event);
    // Queues the file's trigger of a window event for the window; with now,
    // runs it at once (before the window goes away).
    void FireWindowTrigger(uint16_t event, bool now = false);
    // The mode (browse to preview) the window was in before the current one.
    int16_t GetPreviousMode() const { return m_previousMode; }
    Error SetViewStyle(int16_t style);
    void SetDataEntryScaleFactor(double scale);
    Error GotoLayout(uint32_t layoutKey);

    // Layout editing (layout mode). Opening needs design access (a full
    // access account): error 200 without it, 3 outside layout mode.
    bool HasDesignAccess() const;
    Error OpenLayout(bool forEditing, bool confirm = false);
    bool IsLayoutOpen() const { return HasStateFlag(kStateLayoutOpen); }
    // Marks the window's copy of the layout as edited.
    void LayoutEdited() { SetStateFlag(kStateLayoutChanged, true); }
    // Writes the edited copy back into the file; the other windows on the
    // layout reload it at the next notification pass.
    Error SaveLayout();
    // Drops the edits and reloads the stored layout.
    Error RevertLayout();

    // The table view's columns: the body part's field objects, left to right.
    std::vector<uint32_t> GetTableColumns() const;
    // Column changes need design access (error 200) and are stored at once.
    // A resized column moves the columns right of it by its change.
    Error ResizeTableColumns(const std::vector<uint32_t>& keys, int16_t width);
    // Puts the moved columns next to the target, keeping the gaps between
    // the column places.
    Error ReorderTableColumns(const std::vector<uint32_t>& moved, uint32_t target, bool before);
    bool NeedLayoutReload() const;
    // Changes of the table view to the layout outside layout mode: opening
    // needs design access (200) and no other change open (3); the commit
    // stores the layout in the file (an error drops the edits), the abort
    // reloads it as stored.
    Error OpenTableLayout();
    Error CommitTableLayout();
    void AbortTableLayout();

    // Records.
    const RefCountedObjPtr<TNRowSet>& GetRowSet() const { return m_rows; }
    // Replaces the found set; the first record becomes current.
    void SetRowSet(RefCountedObjPtr<TNRowSet> rows);
    // The window's rows are the found set's records, and in find mode its
    // requests. Index of the current row from 0; -1 when there is none.
    int64_t GetCursor() const { return m_mode == kFindMode ? m_dataEntry.GetCurrentRequestIndex() : m_cursor; }
    int64_t GetRowCount() const;
    uint64_t GetCurrentRecordID() const { return m_rows ? m_rows->GetRowAt(m_cursor) : 0; }
    // What tells the current row from the others: the record's id, in
    // find mode the request's number (from 1); 0 for none.
    uint64_t GetCurrentRowKey() const;
    // Find mode's request cursor: the requests and the current one.
    DBRequestCursor& GetRequestCursor() { return m_dataEntry.m_requests; }
    const DBRequestCursor& GetRequestCursor() const { return m_dataEntry.m_requests; }
    // Goes to row index (from 0): a record, in find mode a request.
    Error GotoRecord(int64_t index);
    Error NextRecord() { return GotoRecord(GetCursor() + 1); }
    // Whether a records command can act now, from the found set, the
    // current record, the file's access and the mode; false for commands
    // the library does not perform. The continue commands go on with a
    // paused script the user may continue, in its file's windows only.
    bool IsCommandEnabled(unsigned int command, bool user) const;
    Error PrevRecord() { return GotoRecord(GetCursor() - 1); }
    DataEntryModel& GetDataEntryModel() { return m_dataEntry; }
    const DataEntryModel& GetDataEntryModel() const { return m_dataEntry; }
    // The page that page-number symbols show; set by pagination and printing.
    int32_t GetPageNumber() const { return m_pageNumber; }
    void SetPageNumber(int32_t page) { m_pageNumber = page; }
    CommandManagerBase& GetCommandManager() { return m_commands; }
    void ResetUndo() { m_commands.Clear(); }
    ELOManager& GetELOManager() { return m_elo; }

    // Name and places.
    const unistring& GetWindowName() const { return m_name; }
    void SetWindowName(unistring n) { m_name = std::move(n); }
    const XRect& GetFrame() const { return m_frame; }
    void SetFrame(const XRect& r) { m_frame = r; }
    const XRect& GetZoomRect() const { return m_zoom; }
    void SetZoomRect(const XRect& r) { m_zoom = r; }
    // A rectangle of the window's content in desktop coordinates.
    XRect ConvertToDesktopRect(const XRect& r) const;
    bool IsVisible() const { return m_visible; }
    void SetVisible(bool v) { m_visible = v; }

    // The layout grid of layout mode: major spacing in points, minor steps
    // per major unit, and its flags (1: the grid is shown, 2: points snap to it).
    int32_t GetMajorGridSpacing() const { return m_majorGridSpacing; }
    uint16_t GetMinorGridSteps() const { return m_minorGridSteps; }
    bool HasGridFlag(uint32_t flag) const { return (m_gridFlags & flag) != 0; }
    void SetGrid(int32_t majorSpacing, uint16_t minorSteps, uint32_t flags)
    {
        m_majorGridSpacing = majorSpacing;
        m_minorGridSteps = minorSteps;
        m_gridFlags = flags;
    }
    void SetGridFlag(uint32_t flag, bool on) { m_gridFlags = on ? (m_gridFlags | flag) : (m_gridFlags & ~flag); }
    // Guides of layout mode: 1 the placed guides are shown, 2 moves snap
    // to them, 4 dynamic guides.
    enum GuideFlags : uint32_t { kShowGuides = 1, kSnapToGuides = 2, kDynamicGuides = 4 };
    bool HasGuideFlag(uint32_t flag) const { return (m_guideFlags & flag) != 0; }
    void SetGuideFlag(uint32_t flag, bool on) { m_guideFlags = on ? (m_guideFlags | flag) : (m_guideFlags & ~flag); }
    // Keeps the window's grid and guides in the file for the windows that
    // open on it later (the rest of the kept state stays); false when the
    // file could not be written.
    bool StoreWindowState() const;
    // The guides the window shows over every layout.
    GuideList& GetGlobalGuides() { return m_globalGuides; }
    const GuideList& GetGlobalGuides() const { return m_globalGuides; }
    // Units of the rulers: 0 inches, 1 centimetres, 2 points.
    int16_t GetRulerUnits() const { return m_rulerUnits; }
    void SetRulerUnits(int16_t units) { m_rulerUnits = units; }
    // The rulers of layout mode are shown. Kept apart from the flags word,
    // whose 0x10 the window's open options already use.
    bool ShowsRulers() const { return m_showsRulers; }
    void SetShowsRulers(bool shown) { m_showsRulers = shown; }
    uint32_t GetFlags() const { return m_flags; }
    bool HasFlag(uint32_t f) const { return (m_flags & f) != 0; }
    void SetFlag(uint32_t f, bool on) { m_flags = on ? (m_flags | f) : (m_flags & ~f); }
    uint32_t GetStateFlags() const { return m_state; }
    bool HasStateFlag(uint32_t f) const { return (m_state & f) != 0; }
    void SetStateFlag(uint32_t f, bool on) { m_state = on ? (m_state | f) : (m_state & ~f); }
    bool IsStatusLocked() const { return HasStateFlag(kStateStatusLocked); }

    // Card windows: a card is shown over its parent.
    TNWindowModel* GetCardParent() const { return m_cardParent; }
    TNWindowModel* GetCardChild() const { return m_cardChild; }
    void SetCardParent(TNWindowModel* parent);
    // Centres a card window over its parent's frame, keeping its size.
    void UpdateCardWindowPosition();
    // The same for this window's card.
    void CalibrateChildCardWindow() { if (m_cardChild) m_cardChild->UpdateCardWindowPosition(); }

    // Nesting of display updates and of data-change notices; callbacks of
    // the second kind wait until it is back at zero.
    void BeginUpdate() { ++m_updateNesting; }
    void EndUpdate();
    int GetUpdateNesting() const { return m_updateNesting; }
    void BeginDataChange() { ++m_dataNesting; }
    void EndDataChange();
    int GetDataChangeNesting() const { return m_dataNesting; }
    bool IsResizing() const { return m_resizing; }
    void SetResizing(bool b) { m_resizing = b; }

    // Closes through the session; error 1 when the window refused.
    Error CloseWindow();

    // Notices from the file and session.
    void NotifyDataChange(uint64_t rid);
    // A record of a table (base table id; rid 0 for several) was written:
    // a record of the window's own table is a data change of its row and
    // leaves the found set's summaries stale; another table's goes to
    // OnRelatedDataChange. Find mode shows no records and hears neither.
    void NotifyRecordChange(uint64_t table, uint64_t rid);
    // The base table of the layout's occurrence; 0 without one.
    uint64_t GetLayoutTable() const;
    // Reloads a layout changed elsewhere, then tells the window.
    void NotifyLayoutListChange();
    void NotifyThemeChange();
    void NotifyIdle() { OnIdle(); }

    // Callbacks into the window.
    virtual void OnModeChange(int16_t oldMode) { (void)oldMode; }
    virtual void ExitMode(int16_t mode) { (void)mode; }
    virtual void OnLayoutChange() {}
    virtual void OnViewChange() {}
    virtual void OnLayoutListChange() {}
    virtual void OnThemeChange() {}
    virtual void OnPreferencesChange() {}
    virtual void OnDataChange(uint64_t rid) { (void)rid; }
    virtual void OnDataChange() {}
    virtual void OnRelatedDataChange(uint64_t table, uint64_t rid) { (void)table, (void)rid; }
    virtual void OnRowSetChange() {}
    virtual void OnRowCountChange() {}
    virtual void OnRowStateChange() {}
    virtual void OnRowSelectionChange() {}
    virtual void OnIdle() {}
    virtual void RefreshWindow() {}
    // A secondary click on a layout part; true when a menu was shown.
    virtual bool DoContextMenu(const CoordPoint& point, int16_t partType, int16_t part)
    {
        (void)point, (void)partType, (void)part;
        return false;
    }
    // A confirmation the library needs (delete record and others): 1 yes.
    virtual int ConfirmRequest(int request) { (void)request; return 1; }
    virtual std::unique_ptr<ActiveObjectBase> CreateActiveObject(ActiveObjectBase::Kind kind, LayoutObject::Key key,
        int16_t repetition);
    virtual std::unique_ptr<ELOInstance> CreateELOInstance(LayoutObject::Key) { return nullptr; }
    // May refuse the close (false).
    virtual bool OnCloseWindow() { return true; }
    // Leaving layout mode: the window's owner saves or discards the edits
    // (SaveLayout, RevertLayout); edits left pending refuse the change
    // (3), so nothing is stored or lost on the library's own account. An
    // error keeps the window in layout mode.
    virtual Error CommitLayoutEdits() { return HasStateFlag(kStateLayoutChanged) ? Error(DBErr::kUnsupported) : Error(); }
    virtual void OnReallyClosingWindow() {}
    // The graphics text is measured with; while a job prints, its own.
    virtual IGraphics* GetReferenceContext() { return nullptr; }
    // How the window's texts break into lines (the text engine's option 0
    // to 3); a window without a file of options breaks them by option 0.
    virtual int GetLineBreakOption() const { return 0; }
    // Null ends the override.
    virtual void SetPrintingOverrideReferenceContext(IGraphics* graphics) { (void)graphics; }
    // A printed page's views are about to be drawn under the view.
    virtual void OnLayoutHierarchyPrepareForPrinting(IView* view) { (void)view; }

private:
    // The grid and guides the file keeps for its windows, when it keeps them.
    void ReadStoredWindowState();
    friend class DataEntryModel;
    friend class TNSession;
    uint32_t m_id = 0;
    // inDefaultView: the window shows the layout in the view its setup
    // names (a window opened afresh or going to another layout).
    Error LoadLayout(uint32_t key, bool inDefaultView = false);
    void FireTrigger(const ScriptTrigger* trigger);
    // A layout switch holds the record load of a new found set back until
    // the layout has been entered.
    bool m_holdRecordLoad = false;
    void NotifyRowCountChange() { OnRowCountChange(); }

    RefCountedObjPtr<TNFileUser> m_fileUser;
    uint32_t m_layoutKey;
    uint32_t m_menuSetKey = 0;
    unistring m_name;
    XRect m_frame;
    XRect m_zoom;
    bool m_visible = true;
    uint32_t m_flags = 0;
    int32_t m_majorGridSpacing = 72;
    uint16_t m_minorGridSteps = 8;
    uint32_t m_gridFlags = 0;
    uint32_t m_guideFlags = kShowGuides | kSnapToGuides | kDynamicGuides;
    GuideList m_globalGuides;
    int16_t m_rulerUnits = 0;
    bool m_showsRulers = false;
    uint32_t m_state = kStateFormatsNotAsked;
    RefCountedObjPtr<TNRowSet> m_rows;
    int32_t m_pageNumber = 1;
    int64_t m_cursor = -1;
    DataEntryModel m_dataEntry;
    int16_t m_previousMode = kBrowseMode;
    CommandManagerBase m_commands;
    ELOManager m_elo;
    TNWindowModel* m_cardParent = nullptr;
    TNWindowModel* m_cardChild = nullptr;
    int m_updateNesting = 0;
    int m_dataNesting = 0;
    bool m_pendingDataChange = false;
    bool m_resizing = false;
    bool m_ready = false;
    // A window made like another on its layout keeps its view; any other
    // opens in the layout's default view.
    bool m_copiesView = false;
};

}
