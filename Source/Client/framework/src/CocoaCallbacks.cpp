/*
 * Turns Cocoa events into calls on the framework's command targets, dialogs, property pages and
 * edit controls. Dialog events downcast the target first and do nothing when it is no dialog.
 * Commands go through OnCmdMsg, where code -1 asks for a command's state and code 0 runs it. The
 * text length alert and the dialog update go to handlers held in function-local statics, and have
 * no effect until one is set.
 */
#include "framework/CocoaCallbacks.h"

#include "framework/CMacApp.h"
#include "framework/CMacCmdUI.h"
#include "framework/CMacCocoaKeyDownEvent.h"
#include "framework/CMacDialog.h"
#include "framework/CMacEdit.h"
#include "framework/CMacPropertyPage.h"
#include "framework/XResString.h"

#include "AppKit/NSEvent.h"

#include <climits>

namespace {

std::function<void(long)>& MaxTextAlertHandler()
{
    static std::function<void(long)> handler;
    return handler;
}

}

bool CocoaKeyEvent(CMacCmdTarget* target, NSEvent& event)
{
    auto* dialog = MAC_DYNAMIC_DOWNCAST(CMacDialog, target);
    if (!dialog)
        return false;
    CMacCocoaKeyDownEvent key(&event);
    return dialog->PreTranslateKeyDownEvent(&key);
}

char16_t CocoaHelpKey()
{
    // Looked up once and then kept; an empty resource text is kept as 0, which CocoaProcessHelp
    // takes as "no help key".
    static const char16_t helpKey = [] {
        Vireo::unistring text = XGetResString(329, 1159);
        return text.empty() ? char16_t(0) : text[0];
    }();
    return helpKey;
}

bool CocoaProcessHelp(CMacCmdTarget* target, NSEvent& event)
{
    if (!target)
        return false;
    const char16_t helpKey = CocoaHelpKey();
    Vireo::unistring typed = Vireo::unistring::FromUTF8(event.characters());
    if (helpKey == 0 || typed.empty() || typed[0] != helpKey)
        return false;
    CocoaShowContextualHelp(target);
    // The key counts as consumed even when the target is not a dialog and no help was shown.
    return true;
}

void CocoaShowContextualHelp(CMacCmdTarget* target)
{
    if (auto* dialog = MAC_DYNAMIC_DOWNCAST(CMacDialog, target); dialog && gCMacApp)
        gCMacApp->ShowHelpFor(dialog->GetHelpContextID());
}

bool CocoaControlEvent(CMacCmdTarget* target, unsigned id, unsigned message, int code, void* extra)
{
    if (!target)
        return false;
    // The message fills the high half and the code the low half: message 2 with code 5 gives
    // 0x20005. Without the mask, the sign bits of a negative code would overwrite the message.
    int full = int((message << 16) | (unsigned(code) & 0xFFFF));
    return target->OnCmdMsg(id, full, extra, nullptr);
}

bool CocoaCommandUIEnable(CMacCmdTarget* target, CMacCmdUI* cmdUI)
{
    if (!target || !cmdUI)
        return false;
    return target->OnCmdMsg(cmdUI->m_nID, -1, cmdUI, nullptr);
}

bool CocoaCommandEnable(CMacCmdTarget* target, unsigned id)
{
    if (!target)
        return false;
    CMacTestCmdUI ui;
    ui.m_nID = id;
    // Starts disabled, so a command that nothing enables is reported as unavailable.
    ui.m_bEnabled = false;
    target->OnCmdMsg(id, -1, &ui, nullptr);
    return ui.m_bEnabled;
}

bool CocoaCommandHandled(CMacCmdTarget* target, unsigned id)
{
    // Only looks the handler up; the command is not run.
    return target && target->FindCmdMsg(id, 0) != nullptr;
}

bool CocoaCommandPerform(CMacCmdTarget* target, unsigned id)
{
    if (!target)
        return false;
    CMacTestCmdUI ui;
    ui.m_nID = id;
    // Starts enabled, unlike in CocoaCommandEnable, so a command whose state nobody sets still
    // runs.
    ui.m_bEnabled = true;
    target->OnCmdMsg(id, -1, &ui, nullptr);
    // A disabled command is reported as handled although it was not run.
    if (!ui.m_bEnabled)
        return true;
    return target->OnCmdMsg(id, 0, nullptr, nullptr);
}

void CocoaTimerEvent(CMacCmdTarget* target, unsigned long id)
{
    if (auto* dialog = MAC_DYNAMIC_DOWNCAST(CMacDialog, target))
        dialog->OnTimer(id);
}

bool CocoaShouldWindowClose(CMacCmdTarget* target)
{
    auto* dialog = MAC_DYNAMIC_DOWNCAST(CMacDialog, target);
    return dialog && dialog->ShouldWindowClose();
}

void CocoaWindowWillShow(CMacCmdTarget* target)
{
    if (auto* dialog = MAC_DYNAMIC_DOWNCAST(CMacDialog, target))
        dialog->OnShowWindow(true, 0);
}

void CocoaWindowWillClose(CMacCmdTarget* target)
{
    auto* dialog = MAC_DYNAMIC_DOWNCAST(CMacDialog, target);
    if (!dialog)
        return;
    dialog->OnShowWindow(false, 0);
    dialog->OnClose();
}

namespace {

std::function<void()>& DialogUpdateHandler()
{
    static std::function<void()> handler;
    return handler;
}

}

void CocoaDialogUpdate()
{
    // The menu bar is validated again by the shell at idle.
    if (DialogUpdateHandler())
        DialogUpdateHandler()();
}

void CocoaSetDialogUpdateHandler(std::function<void()> handler)
{
    DialogUpdateHandler() = std::move(handler);
}

bool CocoaTabChangeEvent(CMacPropertyPage* oldPage, CMacPropertyPage* newPage)
{
    // The old page is asked first and can veto the switch; a page that was never initialised is
    // not asked.
    if (oldPage && oldPage->IsInitialized() && !oldPage->OnKillActive())
        return false;
    if (!newPage)
        return true;
    // Pages are set up when first shown, so OnInitDialog has to come before OnSetActive.
    if (!newPage->IsInitialized())
        newPage->OnInitDialog();
    return newPage->OnSetActive();
}

Vireo::unistring CocoaGetToolTipForRow(CMacCmdTarget* target, int listId, int row)
{
    auto* delegate = dynamic_cast<CMacTooltipDelegate*>(target);
    if (!delegate)
        return {};
    return delegate->ToolTipForRow(listId, row).value_or(Vireo::unistring());
}

bool CocoaIsRadioRange(CMacCmdTarget* target, unsigned id, int* first, int* last)
{
    if (!target)
        return false;
    const MAC_MSGMAP_ENTRY* entry = target->FindCmdMsg(id, 0);
    // An entry with equal first and last ids covers a single command and is no range; the outputs
    // then stay untouched.
    if (!entry || entry->nID >= entry->nLastID)
        return false;
    if (first)
        *first = int(entry->nID);
    if (last)
        *last = int(entry->nLastID);
    return true;
}

bool CocoaEditCtlFilterChar(CMacEdit* control, char16_t character)
{
    if (!control)
        return true;
    // A line feed is passed on as a carriage return, so FilterChar never receives 10 from here.
    return control->FilterChar(character == 10 ? char16_t(13) : character);
}

bool CocoaEditCtlValidate(CMacEdit* control)
{
    if (!control)
        return true;
    if (!control->IsWindowEnabled())
        return true;
    return control->Validate();
}

long CocoaEditCtlGetLimitText(CMacEdit* control)
{
    if (!control)
        return INT_MAX;
    // A disabled control reports INT_MAX, in effect no limit, just as a missing one does.
    return control->IsWindowEnabled() ? control->GetLimitText() : INT_MAX;
}

void CocoaDispalyMaxTextLengthAlert(long maximum)
{
    if (MaxTextAlertHandler())
        MaxTextAlertHandler()(maximum);
}

void CocoaSetMaxTextLengthAlertHandler(std::function<void(long)> handler)
{
    MaxTextAlertHandler() = std::move(handler);
}
