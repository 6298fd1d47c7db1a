#include "app/ClientUserDataDirector.h"

#include "app/ClientUserDataDirectorCallback.h"
#include "app/ClientUserDataObjectManagerBase.h"
#include "app/TNAppFileUser.h"
#include "docwindow/TNDocWindow.h"
#include "framework/CMacCmdUI.h"
#include "framework/CocoaMenu.h"
#include "framework/XMenu.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

std::unique_ptr<ClientUserDataDirector>& Instance()
{
    static std::unique_ptr<ClientUserDataDirector> director;
    return director;
}

TNAppFileUser* FileOf(Vireo::TNWindowModel* window)
{
    return window ? dynamic_cast<TNAppFileUser*>(&window->GetFileUser()) : nullptr;
}

void DeleteAllItems(XMenu& menu)
{
    for (int i = menu.GetItemCount() - 1; i >= 0; --i)
        menu.DeleteItemByPosition(i);
}

uint32_t CommandAt(const XMenu& menu, int position)
{
    return position < menu.GetCommandList().GetCount() ? menu.GetCommand(position)
                                                       : ClientUserDataDirector::kCmdBeyondList;
}

}

ClientUserDataDirector& ClientUserDataDirector::Get()
{
    if (!Instance())
        Instance() = std::make_unique<ClientUserDataDirector>();
    return *Instance();
}

void ClientUserDataDirector::Kill() { Instance().reset(); }

ClientUserDataDirector::~ClientUserDataDirector()
{
    m_menuWindow = nullptr;
    m_listeners.clear();
    if (m_findsMenu)
        m_findsMenu->ForceDestroy();
}

void ClientUserDataDirector::OnFileOpened(TNAppFileUser& file)
{
    if (ClientUserDataObjectManagerBase* recents = file.GetRecentFindsManager())
        recents->OnFileOpened(file);
    if (ClientUserDataObjectManagerBase* saved = file.GetSavedFindsManager())
        saved->OnFileOpened(file);
    if (!m_findsMenu)
        m_findsMenu = XMenu::Create(kFindsMenuID, Vireo::unistring(u"x"), nullptr);
}

void ClientUserDataDirector::OnFileClosed(TNAppFileUser& file)
{
    // The menu window may be gone already; only compared, never used.
    m_menuWindow = nullptr;
    if (ClientUserDataObjectManagerBase* recents = file.GetRecentFindsManager())
        recents->OnFileClosed(file);
    if (ClientUserDataObjectManagerBase* saved = file.GetSavedFindsManager())
        saved->OnFileClosed(file);
}

void ClientUserDataDirector::OnLayoutSwitch(TNDocWindow* window)
{
    if (ClientUserDataObjectManagerBase* recents = TNAppFileUser::RecentFindsOf(window))
        recents->OnLayoutSwitch(window);
    if (ClientUserDataObjectManagerBase* saved = TNAppFileUser::SavedFindsOf(window))
        saved->OnLayoutSwitch(window);
}

void ClientUserDataDirector::OnUserLogin(TNDocWindow* window)
{
    if (ClientUserDataObjectManagerBase* recents = TNAppFileUser::RecentFindsOf(window))
        recents->OnUserLogin(window);
    if (ClientUserDataObjectManagerBase* saved = TNAppFileUser::SavedFindsOf(window))
        saved->OnUserLogin(window);
}

void ClientUserDataDirector::OnSchemaChanged(const TNAppFileUser& file)
{
    if (ClientUserDataObjectManagerBase* recents = file.GetRecentFindsManager())
        recents->OnSchemaChanged(file);
    if (ClientUserDataObjectManagerBase* saved = file.GetSavedFindsManager())
        saved->OnSchemaChanged(file);
}

void ClientUserDataDirector::OnFindPerformed(Vireo::TNWindowModel& window)
{
    if (ClientUserDataObjectManagerBase* recents = TNAppFileUser::RecentFindsOf(&window))
        recents->OnFindPerformed(window);
}

bool ClientUserDataDirector::UpdateThisCommand(Vireo::TNWindowModel* window, uint32_t id)
{
    if (!window)
        return false;
    ClientUserDataObjectManagerBase* recents = TNAppFileUser::RecentFindsOf(window);
    if (recents && recents->InterestedInThisCommand(id) && recents->UpdateThisCommand(window, id))
        return true;
    ClientUserDataObjectManagerBase* saved = TNAppFileUser::SavedFindsOf(window);
    return saved && saved->InterestedInThisCommand(id) && saved->UpdateThisCommand(window, id);
}

void ClientUserDataDirector::UpdateIndexedCommands(Vireo::TNWindowModel* window, CMacCmdUI& ui)
{
    for (ClientUserDataObjectManagerBase* manager : { TNAppFileUser::RecentFindsOf(window), TNAppFileUser::SavedFindsOf(window) })
        if (manager && manager->InterestedInThisCommand(ui.m_nID)) {
            manager->UpdateIndexedCommands(window, ui);
            return;
        }
}

void ClientUserDataDirector::HandleThisCommand(Vireo::TNWindowModel* window, uint32_t id)
{
    if (!window)
        return;
    if (ClientUserDataObjectManagerBase* recents = TNAppFileUser::RecentFindsOf(window);
        recents && recents->InterestedInThisCommand(id))
        recents->HandleThisCommand(window, id);
    if (ClientUserDataObjectManagerBase* saved = TNAppFileUser::SavedFindsOf(window);
        saved && saved->InterestedInThisCommand(id))
        saved->HandleThisCommand(window, id);
}

bool ClientUserDataDirector::SavedFindsMenuWillRebuild(Vireo::TNWindowModel* window)
{
    if (!window || window != m_menuWindow)
        return true;
    if (!FileOf(window))
        return false;
    ClientUserDataObjectManagerBase* recents = TNAppFileUser::RecentFindsOf(window);
    if (recents && recents->UserDataListHasChanged(window))
        return true;
    ClientUserDataObjectManagerBase* saved = TNAppFileUser::SavedFindsOf(window);
    return saved && saved->UserDataListHasChanged(window);
}

bool ClientUserDataDirector::ClearMenuIfRebuilding(Vireo::TNWindowModel* window, XMenu* menu)
{
    if (!menu || !SavedFindsMenuWillRebuild(window))
        return false;
    DeleteAllItems(*menu);
    return true;
}

XMenu* ClientUserDataDirector::GetFindsUserDataMenu(Vireo::TNWindowModel* window)
{
    if (!ClearMenuIfRebuilding(window, m_findsMenu))
        return m_findsMenu;
    m_menuWindow = window;
    if (!FileOf(window))
        return m_findsMenu;
    if (ClientUserDataObjectManagerBase* saved = TNAppFileUser::SavedFindsOf(window))
        saved->AddItemsToUIList(window, m_findsMenu);
    if (ClientUserDataObjectManagerBase* recents = TNAppFileUser::RecentFindsOf(window))
        recents->AddItemsToUIList(window, m_findsMenu);
    return m_findsMenu;
}

void ClientUserDataDirector::AddFindsUserDataItems(Vireo::TNWindowModel* window, XMenu* menu, bool clearFirst)
{
    if (!menu)
        return;
    const bool rebuild = SavedFindsMenuWillRebuild(window);
    if (rebuild && clearFirst)
        DeleteAllItems(*menu);
    XMenu* source = GetFindsUserDataMenu(window);
    if (!source)
        return;
    for (int i = 0; i < source->GetItemCount(); ++i) {
        const short at = short(menu->GetItemCount());
        if (CocoaMenuIsSeparator(source->GetNativeMenu(), i)) {
            menu->InsertCommand(Vireo::unistring(u"-"), 0, at);
            continue;
        }
        Vireo::unistring text;
        if (!source->GetItemString(i, text) || text.empty())
            continue;
        menu->InsertCommand(text, CommandAt(*source, i), at);
        menu->EnableItem(at, CocoaMenuIsEnabled(source->GetNativeMenu(), i) ? 1 : 0);
    }
    if (!rebuild)
        UpdateEnablement(window, menu);
}

void ClientUserDataDirector::UpdateEnablement(Vireo::TNWindowModel* window, XMenu* menu)
{
    if (!menu)
        return;
    const int count = menu->GetItemCount();
    for (int i = 0; i < count; ++i) {
        CMacCmdUI ui;
        ui.m_pMenu = menu;
        ui.m_nIndex = uint32_t(i);
        ui.m_nIndexMax = uint32_t(count);
        ui.m_nID = CommandAt(*menu, i);
        if (ui.m_nID > 0xFFFF)
            UpdateIndexedCommands(window, ui);
        else if (ui.m_nID != 0)
            menu->EnableItem(short(i), UpdateThisCommand(window, ui.m_nID) ? 1 : 0);
    }
}

void ClientUserDataDirector::AddListener(CUDManagerID id, ClientUserDataDirectorCallback* listener)
{
    if (listener)
        m_listeners[id].push_back(listener);
}

void ClientUserDataDirector::RemoveListener(CUDManagerID id, ClientUserDataDirectorCallback* listener)
{
    auto it = m_listeners.find(id);
    if (it != m_listeners.end())
        std::erase(it->second, listener);
}

void ClientUserDataDirector::NotifyListenersDataListsChanged(const CUDManagerID& id)
{
    // A copy: a listener may leave while it hears.
    const std::vector<ClientUserDataDirectorCallback*> listeners = m_listeners[id];
    for (ClientUserDataDirectorCallback* listener : listeners)
        listener->OnDataListsChanged();
}

void ClientUserDataDirector::GenerateMessageDigest(int64_t& id, const uint8_t* bytes, uint32_t length)
{
    if (!bytes || length == 0)
        return;
    uint32_t a = static_cast<uint32_t>(static_cast<uint64_t>(id));
    uint32_t b = static_cast<uint32_t>(static_cast<uint64_t>(id) >> 32);
    for (uint32_t i = 0; i < length; ++i) {
        uint32_t byte = bytes[i];
        b = (b << 4) + byte;
        if (uint32_t top = b & 0xF0000000u)
            b = (b & 0x0FFFFFFFu) ^ (top >> 24);
        a ^= (a << 5) + (a >> 2) + byte;
    }
    id = static_cast<int64_t>((static_cast<uint64_t>(b) << 32) | a);
}

void ClientUserDataDirector::GenerateMessageDigest(int64_t& id, const Vireo::unistring& text)
{
    std::vector<uint8_t> bytes;
    bytes.reserve(text.size() * 2);
    for (char16_t c : std::u16string_view(text.data(), text.size())) {
        bytes.push_back(static_cast<uint8_t>(c & 0xFF));
        bytes.push_back(static_cast<uint8_t>(c >> 8));
    }
    GenerateMessageDigest(id, bytes.data(), static_cast<uint32_t>(bytes.size()));
}
