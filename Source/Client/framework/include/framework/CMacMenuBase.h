#pragma once

#include "framework/CMacObject.h"
#include "framework/CMacRuntimeClass.h"
#include "Plinth/unistring.h"

#include "AppKit/NSMenu.h"

#include <cstdint>
#include <vector>

inline constexpr uint32_t kMacNoCommand = 0xD400;

// Mark types as menus show them: 0 none, 1 check, 2 mixed, 3 radio.
enum XMarkType : int { kMarkNone = 0, kMarkCheck = 1, kMarkMixed = 2, kMarkRadio = 3 };

// The native wrapper of one menu: the NSMenu and, parallel to its items,
// every item's command id and mark.
class CMacMenuBase : public CMacObject {
    MAC_DECLARE_DYNAMIC(CMacMenuBase)

public:
    // kMenuDisabled: the whole menu is off, whatever its items say.
    enum : uint16_t { kSharedNative = 0x2, kMenuDisabled = 0x4, kHelpMenu = 0x20 };

    class MenuItemCmdList {
    public:
        // Positions at or past the end read as kMacNoCommand.
        uint32_t GetAt(int position) const;
        int GetCount() const { return int(m_ids.size()); }
        // From the last item; -1 when absent.
        int Find(uint32_t id) const;
        void Replace(int position, uint32_t id);
        void Insert(int position, uint32_t id);
        void RemoveAt(int position);
        void Initialize(NSMenu* menu);

    private:
        std::vector<uint32_t> m_ids;
    };

    ~CMacMenuBase() override = default;

    virtual bool Load(short id);
    virtual bool IsSysMenu() const { return false; }

    bool Initialize(short id, const Vireo::unistring& title);
    bool InsertCommand(const Vireo::unistring& text, unsigned int id, short position);
    bool RemoveItem(short position);
    void SetCommand(short position, unsigned int id);
    bool EnableItem(short position, unsigned char enable);
    bool MarkItem(short position, int mark);
    int GetMark(short position) const;
    bool SetItemText(short position, const Vireo::unistring& text);
    bool GetItemText(short position, Vireo::unistring& text) const;
    void SetTitle(const Vireo::unistring& title);
    Vireo::unistring GetTitle() const;
    void SetFontSize(short size) { m_fontSize = size; }
    void SetMinimumWidth(short width) { m_minimumWidth = width; }

    NSMenu* GetNativeMenu() const { return m_native.get(); }
    short GetMenuID() const { return m_id; }
    uint16_t GetFlags() const { return m_flags; }
    void SetFlags(uint16_t flags) { m_flags = flags; }
    int GetItemCount() const;
    uint32_t GetCommand(int position) const { return m_commands.GetAt(position); }
    const MenuItemCmdList& GetCommandList() const { return m_commands; }

protected:
    CMacMenuBase() = default;

    uint16_t m_flags = 0;
    NSRef<NSMenu> m_native;
    short m_id = 0;
    MenuItemCmdList m_commands;
    std::vector<int> m_marks;
    short m_fontSize = 14;
    short m_minimumWidth = 0;
};
