#include "AppKit/NSColorPanel.h"

NS_DEFINE_CLASS_FACTORY(NSColorPanel, NSObject, nullptr)

namespace {

NSRef<NSColorPanel>& SharedPanel()
{
    static NSRef<NSColorPanel> panel;
    return panel;
}

}

NSColorPanel* NSColorPanel::sharedColorPanel()
{
    NSRef<NSColorPanel>& panel = SharedPanel();
    if (!panel)
        panel = NSMake<NSColorPanel>();
    return panel.get();
}

bool NSColorPanel::sharedColorPanelExists()
{
    return bool(SharedPanel());
}

void NSColorPanel::orderFront(NSObject*)
{
    m_visible = true;
}

void NSColorPanel::close()
{
    m_visible = false;
}
