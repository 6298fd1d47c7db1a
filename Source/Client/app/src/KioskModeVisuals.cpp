/*
 * Switches the screen into kiosk mode and back. Constructing the object for a file with the kiosk
 * option hides the menus and puts up a background window; deactivation or destruction reverses
 * this. Restyling the document windows is a separate step that callers request, with the same
 * routine serving both directions. A counter marks a switch in progress.
 */
#include "KioskModeVisuals.h"

#include "app/CTNMainFrame.h"
#include "app/CTNNovaApp.h"
#include "app/Globals.h"
#include "app/TNAppSession.h"
#include "framework/CocoaAssists.h"
#include "framework/XMenu.h"

#include "AppKit/SystemUIMode.h"
#include "Stratum/DBFile.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNWindowModel.h"

namespace {

constexpr uint32_t kCardOrModal = Vireo::TNWindowModel::kFlagModal | Vireo::TNWindowModel::kFlagCard;

CTNMainFrame* MainFrame()
{
    auto* app = static_cast<CTNNovaApp*>(gCMacApp);
    return app ? app->GetMainFrameWnd() : nullptr;
}

} // namespace

void KioskWindowListBuilder::operator()(Vireo::TNWindowModel& window)
{
    // Keeps plain pointers, so the windows must outlive the builder. ApplyToWindows uses it only
    // within one call.
    if (!window.HasFlag(kCardOrModal))
        m_windows.push_back(&window);
}

void KioskWindowListBuilder::ForEachKioskWindowDo(const std::function<void(Vireo::TNWindowModel&)>& functor) const
{
    // Visits the windows in the reverse of the order they were collected: A, B, C are handled as
    // C, B, A.
    for (auto it = m_windows.rbegin(); it != m_windows.rend(); ++it)
        functor(**it);
}

KioskModeVisuals::KioskModeVisuals(const Vireo::TNWindowModel* topWindow) : m_topWindow(topWindow)
{
    CTNMainFrame* frame = MainFrame();
    // Leaving here keeps m_active false, so the destructor has nothing to undo.
    if (!topWindow || !frame || !topWindow->GetFileUser().GetFile().GetKioskOption())
        return;
    m_busy = 1;
    HideMenu(frame);
    CreateKioskModeBackgroundWindow();
    m_busy = 0;
    m_active = true;
}

KioskModeVisuals::~KioskModeVisuals()
{
    if (m_active)
        DeactivateKioskMode();
}

void KioskModeVisuals::DeactivateKioskMode()
{
    // Makes a second call harmless, as when the destructor runs after an explicit deactivation.
    if (!m_active)
        return;
    ++m_busy;
    // Undoes the constructor's steps in reverse order, the background window before the menus.
    DestroyKioskModeBackgroundWindow();
    ShowMenu(MainFrame());
    --m_busy;
    m_active = false;
}

void KioskModeVisuals::HideMenu(CTNMainFrame* frame)
{
    XMenu::DisableContextMenus();
    int16_t mode = m_topWindow ? m_topWindow->GetUserMode() : 0;
    if (frame)
        frame->SetMenuMode(mode);
    // This mode hides the Dock together with the menu bar, and the options also block the ways of
    // switching to or quitting applications.
    SetSystemUIMode(kUIModeAllHidden,
        kUIOptionDisableAppleMenu | kUIOptionDisableProcessSwitch | kUIOptionDisableForceQuit);
    // Kept for ShowMenu, which puts a menu bar back only if one was stored here.
    if (frame)
        m_savedMenuBar = frame->GetModeMenuBar(mode);
}

void KioskModeVisuals::ShowMenu(CTNMainFrame* frame)
{
    XMenu::EnableContextMenus();
    SetSystemUIMode(kUIModeNormal, 0);
    if (frame && m_savedMenuBar)
        frame->SetMenuBar(m_savedMenuBar);
}

void KioskModeVisuals::ApplyToWindows(TNAppSession& session, Vireo::TNWindowModel* selectAfter, int appearance)
{
    // Updates are suppressed by a count, so calls can nest. Each path out of this function must
    // reach the matching decrement, or windows would stop updating.
    ++gSuppressUpdates;
    KioskWindowListBuilder builder;
    // The windows are collected first and restyled afterwards, so that a style change cannot
    // disturb the session's walk over them.
    session.ForEachVisibleWindowDo([&](Vireo::TNWindowModel& w) { builder(w); });
    builder.ForEachKioskWindowDo([&](Vireo::TNWindowModel& w) { session.GetUI().ChangeWindowStyle(w, appearance); });
    // The argument only decides whether a window is selected; the one selected is the top document
    // window at that moment.
    if (selectAfter) {
        if (Vireo::TNWindowModel* top = CTNNovaApp::TopDocumentWindow(false, true))
            session.GetUI().SelectWindow(*top);
    }
    --gSuppressUpdates;
}

void KioskModeVisuals::KioskizeDocumentWindows(TNAppSession& session, Vireo::TNWindowModel* selectAfter)
{
    // A count of 1, a single switch in progress, still lets the call through; only a nested one
    // stops it. The way back has no such test.
    if (m_busy > 1)
        return;
    ApplyToWindows(session, selectAfter, 1);
}

void KioskModeVisuals::UnKioskizeDocumentWindows(TNAppSession& session, Vireo::TNWindowModel* selectAfter)
{
    ApplyToWindows(session, selectAfter, 0);
}
