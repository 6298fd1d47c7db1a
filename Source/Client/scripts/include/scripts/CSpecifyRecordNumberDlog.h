#pragma once

#include "dialogs/CTNDialog.h"

#include <cstdint>

class TNDocWindow;

// Asks for a record (or request, page, layout) number to go to, from 1 to
// the caller's maximum, or for how many records to omit.
class CSpecifyRecordNumberDlog : public CTNDialog {
public:
    static constexpr uint32_t kGoToTemplate = 1499;
    static constexpr uint32_t kOmitTemplate = 1515;
    enum : int { kNumberEdit = 100, kWhatText = 101, kRangeText = 102 };

    // Go-to mode.
    CSpecifyRecordNumberDlog(const TNDocWindow& window, long long& number, const long long& maximum);
    // Omit mode.
    CSpecifyRecordNumberDlog(const TNDocWindow& window, long long& number);

    bool OnInitDialog() override;
    void OnOK() override;
    bool IsWPF() const override { return false; }

private:
    // The most records that can be omitted: the current one and those after it.
    long long GetOmitMaximum() const;

    const TNDocWindow& m_window;
    long long& m_number;
    long long m_maximum = 0;
    bool m_omit;
};
