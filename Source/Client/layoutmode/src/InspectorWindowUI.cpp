#include "layoutmode/InspectorWindowUI.h"

#include "layoutmode/TNInspectorWindowController.h"

#include "AppKit/NSApplication.h"
#include "AppKit/NSMenu.h"
#include "AppKit/NSNotificationCenter.h"
#include "AppKit/NSUserDefaults.h"
#include "AppKit/NSWindow.h"
#include "Trellis/DataEntryView.h"

namespace {

bool InMainMenu(const NSObject* object)
{
    NSMenu* main = NSApp ? NSApp->mainMenu() : nullptr;
    for (auto* menu = NSDynamicCast<NSMenu>(const_cast<NSObject*>(object)); main && menu; menu = menu->supermenu())
        if (menu == main)
            return true;
    return false;
}

}

InspectorWindowUI::InspectorWindowUI() = default;

InspectorWindowUI::~InspectorWindowUI()
{
    if (m_menuTracking)
        NSNotificationCenter::defaultCenter().removeObserver(m_menuTracking.get());
}

void InspectorWindowUI::ObserveMenuTracking()
{
    NSNotificationCenter& center = NSNotificationCenter::defaultCenter();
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
    NSUserDefaults::standardUserDefaults().setBoolForKey(m_enabled, kVisibleDefault);
}

void InspectorWindowUI::ClearDefaults() { NSUserDefaults::standardUserDefaults().removeObjectForKey(kVisibleDefault); }

void InspectorWindowUI::UserModeChanged(int mode)
{
    const bool layout = mode == Vireo::DataEntryView::kLayoutMode;
    if (layout == m_layoutMode)
        return;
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
