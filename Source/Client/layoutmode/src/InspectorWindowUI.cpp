/*
 * Runs a set of inspector windows as one unit: they show while the inspector is enabled and not
 * suppressed, and are locked outside layout mode or during tab order mode. Mode and visibility
 * changes set a flag and then call Refresh, which pushes the combined state to every controller.
 * UpdateDefaults stores whether the inspector is enabled, with the first window's tab and frame,
 * and RestoreDefaults brings them back, prompted by a document window becoming main or by
 * UserModeChanged.
 */
#include "layoutmode/InspectorWindowUI.h"

#include "layoutmode/TNInspectorWindowController.h"

#include "docwindow/TNDocWindowCocoa.h"

#include "AppKit/NSApplication.h"
#include "AppKit/NSMenu.h"
#include "AppKit/NSNotificationCenter.h"
#include "AppKit/NSUserDefaults.h"
#include "AppKit/NSWindow.h"
#include "AppKit/NSWindowFrameAutosave.h"
#include "AppKit/NSWindowNotifications.h"
#include "Trellis/DataEntryView.h"

namespace {

// Walks up through the supermenus, so a submenu of the menu bar counts too; an object that is not
// a menu, or a missing main menu, gives false.
bool InMainMenu(const NSObject* object)
{
    NSMenu* main = NSApp ? NSApp->mainMenu() : nullptr;
    for (auto* menu = NSDynamicCast<NSMenu>(const_cast<NSObject*>(object)); main && menu; menu = menu->supermenu())
        if (menu == main)
            return true;
    return false;
}

}

InspectorWindowUI::InspectorWindowUI()
{
    // The first document window to come up brings back the inspector open
    // at quit, or one restored before it came up to its front.
    m_waitForMain = NSNotificationCenter::defaultCenter().addObserverForName(
        NSWindowDidBecomeMainNotification, nullptr, [this](NSNotification& note) {
            if (!dynamic_cast<TNDocWindowCocoa*>(note.object()))
                return;
            StopWaitingForMain();
            if (m_defaultsRead)
                Refresh();
            else
                RestoreDefaults();
        });
}

InspectorWindowUI::~InspectorWindowUI()
{
    // Both observer blocks capture this, so they have to be removed before the object goes.
    if (m_menuTracking)
        NSNotificationCenter::defaultCenter().removeObserver(m_menuTracking.get());
    StopWaitingForMain();
}

void InspectorWindowUI::StopWaitingForMain()
{
    if (m_waitForMain)
        NSNotificationCenter::defaultCenter().removeObserver(m_waitForMain.get());
    m_waitForMain = nullptr;
}

void InspectorWindowUI::ObserveMenuTracking()
{
    NSNotificationCenter& center = NSNotificationCenter::defaultCenter();
    // SetEnabled comes here on every enabling, so the earlier observer is removed first; otherwise
    // one menu opening would commit several times.
    if (m_menuTracking)
        center.removeObserver(m_menuTracking.get());
    // A menu of the menu bar opening ends the field being typed, so that
    // the command chosen works on the value as typed.
    m_menuTracking = center.addObserverForName(NSMenuDidBeginTrackingNotification, nullptr, [this](NSNotification& note) {
        if (InMainMenu(note.object()))
            CommitEditing();
    });
}

void InspectorWindowUI::UpdateDefaults() const
{
    NSUserDefaults& defaults = NSUserDefaults::standardUserDefaults();
    defaults.setBoolForKey(m_enabled, kVisibleDefault);
    // A disabled inspector writes just the flag, so the tab and frame saved earlier stay for the
    // next time.
    if (!m_enabled || m_controllers.empty())
        return;
    const TNInspectorWindowController& first = *m_controllers.front();
    defaults.setIntegerForKey(first.selectedTab(), kTabDefault);
    if (first.window())
        NSWindowSaveFrameUsingName(*first.window(), kFrameName);
}

void InspectorWindowUI::ClearDefaults()
{
    NSUserDefaults& defaults = NSUserDefaults::standardUserDefaults();
    defaults.removeObjectForKey(kVisibleDefault);
    defaults.removeObjectForKey(kTabDefault);
    NSUserDefaultsRemoveFrameKey(std::string("NSWindow Frame ") + kFrameName);
}

void InspectorWindowUI::RestoreDefaults()
{
    // Set before any early return, so UserModeChanged does not start the restore again.
    m_defaultsRead = true;
    NSUserDefaults& defaults = NSUserDefaults::standardUserDefaults();
    if (m_enabled || !defaults.boolForKey(kVisibleDefault)) {
        StopWaitingForMain();
        return;
    }
    if (m_controllers.empty()) {
        auto controller = NSMake<TNInspectorWindowController>();
        if (!controller->load())
            return;
        m_controllers.push_back(controller);
    }
    // Placed and turned to its tab before it shows.
    TNInspectorWindowController& first = *m_controllers.front();
    if (first.window())
        NSWindowSetFrameUsingName(*first.window(), kFrameName);
    first.selectTab(int(defaults.integerForKey(kTabDefault)));
    SetEnabled(true);
    // Shown before the document window, it would come up under it: the
    // window's becoming main brings it to the front.
    auto* main = NSApp ? dynamic_cast<TNDocWindowCocoa*>(NSApp->mainWindow()) : nullptr;
    if (main && main->isVisible())
        StopWaitingForMain();
}

void InspectorWindowUI::UserModeChanged(int mode)
{
    if (!m_defaultsRead)
        RestoreDefaults();
    const bool layout = mode == Vireo::DataEntryView::kLayoutMode;
    if (layout == m_layoutMode)
        return;
    // Typing is committed before Refresh locks the windows for the new mode.
    if (!layout)
        CommitEditing();
    m_layoutMode = layout;
    Refresh();
}

void InspectorWindowUI::TabOrderModeChanged(bool on)
{
    m_tabOrder = on;
    Refresh();
}

void InspectorWindowUI::ShowInspector(bool show)
{
    // Suppressing hides the windows but leaves m_enabled and the controllers alone, so showing
    // again brings back the same set.
    m_suppressed = !show;
    Refresh();
}

void InspectorWindowUI::NewInspector()
{
    if (!m_enabled)
        return;
    auto controller = NSMake<TNInspectorWindowController>();
    if (!controller->load())
        return;
    m_controllers.push_back(controller);
    Refresh();
}

void InspectorWindowUI::SetEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    // The first controller is loaded before m_enabled changes, so a failed load leaves the
    // inspector disabled and notifies nobody.
    if (enabled && m_controllers.empty()) {
        auto controller = NSMake<TNInspectorWindowController>();
        if (!controller->load())
            return;
        m_controllers.push_back(controller);
    }
    m_enabled = enabled;
    if (enabled)
        ObserveMenuTracking();
    if (!enabled) {
        // The further windows close; the first is kept for the next time.
        CommitEditing();
        m_controllers.resize(std::min<size_t>(m_controllers.size(), 1));
    }
    Refresh();
    SecondSubject().Set(enabled);
    FirstSubject().Notify();
}

void InspectorWindowUI::ActivateTab(int tab, bool show)
{
    // With show false on a disabled inspector, a controller kept from earlier still turns to the
    // tab but stays hidden.
    if (show && !m_enabled)
        SetEnabled(true);
    if (!m_controllers.empty())
        m_controllers.front()->selectTab(tab);
}

void InspectorWindowUI::CommitEditing()
{
    for (const NSRef<TNInspectorWindowController>& c : m_controllers)
        c->commitEditing();
}

void InspectorWindowUI::Refresh()
{
    const bool shown = m_enabled && !m_suppressed;
    for (const NSRef<TNInspectorWindowController>& c : m_controllers) {
        c->setLocked(m_tabOrder || !m_layoutMode);
        if (shown)
            c->show();
        else
            c->hide();
    }
    FirstSubject().Set(shown);
}
