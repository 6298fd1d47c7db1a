#pragma once

#include "app/CAppPrefPage.h"

#include "framework/XWndObserver.h"

// The memory page: how often the engine writes its cache, and the size of
// the file cache.
class CMemoryPrefPage : public CAppPrefPage {
    MAC_DECLARE_DYNAMIC(CMemoryPrefPage)
public:
    static constexpr int32_t kMinCacheK = 64;
    static constexpr int32_t kMaxCacheK = 512;

    CMemoryPrefPage();
    ~CMemoryPrefPage() override;
    Vireo::unistring GetHelpContextID() const override { return u"HID_APPPREFS_MEMORY"; }
    bool OnInitDialog() override;
    void OnDestroy() override;
    void DoDataExchange(CMacDataExchange* exchange) override;

private:
    XRadioObserver m_radioObserver;
};
