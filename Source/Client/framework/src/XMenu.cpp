#include "framework/XMenu.h"

#include "framework/CMacApp.h"
#include "framework/CMacMenuBar.h"
#include "framework/CMacWnd.h"
#include "framework/CocoaMenu.h"
#include "framework/XIndexedCmd.h"
#include "framework/XRTClassInfo.h"
#include "framework/XResString.h"
#include "framework/XUserModuleState.h"

MAC_IMPLEMENT_DYNCREATE(XMenu, CMacMenu)

namespace {

constexpr short kNeverSharedMenu = 25010;

struct ContextHold {
    CMacCmdTarget* target = nullptr;
    int level = 0;
    unsigned int command = 0;
};

ContextHold& Hold()
{
    static ContextHold hold;
    return hold;
}

XMenu* MakeByName(const char* name)
{
    CMacRuntimeClass* cls = XStrToClass(name);
    if (!cls)
        cls = XStrToClass("XMenu");
    CMacObject* object = cls ? cls->CreateObject() : nullptr;
    XMenu* menu = object ? MAC_DYNAMIC_DOWNCAST(XMenu, object) : nullptr;
    if (object && !menu)
        delete object;
    return menu ? menu : new XMenu;
}

}

XMenu::~XMenu()
{
    if (m_inMap) {
        auto& map = XGetUserModuleState().menuMap;
        auto it = map.find(m_id);
        if (it != map.end() && it->second == this)
            map.erase(it);
    }
}

XMenu* XMenu::Create(short id)
{
    auto& map = XGetUserModuleState().menuMap;
    if (auto it = map.find(id); it != map.end())
        return it->second;
    XMenu* menu = MakeByName(id == 18 || id == 1888 ? "XFontMenu" : "XMenu");
    if (!menu->Load(id) || !menu->OnCreate()) {
        menu->ForceDestroy();
        return nullptr;
    }
    for (int i = menu->GetItemCount() - 1; i >= 0; --i) {
        if (!CocoaMenuHasSubMenu(menu->GetNativeMenu(), i))
            continue;
        int tag = CocoaMenuGetMenuItemTag(menu->GetNativeMenu(), i);
        if ((tag & 0xFFFF) == 0)
            continue;
        if (XMenu* sub = Create(short(tag)))
            menu->AddSubMenu(sub);
    }
    return menu;
}

XMenu* XMenu::Create(short id, const Vireo::unistring& title, const char* className)
{
    XMenu* menu = MakeByName(className ? className : "XMenu");
    if (!menu->Initialize(id, title) || !menu->OnCreate()) {
        menu->ForceDestroy();
        return nullptr;
    }
    return menu;
}

bool XMenu::OnCreate()
{
    if (!(m_flags & kSharedNative) || m_id == kNeverSharedMenu)
        return true;
    auto& map = XGetUserModuleState().menuMap;
    if (map.count(m_id))
        return false;
    map[m_id] = this;
    m_inMap = true;
    return true;
}

void XMenu::Destroy()
{
    if (m_useCount != 0)
        return;
    CMacMenu::Destroy();
}

void XMenu::ForceDestroy()
{
    m_useCount = 0;
    for (CMacMenu* sub : m_subMenus)
        sub->OnMenuRemoved();
    m_subMenus.clear();
    delete this;
}

void XMenu::DestroyFromModuleState()
{
    // The map is going: the sub-menus it holds go with it.
    m_inMap = false;
    m_subMenus.clear();
    delete this;
}

int XMenu::FindIndexedCmdPosition(unsigned int group, int index) const { return FindFirstIndexedCmd(group) + index; }

XMenu* XMenu::Clone(short id, signed char noKeys, signed char, signed char, signed char) const
{
    XMenu* copy = Create(id, GetTitle(), GetRuntimeClass()->m_lpszClassName);
    if (!copy)
        return nullptr;
    for (int i = 0; i < GetItemCount(); ++i) {
        Vireo::unistring text;
        GetItemText(short(i), text);
        copy->InsertCommand(text, GetCommand(i), short(i));
        copy->MarkItem(short(i), GetMark(short(i)));
        NSMenuItem* from = m_native->itemAtIndex(i);
        NSMenuItem* to = copy->GetNativeMenu()->itemAtIndex(i);
        if (!noKeys && from && to) {
            to->setKeyEquivalent(from->keyEquivalent());
            to->setKeyEquivalentModifierMask(from->keyEquivalentModifierMask());
        }
    }
    return copy;
}

bool XMenu::BuildMenuFromStringList(short list, short first, short last, unsigned int group, int16_t cleanup)
{
    for (short index = first; index <= last; ++index) {
        Vireo::unistring text;
        XGetResString(text, list, index, cleanup);
        if (!InsertIndexedCmdItem(group, GetIndexedCmdCount(group), text))
            return false;
    }
    return true;
}

bool XMenu::SetCmdID(int position, unsigned int id)
{
    if (position < 0 || position >= GetItemCount())
        return false;
    SetCommand(short(position), id);
    return true;
}

bool XMenu::FindSubMenu(short id, XMenu*& holder, int& position)
{
    for (int i = GetItemCount() - 1; i >= 0; --i) {
        auto* sub = dynamic_cast<XMenu*>(GetSubMenu(i));
        if (!sub)
            continue;
        if (sub->GetMenuID() == id) {
            holder = this;
            position = i;
            return true;
        }
        if (sub->FindSubMenu(id, holder, position))
            return true;
    }
    return false;
}

bool XMenu::SetCmdString(unsigned int id, const Vireo::unistring& text)
{
    int position = m_commands.Find(id);
    return position >= 0 && SetItemText(short(position), text);
}

bool XMenu::MarkItemByCmd(unsigned int id, XMarkType mark)
{
    int position = m_commands.Find(id);
    if (position >= 0)
        return MarkItem(short(position), mark);
    for (int i = GetItemCount() - 1; i >= 0; --i) {
        if (auto* sub = dynamic_cast<XMenu*>(GetSubMenu(i)); sub && sub->MarkItemByCmd(id, mark))
            return true;
    }
    return false;
}

int XMenu::GetFirstMarkedItemIndex() const
{
    for (int i = 0; i < GetItemCount(); ++i)
        if (GetMark(short(i)) != 0)
            return i;
    return -1;
}

bool XMenu::DeleteItemByPosition(int position)
{
    if (CMacMenu* sub = DetachSubMenu(position))
        sub->Destroy();
    return RemoveItem(short(position));
}

bool XMenu::IndentItemByPosition(int position, int level)
{
    NSMenuItem* item = m_native ? m_native->itemAtIndex(position) : nullptr;
    if (!item)
        return false;
    item->setIndentationLevel(level);
    return true;
}

int XMenu::FindFirstIndexedCmd(unsigned int group) const
{
    int count = GetItemCount();
    for (int i = 0; i < count; ++i)
        if (XIndexedCmd_GroupID(m_commands.GetAt(i)) == XIndexedCmd_GroupID(group) && XIndexedCmd_IsIndexed(group))
            return i;
    return count;
}

int XMenu::GetIndexedCmdCountInMenu(unsigned int group, int position) const
{
    int n = 0;
    while (position + n < GetItemCount() && XIndexedCmd_GroupID(m_commands.GetAt(position + n)) == group)
        ++n;
    return n;
}

int XMenu::GetIndexedCmdCount(unsigned int group) const
{
    return GetIndexedCmdCountInMenu(group, FindFirstIndexedCmd(group));
}

bool XMenu::EnableIndexedItem(unsigned int group, int index, signed char enable)
{
    EnableItem(short(FindIndexedCmdPosition(group, index)), enable != 0);
    return true;
}

bool XMenu::MarkIndexedItem(unsigned int group, int index, XMarkType mark)
{
    MarkItem(short(FindIndexedCmdPosition(group, index)), mark);
    return true;
}

bool XMenu::SetIndexedItemString(unsigned int group, int index, const Vireo::unistring& text)
{
    SetItemText(short(FindIndexedCmdPosition(group, index)), text);
    return true;
}

bool XMenu::InsertIndexedCmdItem(unsigned int group, int index, const Vireo::unistring& text)
{
    int first = FindFirstIndexedCmd(group);
    int n = GetIndexedCmdCountInMenu(group, first);
    if (!InsertCommand(text, XIndexedCmd_Make(group, index), short(first + index)))
        return false;
    for (int j = n; j >= index + 1; --j)
        SetCommand(short(first + j), XIndexedCmd_Make(group, j));
    return true;
}

bool XMenu::DeleteIndexedCmd(unsigned int group)
{
    for (int i = GetItemCount() - 1; i >= 0; --i) {
        if (XIndexedCmd_GroupID(m_commands.GetAt(i)) != XIndexedCmd_GroupID(group))
            continue;
        if (!DeleteItemByPosition(i))
            break;
    }
    return true;
}

bool XMenu::TrackContextMenu(double x, double y, CMacWnd* target, NSWindow* window, int index)
{
    if (!ContextMenusAllowed())
        return true;
    if (!CMacMenuBar::GetCurrentMenuBar())
        return false;
    ++m_useCount;
    if (target)
        DoUpdateMenus(target);
    if (gCMacApp)
        gCMacApp->KludgeUpdateDisplayForTableView();
    int chosen = CocoaMenuContextualMenu(m_native.get(), index, window, x, y, m_fontSize, m_minimumWidth);
    --m_useCount;
    if (chosen)
        DeliverContextCommand(target, unsigned(chosen));
    return false;
}

bool XMenu::TrackPopupMenu(double x, double y, CMacWnd* target, NSWindow* window)
{
    if (GetItemCount() == 0)
        return false;
    ++m_useCount;
    if (target)
        DoUpdateMenus(target);
    int chosen = CocoaMenuContextualMenu(m_native.get(), GetFirstMarkedItemIndex(), window, x, y, m_fontSize,
        m_minimumWidth);
    --m_useCount;
    if (!chosen)
        return false;
    DeliverContextCommand(target, unsigned(chosen));
    return true;
}

void XMenu::HoldContextCommand(CMacWnd* window)
{
    Hold().target = static_cast<CMacCmdTarget*>(window);
    ++Hold().level;
}

bool XMenu::DischargeContextCommand()
{
    ContextHold& h = Hold();
    if (h.level > 0)
        --h.level;
    bool result = false;
    if (h.target && h.command)
        result = h.target->OnCmdMsg(h.command, 0, nullptr, nullptr);
    h.target = nullptr;
    h.command = 0;
    return result;
}

unsigned int XMenu::ReleaseContextCommand()
{
    unsigned int command = Hold().command;
    Hold().target = nullptr;
    Hold().command = 0;
    return command;
}

void XMenu::EnableContextMenus() { XGetUserModuleState().contextMenusAllowed = true; }
void XMenu::DisableContextMenus() { XGetUserModuleState().contextMenusAllowed = false; }
bool XMenu::ContextMenusAllowed() { return XGetUserModuleState().contextMenusAllowed; }

bool XMenu::DeliverContextCommand(CMacWnd* target, unsigned int id)
{
    ContextHold& h = Hold();
    auto* t = static_cast<CMacCmdTarget*>(target);
    if (h.level > 0 && t == h.target) {
        h.command = id;
        return true;
    }
    return t && id && t->OnCmdMsg(id, 0, nullptr, nullptr);
}
