#pragma once

#include "framework/CMacMessageMap.h"
#include "framework/CMacObject.h"

// The base of everything that receives commands, control notifications
// and update requests through its class's message map.
class CMacCmdTarget : public CMacObject {
    MAC_DECLARE_DYNAMIC(CMacCmdTarget)

public:
    ~CMacCmdTarget() override = default;

    virtual const MAC_MSGMAP* GetMessageMap() const;
    // Finds the handler of id and code and calls it by its signature; with
    // info given, only reports the handler. code: 0 a command, -1 an update
    // request (extra is the CMacCmdUI), else (message << 16) | notification.
    virtual bool OnCmdMsg(unsigned int id, int code, void* extra, MAC_CMDHANDLERINFO* info);

    // The entry that handles id and code, searching from the object's own
    // class up through its bases; null when none does.
    const MAC_MSGMAP_ENTRY* FindCmdMsg(unsigned int id, int code) const;

    static const MAC_MSGMAP* GetThisMessageMap();

protected:
    CMacCmdTarget() = default;
};
