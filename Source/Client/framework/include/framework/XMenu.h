#pragma once

#include "framework/CMacMenu.h"

class CMacWnd;
class NSWindow;

// The platform-neutral menu: made from a menu id (shared per id), or empty
// with a title; indexed command groups; context-command holding.
class XMenu : public CMacMenu {
    MAC_DECLARE_DYNCREATE(XMenu)

public:
    XMenu() = default;

    // The menu of a menu id, shared per id; null when there is no resource.
    static XMenu* Create(short id);
    static XMenu* Create(short id, const Vireo::unistring& title, const char* className = nullptr);

    void Destroy() override;
    // Destroys whatever the use count, leaving the sub-menus alone; for
    // failed creation and the end of the module state.
    void ForceDestroy();
    void DestroyFromModuleState();
    void OnMenuAdded() override { ++m_useCount; }
    void OnMenuRemoved() override { --m_useCount; }
    virtual bool OnCreate();
    virtual int FindIndexedCmdPosition(unsigned int group, int index) const;
    int64_t GetUseCount() const { return m_useCount; }

    // A new empty menu of this class with the new id and this title, holding
    // a copy of every item (text, command id, mark); key equivalents unless
    // noKeys. Sub-menus are not copied.
    XMenu* Clone(short id, signed char noKeys, signed char, signed char, signed char) const;
    // Appends resource strings (list, first to last) as the next items of
    // an indexed group; true when last is below first.
    bool BuildMenuFromStringList(short list, short first, short last, unsigned int group, int16_t cleanup);
    bool SetCmdID(int position, unsigned int id);
    // Depth-first from the last item: the sub-menu with an id, the menu
    // that holds it and its position.
    bool FindSubMenu(short id, XMenu*& holder, int& position);
    bool GetItemString(int position, Vireo::unistring& text) const { return GetItemText(short(position), text); }
    bool SetCmdString(unsigned int id, const Vireo::unistring& text);
    bool MarkItemByCmd(unsigned int id, XMarkType mark);
    int GetFirstMarkedItemIndex() const;
    bool DeleteItemByPosition(int position);
    bool IndentItemByPosition(int position, int level);

    // Indexed groups, by group id (the id with the low 16 bits cleared).
    int FindFirstIndexedCmd(unsigned int group) const;
    int GetIndexedCmdCountInMenu(unsigned int group, int position) const;
    int GetIndexedCmdCount(unsigned int group) const;
    bool EnableIndexedItem(unsigned int group, int index, signed char enable);
    bool MarkIndexedItem(unsigned int group, int index, XMarkType mark);
    bool SetIndexedItemString(unsigned int group, int index, const Vireo::unistring& text);
    bool InsertIndexedCmdItem(unsigned int group, int index, const Vireo::unistring& text);
    bool DeleteIndexedCmd(unsigned int group);

    // Shows the menu as a contextual menu of the target: its items are
    // updated against the target, the chosen command is held for the
    // target or sent to it. True, showing nothing, when context menus are
    // not allowed; false otherwise.
    bool TrackContextMenu(double x, double y, CMacWnd* target, NSWindow* window, int index);
    // A pop-up of the target's: false without items or when nothing was
    // chosen.
    bool TrackPopupMenu(double x, double y, CMacWnd* target, NSWindow* window);

    // Holding the command chosen in a window's context menu.
    static void HoldContextCommand(CMacWnd* window);
    static bool DischargeContextCommand();
    static unsigned int ReleaseContextCommand();
    static void EnableContextMenus();
    static void DisableContextMenus();
    static bool ContextMenusAllowed();
    // The command a context menu of the target chose: held, or sent.
    static bool DeliverContextCommand(CMacWnd* target, unsigned int id);

protected:
    ~XMenu() override;

private:
    int64_t m_useCount = 0;
    bool m_inMap = false;
};
