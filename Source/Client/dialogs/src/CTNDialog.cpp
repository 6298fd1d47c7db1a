/*
 * Base for the program's dialogs, adding to XDialog what must happen around a modal run. DoModal()
 * closes floating windows, counts the open dialogs, resets the cursor and can hold back updates
 * until the dialog ends. The closers for the floating windows are registered from outside, so this
 * code needs no knowledge of those windows. At program start it also installs the handlers that
 * disable modeless dialogs during scripts and refresh the menus.
 */
#include "dialogs/CTNDialog.h"

#include "cocoa/CocoaDialog.h"
#include "dialogs/CTNDlogSampleCtl.h"
#include "dialogs/CursorStack.h"
#include "dialogs/TNDialogSubjectWrapper.h"
#include "framework/CMacPropertySheet.h"
#include "framework/CocoaCallbacks.h"
#include "framework/ShellGlobals.h"

MAC_IMPLEMENT_DYNAMIC(CTNDialog, XDialog)

namespace {

// The wizard pages and the text-note dialog have a record and no code of
// their own here; they sit with the dialog, which every program links.
constinit CMacRuntimeClass classCTNWizardPageBridge { "CTNWizardPageBridge", int32_t(sizeof(XWizardPage)), 0xFFFF,
    nullptr, MAC_RUNTIME_CLASS(XWizardPage), nullptr };
// The records are constinit, so they are complete before any dynamic initialiser runs and the
// MAC_CLASSINIT objects can use them whatever the order of the source files.
const MAC_CLASSINIT initCTNWizardPageBridge(&classCTNWizardPageBridge);
constinit CMacRuntimeClass classCTNWizardPage { "CTNWizardPage", int32_t(sizeof(XWizardPage)), 0xFFFF, nullptr,
    &classCTNWizardPageBridge, nullptr };
const MAC_CLASSINIT initCTNWizardPage(&classCTNWizardPage);
constinit CMacRuntimeClass classEditTextNoteDialog { "EditTextNoteDialog", int32_t(sizeof(CTNDialog)), 0xFFFF,
    nullptr, MAC_RUNTIME_CLASS(CTNDialog), nullptr };
const MAC_CLASSINIT initEditTextNoteDialog(&classEditTextNoteDialog);

}

// Number of modal dialogs running now; nested ones each add one.
int32_t CTNDialog::m_nDlogCount = 0;

namespace {

std::function<void()>& ActivePopupCloser()
{
    // Created on first use, so a closer can be registered even during another file's static
    // initialisation.
    static std::function<void()> closer;
    return closer;
}

std::function<void()>& ContextualHUDCloser()
{
    static std::function<void()> closer;
    return closer;
}

}

void CTNDialog::SetActivePopupCloser(std::function<void()> closer)
{
    // This replaces the earlier closer; passing an empty function removes it.
    ActivePopupCloser() = std::move(closer);
}

void CTNDialog::SetContextualHUDCloser(std::function<void()> closer)
{
    ContextualHUDCloser() = std::move(closer);
}

// Also called by CTNPropertySheet::DoModal(), so sheets and dialogs treat floating windows alike.
// A closer that was never set is skipped.
void CTNDialog::CloseFloatingWindowsBeforeModal()
{
    if (auto& popup = ActivePopupCloser())
        popup();
    if (auto& hud = ContextualHUDCloser())
        hud();
}

namespace {

// Modeless dialogs are disabled while a script runs.
[[maybe_unused]] const bool kDisablerInstalled = [] {
    CocoaDialog::setDisablerFactory([](NSView* view) -> NSRef<NSObject> {
        auto wrapper = NSMake<TNDialogSubjectWrapper>();
        wrapper->init(nullptr);
        // The view is set before the first status update, so that update already has something to
        // act on, even for a dialog opened while a script is running.
        wrapper->setViewToDisable(view);
        wrapper->updateScriptStatus();
        return wrapper;
    });
    return true;
}();

// A dialog window that becomes key or main, or goes, has the menus
// validated again and resets the cursor.
[[maybe_unused]] const bool kDialogUpdateInstalled = [] {
    CocoaSetDialogUpdateHandler([] {
        GlobalNeeds |= kNeedsMenuUpdate;
        ChangeCursor(kCursorArrow);
    });
    return true;
}();

}

// An altTemplateID of 0 means none was given, and m_altTemplateID then repeats templateID.
CTNDialog::CTNDialog(uint32_t templateID, XModel* model, CMacWnd* parent, signed char suspendUpdates,
    signed char secondFlag, uint32_t altTemplateID)
    : CTNDlogBridge<XDialog>(templateID, model, parent), m_suspendUpdates(suspendUpdates != 0),
      m_secondFlag(secondFlag != 0), m_altTemplateID(altTemplateID ? altTemplateID : templateID)
{
}

CTNDialog::~CTNDialog() = default;

long CTNDialog::DoModal()
{
    CloseFloatingWindowsBeforeModal();
    ++m_nDlogCount;
    ChangeCursor(kCursorArrow);
    // A counter and not a flag: with two nested dialogs it goes to 2 and back, and updates stay
    // suppressed until the outer one returns. m_suspendUpdates must not change during the run, or
    // the two steps would no longer match.
    if (m_suspendUpdates)
        ++gSuppressUpdates;
    long code = XDialog::DoModal();
    --m_nDlogCount;
    if (m_suspendUpdates)
        --gSuppressUpdates;
    return code;
}

bool CTNDialog::OnInitDialog()
{
    bool result = XDialog::OnInitDialog();
    OnInitBridge();
    return result;
}

void CTNDialog::DLOG_SetDefaultButtons(short defaultItem, short cancelItem)
{
    // An item of 0 or less leaves the present default or cancel button alone.
    if (defaultItem > 0)
        SetDefID(unsigned(defaultItem), 1);
    if (cancelItem > 0)
        SetCancelID(unsigned(cancelItem));
}

void CTNDialog::InitSampleCtl(int item)
{
    // An item that is missing or of another class is ignored. Until this has run, the sample
    // control draws nothing.
    if (auto* sample = MAC_DYNAMIC_DOWNCAST(CTNDlogSampleCtl, GetDlgItem(unsigned(item))))
        sample->Initialize(this);
}
