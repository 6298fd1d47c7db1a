/*
 * Runs dialogs built from nibs, modal through DoModal or modeless through CreateDialog. Both build
 * the Cocoa side, record the window in dialogMap and call OnInitDialog to set up the controls;
 * DestroyWindow takes all this down again. EndDialog only stores a result in the Cocoa dialog, and
 * DoModal returns it once the modal run is over.
 */
#include "framework/CMacDialog.h"

#include "framework/CMacCmdUI.h"
#include "framework/CMacDialogNibNames.h"
#include "framework/CocoaBridge.h"
#include "framework/XWndView.h"

#include "AppKit/NSButton.h"
#include "AppKit/NSView.h"

MAC_IMPLEMENT_DYNAMIC(CMacDialog, CMacCmdTarget)

MAC_BEGIN_MESSAGE_MAP(CMacDialog, CMacCmdTarget)
    MAC_ON_COMMAND(1, OnOK)
    MAC_ON_COMMAND(2, OnCancel)
MAC_END_MESSAGE_MAP()

std::map<const NSWindow*, CMacDialog*> CMacDialog::dialogMap;

namespace {

std::function<void()>& BeforeModalRun()
{
    static std::function<void()> hook;
    return hook;
}

}

// One hook serves all dialogs. DoModal calls it once the Cocoa side exists but before the dialog
// is in the map or initialised; an empty function removes it.
void CMacDialog::SetBeforeModalRun(std::function<void()> hook)
{
    BeforeModalRun() = std::move(hook);
}

CMacDialog::CMacDialog(unsigned templateId, CMacCmdTarget*)
    : m_templateId(templateId)
{
}

CMacDialog::~CMacDialog()
{
    // A dialog deleted with its window open must not stay in the map.
    for (auto it = dialogMap.begin(); it != dialogMap.end();) {
        // The search goes by value, so it needs no native window to find the entry.
        if (it->second == this)
            it = dialogMap.erase(it);
        else
            ++it;
    }
    if (m_cocoaDialog)
        CocoaDialogDestroy(m_cocoaDialog);
}

NSWindow* CMacDialog::GetNativeWindow() const
{
    return m_cocoaDialog ? CocoaGetNSWindow(m_cocoaDialog.get()) : nullptr;
}

CMacDialog* CMacDialog::LookupDialogByWindowRef(const NSWindow* window)
{
    auto it = dialogMap.find(window);
    return it == dialogMap.end() ? nullptr : it->second;
}

// On failure m_cocoaDialog may already be set, which is why both callers clean up.
bool CMacDialog::CreateCocoaSide()
{
    std::optional<std::string> nib = MapIDtoNibName(GetTemplateID());
    if (!nib)
        return false;
    return CocoaDialogCreate(this, m_cocoaDialog, m_contentView, *nib);
}

long CMacDialog::DoModal()
{
    // Tested ahead of CreateCocoaSide so that an id without a nib returns before DestroyWindow,
    // and with it OnNcDestroy, is called.
    if (!MapIDtoNibName(GetTemplateID()))
        return 3;
    if (!CreateCocoaSide()) {
        DestroyWindow();
        return 3;
    }
    if (BeforeModalRun())
        BeforeModalRun()();
    // Recorded before OnInitDialog, so a lookup by window during initialisation already finds the
    // dialog.
    dialogMap[GetNativeWindow()] = this;
    OnInitDialog();
    // Cut to 32 bits with its sign, so 0xFFFFFFFF comes back as -1. The local keeps the result
    // past the destruction of the Cocoa dialog.
    long code = long(int32_t(CocoaDialogDoModal(m_cocoaDialog.get())));
    DestroyWindow();
    return code;
}

// Returns 1 when the window is shown, 2 when the id has no nib and 3 when the nib fails to load.
// It does not wait, so the window stays until it is destroyed.
int CMacDialog::CreateDialog()
{
    if (!MapIDtoNibName(GetTemplateID()))
        return 2;
    if (!CreateCocoaSide()) {
        // The nib could not be loaded: drop the half-made Cocoa side and say so.
        if (m_cocoaDialog)
            CocoaDialogDestroy(m_cocoaDialog);
        m_contentView = nullptr;
        return 3;
    }
    dialogMap[GetNativeWindow()] = this;
    OnInitDialog();
    unsigned id = GetTemplateID();
    CocoaDialogShowWindow(m_cocoaDialog.get(), id != 6515 && id != 6519);
    return 1;
}

bool CMacDialog::DestroyWindow()
{
    bool had = bool(m_cocoaDialog);
    if (had) {
        // The order matters: the controls go while their window still exists, and the map entry is
        // erased while GetNativeWindow can still supply its key.
        OnDestroy();
        dialogMap.erase(GetNativeWindow());
        CocoaDialogDestroy(m_cocoaDialog);
        m_contentView = nullptr;
    }
    // Called even when there was no window; the return value tells the two cases apart.
    OnNcDestroy();
    return had;
}

void CMacDialog::OnDestroy()
{
    if (m_wndView)
        m_wndView->DestroyControls();
}

bool CMacDialog::OnInitDialog()
{
    // The controls come first because the two button calls below look their buttons up in the
    // view.
    if (m_wndView)
        m_wndView->InitControls(m_contentView);
    SetDefID(1, false);
    SetCancelID(2);
    if (m_wndView)
        m_wndView->UpdateData(false);
    return true;
}

void CMacDialog::OnOK()
{
    // If the data exchange fails, the dialog stays open and no result is set.
    if (m_wndView && !m_wndView->UpdateData(true))
        return;
    EndDialog(1);
}

void CMacDialog::OnCancel()
{
    EndDialog(2);
}

void CMacDialog::EndDialog(int code)
{
    if (m_cocoaDialog)
        CocoaDialogSetResult(m_cocoaDialog.get(), code);
}

void CMacDialog::SetDefID(unsigned id, signed char force)
{
    if (!m_cocoaDialog || !m_wndView)
        return;
    NSView* button = m_wndView->GetCocoaControl(id, "NSButton");
    if (!button)
        return;
    // Unless forced, a button that already answers Return keeps it, so a default chosen in the nib
    // survives OnInitDialog.
    if (!force && CocoaGetControlIDWithKeyEquivalent(m_cocoaDialog.get(), u'\r') != 0)
        return;
    CocoaSetDefaultButton(m_cocoaDialog.get(), button);
}

void CMacDialog::SetCancelID(unsigned id)
{
    if (!m_cocoaDialog || !m_wndView)
        return;
    int returnId = CocoaGetControlIDWithKeyEquivalent(m_cocoaDialog.get(), u'\r');
    int escapeId = CocoaGetControlIDWithKeyEquivalent(m_cocoaDialog.get(), u'\x1b');
    // A button that already answers Return or Escape is left alone; giving Escape to the Return
    // button would replace its key.
    if (int(id) == returnId || int(id) == escapeId)
        return;
    NSView* button = m_wndView->GetCocoaControl(id, "NSButton");
    if (!button)
        return;
    // Escape is taken from its old holder first, so that two buttons do not share it.
    if (escapeId != 0) {
        if (NSView* old = m_wndView->GetCocoaControl(unsigned(escapeId), "NSButton"))
            CocoaSetKeyEquivalent(old, 0);
    }
    CocoaSetKeyEquivalent(button, u'\x1b');
}

void CMacDialog::SetWindowText(const Vireo::unistring& text)
{
    if (m_cocoaDialog)
        CocoaDialogSetTitle(m_cocoaDialog.get(), text);
}

void CMacDialog::GetWindowText(Vireo::unistring& text) const
{
    text = m_cocoaDialog ? CocoaDialogCopyTitle(m_cocoaDialog.get()) : Vireo::unistring();
}

void CMacDialog::SetSecurityIcon(short kind)
{
    if (m_cocoaDialog)
        CocoaDialogSetSecurityIcon(m_cocoaDialog.get(), kind);
}

std::optional<Vireo::unistring> CMacDialog::ToolTipForRow(int, int)
{
    return std::nullopt;
}

bool CMacDialog::SendCommandMsg(unsigned id, int code)
{
    CMacTestCmdUI ui;
    ui.m_nID = id;
    // Preset to true, so a command without an update handler counts as enabled.
    ui.m_bEnabled = true;
    OnCmdMsg(id, -1, &ui, nullptr);
    // A disabled command is reported as handled, though its handler is not run.
    if (!ui.m_bEnabled)
        return true;
    return OnCmdMsg(id, code, nullptr, nullptr);
}
