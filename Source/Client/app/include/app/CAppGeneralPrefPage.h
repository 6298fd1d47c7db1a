#pragma once

#include "app/CAppPrefPage.h"

// The general page: the user name and text drag and drop.
class CAppGeneralPrefPage : public CAppPrefPage {
    MAC_DECLARE_DYNAMIC(CAppGeneralPrefPage)
    MAC_DECLARE_MESSAGE_MAP()
public:
    enum : uint16_t { kUseUserName = 0x0008, kDragText = 0x0080, kReadMask = 0xF767 };
    static constexpr size_t kMaxUserName = 31;

    CAppGeneralPrefPage() : CAppPrefPage(1701) {}
    Vireo::unistring GetHelpContextID() const override { return u"HID_APPPREFS_GENERAL"; }
    bool OnInitDialog() override;
    void DoDataExchange(CMacDataExchange* exchange) override;
    void OnRadioHit(uint32_t id);
    // Forgets every saved dialog frame, divider and column width, when confirmed.
    void OnResetHit();
};
