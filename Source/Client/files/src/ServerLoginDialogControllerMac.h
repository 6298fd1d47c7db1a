#pragma once

#include "cocoa/TNDialogControllerMac.h"

class ServerLoginDialogModel;

// The server login: names the host, takes an account name and password or
// the guest account, and says so when a login was refused before.
class ServerLoginDialogControllerMac : public TNDialogControllerMac {
    NS_DECLARE_CLASS(ServerLoginDialogControllerMac)
public:
    static constexpr int kHostTag = 10, kAccountTag = 11, kPasswordTag = 12, kGuestTag = 13, kHintTag = 14;

    void setModel(void* model) override;
    void windowDidLoad() override;
    void onLoginButton(NSObject* sender);
    void onGuestCheck(NSObject* sender);

private:
    ServerLoginDialogModel* m_model = nullptr;
};
