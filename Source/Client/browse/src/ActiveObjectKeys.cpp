#include "browse/ActiveObject.h"

#include "app/AppCommand.h"

#include "browse/BRWS.h"
#include "browse/PopupCalendarWindow.h"
#include "browse/TNValueListPopupWindowMac.h"
#include "browse/ValueListCtrlMac.h"

#include "dialogs/TNError.h"
#include "framework/XKeyState.h"
#include "framework/XTextInputEvent.h"
#include "text/XInteractiveText.h"

#include "Plinth/UnicodeCategory.h"
#include "Trellis/FieldLayoutObject.h"
#include "Plinth/CommandIds.h"

namespace {

using Cmd = XInteractiveText::Command;

// Only printable characters are typed one at a time; control characters beep.
bool TypableCharacter(char16_t c) { return c >= 0x20 && c != 0x7F && !(c >= 0x80 && c < 0xA0); }

// The cursor command of an arrow key, or 0 for none.
int ArrowCommand(unsigned type, const CMacKeyDownEvent& e)
{
    const bool shift = e.IsShiftKeyDown(), cmd = e.IsCommandKeyDown(), opt = e.IsOptionKeyDown(), ctrl = e.IsControlKeyDown();
    switch (type) {
    case kXKeyLeftArrow:
        if (shift)
            return opt || ctrl ? Cmd::kExtendWordLeft : cmd ? Cmd::kExtendLineStart : Cmd::kExtendLeft;
        return opt || ctrl ? Cmd::kMoveWordLeft : cmd ? Cmd::kMoveLineStart : Cmd::kMoveLeft;
    case kXKeyRightArrow:
        if (shift)
            return opt || ctrl ? Cmd::kExtendWordRight : cmd ? Cmd::kExtendLineEnd : Cmd::kExtendRight;
        return opt || ctrl ? Cmd::kMoveWordRight : cmd ? Cmd::kMoveLineEnd : Cmd::kMoveRight;
    case kXKeyUpArrow:
        if (shift) {
            if (cmd)
                return opt ? Cmd::kExtendTextStart : Cmd::kExtendUp;
            return ctrl ? 0 : Cmd::kExtendUp;
        }
        if (cmd)
            return Cmd::kMoveTextStart;
        return ctrl ? 0 : Cmd::kMoveUp;
    case kXKeyDownArrow:
        if (shift) {
            if (cmd)
                return opt ? Cmd::kExtendTextEnd : Cmd::kExtendDown;
            return ctrl ? 0 : Cmd::kExtendDown;
        }
        if (cmd)
            return Cmd::kMoveTextEnd;
        return ctrl ? 0 : Cmd::kMoveDown;
    default: return 0;
    }
}

int HomeEndCommand(unsigned type, const CMacKeyDownEvent& e)
{
    const bool shift = e.IsShiftKeyDown(), ctrl = e.IsControlKeyDown();
    if (type == kXKeyHome)
        return shift ? (ctrl ? Cmd::kExtendTextStart : Cmd::kExtendLineStart) : (ctrl ? Cmd::kMoveTextStart : Cmd::kMoveLineStart);
    return shift ? (ctrl ? Cmd::kExtendTextEnd : Cmd::kExtendLineEnd) : (ctrl ? Cmd::kMoveTextEnd : Cmd::kMoveLineEnd);
}

}

bool ActiveObject::ListTakesKeys() const
{
    if (dynamic_cast<const PopupCalendarWindow*>(m_popupWindow.get()))
        return m_popupWindow->IsWindowOpen();
    const TNValueListPopupWindowMac* list = GetValueListPopup();
    return !HasFlag(kFlagAutoComplete) && list && list->IsWindowOpen();
}

bool ActiveObject::HandleKeyDown(const CMacKeyDownEvent& event)
{
    if (auto* calendar = dynamic_cast<PopupCalendarWindow*>(m_popupWindow.get()); calendar && calendar->HandleKeyDown(event))
        return true;
    if (TNValueListPopupWindowMac* list = GetValueListPopup(); list && ListTakesKeys()) {
        list->GetListCtrl().HandleKeyboardEvent(event);
        return true;
    }
    switch (GetActiveKind()) {
    case kActiveText:
        DoTextKeyDown(event);
        return true;
    case kActiveButton:
        if (ButtonInBar())
            DoSegmentedBarControlKeyDown(event);
        else
            DoButtonKeyDown(event);
        return true;
    case kActivePanel:
        DoTabControlKeyDown(event);
        return true;
    case kActiveContainer:
    case kActiveWebContainer:
        DoContainerKeyDown(event);
        return true;
    case kActivePopupMenu:
        DoMenuKeyDown(event);
        return true;
    case kActiveControlSet:
        DoControlSetKeyDown(event);
        return true;
    case kActivePortal: {
        // A delete key deletes the selected row, asking unless Option is down.
        const unsigned type = XGetKeyDownType(event);
        if (type == kXKeyDelete || type == kXKeyForwardDelete || type == kXKeyClear)
            AppExecuteCommand(&m_window, cmd::kDeletePortalRow, Scripted::No,
                event.IsOptionKeyDown() ? Confirm::No : Confirm::Yes);
        return true;
    }
    default:
        return false;
    }
}

void ActiveObject::TypeText(const Vireo::unistring& typed)
{
    XInteractiveText* text = GetText();
    text->FinishInputArea(false, true);
    if (Vireo::Error e = GrabWriteAccess(false, true)) {
        ShowError(e);
        return;
    }
    m_deferredTriggerPending = false;
    ResetUndo(kUndoTyping);
    Vireo::unistring s = typed;
    text->ConvertToSmartQuotes(s);
    if (Vireo::Error e = text->InputSelection(s)) {
        ShowError(e);
        return;
    }
    text->InternalHandleError(true);
    DoAutoComplete();
    SetTypedSinceEntry();
}

void ActiveObject::DeleteKey(unsigned type, const CMacKeyDownEvent& event)
{
    XInteractiveText* text = GetText();
    if (Vireo::Error e = GrabWriteAccess(false, true)) {
        ShowError(e);
        return;
    }
    const bool word = event.IsControlKeyDown() || event.IsOptionKeyDown();
    ResetUndo(m_autoCompleteActive || text->GetSelectionStart() == text->GetSelectionEnd() ? kUndoTyping : kUndoDelete);
    if (type == kXKeyDelete) {
        if (event.IsCommandKeyDown())
            text->InputCommand(Cmd::kDeleteToLineStart);
        text->InputCommand(word ? Cmd::kDeleteWordBackward : Cmd::kDeleteBackward);
    } else {
        text->InputCommand(word ? Cmd::kDeleteWordForward : Cmd::kDeleteForward);
    }
    if (HasFlag(kFlagAutoComplete) && m_popupWindow && EnsureValueList()) {
        if (text->FindEndOfParagraph(text->GetSelectionStart(), false) == text->GetSelectionStart())
            FindSubset(TypedPrefix());
        else
            FindSubset({});
        RefreshPopupWindowIfOpen();
    }
    m_textFromList = false;
    SetTypedSinceEntry();
}

void ActiveObject::ReturnKey(const CMacKeyDownEvent& event)
{
    if (ReplaceAutoCompleteText())
        return;
    if (HasFlag(kFlagNoReturn)) {
        Beep();
        return;
    }
    ClosePopupWindow(true, true);
    if (Vireo::Error e = GrabWriteAccess(false, true)) {
        ShowError(e);
        return;
    }
    ResetUndo(kUndoTyping);
    if (!IsConcealed())
        GetText()->InputCommand(event.IsShiftKeyDown() ? Cmd::kInsertReturn : Cmd::kInsertReturnKeepStyle);
    GetText()->InternalHandleError(true);
    SetTypedSinceEntry();
}

void ActiveObject::EscapeKey()
{
    const Vireo::FieldLayoutObject* f = GetFieldLayoutObject();
    if (!f)
        return;
    if (IsPopupWindowOpen()) {
        ClosePopupWindow(false, false);
        return;
    }
    if (f->GetDisplayType() == Vireo::FieldLayoutObject::kEditBox && HasFlag(kFlagAutoComplete)) {
        CreatePopupWindow(false);
    } else if (f->GetDisplayType() == Vireo::FieldLayoutObject::kDropDownList
        || f->GetDisplayType() == Vireo::FieldLayoutObject::kCalendar) {
        CreatePopupWindow(true);
    }
    if (TNValueListPopupWindowMac* list = GetValueListPopup(); list && list->IsWindowOpen() && m_textFromList)
        list->GetListCtrl().SelectItem(0, true, false, 1);
}

void ActiveObject::DoTextKeyDown(const CMacKeyDownEvent& event)
{
    XInteractiveText* text = GetText();
    if (!text)
        return;
    const unsigned type = XGetKeyDownType(event);
    TNValueListPopupWindowMac* openList = HasFlag(kFlagAutoComplete) && IsPopupWindowOpen() ? GetValueListPopup() : nullptr;
    auto steerList = [&] {
        openList->GetListCtrl().HandleKeyboardEvent(event);
        if (m_autoCompleteActive && !GrabWriteAccess(false, true)) {
            UpdateTextFromAutoCompleteList(int(openList->GetListCtrl().GetNextSelection(-1)));
            m_textFromList = true;
        }
    };
    switch (type) {
    case kXKeyOrdinary:
    case kXKeySpace: {
        Vireo::unistring typed = event.GetInputText();
        if (typed.empty() || (typed.size() == 1 && !TypableCharacter(typed[0])))
            Beep();
        else
            TypeText(typed);
        break;
    }
    case kXKeyTab:
        if (event.IsControlKeyDown() || IsConcealed())
            Beep();
        else
            TypeText(u"\t");
        break;
    case kXKeyPageUp:
    case kXKeyPageDown:
        if (openList)
            steerList();
        break;
    case kXKeyHome:
    case kXKeyEnd:
        if (HasFlag(kFlagAutoComplete) && (event.IsShiftKeyDown() || event.IsControlKeyDown()))
            ClosePopupWindow(true, true);
        if (openList && IsPopupWindowOpen()) {
            steerList();
            break;
        }
        m_autoCompleteActive = m_textFromList = false;
        text->InputCommand(Cmd(HomeEndCommand(type, event)));
        MakeUndoDirty(true);
        break;
    case kXKeyLeftArrow:
    case kXKeyRightArrow:
        if (HasFlag(kFlagAutoComplete))
            ClosePopupWindow(true, true);
        m_textFromList = false;
        text->InputCommand(Cmd(ArrowCommand(type, event)));
        MakeUndoDirty(true);
        break;
    case kXKeyUpArrow:
    case kXKeyDownArrow:
        if (openList) {
            steerList();
            break;
        }
        m_autoCompleteActive = m_textFromList = false;
        if (int c = ArrowCommand(type, event))
            text->InputCommand(Cmd(c));
        MakeUndoDirty(true);
        break;
    case kXKeyForwardDelete:
    case kXKeyDelete:
        DeleteKey(type, event);
        break;
    case kXKeyClear:
        if (Vireo::Error e = GrabWriteAccess(false, true)) {
            ShowError(e);
            break;
        }
        ResetUndo(kUndoClear);
        text->SetSelection(0, text->GetLength());
        text->EraseSelection(false);
        SetTypedSinceEntry();
        break;
    case kXKeyEscape:
        EscapeKey();
        break;
    case kXKeyReturn:
        ReturnKey(event);
        break;
    default:
        if (HasFlag(kFlagAutoComplete))
            ClosePopupWindow(true, true);
        break;
    }
    if (GetText() == text)
        BRWS_SpellingKeyDown(*this, type);
}

Vireo::Error ActiveObject::InputText(const Vireo::unistring& text)
{
    XTextInputEvent event(text, GetKeyEventModifierKeys(), nullptr);
    HandleKeyDown(event);
    return {};
}
