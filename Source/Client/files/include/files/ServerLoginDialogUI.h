#pragma once

#include "cocoa/ModalDialogUI.h"

#include "Plinth/unistring.h"
#include "Plinth/unistringSecure.h"

#include <memory>

class ServerLoginDialogModel;

// The login a host asks for before it lists its files.
class ServerLoginDialogUI : public virtual ModalDialogUI {
public:
    ~ServerLoginDialogUI() override = default;
    static std::unique_ptr<ServerLoginDialogUI> Create(ServerLoginDialogModel& model);
    // True on OK: the caller logs in with the account and password, or as
    // guest when guest is set.
    static bool OpenServerLoginDialogDialog(Vireo::unistring& accountName, Vireo::unistringSecure& password,
        const Vireo::unistring& host, bool& guest, bool firstAttempt, int connectionType,
        const Vireo::unistring& defaultAccount = {});
};
