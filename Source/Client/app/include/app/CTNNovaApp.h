#pragma once

#include "framework/XApp.h"

// The desktop client's application object.
class CTNNovaApp : public XApp {
    MAC_DECLARE_DYNAMIC(CTNNovaApp)
    MAC_DECLARE_MESSAGE_MAP()

public:
    CTNNovaApp() = default;
    ~CTNNovaApp() override = default;

    bool InitInstance() override;
    void ShowHelpFor(const Vireo::unistring& helpContext) const override;
    void KludgeUpdateDisplayForTableView() override {}
    TNAppSession* GetSession() override { return nullptr; }
};
