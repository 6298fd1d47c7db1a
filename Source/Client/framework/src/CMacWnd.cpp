/*
 * Dispatches window messages to handlers found in message maps. OnWndMsg passes notifications to
 * OnNotify and commands to OnCmdMsg, and looks up other messages in the class's map and its base
 * maps, with a cache in front. Create, DestroyWindow and SendWndMsg go through it too. A result is
 * written only when it is nonzero, so callers must start theirs at 0.
 */
#include "framework/CMacWnd.h"

#include "framework/CMacApp.h"
#include "framework/CMacFrameWnd.h"
#include "Plinth/CommandIds.h"

MAC_IMPLEMENT_DYNAMIC(CMacWnd, CMacCmdTarget)

MAC_BEGIN_MESSAGE_MAP(CMacWnd, CMacCmdTarget)
    MAC_ON_MESSAGE_L(MAC_WM_CREATE, OnCreate)
    MAC_ON_MESSAGE_VV(MAC_WM_DESTROY, OnDestroy)
    MAC_ON_MESSAGE_VV(MAC_WM_NCDESTROY, OnNcDestroy)
    MAC_ON_COMMAND(cmd::kTablinumNovaHelp, OnHelp)
MAC_END_MESSAGE_MAP()

namespace {

struct CacheSlot {
    unsigned int message = 0;
    const MAC_MSGMAP* map = nullptr;
    const MAC_MSGMAP_ENTRY* entry = nullptr;
};

// The table is shared by all window classes, so a slot is keyed by message and map together. Its
// size of 512 matches the mask 0x1FF, and a colliding lookup simply replaces the slot.
CacheSlot gMessageCache[512];

}

bool CMacWnd::DestroyWindow()
{
    int64_t r = 0;
    OnWndMsg(MAC_WM_DESTROY, 0, 0, &r);
    // This message goes last because its handler ends in PostNcDestroy, where a window may delete
    // itself; no member is used afterwards.
    OnWndMsg(MAC_WM_NCDESTROY, 0, 0, &r);
    return true;
}

bool CMacWnd::OnWndMsg(unsigned int message, MAC_WPARAM wParam, MAC_LPARAM lParam, int64_t* result)
{
    if (message == MAC_WM_NOTIFY) {
        auto* header = reinterpret_cast<MacNMHDR*>(lParam);
        if (!header || !header->hwndFrom)
            return false;
        int64_t r = 0;
        if (!OnNotify(wParam, lParam, &r))
            return false;
        if (r != 0 && result)
            *result = r;
        return true;
    }
    if (message == MAC_WM_COMMAND) {
        // The low 16 bits carry the command id and the next 16 the code: 0x00010005 is id 5 with
        // code 1.
        unsigned int id = unsigned(wParam & 0xFFFF);
        int code = int((wParam >> 16) & 0xFFFF);
        if (!OnCmdMsg(id, code, nullptr, nullptr))
            return false;
        if (result)
            *result = 1;
        return true;
    }
    const MAC_MSGMAP* map = GetMessageMap();
    CacheSlot& slot = gMessageCache[(message ^ unsigned(reinterpret_cast<uintptr_t>(map))) & 0x1FF];
    const MAC_MSGMAP_ENTRY* entry = nullptr;
    if (slot.message == message && slot.map == map && slot.entry) {
        entry = slot.entry;
    } else {
        // The most derived map is searched first, so its entry hides one for the same message in a
        // base. Only hits are cached.
        for (const MAC_MSGMAP* m = map; m && !entry; m = m->pBaseMap)
            entry = CMacFindMessageEntry(m->lpEntries, message, 0, 0);
        if (!entry)
            return false;
        slot = { message, map, entry };
    }
    int64_t r = 0;
    switch (entry->nSig) {
    case MacSig_l_p: r = MacHandlerAs<MacThunk_l_p>(entry->pfn)(this, lParam); break;
    case MacSig_vv: MacHandlerAs<MacThunk_vv>(entry->pfn)(this); break;
    case MacSig_l_wl: r = MacHandlerAs<MacThunk_l_wl>(entry->pfn)(this, wParam, lParam); break;
    case MacSig_vw: MacHandlerAs<MacThunk_vw>(entry->pfn)(this, uint32_t(wParam)); break;
    case MacSig_v_wxy: {
        // Here lParam is the address of a packed point, x in the low half and y in the high half.
        // The int16_t casts restore the sign, so 0xFFFF becomes -1; a null address gives 0, 0.
        int32_t v = lParam ? *reinterpret_cast<const int32_t*>(lParam) : 0;
        MacHandlerAs<MacThunk_v_wxy>(entry->pfn)(this, wParam, int16_t(v & 0xFFFF), int16_t((v >> 16) & 0xFFFF));
        break;
    }
    default: break;
    }
    if ((entry->nSig == MacSig_l_p || entry->nSig == MacSig_l_wl) && r != 0 && result)
        *result = r;
    return true;
}

bool CMacWnd::OnNotify(MAC_WPARAM, MAC_LPARAM lParam, int64_t* result)
{
    auto* header = reinterpret_cast<MacNMHDR*>(lParam);
    MAC_NOTIFY notify { result, header };
    // The message number fills the upper half. Masking the code keeps the sign bits of a negative
    // one out of it: -2 contributes 0xFFFE.
    int code = int((MAC_WM_NOTIFY << 16) | (uint32_t(header->code) & 0xFFFF));
    return OnCmdMsg(0, code, &notify, nullptr);
}

bool CMacWnd::Create(void*, signed char, CMacCreateContext* context)
{
    MAC_CREATESTRUCT cs { context };
    int64_t r = 0;
    // A window with no create handler counts as created; a handler refuses by returning -1.
    if (!OnWndMsg(MAC_WM_CREATE, 0, reinterpret_cast<MAC_LPARAM>(&cs), &r))
        return true;
    return r != -1;
}

int64_t CMacWnd::SendWndMsg(unsigned int message, void* wParam, void* lParam)
{
    int64_t r = 0;
    if (!OnWndMsg(message, reinterpret_cast<MAC_WPARAM>(wParam), reinterpret_cast<MAC_LPARAM>(lParam), &r))
        return 0;
    return r;
}

void CMacWnd::OnNcDestroy()
{
    // The main frame is compared and cleared before PostNcDestroy, while this window still exists.
    if (gCMacApp && static_cast<CMacWnd*>(gCMacApp->GetMainFrame()) == this)
        CMacFrameWnd::ClearMainFrame();
    PostNcDestroy();
}

void CMacWnd::OnHelp()
{
    if (gCMacApp)
        gCMacApp->ShowHelpFor(Vireo::unistring());
}
