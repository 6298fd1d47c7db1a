#pragma once

#include "app/AddGuestName.h"

#include "framework/CMacPeriodical.h"
#include "framework/XDialog.h"

#include <functional>
#include <memory>
#include <vector>

class TNAppFileUser;
class XListData;

// The guests of a shared file: asks them to close it and closes by itself
// when the last one has gone.
class CForceSingleDlog : public XDialog {
    MAC_DECLARE_MESSAGE_MAP()
public:
    static constexpr unsigned kTemplate = 1530;
    static constexpr unsigned kTimerID = 125;
    // The poll interval, in ticks of 1/60 second.
    static constexpr unsigned long kTimerTicks = 30;

    // The file's current guests; the engine's host-side list stands behind it.
    using GuestSource = std::function<std::vector<NetGuest>()>;

    CForceSingleDlog(TNAppFileUser& fileUser, GuestSource guests);
    // The guests the file user lists.
    explicit CForceSingleDlog(TNAppFileUser& fileUser);
    static GuestSource EngineGuests(const TNAppFileUser& fileUser);
    ~CForceSingleDlog() override;

    // True when no guest is left.
    bool DoModalForGuests();
    bool OnInitDialog() override;
    void OnTimer(unsigned long id) override;
    void OnOK() override;
    void OnAskButton();
    void RecountUsers(bool redraw);

    int GetShownCount() const { return m_shownCount; }
    XListData* GetListData() const { return m_listData.get(); }
    const CMacPeriodical& GetTimer() const { return m_timer; }
    // The last request the ask button sent, for the engine's lock manager.
    const Vireo::unistring& GetLastRequest() const { return m_lastRequest; }

private:
    size_t GuestCount() const;

    TNAppFileUser& m_fileUser;
    GuestSource m_guests;
    int m_shownCount = 0;
    std::unique_ptr<XListData> m_listData;
    CMacPeriodical m_timer;
    Vireo::unistring m_template;
    Vireo::unistring m_lastRequest;
};
