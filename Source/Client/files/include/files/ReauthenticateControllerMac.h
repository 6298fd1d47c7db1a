#pragma once

#include "cocoa/TNDialogControllerMac.h"

#include <string>

class ReauthenticateModel;

// The re-login dialog: the file's label, account name and password; the
// title bar's document icon tells how the host connection is secured.
class ReauthenticateControllerMac : public TNDialogControllerMac {
    NS_DECLARE_CLASS(ReauthenticateControllerMac)
public:
    static constexpr int kLoginToTag = 10, kUsernameTag = 11, kPasswordTag = 12;

    void setModel(void* model) override;
    void windowDidLoad() override;
    void onLoginButton(NSObject* sender);
    void onCancelButton(NSObject* sender);
    // The proxy icon neither offers a path menu nor drags.
    bool windowShouldPopUpDocumentPathMenu() const { return false; }
    bool windowShouldDragDocument() const { return false; }
    void updateSSLIcon();
    // The image for a connection type: 2 unlocked, 3 locked, else insecure.
    static std::string SSLIconName(int connectionType);

private:
    ReauthenticateModel* m_model = nullptr;
};
