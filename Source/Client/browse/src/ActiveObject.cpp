/*
 * Runs the object that holds the focus in a document window, on top of DSActiveObjectBase.
 * OnSetupField picks the active state, OnLoadField prepares the text, OnEnterField takes the
 * keyboard, and Exit gives back viewer, keyboard and view once the base has agreed to leave.
 * InsertText and DropText share BeginTextChange for write access and undo. Drop-downs requested on
 * entry open in OnIdle, which also finishes closes put off while a window was busy. Auto-complete
 * keeps its suggestion as the selected tail of the text, tracked by m_autoCompleteActive and
 * m_textFromList.
 */
#include "browse/ActiveObject.h"
#include "browse/TableViewCommands.h"

#include "Stratum/DBError.h"

#include "browse/ActiveObjectView.h"
#include "ActiveTextProxy.h"
#include "browse/ActiveTextView.h"
#include "browse/BRWS.h"
#include "browse/LockConflictHandler.h"
#include "browse/PopupCalendarWindow.h"
#include "browse/TNValueListPopupWindowMac.h"
#include "browse/ValueListCtrlMac.h"
#include "browse/WebViewerCommon.h"
#include "cocoa/TNFieldPopupMenu.h"
#include "Trellis/ELOManager.h"

#include "app/GenPrefsType.h"
#include "app/TNAppFileUser.h"
#include "framework/XResString.h"
#include "dialogs/CTNAlert.h"
#include "dialogs/CursorStack.h"
#include "schema/CSpecifyTextDlog.h"
#include "docwindow/InputMethodMode.h"
#include "docwindow/ITNKeyboardOwner.h"
#include "docwindow/PopoverExit.h"
#include "dialogs/TNError.h"
#include "docwindow/TNDocWindow.h"
#include "docwindow/TNTopLevelViewHost.h"
#include "text/ReferenceGraphicsContextForXText.h"
#include "text/TextContentView.h"
#include "text/TextView.h"
#include "text/XInteractiveText.h"

#include "Stratum/DBFile.h"
#include "Stratum/DBFontManager.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/TNFileUser.h"

#include <algorithm>

namespace {

// The active object as the window's key handling asks for it: keys go the
// browse layer's way, also while a drop-down is open.
class KeyboardOwner : public ITNKeyboardOwner {
public:
    // Both references are kept for the owner's lifetime. ActiveObject holds this helper in a
    // unique_ptr, so the helper ends with it.
    KeyboardOwner(ActiveObject& active, TNDocWindow& window) : m_active(active), m_window(window) {}
    Owner GetOwner() const override { return kField; }
    uint32_t GetStateFlags() const override { return m_active.GetFlags(); }
    bool IsPopupWindowOpen() const override { return m_active.IsPopupWindowOpen(); }
    void ClosePopupWindow(bool endAutoComplete, bool clearSubset) override
    {
        m_active.ClosePopupWindow(endAutoComplete, clearSubset);
    }
    bool HandlePopupKeyDown(const CMacKeyDownEvent& event) override { return BRWS_KeyDown(m_window, event); }
    bool BrowseKeyDown(const CMacKeyDownEvent& event) override { return BRWS_KeyDown(m_window, event); }
    bool HasActiveText() const override { return m_active.HasActiveText(); }
    // Null text is refused with false. Otherwise the result is that of InsertText, so a denied
    // write access also gives false.
    bool InputSelection(const char16_t* text, int caretBack) override
    {
        return text && m_active.InsertText(Vireo::unistring(text), caretBack);
    }

private:
    ActiveObject& m_active;
    TNDocWindow& m_window;
};

// Expand option and line-break option of a concealed field: it never wraps.
constexpr uint16_t kConcealedExpand = 21;
constexpr int32_t kConcealedLineBreak = 1;
constexpr uint16_t kFieldExpand = 2;
// Opening and closing quotes of the smart-quotes option.
constexpr int16_t kSingleQuotesString = 2632;
constexpr int16_t kDoubleQuotesString = 2633;
// Counted from the start of the paragraph to the caret: at 100 characters DoAutoComplete still
// completes, at 101 it stops.
constexpr int16_t kMaxCompletionPrefix = 100;
constexpr int16_t kValidationFailed = 500;
constexpr int16_t kValidationMessage = 2650;
constexpr short kValidationAlert = 10000;

}

// The proxy and the keyboard owner receive this object before its construction is finished, so
// their constructors must not call back into it. KeyboardOwner only stores the reference.
ActiveObject::ActiveObject(TNDocWindow& window, Kind kind, Vireo::LayoutObject::Key key, int16_t repetition)
    : DSActiveObjectBase(window, kind, key, repetition)
    , m_window(window)
    , m_fontMapper(std::make_unique<Vireo::DBFontMapper>(window.GetFileUser().GetFile()))
    , m_reference(std::make_unique<ReferenceGraphicsContextForXText>())
    , m_textProxy(std::make_unique<ActiveTextProxy>(*this))
    , m_keyboardOwner(std::make_unique<KeyboardOwner>(*this, window))
{
}

ActiveObject::~ActiveObject()
{
    // The drop-down refers to the iterator and to this object.
    m_popupWindow.reset();
    // The text was built on m_fontMapper and m_reference. Members of this class are destroyed
    // before the base, so the base has to let go of the text while both still exist.
    SetTextObj(nullptr);
    // Dropped without leaving (the window closed, the layout changed).
    if (m_layoutKeyboardOwner && m_window.GetKeyboardOwner() == m_layoutKeyboardOwner.get())
        m_window.SetKeyboardOwner(nullptr);
    if (m_headerKeyboardOwner && m_window.GetKeyboardOwner() == m_headerKeyboardOwner.get())
        m_window.SetKeyboardOwner(nullptr);
}

// The cast relies on CreateTextObject building an XInteractiveText. The result is null where there
// is no text, as for a container, so callers test it.
XInteractiveText* ActiveObject::GetText() const { return static_cast<XInteractiveText*>(GetTextObj()); }

// Returns true only after setting the cursor itself. The point comes in the coordinates of the
// given view and is converted to the text's content view, which must lie below that view.
bool ActiveObject::TrackCursor(IView& from, const Vireo::CoordPoint& point)
{
    constexpr unsigned char kTextCursor = 1, kToolTextCursor = 17;
    constexpr int kToolWithItsOwnTextCursor = 11;
    XInteractiveText* text = GetText();
    auto* view = dynamic_cast<ActiveObjectView*>(m_window.GetActiveObjectView());
    ActiveTextView* activeText = view ? view->GetActiveTextView() : nullptr;
    TextView* textView = activeText ? activeText->GetTextView() : nullptr;
    IView* content = textView ? textView->GetDocumentContentView() : nullptr;
    if (!text || !content || !m_window.IsWindowActive() || !content->IsDescendantOf(&from))
        return false;
    const Vireo::CoordPoint at = content->ConvertPointFromView(point, &from);
    const Vireo::CoordRect bounds = content->GetBounds();
    if (at.x < bounds.left || at.x >= bounds.Right() || at.y < bounds.top || at.y >= bounds.Bottom())
        return false;
    // A selection that can be dragged keeps the arrow.
    if ((gGenPrefs.options & GenPrefsType::kDragText) && text->GetSelectionEnd() > text->GetSelectionStart()) {
        uint32_t position = 0;
        text->GetMousePosition(position, at);
        // With characters 3 to 7 selected, positions 3 to 6 keep the arrow and position 7 gets the
        // text cursor, because the end is exclusive.
        if (position >= text->GetSelectionStart() && position < text->GetSelectionEnd())
            return false;
    }
    ChangeCursor(m_window.GetControlMgr().GetCurrentTool() == kToolWithItsOwnTextCursor ? kToolTextCursor : kTextCursor);
    return true;
}

bool ActiveObject::IsConcealed() const
{
    const Vireo::FieldLayoutObject* f = GetFieldLayoutObject();
    return f && f->GetDisplayType() == Vireo::FieldLayoutObject::kConcealed;
}

// Reading the mark also clears it, so one shown error is answered with true once.
bool ActiveObject::TakeErrorShown()
{
    bool shown = m_errorShown;
    m_errorShown = false;
    return shown;
}

// An empty error is ignored, so SaveField can pass its result on without a test.
void ActiveObject::ShowError(const Vireo::Error& e)
{
    if (!e)
        return;
    if (e.Code() == kValidationFailed) {
        // A field with its own message for a refused value shows that.
        Vireo::DBFieldError info;
        if (Vireo::DBFieldError::Retrieve(e, info) && !info.message.empty()) {
            sAlert.ParamText(info.message, {}, {}, {});
        } else {
            // Without a message from the field the general validation text is used, but both cases
            // end in the same alert.
            TNError::ErrorParamText({});
            TNError::PrepareParamText(329, kValidationMessage);
        }
        sAlert.RequestAlert(kValidationAlert, 0);
    } else {
        TNError::HandleError(TNError(e));
    }
    m_errorShown = true;
}

void ActiveObject::Beep() const { TNTopLevelViewHost::Get().SysBeep(); }

// A container gets no text object, which is why the text methods here start with a null test. The
// text borrows the font mapper and graphics context of this object, so it must not outlive them.
std::unique_ptr<DSText> ActiveObject::CreateTextObject()
{
    if (IsContainerActive())
        return nullptr;
    auto text = std::make_unique<XInteractiveText>(*m_fontMapper, m_reference->GetGraphicsContext(), Vireo::Locale::kDefault);
    text->EnableMaskText(IsConcealed());
    return text;
}

void ActiveObject::OnSetupField()
{
    const Vireo::FieldLayoutObject* f = GetFieldLayoutObject();
    const uint8_t display = f ? f->GetDisplayType() : uint8_t(Vireo::FieldLayoutObject::kEditBox);
    // A container is edited as a whole value, never as text; find mode
    // types criteria into it.
    if (GetFieldDefinition().dataType == Vireo::DBDataType::kContainer
        && m_window.GetUserMode() == Vireo::DataEntryView::kBrowseMode)
    {
        ResetState(f && f->ShowsInteractiveContent() ? kActiveWebContainer : kActiveContainer);
        // The container's viewer builds its menu from the value being edited,
        // and takes the focus and the press that entered it.
        if (GetActiveKind() == kActiveWebContainer)
            if (auto* viewer = dynamic_cast<WebViewerCommon*>(
                    Vireo::ELOManager::GetInstance(m_window, m_window.GetCurrentRecordID(), GetObjectKey()))) {
                // The viewer is given the address of m_containerMenuBuilder and a callback that
                // captures this object. Exit takes the builder back with ReleaseContainerMenu.
                viewer->SetContainerMenu(&m_containerMenuBuilder, [this] { return GetData(); });
                viewer->SetFocus(true);
                // Static, so the address passed to the viewer stays valid after this method
                // returns.
                static const int kEntering = 0;
                viewer->SendEvent(&kEntering);
            }
    } else if (display == Vireo::FieldLayoutObject::kPopupMenu)
        ResetState(kActivePopupMenu);
    else if (display == Vireo::FieldLayoutObject::kCheckBoxSet || display == Vireo::FieldLayoutObject::kRadioButtonSet)
        ResetState(kActiveControlSet);
    else
        ResetState(kActiveText);
    SetActiveOwner(kOwnerField);
    // Clears the whole flag word, so flags for the new field, such as auto-complete below, have to
    // be set after it.
    SetFlagWord(0);
    if (f && (f->GetFieldFlags() & Vireo::FieldLayoutObject::kAutoComplete))
        SetFlag(kFlagAutoComplete, true);
}

void ActiveObject::OnLoadField()
{
    XInteractiveText* text = GetText();
    if (!text)
        return;
    if (const Vireo::FieldLayoutObject* f = GetFieldLayoutObject()) {
        const auto& b = f->GetBounds();
        // The rectangle is built from position and size, not from two corners: left 10 and right
        // 110 give a width of 100.
        Vireo::CoordRect frame { double(b.left), double(b.top), double(b.right - b.left), double(b.bottom - b.top) };
        text->SetFrameRectangle(frame);
        text->SetDestinationRectangle(frame);
    }
    if (IsConcealed()) {
        text->SetLineBreakOption(kConcealedLineBreak);
        text->SetExpandOption(kConcealedExpand);
    } else {
        text->SetExpandOption(kFieldExpand);
        TakeFileTextOptions();
    }
    // The caret starts behind the last character. OnEnterField replaces this with a full selection
    // if the field selects all on entry.
    text->SetSelection(text->GetLength(), text->GetLength());
}

// The line breaking and the smart quotes of the window's file.
void ActiveObject::TakeFileTextOptions()
{
    XInteractiveText* text = GetText();
    if (!text || IsConcealed())
        return;
    text->SetLineBreakOption(m_window.GetLineBreakOption());
    const auto* file = dynamic_cast<const TNAppFileUser*>(&m_window.GetFileUser());
    // A file user of another type than TNAppFileUser counts as having smart quotes off.
    const bool smart = file && file->GetSmartQuotesOption();
    text->SetSmartQuotes(smart, smart ? XGetResString(329, kSingleQuotesString) : Vireo::unistring(),
        smart ? XGetResString(329, kDoubleQuotesString) : Vireo::unistring());
}

// Leaving may end this object: nothing of it is touched after.
Vireo::Error ActiveObject::ExitPopover(bool commit) { return ::ExitOpenPopover(m_window, commit); }

void ActiveObject::OnEnterField()
{
    ClearUndo();
    // From here the window's keys reach this object through KeyboardOwner. Exit withdraws it
    // again.
    m_window.SetKeyboardOwner(m_keyboardOwner.get());
    const Vireo::FieldLayoutObject* f = GetFieldLayoutObject();
    if (GetActiveKind() == kActiveText) {
        m_contentEntered = true;
        if (XInteractiveText* text = GetText()) {
            // The selection is set before Activate, so the text becomes active with its final
            // selection.
            if (f && (f->GetFieldFlags() & Vireo::FieldLayoutObject::kSelectAllOnEntry))
                text->SetSelection(0, text->GetLength());
            text->Activate();
        }
        // The engine indexes every field in its root order: no language.
        if (f && f->GetInputMode() != Vireo::kInputModeAutomatic)
            DoSetIMEMode(m_window, Vireo::InputMethodModeValues(f->GetInputMode()), {});
        BRWS_SpellingEnterField(*this);
    }
    if (GetActiveKind() == kActivePopupMenu) {
        // A pop-up menu field offers choices and not typing, so its text is made inactive before
        // the menu is built.
        if (XInteractiveText* text = GetText())
            text->Deactivate(false);
        BuildPopupMenu();
    }
    // A drop-down list or calendar opens at the next idle pass, never
    // inside the entry.
    if (f && (f->GetDisplayType() == Vireo::FieldLayoutObject::kDropDownList
            || f->GetDisplayType() == Vireo::FieldLayoutObject::kCalendar))
        SetFlag(kFlagOpenPopupAtIdle, true);
    m_window.MarkStatusArea();
}

// Ends what entry and editing started, with undo first, so no step recorded in this field can be
// applied after leaving it. The text part is run for kActiveText only, matching OnEnterField.
void ActiveObject::OnExitField()
{
    ClearUndo();
    m_popupMenu.reset();
    if (IsContainerActive())
        ContainerValueChanged();
    if (GetActiveKind() == kActiveText) {
        ClosePopupWindow(false, false);
        m_contentEntered = false;
        BRWS_SpellingExitField(*this);
        if (XInteractiveText* text = GetText()) {
            // Unfinished input-method text is completed while the text is still active, before
            // Deactivate.
            FinishInput();
            text->Deactivate(false);
        }
    }
}

// The counterpart of OnSetupField and OnEnterField for objects without a field. It chooses the
// active state from the kind, and kinds not listed become kActiveLeft.
void ActiveObject::OnEnterNonField()
{
    m_window.SetKeyboardOwner(m_keyboardOwner.get());
    switch (GetKind()) {
    case kButtonObject: ResetState(kActiveButton); break;
    case kPanelObject: ResetState(kActivePanel); break;
    case kPortalRowObject: ResetState(kActivePortal); break;
    case kWebViewerObject:
        ResetState(kActiveExternal);
        // The viewer takes the focus, and the press that entered it.
        if (Vireo::ELO_Instance* viewer
            = Vireo::ELOManager::GetInstance(m_window, m_window.GetCurrentRecordID(), GetObjectKey())) {
            viewer->SetFocus(true);
            static const int kEntering = 0;
            viewer->SendEvent(&kEntering);
        }
        break;
    default: ResetState(kActiveLeft); break;
    }
    SetActiveOwner(kOwnerField);
}

// Prepares a change and returns the text, or null if nothing may be changed. A refusal has already
// been shown by then, so callers just stop.
XInteractiveText* ActiveObject::BeginTextChange(int16_t operation, bool newStep)
{
    XInteractiveText* text = GetText();
    if (!text || !HasActiveText())
        return nullptr;
    // The input area is closed first, so that the coming edit does not run into half-entered
    // input-method text.
    FinishInput();
    if (Vireo::Error e = GrabWriteAccess(false, true)) {
        ShowError(e);
        return nullptr;
    }
    // Marking undo dirty ahead of ResetUndo separates this change from a preceding one of the same
    // operation. Without newStep successive typing can share a step.
    if (newStep)
        MakeUndoDirty(true);
    ResetUndo(operation);
    MakeUndoDirty(true);
    return text;
}

bool ActiveObject::InsertText(const Vireo::unistring& typed, int caretBack)
{
    XInteractiveText* text = BeginTextChange(kUndoTyping, false);
    if (!text)
        return false;
    if (Vireo::Error e = text->InputSelection(typed)) {
        ShowError(e);
        return false;
    }
    // The caret is moved back from the end of the insertion. Inserting a pair of brackets at 10
    // with caretBack 1 ends at 12 and puts the caret at 11, between them. Negative values count as
    // 0, and the caret stops at the start of the text.
    const uint32_t back = uint32_t(std::max(caretBack, 0));
    const uint32_t caret = text->GetSelectionEnd() >= back ? text->GetSelectionEnd() - back : 0;
    text->SetSelection(caret, caret);
    SetTypedSinceEntry();
    return true;
}

bool ActiveObject::DropText(const Vireo::unistring& dropped, uint32_t at, uint32_t moveStart, uint32_t moveEnd)
{
    // A step of its own, even right after a drop before it.
    XInteractiveText* text = BeginTextChange(kUndoDrop, true);
    if (!text)
        return false;
    // An empty range means that nothing is moved, only inserted. Otherwise the old place is
    // emptied first, within the same undo step as the insertion.
    if (moveEnd > moveStart) {
        text->SetSelection(moveStart, moveEnd);
        if (Vireo::Error e = text->InputSelection(Vireo::unistring())) {
            ShowError(e);
            return false;
        }
        if (at > moveEnd)
            at -= moveEnd - moveStart;
    }
    at = std::min(at, text->GetLength());
    text->SetSelection(at, at);
    if (Vireo::Error e = text->InputSelection(dropped)) {
        ShowError(e);
        return false;
    }
    // Leaves the dropped text selected, from the drop point to the end of the insertion.
    text->SetSelection(at, text->GetSelectionEnd());
    SetTypedSinceEntry();
    return true;
}

// One switch for all active objects, off at first. While off, GrabWriteAccess goes to the base
// without installing a conflict handler.
bool ActiveObject::sLockDialog = false;

Vireo::Error ActiveObject::GrabWriteAccess(bool silent, bool triggers)
{
    // A locked text object's text is shown, not changed.
    constexpr int16_t kObjectLocked = 3312;
    // A column title is no data of the record.
    if (IsColumnHeaderText())
        return {};
    // The lock applies to layout text alone, and it is tested before the base is asked, so no
    // record is claimed for a change that is refused anyway.
    if (IsLayoutText() && HasFlag(kFlagNoModify))
        return Vireo::Error(kObjectLocked);
    // An interactive handler that is already installed stays in charge, so an outer caller's
    // choice is not overridden.
    if (!sLockDialog || Vireo::InteractiveErrorHandler::GetCurrent())
        return DSActiveObjectBase::GrabWriteAccess(silent, triggers);
    // A record another user holds asks the user, for this call.
    LockConflictHandler handler(m_window.GetFileUser().GetSession(), m_window.GetFileUser().GetAccountName());
    // Declared after the handler and therefore destroyed before it, so the installed handler
    // exists as long as it can be called.
    Vireo::InteractiveErrorHandler::Installer installed(handler);
    return DSActiveObjectBase::GrabWriteAccess(silent, triggers);
}

// Either refusal returns before the clean-up, leaving viewer focus, keyboard owner and view as
// they are for an object that remains active.
Vireo::Error ActiveObject::Exit(bool commit)
{
    if (Vireo::Error left = LeaveColumnHeader(commit))
        return left;
    Vireo::Error e = DSActiveObjectBase::Exit(commit);
    if (e)
        return e;
    if (GetKind() == kWebViewerObject)
        if (Vireo::ELO_Instance* viewer
            = Vireo::ELOManager::GetInstance(m_window, m_window.GetCurrentRecordID(), GetObjectKey()))
            viewer->SetFocus(false);
    // The container's viewer no longer builds its menu from this object.
    if (auto* viewer = dynamic_cast<WebViewerCommon*>(
            Vireo::ELOManager::GetInstance(m_window, m_window.GetCurrentRecordID(), GetObjectKey())))
        viewer->ReleaseContainerMenu(&m_containerMenuBuilder);
    // Another owner may have been installed meanwhile, so the entry is cleared only if it is still
    // ours.
    if (m_window.GetKeyboardOwner() == m_keyboardOwner.get())
        m_window.SetKeyboardOwner(nullptr);
    if (auto* view = dynamic_cast<ActiveObjectView*>(m_window.GetActiveObjectView()))
        view->EndActiveView();
    return e;
}



void ActiveObject::ScrollIntoView(bool force, bool)
{
    if (auto* view = dynamic_cast<ActiveObjectView*>(m_window.GetActiveObjectView()))
        view->ScrollActiveViewToVisible(force);
}

// A suggested completion is accepted before the base saves, so the stored value is the text as
// displayed. The error is returned as well as shown, because the caller has to know that the save
// failed.
Vireo::Error ActiveObject::SaveField()
{
    ReplaceAutoCompleteText();
    Vireo::Error e = DSActiveObjectBase::SaveField();
    // The refused value is the validation's report: shown here, once.
    ShowError(e);
    return e;
}

// Drop-downs.

Vireo::CoordRect ActiveObject::GetPopupPlacement() const
{
    // With a view the rectangle is in screen coordinates and follows the view's position. With
    // neither view nor field it is empty.
    auto* host = dynamic_cast<ActiveObjectView*>(m_window.GetActiveObjectView());
    if (LayoutObjectView* view = host ? host->GetOriginalView() : nullptr)
        return view->GetScreenBoundingRectFromLocal(view->GetBounds());
    // Without a view the field's place in the layout stands in.
    const Vireo::FieldLayoutObject* f = GetFieldLayoutObject();
    if (!f)
        return {};
    const auto& b = f->GetBounds();
    return { double(b.left), double(b.top), double(b.right - b.left), double(b.bottom - b.top) };
}

// Also null while a calendar is open, so a null result does not mean that no drop-down exists.
TNValueListPopupWindowMac* ActiveObject::GetValueListPopup() const
{
    return dynamic_cast<TNValueListPopupWindowMac*>(m_popupWindow.get());
}

// True means that an iterator is ready. One flagged as a subset is made anew on each call instead
// of being reused.
bool ActiveObject::EnsureValueList()
{
    if (HasValueListIter() && !HasFlag(kFlagValueListSubset))
        return true;
    const Vireo::FieldLayoutObject* f = GetFieldLayoutObject();
    // A field without a value list of its own takes its entries from the index.
    const bool fromIndex = !f || f->GetValueList().empty();
    return !CreateValueListIter(fromIndex);
}

// Builds the drop-down afresh each time, for a list, a calendar or an auto-completing field. With
// setData false the list is opened without the SetData call.
void ActiveObject::CreatePopupWindow(bool setData)
{
    const Vireo::FieldLayoutObject* f = GetFieldLayoutObject();
    if (!f)
        return;
    const bool list = f->GetDisplayType() == Vireo::FieldLayoutObject::kDropDownList;
    const bool calendar = f->GetDisplayType() == Vireo::FieldLayoutObject::kCalendar;
    if (!list && !calendar && !HasFlag(kFlagAutoComplete))
        return;
    // The old window goes first because it refers to the iterator, which EnsureValueList may
    // replace below.
    if (m_popupWindow) {
        m_popupWindow->Close(true);
        m_popupWindow.reset();
    }
    if (calendar) {
        auto window = std::make_unique<PopupCalendarWindow>(*this);
        window->Open(GetPopupPlacement(), true);
        m_popupWindow = std::move(window);
        return;
    }
    if (!EnsureValueList())
        return;
    // An auto-completing list shows the entries for what has been typed, so the iterator is
    // narrowed before the window reads from it.
    if (HasFlag(kFlagAutoComplete))
        FindSubset(TypedPrefix());
    auto window = std::make_unique<TNValueListPopupWindowMac>(GetValueListIterPtr(), *this);
    window->Open(GetPopupPlacement(), true);
    if (setData)
        window->SetData();
    // Until this assignment m_popupWindow is null, so GetValueListPopup finds no list while Open
    // and SetData are running.
    m_popupWindow = std::move(window);
}

bool ActiveObject::IsInSubsetMode() const
{
    return HasFlag(kFlagAutoComplete) && GetValueListIter() && GetValueListIter()->GetSubsetCount() > 0;
}

double ActiveObject::GetScaleFactor() const { return m_window.GetDataEntryScaleFactor(); }

// The two flags take effect even if no window is open or the close is put off. Ending
// auto-complete forgets the suggestion state, and clearing the subset widens the iterator to all
// entries again.
void ActiveObject::ClosePopupWindow(bool endAutoComplete, bool clearSubset)
{
    if (m_popupWindow && m_popupWindow->IsBusy()) {
        // A row is being read: the window goes at the next idle pass.
        m_popupWindow->SetFieldMovement(PopupWindow::kStayInField);
        SetFlag(kFlagDeferredPopupClose, true);
    } else if (m_popupWindow) {
        m_popupWindow->Close(false);
        m_popupWindow.reset();
    }
    if (endAutoComplete) {
        m_autoCompleteActive = false;
        m_textFromList = false;
    }
    if (clearSubset && GetValueListIter())
        GetValueListIter()->ClearSubset();
}

// True means that the window may be closed, which is also the answer when none is open.
bool ActiveObject::ApplyPopupWindow()
{
    if (!IsPopupWindowOpen())
        return true;
    return m_popupWindow->ApplyData();
}

// Drops the subset flag and creates the iterator again, so FindSubset takes its plain form. False
// keeps the refilled list open, whereas an error is shown and lets it close.
bool ActiveObject::ApplyShowAll(TNValueListPopupWindowMac& list)
{
    SetFlag(kFlagValueListSubset, false);
    if (Vireo::Error e = CreateValueListIter(!GetFieldLayoutObject() || GetFieldLayoutObject()->GetValueList().empty())) {
        ShowError(e);
        return true;
    }
    FindSubset(TypedPrefix());
    list.Open(GetPopupPlacement(), false);
    list.SetData();
    return false;
}

// Carries out the choice and returns whether the list may close. The rows for editing, showing all
// and other values are tested ahead of ordinary entries, so their labels do not end up in the
// field.
bool ActiveObject::ApplyPopupList()
{
    TNValueListPopupWindowMac* list = GetValueListPopup();
    XInteractiveText* text = GetText();
    if (!list || !text)
        return true;
    const ValueListCtrlMac& ctrl = list->GetListCtrl();
    const TNValueDataListData& rows = list->GetListData();
    // A negative row number marks a special row that the list does not have.
    auto chosen = [&](int item) { return item >= 0 && ctrl.IsItemSelected(item); };
    if (chosen(rows.GetEditItem())) {
        if (EditValueList())
            CreateValueListIter(false);
        return true;
    }
    if (chosen(rows.GetShowAllItem()))
        return ApplyShowAll(*list);
    if (chosen(rows.GetOtherItem())) {
        Vireo::unistring unused;
        CSpecifyTextDlog dialog(false, unused, this);
        dialog.DoModal();
        return true;
    }
    Vireo::unistring value;
    // Several chosen entries become one value with a carriage return between them: Red and Blue
    // are stored as two paragraphs.
    for (long item = ctrl.GetNextSelection(-1); item >= 0; item = ctrl.GetNextSelection(item)) {
        if (!value.empty())
            value += u'\r';
        value += rows.GetItemText(int(item), 0);
    }
    if (ctrl.GetSelectedCount() == 0)
        return true;
    // A choice made while completing is recorded as typing, like the characters before it. Any
    // other choice is a replacement.
    if (Vireo::Error e = BeginModify(m_autoCompleteActive ? kUndoTyping : kUndoReplace)) {
        ShowError(e);
        return true;
    }
    ResetUndo(m_autoCompleteActive ? kUndoTyping : kUndoReplace);
    MakeUndoDirty(true);
    if (m_autoCompleteActive && HasFlag(kFlagAutoComplete)) {
        // The choice replaces the paragraph being completed.
        uint32_t start = text->FindStartOfParagraph(text->GetSelectionStart(), true);
        uint32_t end = text->FindEndOfParagraph(text->GetSelectionStart(), false);
        text->SetSelection(start, end);
        m_autoCompleteActive = false;
    } else {
        text->SetSelection(0, text->GetLength());
    }
    text->InputSelection(value);
    SetTypedSinceEntry();
    m_textFromList = false;
    EndModify(true);
    return true;
}

// Without replace the value goes in at the current selection. The result of EndModify is returned,
// so a failure at the end of the change reaches the caller too.
Vireo::Error ActiveObject::PutValueListEntry(const Vireo::DBData& value, bool replace, bool select, bool)
{
    XInteractiveText* text = GetText();
    if (!text)
        return Vireo::Error(Vireo::DBErr::kUnsupported);
    if (Vireo::Error e = BeginModify(kUndoReplace))
        return e;
    ResetUndo(kUndoReplace);
    MakeUndoDirty(true);
    if (replace)
        text->SetSelection(0, text->GetLength());
    // Taken after the optional full selection and before the insertion, so with select the new
    // selection covers exactly the inserted text.
    const uint32_t start = text->GetSelectionStart();
    text->InputSelection(value.GetAsText());
    if (select)
        text->SetSelection(start, text->GetSelectionEnd());
    SetTypedSinceEntry();
    return EndModify(true);
}

// False tells the caller that this object may be gone, and OnIdle returns at once on it. True
// covers the cases where the focus has not moved.
bool ActiveObject::FinishPopupWindow()
{
    if (!m_popupWindow || m_popupWindow->IsBusy())
        return true;
    SetFlag(kFlagDeferredPopupClose, false);
    // Movement and key are taken out of the window now, because ClosePopupWindow below destroys
    // it.
    const PopupWindow::FieldMovement movement = m_popupWindow->GetFieldMovement();
    std::unique_ptr<CMacKeyDownEvent> key = m_popupWindow->GrabLastKeyDown();
    // A window that is already shut applies nothing. An open one applies its choice, and may ask
    // to stay open, as after showing all entries.
    const bool close = !m_popupWindow->IsWindowOpen() || ApplyPopupWindow();
    if (!close)
        return true;
    ClosePopupWindow(false, false);
    // Either step may end this object: nothing of it is used afterwards.
    TNDocWindow& window = m_window;
    // A key that closed the list is handled by the window like any other and takes precedence over
    // the recorded movement.
    if (key) {
        window.HandleKeyDown(*key);
        return false;
    }
    if (movement == PopupWindow::kStayInField)
        return true;
    window.GetDataEntryModel().GotoNextObject(movement == PopupWindow::kNextField);
    return false;
}

// The window is not shifted but closed and reopened at the next idle pass, when GetPopupPlacement
// is asked for the new place.
void ActiveObject::MovePopupWindow()
{
    if (!IsPopupWindowOpen())
        return;
    ClosePopupWindow(false, false);
    SetFlag(kFlagOpenPopupAtIdle, true);
}

// Tells whether a window was open, so DoAutoComplete knows if it still has to create one.
bool ActiveObject::RefreshPopupWindowIfOpen()
{
    if (!IsPopupWindowOpen())
        return false;
    CreatePopupWindow(false);
    return true;
}

void ActiveObject::OnIdle()
{
    // Comes first because finishing the close may end this object, and then no member may be read
    // any more.
    if (HasFlag(kFlagDeferredPopupClose) && !FinishPopupWindow())
        return;
    if (GetActiveKind() == kActivePopupMenu && HasFlag(kFlagOpenPopupAtIdle)) {
        TrackPopupMenu();
        return;
    }
    if (HasFlag(kFlagOpenPopupAtIdle)) {
        // Cleared before the window is created, so a request opens one window and is not repeated
        // at each idle pass.
        SetFlag(kFlagOpenPopupAtIdle, false);
        CreatePopupWindow(true);
    }
}

// Auto-complete.

Vireo::unistring ActiveObject::TypedPrefix() const
{
    XInteractiveText* text = GetText();
    if (!text)
        return {};
    uint32_t start = text->GetSelectionStart();
    uint32_t para = text->FindStartOfParagraph(start, true);
    if (text->FindEndOfParagraph(text->GetSelectionEnd(), false) != text->GetSelectionEnd())
        return {};
    return text->GetString().substr(para, start - para);
}

bool ActiveObject::FindSubset(const Vireo::unistring& prefix)
{
    Vireo::DBValueListIter* iter = GetValueListIter();
    if (!iter)
        return false;
    // Only this form of the search reports an overflow. The plain form resets the mark, so that no
    // earlier result lingers.
    if (HasFlag(kFlagValueListSubset))
        return iter->FindSubset(prefix, 100, &m_subsetOverflow);
    m_subsetOverflow = false;
    return iter->FindSubset(prefix);
}

void ActiveObject::DoAutoComplete()
{
    XInteractiveText* text = GetText();
    if (!HasFlag(kFlagAutoComplete) || !text)
        return;
    const uint32_t caret = text->GetSelectionEnd();
    const uint32_t para = text->FindStartOfParagraph(caret, true);
    // Completion works only at the end of a paragraph, since a suggestion in the middle would push
    // existing text along. EnsureValueList is tested last, so no iterator is created for a caret
    // that does not qualify.
    if (text->FindEndOfParagraph(caret, false) != caret || caret - para > uint32_t(kMaxCompletionPrefix)
        || !EnsureValueList()) {
        m_autoCompleteActive = m_textFromList = false;
        return;
    }
    m_autoCompleteActive = true;
    if (!FindSubset(text->GetString().substr(para, caret - para))) {
        if (m_popupWindow)
            m_popupWindow->Close(true);
        m_autoCompleteActive = m_textFromList = false;
        return;
    }
    // Set before UpdateTextFromAutoCompleteList, which takes it back if the entry adds nothing to
    // what was typed.
    m_textFromList = true;
    // A single match is shown in the text alone. The list is opened or refreshed from two matches
    // on.
    if (GetValueListIter()->GetSubsetCount() < 2) {
        if (m_popupWindow)
            m_popupWindow->Close(true);
    } else if (!RefreshPopupWindowIfOpen()) {
        CreatePopupWindow(false);
    }
    // Row 0 is highlighted to agree with the entry 0 that is written into the text next.
    if (TNValueListPopupWindowMac* list = GetValueListPopup(); list && list->IsWindowOpen())
        list->GetListCtrl().SelectItem(0, true, false, 1);
    UpdateTextFromAutoCompleteList(0);
}

// Completes the typed text from the given subset entry. With no such entry the index returns to 0
// and the text is left alone.
void ActiveObject::UpdateTextFromAutoCompleteList(int index)
{
    XInteractiveText* text = GetText();
    Vireo::DBValueListIter* iter = GetValueListIter();
    Vireo::DBData item;
    if (!text || !iter || index < 0 || !iter->GetSubsetItem(size_t(index), item)) {
        m_autoCompleteIndex = 0;
        return;
    }
    // An earlier suggestion is still selected, so the typed part ends where the selection starts.
    const uint32_t start = text->GetSelectionStart();
    const uint32_t para = text->FindStartOfParagraph(start, true);
    const Vireo::unistring typed = text->GetString().substr(para, start - para);
    const Vireo::unistring value = item.GetText();
    // For Bl and Blue the match is 2 and the completion is ue. If no match length is found, the
    // typed length is used, so completion continues behind that many characters.
    size_t matched = Vireo::DBValueListIter::GetPrefixMatchLength(typed, value);
    if (matched == 0)
        matched = typed.size();
    const Vireo::unistring completion = matched < value.size() ? value.substr(matched) : Vireo::unistring();
    m_autoCompleteIndex = index;
    // Replaces the earlier suggestion and then selects the new one from the old caret, so the next
    // typed character overwrites it.
    text->InputSelection(completion);
    text->SetSelection(start, start + uint32_t(completion.size()));
    if (completion.empty())
        m_textFromList = false;
}

// Returns true if there was a suggestion to accept. SaveField calls it without a test, as it does
// nothing otherwise.
bool ActiveObject::ReplaceAutoCompleteText()
{
    XInteractiveText* text = GetText();
    if (!text || !m_autoCompleteActive || !m_textFromList)
        return false;
    // The completion is accepted: the caret goes behind it.
    text->SetSelection(text->GetSelectionEnd(), text->GetSelectionEnd());
    // Both marks are cleared here because the close below is told not to end auto-complete. It
    // clears the subset only.
    m_autoCompleteActive = m_textFromList = false;
    ClosePopupWindow(false, true);
    return true;
}

// Input methods.

bool ActiveObject::IsIMETyping() const
{
    XInteractiveText* text = GetText();
    return text && text->GetInputAreaStart() >= 0;
}

void ActiveObject::SetInputAreaText(const Vireo::unistring& marked, const IMEStyleBuffer& styles)
{
    XInteractiveText* text = GetText();
    if (!text)
        return;
    ResetUndo(kUndoTyping);
    // An area is started if there is none or if the present one is empty, in the font at the
    // selection start. The second argument tells the two cases apart.
    if (text->GetInputAreaStart() < 0 || text->GetInputAreaLength() == 0)
        text->StartInputArea(text->GetStyle(text->GetSelectionStart()).font, text->GetInputAreaStart() >= 0);
    text->UpdateInputArea(marked, styles, -1, 0, -1);
    SetTypedSinceEntry();
}

// Does nothing unless a text field has an input area, so BeginTextChange and OnExitField can call
// it unconditionally.
void ActiveObject::FinishInput()
{
    XInteractiveText* text = GetText();
    if (GetActiveKind() == kActiveText && text && text->GetInputAreaStart() >= 0)
        text->FinishInputArea(false, true);
}

void ActiveObject::CancelIMEInput()
{
    XInteractiveText* text = GetText();
    if (!HasActiveText() || !text || text->GetInputAreaStart() < 0 || text->GetInputAreaLength() == 0)
        return;
    // Empties the marked text, for which write access is needed as for other changes, here without
    // triggers. If access is refused the text stays and no error is shown.
    if (!GrabWriteAccess(false, false))
        text->UpdateInputArea({}, IMEStyleBuffer(), -1, 0, -1);
}

void ActiveObject::WillFireKeystrokeTrigger()
{
    if (!HasActiveText() || !m_deferredTriggerPending)
        return;
    // Cleared before the script runs, so a call from within the trigger does not fire it a second
    // time. The trigger's result is dropped.
    m_deferredTriggerPending = false;
    const auto& layout = m_window.GetLayout();
    if (layout)
        (void)m_window.CallScriptTrigger(Vireo::ScriptTrigger::kOnObjectModify, TNDocWindow::kTriggerAheadOfChange,
            layout->GetObjectStore().GetObject(GetObjectKey()));
}

// The proxy belongs to this object, so callers must not keep the pointer beyond its life. Null is
// returned for containers, menus and other states without active text.
ActiveTextInterface* ActiveObject::GetActiveTextInterface() const
{
    return HasActiveText() && GetActiveKind() == kActiveText ? m_textProxy.get() : nullptr;
}
