#include "dialogs/TNMenuSetPopup.h"

#include "framework/XMenu.h"
#include "framework/XResString.h"

#include "Trellis/TNCustomMenuSetCatalog.h"

#include <algorithm>

MAC_IMPLEMENT_DYNCREATE(TNMenuSetPopup, TNCatalogPopup)

namespace {

constexpr int16_t kStrings = 329, kManageCustomMenus = 1483;
constexpr int16_t kLayoutStrings = 129, kFileDefault = 340, kStandardMenus = 341;
constexpr short kPopupMenuID = 12000;

}

TNMenuSetPopup::TNMenuSetPopup(bool withFileDefault)
    : TNCatalogPopup(Vireo::DBCatalog::kByCreation), m_withFileDefault(withFileDefault)
{
    SetDefineStringInfo(kStrings, kManageCustomMenus);
}

void TNMenuSetPopup::SetWithFileDefault(bool withFileDefault)
{
    m_withFileDefault = withFileDefault;
    RebuildMenu();
}

void TNMenuSetPopup::SetMenuSetCatalog(const Vireo::TNCustomMenuSetCatalog* sets)
{
    m_sets = sets;
    RebuildMenu();
}

bool TNMenuSetPopup::CatalogExists() const
{
    return m_sets && !m_sets->MenuSets().empty();
}

void TNMenuSetPopup::ClearMenu()
{
    TNCatalogPopup::ClearMenu();
    m_setKeys.clear();
    m_fileDefaultPosition = -1;
}

void TNMenuSetPopup::BuildMenu()
{
    if (!m_menu)
        m_menu = XMenu::Create(kPopupMenuID, Vireo::unistring(u"x"));
    if (!m_menu || !m_sets)
        return;
    m_baseIndex = m_menu->GetItemCount();
    if (CatalogExists()) {
        AppendItem(XGetResString(kLayoutStrings, kStandardMenus, kXCleanupDisplay), true);
        m_setKeys.push_back(Vireo::KStandardMenuSet);
        for (const auto& [key, set] : m_sets->MenuSets()) {
            // A lone hyphen would read as a separator.
            AppendItem(set.name == u"-" ? set.name + u" " : set.name, true);
            m_setKeys.push_back(key);
        }
    }
    AddSpecialMenuItems();
    BindMenu();
    // The binding chose the first item; a choice made before wins.
    if (m_selected || m_fileDefaultPosition >= 0)
        SetSelectByMenuSetKey(m_selected);
}

void TNMenuSetPopup::AddSpecialMenuItems()
{
    const bool exists = CatalogExists();
    if (!m_withFileDefault) {
        if (!exists) {
            AppendItem(XGetResString(kLayoutStrings, kStandardMenus, kXCleanupDisplay), true);
            m_selected = 0;
        }
        return;
    }
    if (exists)
        m_menu->InsertCommand(u"-", 0, short(m_menu->GetItemCount()));
    m_fileDefaultPosition = m_menu->GetItemCount();
    AppendItem(XGetResString(kLayoutStrings, kFileDefault, kXCleanupDisplay), true);
    if (!exists)
        m_selected = 0;
}

void TNMenuSetPopup::SetSelectByMenuSetKey(uint32_t key)
{
    m_selected = key;
    if (!m_menu)
        return;
    if (key == 0 && m_fileDefaultPosition >= 0) {
        SetMenuSelection(short(m_fileDefaultPosition + 1));
        return;
    }
    const auto it = std::find(m_setKeys.begin(), m_setKeys.end(), key);
    if (it != m_setKeys.end())
        SetMenuSelection(short(m_baseIndex + 1 + (it - m_setKeys.begin())));
    else
        SetMenuSelection(0);
}

void TNMenuSetPopup::SetSelectByKey(const Vireo::HBAbstractKey& key)
{
    SetSelectByMenuSetKey(key == Vireo::KUnknown ? 0 : uint32_t(key.GetSerialKeyValue()));
}

bool TNMenuSetPopup::GetSelectedKey(Vireo::HBAbstractKey& key)
{
    key = Vireo::KUnknown;
    const int32_t index = GetMenuSelection() - m_baseIndex - 1;
    if (index < 0 || size_t(index) >= m_setKeys.size())
        return false;
    key = Vireo::HBAbstractKey::Serial(m_setKeys[size_t(index)]);
    return true;
}

bool TNMenuSetPopup::IsFileDefaultSelection() const
{
    return m_fileDefaultPosition >= 0 && GetMenuSelection() == m_fileDefaultPosition + 1;
}

void TNMenuSetPopup::OnMenuChanged()
{
    if (!m_sets)
        return;
    if (IsFileDefaultSelection()) {
        SetSelectByMenuSetKey(0);
        return;
    }
    Vireo::HBAbstractKey key;
    m_selected = GetSelectedKey(key) ? uint32_t(key.GetSerialKeyValue()) : 0;
}
