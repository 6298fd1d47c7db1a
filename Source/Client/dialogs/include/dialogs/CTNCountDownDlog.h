#pragma once

#include "dialogs/CTNDialog.h"
#include "framework/CMacPeriodical.h"

// A dialog that ends itself with its end code once its delay (in ticks of
// 1/60 second) has passed, unless the user ends it first.
class CTNCountDownDlog : public CTNDialog {
public:
    static constexpr unsigned kTimerID = 1;

    CTNCountDownDlog(uint32_t templateID, unsigned long delay, signed char flag, int endCode, XModel* model = nullptr,
        CMacWnd* parent = nullptr, signed char suspendUpdates = 0);
    ~CTNCountDownDlog() override;

    bool OnInitDialog() override;
    void OnTimer(unsigned long id) override;
    void OnDestroy() override;

    unsigned long GetDelay() const { return m_delay; }
    int GetEndCode() const { return m_endCode; }
    const CMacPeriodical& GetTimer() const { return m_timer; }

protected:
    // Subclasses run timers of their own beside the count-down.
    CMacPeriodical& CountDownTimer() { return m_timer; }

private:
    unsigned long m_delay;
    int m_endCode;
    CMacPeriodical m_timer;
};
