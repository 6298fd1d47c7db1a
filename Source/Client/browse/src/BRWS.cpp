/*
 * Connects editing in document windows to the layers below it, which reach this code through
 * function pointers and lambdas registered by BRWS_Install. The registered functions keep no state
 * here: they are handed a window, ask BRWS_GetActive for the object being edited, and do nothing
 * or refuse when there is none. Keys enter at BRWS_KeyDown, which offers them in turn to an open
 * list, the field's own key options, an open popover and finally the active object. Enter leads to
 * HandleEnterKey, which performs the find or commits the record. Container drops, ruler and style
 * changes and new columns follow separate paths that share the same lookup.
 */
#include "browse/BRWS.h"
#include "browse/PlatformWebViewerMac.h"
#include "browse/TNWebView.h"
#include "DesignSurface/NovaWebViewerView.h"

#include "browse/ContainerFileCommands.h"

#include "app/TNAppFileUser.h"
#include "browse/RecentFindsManager.h"
#include "browse/SavedFindsManager.h"
#include "browse/TableViewCommands.h"
#include "browse/CParagraphFormatDlog.h"
#include "browse/FRMT.h"

#include "browse/ActiveObject.h"
#include "browse/CocoaPopupListControl.h"
#include "browse/TNValueListPopupWindowMac.h"
#include "browse/ClosePopoverTriggerAction.h"
#include "browse/CSpecifyReplaceAllDlog.h"
#include "browse/ActiveObjectView.h"
#include "browse/ActiveTextView.h"
#include "browse/FieldTextDrop.h"
#include "browse/NovaDropTargetSupport.h"
#include "browse/BRWSContextMenu.h"
#include "browse/ContainerTransfer.h"
#include "browse/ContainerDragSource.h"
#include "browse/CFindReplace.h"
#include "browse/CFindReplaceDlog.h"
#include "browse/WebViewerCommon.h"

#include "cocoa/XInternalDragReference.h"
#include "dialogs/CTNDialog.h"
#include "dialogs/TNError.h"
#include "docwindow/ControlMgr.h"
#include "docwindow/DSScriptRuntimeBase.h"
#include "docwindow/RULER.h"
#include "docwindow/PopoverExit.h"
#include "docwindow/TNDocWindow.h"
#include "layoutmode/LAY_TextObject.h"
#include "layoutmode/LayoutGeneration.h"
#include "layoutmode/SelectionPropMgr.h"
#include "app/CTNNovaApp.h"
#include "framework/CMacMenuBar.h"
#include "framework/XKeyState.h"
#include "framework/XResString.h"
#include "text/XInteractiveText.h"

#include "DesignSurface/BrowseFieldLayoutObjectBehavior.h"
#include "DesignSurface/ContainerBrowseLayoutObjectBehavior.h"
#include "DesignSurface/ExternalBrowseLayoutObjectBehavior.h"
#include "DesignSurface/DesignButtonLayoutObjectBehavior.h"
#include "DesignSurface/LayoutObjectView.h"
#include "DesignSurface/LayoutView.h"
#include "DesignSurface/NovaContainerRenderer.h"
#include "DesignSurface/PopoverLayoutObjectView.h"
#include "docwindow/DocViewController.h"
#include "docwindow/NovaColumnHeaderView.h"
#include "Stratum/DBData.h"
#include "Stratum/DBField.h"
#include "Stratum/DBCatalog.h"
#include "Stratum/DBSchema.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/LayoutObjectStore.h"
#include "Trellis/ScriptRuntimeBase.h"
#include "Trellis/TNLayout.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>
#include "Stratum/DBError.h"

namespace {

// The code GotoNext looks for in the model's answer; in a window without rows it is replaced by
// kNoRecordsToEnter before being shown.
constexpr int16_t kNoRecord = 101;
constexpr int16_t kPerformFindReplaceStep = 128, kOpenFindReplaceStep = 129;
constexpr int16_t kNoRecordsToEnter = 2007;
// The object has no text to edit.
constexpr int16_t kNoLabelToEdit = 5;

// Shift reverses the direction. The user gets an alert only when the move fails with kNoRecord and
// the row set is missing or empty: Tab with no rows gives 101 and shows 2007, while the same 101
// in a window with rows stays silent.
void GotoNext(TNDocWindow& window, const CMacKeyDownEvent& event)
{
    Vireo::Error e = window.GetDataEntryModel().GotoNextObject(!event.IsShiftKeyDown());
    if (e.Code() == kNoRecord && (!window.GetRowSet() || window.GetRowSet()->GetRowCount() == 0))
        TNError::HandleError(TNError(kNoRecordsToEnter));
}

// Runs the dialog modally and maps its answer to an error: 1 means go ahead, and any other result
// becomes kCancelled, so the caller has to stop on a non-empty error.
Vireo::Error SpecifyReplace(TNDocWindow& window, Vireo::ReplaceSettings& settings, Vireo::DBData& data,
    const Vireo::DBField& field)
{
    constexpr int16_t kEmptyContainer = 885, kContainer = 889;
    Vireo::DBFieldDefinition def;
    field.GetFieldDefinition(def);
    // For a container the field's text is replaced by a string from resource list 329, chosen by
    // whether the data is empty, so the dialog has wording to show instead of the container's text
    // form.
    Vireo::unistring contents = data.GetAsText();
    if (def.dataType == Vireo::DBDataType::kContainer)
        contents = XGetResString(329, data.IsEmpty() ? kEmptyContainer : kContainer);
    CSpecifyReplaceAllDlog dialog(window, settings, field, contents);
    return dialog.DoModal() == 1 ? Vireo::Error() : Vireo::Error(Vireo::DBErr::kCancelled);
}

// Ownership passes to the caller; the ActiveObject is tied to the window, the layout object's key
// and one repetition of it.
std::unique_ptr<Vireo::ActiveObjectBase> Create(TNDocWindow& window, Vireo::ActiveObjectBase::Kind kind,
    Vireo::LayoutObject::Key key, int16_t repetition)
{
    return std::make_unique<ActiveObject>(window, kind, key, repetition);
}

Vireo::RefCountedObjPtr<IView> CreateView(TNDocWindow& window)
{
    return Vireo::RefCountedObjPtr<IView>(new ActiveObjectView(window));
}

void ContextMenu(TNDocWindow& window, const Vireo::CoordPoint& point, int16_t partType, int16_t part)
{
    BRWS_TrackContextMenu(window, point, partType, part, false);
}

void ControlsMoved(TNDocWindow& window)
{
    if (ActiveObject* active = BRWS_GetActive(window))
        active->MovePopupWindow();
}

void Idle(TNDocWindow& window)
{
    if (ActiveObject* active = BRWS_GetActive(window))
        active->OnIdle();
}

}

namespace {

// Gate for the ruler and selection functions below: null unless the active object is in its text
// kind, so a container or button being active counts as no text. They ask for it again on each
// call rather than keep the pointer, because the active object can change between calls.
XInteractiveText* EditedText(TNDocWindow& window)
{
    ActiveObject* active = BRWS_GetActive(window);
    if (!active || active->GetActiveKind() != Vireo::ActiveObjectBase::kActiveText)
        return nullptr;
    return active->GetText();
}

// Needs both a text being edited and a window view that is an ActiveObjectView; the cast also
// turns a null view into null, so one test covers both cases.
IView* RulerTextView(TNDocWindow& window)
{
    if (!EditedText(window))
        return nullptr;
    auto* view = dynamic_cast<ActiveObjectView*>(window.GetActiveObjectView());
    return view ? view->GetActiveTextView() : nullptr;
}

// False means no text is being edited and leaves the caller's style untouched.
bool ReadRulerParaStyle(TNDocWindow& window, Vireo::ParagraphStyle& style)
{
    XInteractiveText* text = EditedText(window);
    if (!text)
        return false;
    text->GetStyleSelection(style);
    return true;
}

bool ApplyRulerParaStyle(TNDocWindow& window, const Vireo::ParagraphStyle& style)
{
    // A non-null text proves there is an active object, which is why the result of BRWS_GetActive
    // is used below without a test. Anyone loosening EditedText has to add one.
    XInteractiveText* text = EditedText(window);
    if (!text)
        return false;
    // A text object keeps one paragraph style for all its text.
    if (BRWS_GetActive(window)->IsLayoutText())
        text->SetStyle(0, text->GetLength(), style);
    else
        text->SetStyleSelection(style, Vireo::Text::kReplaceStyle);
    return true;
}

// The selection functions receive the base window type; for a window that is not a TNDocWindow
// this gives null and they answer false.
TNDocWindow* DocWindowOf(DSDocWindow& window) { return dynamic_cast<TNDocWindow*>(&window); }

// Fills both styles from the current selection, or returns false with neither changed. The margin
// check runs on the copy handed to the caller, so the text keeps its own margins, and it is
// skipped while the viewport has no width.
bool ReadSelectionStyles(DSDocWindow& window, Vireo::CharacterStyle& style, Vireo::ParagraphStyle& para)
{
    TNDocWindow* doc = DocWindowOf(window);
    XInteractiveText* text = doc ? EditedText(*doc) : nullptr;
    if (!text)
        return false;
    text->GetStyleSelection(style);
    text->GetStyleSelection(para);
    // Margins that leave no room in the edited text read as none.
    if (const double width = text->GetViewport().width; width > 0)
        RULER_ValidateParagraphMargins(para, width);
    return true;
}

// Merges into the selected text, unlike the paragraph path, which replaces the style of the
// selection.
bool ApplySelectionCharStyle(DSDocWindow& window, const Vireo::CharacterStyle& style)
{
    TNDocWindow* doc = DocWindowOf(window);
    XInteractiveText* text = doc ? EditedText(*doc) : nullptr;
    if (!text)
        return false;
    text->SetStyleSelection(style, Vireo::Text::kMergeStyle, false);
    return true;
}

// The runs are found first: restyling one may join it to the next.
bool EditSelectionCharStyles(DSDocWindow& window, const std::function<void(Vireo::CharacterStyle&)>& edit)
{
    TNDocWindow* doc = DocWindowOf(window);
    XInteractiveText* text = doc ? EditedText(*doc) : nullptr;
    // Text shown masked is refused outright, before any run is collected or the edit function is
    // called.
    if (!text || text->IsMaskTextEnabled())
        return false;
    const uint32_t start = text->GetSelectionStart(), end = text->GetSelectionEnd();
    std::vector<std::pair<uint32_t, uint32_t>> runs;
    // Cuts the selection at each style boundary. With a selection from 3 to 10 and runs starting
    // at 5 and 12, the first pass adds 3 to 5; the second finds 12, past the end, and adds 5 to
    // 10. A negative answer means no later run, so the rest of the selection becomes the last
    // piece.
    for (uint32_t at = start; at < end;) {
        const int64_t next = text->CharacterStyles().NextRunStart(at);
        const uint32_t to = next < 0 || next > int64_t(end) ? end : uint32_t(next);
        runs.emplace_back(at, to);
        at = to;
    }
    // With just a caret the loop adds nothing. One empty run at the caret makes the edit apply to
    // the insertion style.
    if (runs.empty())
        runs.emplace_back(start, start);
    for (auto [from, to] : runs) {
        Vireo::CharacterStyle style = from == to ? text->GetInsertionStyle(from) : text->GetStyle(from);
        // The edit function changes a local style. If it leaves the mask at zero there is nothing
        // to apply, and the run is not touched.
        edit(style);
        if (style.mask)
            text->SetStyle(from, to - from, style, Vireo::Text::kMergeStyle);
    }
    return true;
}

// Goes through the ruler's function so that layout text gets its one paragraph style for the whole
// text here too.
bool ApplySelectionParaStyle(DSDocWindow& window, const Vireo::ParagraphStyle& style)
{
    TNDocWindow* doc = DocWindowOf(window);
    return doc && ApplyRulerParaStyle(*doc, style);
}

}

// Null when nothing is active or the active object is of another class. Fetch it again after a
// commit, a popover exit or anything else that can end editing, as HandleEnterKey and BRWS_KeyDown
// do, since an earlier pointer may no longer be the active object.
ActiveObject* BRWS_GetActive(TNDocWindow& window)
{
    return dynamic_cast<ActiveObject*>(window.GetDataEntryModel().GetActiveObject());
}

namespace {

// Takes no window because the handlers it is installed as pass none; it works on the top document
// window and does nothing if that is not a TNDocWindow or has no active object.
void CloseTopPopupWindow()
{
    auto* window = dynamic_cast<TNDocWindow*>(CTNNovaApp::TopDocumentWindow(false, true));
    if (ActiveObject* active = window ? BRWS_GetActive(*window) : nullptr)
        active->ClosePopupWindow(false, false);
}

}

namespace {

// The first is passed to BeginModify. The second is a result of the drop that is treated as
// success, and the third is a failure kept from the user when the drag held a file promise.
constexpr int16_t kDropUndoOperation = 19, kDropCountsAsDone = 819, kPromisedFileGone = 20405;

// A drop onto the edited container is one undoable modification of its
// value; onto another container it goes into a copy of the stored value,
// which is written into the record only when the drop succeeded.
Vireo::Error DropIntoContainer(Vireo::TNWindowModel& model, uint32_t key, int16_t repetition, XInternalDragReference* drag)
{
    auto* window = dynamic_cast<TNDocWindow*>(&model);
    if (!window)
        return Vireo::Error(ContainerBrowseLayoutObjectBehavior::kDragNotAccepted);
    // Content dragged out of this field and dropped back onto it stays as it is.
    if (ContainerDragSource::IsDraggingFrom(*window, key, repetition))
        return Vireo::Error(ContainerBrowseLayoutObjectBehavior::kDragNotAccepted);
    ActiveObject* active = BRWS_GetActive(*window);
    // The repetition has to match as well: a drop on repetition 2 while repetition 1 of the same
    // field is being edited takes the stored-value path.
    const bool isActive = active && active->GetObjectKey() == key && active->GetRepetition() == repetition;
    Vireo::DBData value;
    if (isActive) {
        // The drop works on this local value, so a failed drop leaves the active object's data
        // unchanged. Once BeginModify has succeeded there must be no early return before EndModify
        // below, or the modification would stay open.
        value = active->GetData();
        if (Vireo::Error e = active->BeginModify(kDropUndoOperation))
            return e;
    } else {
        // The record changes under the field being edited.
        if (active)
            active->ResetUndo(ActiveObject::kUndoNone);
        // A missing layout, a key that is not a field and a field that does not resolve all end
        // with an id of 0, and the drop is refused before anything is read.
        const auto* field = dynamic_cast<const Vireo::FieldLayoutObject*>(
            window->GetLayout() ? window->GetLayout()->GetObjectStore().GetObject(key) : nullptr);
        Vireo::DBFieldDefinition def;
        const uint64_t id = field ? Vireo::ActiveObjectBase::ResolveField(*window, *field, def) : 0;
        if (!id)
            return Vireo::Error(ContainerBrowseLayoutObjectBehavior::kDragNotAccepted);
        if (Vireo::Error e = Vireo::ActiveObjectBase::ReadField(*window, id, repetition, value))
            return e;
    }
    // Changes the local value only. The result is settled in two steps: the code that counts as
    // done is cleared first, and then an empty value is turned into a refusal, so a drop reported
    // as done but bringing nothing is still refused.
    Vireo::Error result = ContainerTransfer(value, nullptr).Drop(*window, drag, nullptr);
    if (result.Code() == kDropCountsAsDone)
        result = {};
    // A drop that brought nothing leaves the value as it was.
    if (!result && value.IsEmpty())
        result = Vireo::Error(ContainerBrowseLayoutObjectBehavior::kDragNotAccepted);
    if (isActive) {
        if (!result) {
            // The undo has to take the old data before the next line moves the new value over it;
            // in the other order it would record the dropped content instead.
            active->SetContainerUndo(ActiveObject::kUndoDrop, active->GetData());
            active->GetData() = std::move(value);
            active->SetTypedSinceEntry();
        }
        // Called after success and failure alike, with true for success, to close what BeginModify
        // opened.
        active->EndModify(!result);
    } else if (!result) {
        result = NovaDropTargetSupport::PutDropData(*window, key, repetition, value);
    }
    // Failures are shown here and also returned to the caller. A plain refusal is silent, and so
    // is a promised file that is gone.
    if (result && result.Code() != ContainerBrowseLayoutObjectBehavior::kDragNotAccepted
        && !(result.Code() == kPromisedFileGone && drag && drag->HasFilePromise()))
        TNError::HandleError(TNError(result));
    return result;
}

// A file the edited container refers to opens with its application; an
// embedded sound plays. Movies are not played in this build.
Vireo::Error PlayContainer(Vireo::TNWindowModel& model, bool option)
{
    // With no active object, or another kind of window, this answers success: there was nothing to
    // play. The option flag goes straight to the active object.
    auto* window = dynamic_cast<TNDocWindow*>(&model);
    ActiveObject* active = window ? BRWS_GetActive(*window) : nullptr;
    return active ? active->DoPlayAction(option, true) : Vireo::Error();
}

// The view knows its window only through its behavior, so a view without one, or one in another
// kind of window, ignores the click. The column version below follows the same path.
void EmptyRowClick(LayoutObjectView& view, const IMouseButtonDownEvent* event)
{
    LayoutObjectBehavior* behavior = view.GetBehavior();
    if (auto* window = behavior ? dynamic_cast<TNDocWindow*>(&behavior->GetWindow()) : nullptr)
        window->TableViewEmptyRowMouseDown(view, event);
}

void EmptyColumnClick(LayoutObjectView& view, const IMouseButtonDownEvent* event)
{
    LayoutObjectBehavior* behavior = view.GetBehavior();
    if (auto* window = behavior ? dynamic_cast<TNDocWindow*>(&behavior->GetWindow()) : nullptr)
        window->TableViewEmptyColumnMouseDown(view, event);
}

// A field made from the new-field column is entered at once.
Vireo::Error CreateFieldForColumn(TNDocWindow& window, Vireo::DBFieldSpec& spec)
{
    if (Vireo::Error e = CreateNewField(window, spec, true))
        return e;
    // The update comes before the layout is read, so the search below runs over the columns as
    // they stand after the new field was added.
    TABLE_UpdateWindow(window, false);
    const auto& layout = window.GetLayout();
    // The field has been created by now, so having nothing to enter is reported as success.
    if (!spec.field || !layout)
        return {};
    // Columns name their fields "Occurrence::Field", unquoted.
    Vireo::DBSchema& schema = window.GetFileUser().GetSchema();
    Vireo::unistring field;
    schema.GetFieldCatalog(schema.GetAliasTable(spec.alias)).GetMemberName(Vireo::HBAbstractKey::Serial(spec.field), field);
    // For example, a layout whose table key is Orders and a new field Total give Orders::Total,
    // which is compared with each column's field name as a whole.
    const Vireo::unistring name = layout->GetTableAliasKey() + u"::" + field;
    const Vireo::LayoutObjectStore& store = layout->GetObjectStore();
    // Looks at top-level objects only and enters the first one that shows the field, so a second
    // column with the same field is not reached. No match still returns success.
    for (Vireo::LayoutObject::Key key : store.GetTopLevelObjects())
        if (auto* field = dynamic_cast<const Vireo::FieldLayoutObject*>(store.GetObject(key));
            field && field->GetFieldName() == name)
            return window.GetDataEntryModel().GotoObject(key, spec.repetition, 0);
    return {};
}

ActiveTextInterface* ActiveText(TNDocWindow& window)
{
    ActiveObject* active = BRWS_GetActive(window);
    return active ? active->GetActiveTextInterface() : nullptr;
}

}

// Registers the handlers through static setters. The lambdas capture nothing and take the window
// or viewer as an argument, so one registration serves every window. The lockDialog flag does no
// more than set the ActiveObject option near the end.
void BRWS_Install(bool lockDialog)
{
    ContainerBrowseLayoutObjectBehavior::SetDropHandler(&DropIntoContainer);
    ContainerBrowseLayoutObjectBehavior::SetPlayHandler(&PlayContainer);
    ContainerBrowseLayoutObjectBehavior::SetDragOutHandler(&ContainerDragSource::DragOut);
    ContainerBrowseLayoutObjectBehavior::SetDragDataHandler(&ContainerDragSource::SupplyDraggedFlavor);
    ExternalBrowseLayoutObjectBehavior::SetDragOutHandler(&ContainerDragSource::DragOutContent);
    // Layout-mode objects answer presses by the window's current tool.
    DesignLayoutObjectBehavior::sCurrentTool = [](Vireo::TNWindowModel& model) {
        // A window that is not a TNDocWindow has no tool of its own here and is treated as using
        // the pointer tool.
        auto* window = dynamic_cast<TNDocWindow*>(&model);
        return window ? int32_t(window->GetControlMgr().GetCurrentTool()) : int32_t(DesignLayoutObjectBehavior::kPointerTool);
    };
    DesignButtonLayoutObjectBehavior::SetLabelEntryHandler([](Vireo::TNWindowModel& model, uint32_t key) {
        auto* window = dynamic_cast<TNDocWindow*>(&model);
        return window ? LAY_EnterLayoutText(*window, key, false, true) : Vireo::Error(kNoLabelToEdit);
    });
    // Menu commands and modal dialogs close an open drop-down first.
    SetClosePopupWindowHandler(&CloseTopPopupWindow);
    // The same function serves both registrations, so a list closes in the same way for a menu
    // command and for a dialog.
    CTNDialog::SetActivePopupCloser(&CloseTopPopupWindow);
    TNDocWindow::SetELOFactory(&WebViewerCommon::CreateForObject);
    // Printed viewers draw a picture of their page; a PDF's status shows in the status area.
    NovaWebViewerView::GetHooks().snapshot = [](Vireo::ELO_Instance& instance, int width, int height, bool asPDF, bool wait) {
        // Waiting for the download has to come before drawing, or the picture could show a
        // half-loaded page. Without the wait flag the page is drawn as it stands, and an instance
        // that is not a Mac viewer gives no picture.
        auto* viewer = dynamic_cast<PlatformWebViewerMac*>(&instance);
        if (viewer && wait)
            viewer->DownloadWait();
        return viewer ? viewer->DrawToImage(width, height, asPDF) : std::nullopt;
    };
    NovaWebViewerView::GetHooks().renewStyle = [](Vireo::ELO_Instance& instance, const std::string& page) {
        auto* viewer = dynamic_cast<PlatformWebViewerMac*>(&instance);
        return viewer && viewer->RenewContentStyle(page);
    };
    NovaWebViewerView::GetHooks().showsType = [](Vireo::ELO_Instance& instance, const std::string& mimeType) {
        auto* viewer = dynamic_cast<PlatformWebViewerMac*>(&instance);
        return viewer && viewer->GetWebView().Platform().CanShowMIMEType(mimeType);
    };
    NovaWebViewerView::GetHooks().dropPress = [](Vireo::ELO_Instance& instance) {
        if (auto* viewer = dynamic_cast<PlatformWebViewerMac*>(&instance))
            viewer->GetWebView().ClearPostponedMouseEvent();
    };
    NovaWebViewerView::GetHooks().serveStream = [](Vireo::ELO_Instance& instance, const std::optional<WebContainerStream>& stream) {
        if (auto* viewer = dynamic_cast<PlatformWebViewerMac*>(&instance))
            viewer->GetWebView().ServeHostedStream(stream);
    };
    NovaWebViewerView::GetHooks().takesPress = [](Vireo::ELO_Instance& instance, const NativeWidgetHosting::Press& press) {
        // An instance that is not a Mac viewer claims the press, so true is the default; a real
        // viewer decides by hit testing.
        auto* viewer = dynamic_cast<PlatformWebViewerMac*>(&instance);
        if (!viewer)
            return true;
        Vireo::WebMouseEvent event;
        // The type depends on the button and on press or release: button 1 gives 1 or 2, button 3
        // gives 3 or 4, and any other button gives 25 or 26. Releasing button 3, for instance,
        // gives 4.
        event.type = press.button == 1 ? (press.down ? 1 : 2) : press.button == 3 ? (press.down ? 3 : 4) : (press.down ? 25 : 26);
        event.x = press.location.x;
        event.y = press.location.y;
        event.clickCount = press.clickCount;
        event.modifiers = press.toolkitState;
        return viewer->GetWebView().HitTest(event);
    };
    NovaWebViewerView::GetHooks().invalidateStatusArea = [](Vireo::TNWindowModel& window) {
        if (auto* doc = dynamic_cast<TNDocWindow*>(&window))
            doc->InvalStatusArea();
    };
    // The entries are matched by position, so their order must follow the structure's fields. Idle
    // and ControlsMoved have the same signature, and swapping them would still compile.
    TNDocWindow::SetDataEntryHooks({ &Create, &BRWS_KeyDown, &Idle, &CreateView, &ContextMenu, &ControlsMoved,
        &SpecifyReplace, &FieldTextDrop::HandleDrag, &TABLE_IsTableCommand, &TABLE_IsCommandAvaliable,
        &TABLE_HandleCommand, &BRWS_TrackColumnMenu, &ActiveText, &TABLE_ShowEmptyRow,
        [](TNDocWindow& window, IView& contentView, const Vireo::CoordPoint& point) {
            ActiveObject* active = BRWS_GetActive(window);
            return active && active->TrackCursor(contentView, point);
        },
        &TABLE_CanEnterColumnHeader, &TABLE_EnterColumnHeaderText,
        [](TNDocWindow& window) -> NSObject* {
            ActiveObject* active = BRWS_GetActive(window);
            // The table is handed out only while the list window is really open; having a popup
            // object is not enough, so both are tested.
            TNValueListPopupWindowMac* popup = active && active->HasPopupWindow() ? active->GetValueListPopup() : nullptr;
            return popup && popup->IsWindowOpen() ? popup->GetTable() : nullptr;
        } });
    BrowseFieldLayoutObjectBehavior::SetEmptyRowClickHandler(&EmptyRowClick);
    BrowseFieldLayoutObjectBehavior::SetEmptyColumnClickHandler(&EmptyColumnClick);
    TNDocWindow::SetCreateFieldForColumnHandler(&CreateFieldForColumn);
    NovaColumnHeaderView::SetCreateNewFieldHandler(&TABLE_CreateNewFieldColumnHeaderClicked);
    LAY_SetEmptyColumnAdder(&TABLE_AddEmptyColumn);
    // Also matched by position. The tab function passes on whether the window is editing text, so
    // the tab dialog knows what its result applies to.
    RULER_SetTextHooks({ &RulerTextView, &ReadRulerParaStyle, &ApplyRulerParaStyle,
        [](TNDocWindow& window, int16_t tab) { FRMT_SetTabFormat(window, tab, WindowEditsText(window)); } });
    SelectionPropMgr::SetTextHooks(
        { &ReadSelectionStyles, &ApplySelectionCharStyle, &ApplySelectionParaStyle, &EditSelectionCharStyles });
    ActiveObject::SetLockDialogEnabled(lockDialog);
    BRWS_InstallSpelling();
    BRWS_InstallLayoutText();
    // The file user gets factories rather than objects: each call makes a new manager and hands
    // over its ownership.
    TNAppFileUser::SetRecentFindsFactory([] { return std::make_unique<RecentFindsManager>(); });
    TNAppFileUser::SetSavedFindsFactory([] { return std::make_unique<SavedFindsManager>(); });
    DSScriptRuntimeBase::SetStepHandler(kPerformFindReplaceStep, &CFindReplace::DoScriptStep);
    DSScriptRuntimeBase::SetStepHandler(kOpenFindReplaceStep, &CFindReplaceDlog::DoScriptStep);
    FLTR_InstallSteps();
    // Referenced files show as the values they would be stored as, an EPS by its preview.
    NovaContainerRenderer::SetFileAccess({ [](Vireo::DBBinaryData& out, const std::string& path) {
                                              return ContainerData::LoadFileIntoBinaryData(out, path,
                                                  ContainerData::kInsertAsPictureNoPreview, false, false, nullptr);
                                          },
        &ContainerData::ObtainEPSPreviewStream });
}

// In find mode a find that matches no records still counts as performed and is passed on to the
// file user; other errors are not. Otherwise the record is committed, but only if something is
// active.
void HandleEnterKey(TNDocWindow& window, const CMacKeyDownEvent&)
{
    Vireo::DataEntryModel& model = window.GetDataEntryModel();
    if (window.GetUserMode() == Vireo::DataEntryView::kFindMode) {
        const Vireo::Error e = model.FindRecords();
        if (auto* file = dynamic_cast<TNAppFileUser*>(&window.GetFileUser());
            file && (!e || e.Code() == Vireo::DBErr::kNoRecordsMatch))
            file->OnFindPerformed(window);
        return;
    }
    ActiveObject* active = BRWS_GetActive(window);
    if (!active || active->GetActiveKind() == Vireo::ActiveObjectBase::kActiveNothing)
        return;
    // Clears a mark left by an earlier refusal. Without this, an old mark would make the failure
    // of this commit look already shown, and it would be lost.
    active->TakeErrorShown();
    Vireo::Error e = model.CommitRecord();
    // A refused value was shown by the field's own check; a failed commit
    // of the record is shown here, so no failure passes silently.
    ActiveObject* still = BRWS_GetActive(window);
    // The active object is looked up again because the commit may have ended editing. If it is
    // gone, the error counts as not shown and is displayed below.
    const bool shown = still && still->TakeErrorShown();
    if (e && !shown)
        TNError::HandleError(TNError(e));
}

// Returns true when the key is used up. Modes other than browse and find are left to the caller.
// Two flags carry the decision: moveOn goes to the next object and ends the call, while consumed
// stops the key from reaching the active object.
bool BRWS_KeyDown(TNDocWindow& window, const CMacKeyDownEvent& event)
{
    const int16_t mode = window.GetUserMode();
    if (mode != Vireo::DataEntryView::kBrowseMode && mode != Vireo::DataEntryView::kFindMode)
        return false;
    const unsigned type = XGetKeyDownType(event);
    ActiveObject* active = BRWS_GetActive(window);
    // A list that takes keys gets every key first, before field options such as Tab or Enter
    // moving to the next object are considered.
    if (active && active->ListTakesKeys())
        return active->HandleKeyDown(event);
    const Vireo::FieldLayoutObject* field = active ? active->GetFieldLayoutObject() : nullptr;
    const bool optionOrControl = event.IsOptionKeyDown() || event.IsControlKeyDown();
    bool consumed = false;
    bool moveOn = false;
    if (field) {
        const uint32_t options = field->GetFieldFlags();
        switch (type) {
        case kXKeyEnter:
            // With the list open, Enter is used up whether or not the choice can be applied; a
            // refused choice leaves the list open, and the record is not committed in either case.
            if (active->IsPopupWindowOpen()) {
                if (active->ApplyPopupWindow())
                    active->ClosePopupWindow(false, false);
                consumed = true;
            } else if (!optionOrControl) {
                // The field's option decides between moving on and committing or finding. With
                // Option or Control held neither happens, and the key goes on to the active
                // object.
                if (options & Vireo::FieldLayoutObject::kEnterToNext)
                    moveOn = true;
                else {
                    HandleEnterKey(window, event);
                    consumed = true;
                }
            }
            break;
        case kXKeyReturn:
            if (active->IsPopupWindowOpen()) {
                consumed = true;
                // Unlike Enter, an applied choice also moves to the next object unless Option or
                // Control is held. A refused one keeps both the list and the field.
                if (active->ApplyPopupWindow()) {
                    active->ClosePopupWindow(false, false);
                    moveOn = !optionOrControl;
                }
            } else if (options & Vireo::FieldLayoutObject::kReturnToNext) {
                // When the field lacks this option and the window is in browse mode, nothing is
                // set here, so Return reaches the active object as ordinary input.
                moveOn = true;
            } else if (mode == Vireo::DataEntryView::kFindMode) {
                HandleEnterKey(window, event);
                consumed = true;
            }
            break;
        case kXKeyTab:
            // A container holds no tab character: Tab always moves on.
            moveOn = ((options & Vireo::FieldLayoutObject::kTabToNext) || active->IsContainerActive()) && !optionOrControl;
            break;
        default: break;
        }
    } else {
        // Without a field layout object there are no key options to read: Tab moves on and Enter
        // commits or finds. Return acts like Enter in find mode, except on a panel or button,
        // which gets the key itself.
        const int16_t kind = active ? active->GetActiveKind() : 0;
        if (type == kXKeyTab) {
            moveOn = true;
        } else if (type == kXKeyEnter) {
            HandleEnterKey(window, event);
            consumed = true;
        } else if (type == kXKeyReturn && mode == Vireo::DataEntryView::kFindMode
            && kind != Vireo::ActiveObjectBase::kActivePanel && kind != Vireo::ActiveObjectBase::kActiveButton) {
            HandleEnterKey(window, event);
            consumed = true;
        }
    }
    if (moveOn) {
        GotoNext(window, event);
        return true;
    }
    // The popover handler stands first in the expression so that it runs even if the key was
    // already consumed; with the operands swapped, the short circuit would skip it.
    const auto& layout = window.GetLayout();
    if (layout && layout->GetObjectStore().GetActivePopover() != Vireo::LayoutObject::kNoObjectKey)
        consumed = BRWS_HandlePopoverKeyDown(window, event) || consumed;
    if (consumed)
        return true;
    // Looked up again because handling the popover may have changed what is active since the start
    // of the call.
    active = BRWS_GetActive(window);
    return active && active->HandleKeyDown(event);
}

// Escape is used up even when the popover refuses to close, so it does not go on to the active
// object. Other keys are used up only if they scroll.
bool BRWS_HandlePopoverKeyDown(TNDocWindow& window, const CMacKeyDownEvent& event)
{
    if (XGetKeyDownType(event) == kXKeyEscape) {
        // When a pending trigger holds up the exit, the close is handed to the script runtime as
        // an action it owns, provided the window has a runtime.
        const Vireo::Error e = ExitOpenPopover(window, true);
        // Other refusals are not reported by the key.
        if (e.Code() == Vireo::ScriptRuntimeBase::kErrTriggerPending)
            if (Vireo::ScriptRuntimeBase* runtime = window.GetScriptRuntime())
                runtime->CaptureTriggerAction(std::make_unique<ClosePopoverTriggerAction>(), nullptr, true);
        return true;
    }
    // The other keys scroll the popover's objects while none is edited.
    Vireo::ActiveObjectBase* active = BRWS_GetActive(window);
    // No active object is treated like an active object of the nothing kind, so the popover
    // scrolls in both cases.
    const int16_t kind = active ? int16_t(active->GetActiveKind()) : int16_t(Vireo::ActiveObjectBase::kActiveNothing);
    if (kind != Vireo::ActiveObjectBase::kActiveNothing && kind != Vireo::ActiveObjectBase::kActiveLeft)
        return false;
    // Each step of the chain may be missing, and a null is carried down to the single test of the
    // scroll view, which then leaves the key unused.
    DocViewController* controller = window.GetDocViewController();
    LayoutView* lv = controller ? controller->GetLayoutView() : nullptr;
    auto* popover = lv ? dynamic_cast<PopoverLayoutObjectView*>(lv->GetActivePopoverView()) : nullptr;
    ScrollView* scroll = popover ? popover->GetScrollView() : nullptr;
    if (!scroll)
        return false;
    using S = ScrollView;
    const bool option = event.IsOptionKeyDown();
    switch (XGetKeyDownType(event)) {
    // The first argument scrolls sideways and the second up or down, as the arrow keys below show.
    // Home therefore goes to the top, and with Option to the left edge.
    case kXKeyHome: scroll->Scroll(option ? S::kScrollToStart : S::kScrollNone, option ? S::kScrollNone : S::kScrollToStart); return true;
    case kXKeyEnd: scroll->Scroll(option ? S::kScrollToEnd : S::kScrollNone, option ? S::kScrollNone : S::kScrollToEnd); return true;
    case kXKeyLeftArrow: scroll->Scroll(S::kScrollLineBack, S::kScrollNone); return true;
    case kXKeyRightArrow: scroll->Scroll(S::kScrollLineForward, S::kScrollNone); return true;
    case kXKeyUpArrow: scroll->Scroll(S::kScrollNone, S::kScrollLineBack); return true;
    case kXKeyDownArrow: scroll->Scroll(S::kScrollNone, S::kScrollLineForward); return true;
    default: return false;
    }
}

void BRWS_CopyRecord(TNDocWindow& window, bool all)
{
    Vireo::unistring text;
    // On failure the alert is shown and the function returns before the clipboard is written, so
    // its earlier content is not replaced by partial text.
    if (Vireo::Error e = window.GetDataEntryModel().CopyRecord(text, all)) {
        TNError::DisplayAlert(TNError(e));
        return;
    }
    BRWS_PutPlainText(text);
}
