#pragma once

#include "browse/PopupWindow.h"

class ActiveObject;
class CMacKeyDownEvent;

// The drop-down calendar of a date field over the shared calendar panel:
// opens on the field's date (today when it has none), moves the selected
// day with the keys, and writes the chosen day into the field.
class PopupCalendarWindow : public PopupWindow {
public:
    explicit PopupCalendarWindow(ActiveObject& active);
    ~PopupCalendarWindow() override;

    void Open(const Vireo::CoordRect& rect, bool animate) override;
    void Close(bool animate) override;
    bool ApplyData() override;
    bool IsWindowOpen() const override { return m_open; }
    // Page Up and Down a month (a year with Control), Home and End the
    // first and last day of the month, Left and Right a day, Up and Down a week.
    bool HandleKeyDown(const CMacKeyDownEvent& event);
    const Vireo::CoordRect& GetPlace() const { return m_place; }

private:
    static void DayChosen(void* refcon);

    ActiveObject& m_active;
    int m_year = 0, m_month = 0, m_day = 0;
    bool m_open = false;
    Vireo::CoordRect m_place;
};
