/*
 * Builds the Save a Copy controls and takes their state back after the panel closes. The kind
 * belongs to this object and is read through GetKind, while the two check box values are static
 * and carry over to the next panel. ReadChoices has to follow MakeAccessoryView, which creates the
 * controls.
 */
#include "CSaveCopyAccViewModel.h"

#include "AccessoryCheckBox.h"
#include "framework/XMenu.h"

#include "AppKit/NSButton.h"
#include "AppKit/NSMenu.h"
#include "AppKit/NSPopUpButton.h"

namespace {

constexpr short kKindMenu = 53;

}

bool CSaveCopyAccViewModel::s_openAutomaticallyValue = false;
bool CSaveCopyAccViewModel::s_createEmailValue = false;

CSaveCopyAccViewModel::CSaveCopyAccViewModel(int32_t kind) : m_kind(kind)
{
    XMenu* menu = XMenu::Create(kKindMenu);
    NSMenu* native = menu ? menu->GetNativeMenu() : nullptr;
    for (NSInteger i = 0; native && i < native->numberOfItems(); ++i)
        m_titles.push_back(native->itemAtIndex(i)->title());
}

CSaveCopyAccViewModel::~CSaveCopyAccViewModel() = default;

NSRef<NSView> CSaveCopyAccViewModel::MakeAccessoryView(NSSavePanel&)
{
    NSRef<NSView> view = NSMake<NSView>(CGRect { { 0, 0 }, { 360, 80 } });
    if (!m_titles.empty()) {
        m_kinds = NSMake<NSPopUpButton>();
        m_kinds->setFrame(CGRect { { 80, 52 }, { 260, 24 } });
        for (const std::string& title : m_titles)
            m_kinds->addItemWithTitle(title);
        // A kind outside the list selects the first item: with three titles, kind 5 gives index 0.
        m_kinds->selectItemAtIndex(m_kind >= 0 && size_t(m_kind) < m_titles.size() ? m_kind : 0);
        view->addSubview(m_kinds);
    }
    m_openAutomatically = AddAccessoryCheckBox(*view, 2372, s_openAutomaticallyValue, 28);
    m_createEmail = AddAccessoryCheckBox(*view, 2373, s_createEmailValue, 4);
    return view;
}

void CSaveCopyAccViewModel::ReadChoices()
{
    // No pop-up or no selected item keeps the kind passed to the constructor.
    if (m_kinds && m_kinds->indexOfSelectedItem() >= 0)
        m_kind = int32_t(m_kinds->indexOfSelectedItem());
    ReadAccessoryCheckBox(m_openAutomatically, s_openAutomaticallyValue);
    ReadAccessoryCheckBox(m_createEmail, s_createEmailValue);
}
