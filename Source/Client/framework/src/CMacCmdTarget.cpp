/*
 * Routes commands through message maps. FindCmdMsg turns a code into a message and a notify code
 * and searches the maps from the object's own class up through its bases; OnCmdMsg then calls the
 * handler found, cast according to the entry's signature tag. A false result tells the caller that
 * the command is still open for another target.
 */
#include "framework/CMacCmdTarget.h"

#include "framework/CMacCmdUI.h"

MAC_IMPLEMENT_DYNAMIC(CMacCmdTarget, CMacObject)

namespace {

// Holds just the end marker, and its map has a null base, which is what ends the walk in
// FindCmdMsg.
const MAC_MSGMAP_ENTRY kCmdTargetEntries[] = { { 0, 0, 0, 0, MacSig_end, nullptr } };
const MAC_MSGMAP kCmdTargetMap = { nullptr, &kCmdTargetEntries[0] };

}

const MAC_MSGMAP* CMacCmdTarget::GetThisMessageMap()
{
    return &kCmdTargetMap;
}

const MAC_MSGMAP* CMacCmdTarget::GetMessageMap() const
{
    return &kCmdTargetMap;
}

const MAC_MSGMAP_ENTRY* CMacFindMessageEntry(const MAC_MSGMAP_ENTRY* entries, unsigned int message, unsigned int code,
    unsigned int id)
{
    // The table carries no length, so it must end with MacSig_end. Both ends of the id range
    // belong to it: an entry from 100 to 110 takes 110 too.
    for (const MAC_MSGMAP_ENTRY* e = entries; e->nSig != MacSig_end; ++e) {
        if (e->nMessage == message && e->nCode == code && e->nID <= id && id <= e->nLastID)
            return e;
    }
    return nullptr;
}

const MAC_MSGMAP_ENTRY* CMacCmdTarget::FindCmdMsg(unsigned int id, int code) const
{
    // Code -1 asks for the update handler and keeps the notify code 0xFFFFFFFF, which the 16-bit
    // mask below cannot produce. Other codes are split: 0x00120005 gives message 0x12 and notify
    // code 5, while plain 5 gives MAC_WM_COMMAND and 5.
    unsigned int message = MAC_WM_COMMAND;
    unsigned int notifyCode = 0xFFFFFFFFu;
    if (code != -1) {
        message = static_cast<unsigned int>(code) >> 16;
        if (message == 0)
            message = MAC_WM_COMMAND;
        notifyCode = static_cast<unsigned int>(code) & 0xFFFFu;
    }
    // Derived maps come first, so a class's entry overrides its base's for the same id.
    for (const MAC_MSGMAP* map = GetMessageMap(); map; map = map->pBaseMap) {
        if (const MAC_MSGMAP_ENTRY* e = CMacFindMessageEntry(map->lpEntries, message, notifyCode, id))
            return e;
    }
    return nullptr;
}

bool CMacCmdTarget::OnCmdMsg(unsigned int id, int code, void* extra, MAC_CMDHANDLERINFO* info)
{
    const MAC_MSGMAP_ENTRY* entry = FindCmdMsg(id, code);
    if (!entry)
        return false;
    // With a record to fill, the call is only a query: the handler is reported, not run.
    if (info) {
        info->pTarget = this;
        info->pmf = entry->pfn;
        return true;
    }

    auto* notify = static_cast<MAC_NOTIFY*>(extra);
    switch (entry->nSig) {
    case MacSig_vv:
    case MacSig_vv_sel:
        MacHandlerAs<MacThunk_vv>(entry->pfn)(this);
        return true;
    case MacSig_vw:
        MacHandlerAs<MacThunk_vw>(entry->pfn)(this, id);
        return true;
    case MacSig_cmdui: {
        auto* ui = static_cast<CMacCmdUI*>(extra);
        MacHandlerAs<MacThunk_cmdui>(entry->pfn)(this, ui);
        // The handler declined. The flag is reset so that the next target starts afresh.
        if (ui && ui->m_bContinueRouting) {
            ui->m_bContinueRouting = 0;
            return false;
        }
        return true;
    }
    case MacSig_vp:
        MacHandlerAs<MacThunk_vp>(entry->pfn)(this, extra);
        return true;
    case MacSig_notify:
        // Without the notification record there is nothing to hand over.
        if (!notify)
            return false;
        MacHandlerAs<MacThunk_notify>(entry->pfn)(this, static_cast<MacNMHDR*>(notify->pNotify), notify->pResult);
        return true;
    case MacSig_b_p:
        if (!notify)
            return false;
        return MacHandlerAs<MacThunk_b_p>(entry->pfn)(this, notify->pNotify);
    case MacSig_b_pll: {
        auto* rec = notify ? static_cast<MAC_NOTIFY3*>(notify->pNotify) : nullptr;
        if (!rec)
            return false;
        return MacHandlerAs<MacThunk_b_pll>(entry->pfn)(this, rec->pData, rec->nValue1, rec->nValue2);
    }
    default:
        // Window-message signatures are called by the window's own dispatch.
        return true;
    }
}
