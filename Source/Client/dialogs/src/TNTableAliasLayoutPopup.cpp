/*
 * Puts an item named after a layout at the top of the table popup when a layout is set. It is
 * added to the menu the base has built, and choosing it leaves m_selected at 0.
 */
#include "dialogs/TNTableAliasLayoutPopup.h"

#include "framework/XMenu.h"
#include "framework/XResString.h"

#include "Plinth/ParamText.h"
#include "Trellis/TNLayout.h"

MAC_IMPLEMENT_DYNCREATE(TNTableAliasLayoutPopup, TNTableAliasPopup)

namespace {

constexpr int16_t kStrings = 329;
constexpr int16_t kLayoutItemText = 1573;
constexpr unsigned kInertCommand = 0x80280000;

}

void TNTableAliasLayoutPopup::SetLayout(const Vireo::TNLayout* layout)
{
    m_layout = layout;
    RebuildMenu();
}

bool TNTableAliasLayoutPopup::IsLayoutItemSelected() const
{
    return m_layout && GetMenuSelection() == 1;
}

void TNTableAliasLayoutPopup::SelectLayoutItem()
{
    if (m_layout)
        SetMenuSelection(1);
}

void TNTableAliasLayoutPopup::BuildMenu()
{
    TNTableAliasPopup::BuildMenu();
    if (!m_layout || !m_menu || !m_catalog)
        return;
    Vireo::unistring text = XGetResString(kStrings, kLayoutItemText, kXCleanupDisplay);
    Vireo::Unicode::ParamText(text, m_layout->GetName(), {}, {}, {});
    m_menu->InsertCommand(text, kInertCommand, 0);
    m_menu->EnableItem(0, true);
    // Everything below moves down one, so the key list, m_baseIndex and the define position must
    // shift with it.
    m_itemKeys.insert(m_itemKeys.begin(), 0);
    ++m_baseIndex;
    if (m_definePosition >= 0)
        ++m_definePosition;
    m_defaultItem = 1;
    BindMenu();
    m_selected = 0;
}

void TNTableAliasLayoutPopup::OnMenuChanged()
{
    // The layout item's key is 0, which the base would take for a label and undo.
    if (m_catalog && IsLayoutItemSelected()) {
        m_selected = 0;
        return;
    }
    TNTableAliasPopup::OnMenuChanged();
}
