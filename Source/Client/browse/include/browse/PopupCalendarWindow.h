#pragma once

#include "browse/PopupWindow.h"

#include "Stratum/DBData.h"

class ActiveObject;
class CMacKeyDownEvent;

// The drop-down calendar of a date or timestamp field over the shared
// calendar panel: opens on the field's date (today when it has none), moves
// the selected day with the keys, and at the next idle pass writes the
// chosen day into the field, a timestamp keeping its time of day.
class PopupCalendarWindow : public PopupWindow {
public:
    explicit PopupCalendarWindow(ActiveObject& active);
    ~PopupCalendarWindow() override;

    void Open(const Vireo::CoordRect& rect, bool animate) override;
    void Close(bool animate) override;
    bool ApplyData() override;
    bool IsWindowOpen() const override { return m_open; }
    FieldMovement GetFieldMovement() const override { return m_movement; }
    void SetFieldMovement(FieldMovement movement) override { m_movement = movement; }
    std::unique_ptr<CMacKeyDownEvent> GrabLastKeyDown() override { return std::move(m_pendingKey); }

    // Page Up and Down a month (a year with Control), Home and End the
    // first and last day of the month, Left and Right a day, Up and Down a
    // week; Return and Enter take the day, Escape, Delete and Tab drop it.
    bool HandleKeyDown(const CMacKeyDownEvent& event);
    // Asks the active object to take (or drop) the day at its next idle
    // pass; while a script blocks the user it beeps.
    void ClosePopupWindow(bool abandon, bool moveNext);
    // Where a window of the rectangle's size goes against the field: by
    // the field text's alignment, below it with the gap, else above, kept
    // on the screen. All from the top left.
    static Vireo::CoordRect CalculatePopupLocation(const Vireo::CoordRect& rect, const Vireo::CoordRect& screen,
        const Vireo::CoordRect& field, int32_t alignment, double offset, double gap);
    void ApplyDateTime(int year, int month, int day);
    const Vireo::CoordRect& GetPlace() const { return m_place; }

private:
    static void DayChosen(void* refcon);
    bool IsUserInputBlocked() const;
    void KeepPendingKey(const CMacKeyDownEvent& event);

    ActiveObject& m_active;
    Vireo::DBData m_value;
    bool m_open = false;
    bool m_abandon = false;
    FieldMovement m_movement = kStayInField;
    std::unique_ptr<CMacKeyDownEvent> m_pendingKey;
    Vireo::CoordRect m_place;
};
