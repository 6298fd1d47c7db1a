#pragma once

#include "AppKit/NSObject.h"

#include <array>
#include <cstdint>
#include <optional>

// The shared calendar panel of drop-down calendars: a grid of 6 by 7 days
// from the configured first weekday, the month menu, the month arrows and
// the selected day, within an optional range. Days are day numbers (1 is
// 1 January 1) in the local calendar; weekdays count from 0, Sunday.
class TNCalendarWindow;

class TNCalendarController {
public:
    struct Cell {
        int64_t day = 0;
        int title = 0;
        // Offset from the first of the month shown.
        int tag = 0;
        bool on = false;
        bool grey = false;
        bool bold = false;
        bool enabled = true;
    };
    struct MonthItem {
        int tag = 0;
        bool on = false;
        bool enabled = true;
    };
    using Callback = void (*)(void* refcon);

    ~TNCalendarController();
    static TNCalendarController* sharedController();
    // Forgets the shared controller (at quit, and between tests).
    static void releaseShared();

    static int64_t DayOf(int year, int month, int day);
    static int Weekday(int64_t day);
    static bool IsLeapYear(int year);
    // The date plus years and months (kept inside the new month), then days.
    static int64_t AddToDay(int64_t day, int years, int months, int days);

    void setFirstDayOfWeek(int day);
    int firstDayOfWeek() const { return m_firstDayOfWeek; }
    void setRange(int minYear, int minMonth, int minDay, int maxYear, int maxMonth, int maxDay);
    void setCallback(Callback callback, void* refcon) { m_callback = callback; m_refcon = refcon; }
    void* callbackRefcon() const { return m_refcon; }
    // The day today is; a test sets it, otherwise the clock's.
    void setToday(int64_t day) { m_today = day; }
    void loadLocalizedDateFormat();

    void setSelectedDay(int year, int month, int day);
    bool selectedDay(int& year, int& month, int& day) const;
    void setSelectedDayByAdding(int years, int months, int days);
    void selectLastDayOfMonth();

    // The panel's controls.
    void changeYear(int year);
    void changeMonth(int tag);
    void nextMonth() { setSelectedDayByAdding(0, 1, 0); }
    void prevMonth() { setSelectedDayByAdding(0, -1, 0); }
    void choseDay(int row, int column);
    void choseToday();

    // Shows the panel with its top-left corner at x, y (screen coordinates
    // from the top left).
    void displayWindow(double x, double y);
    void closeWindow();
    bool isShown() const { return m_shown; }
    TNCalendarWindow* window() const { return m_window.get(); }
    int64_t today() const { return m_today; }

    const Cell& cell(int row, int column) const { return m_cells[size_t(row * 7 + column)]; }
    const std::array<MonthItem, 12>& monthMenu() const { return m_months; }
    bool prevMonthEnabled() const { return m_prevEnabled; }
    bool nextMonthEnabled() const { return m_nextEnabled; }
    int64_t currentMonth() const { return m_currentMonth; }

private:
    friend void CalendarInit();
    TNCalendarController();
    void setCurrentMonth(int64_t day);
    void refreshCalendar();
    bool InRange(int64_t day) const;

    int m_firstDayOfWeek = 0;
    Callback m_callback = nullptr;
    void* m_refcon = nullptr;
    int64_t m_currentMonth = 0;
    int64_t m_today = 0;
    std::optional<int64_t> m_selected;
    std::optional<int64_t> m_min, m_max;
    std::array<Cell, 42> m_cells {};
    std::array<MonthItem, 12> m_months {};
    bool m_prevEnabled = true;
    bool m_nextEnabled = true;
    bool m_shown = false;
    NSRef<TNCalendarWindow> m_window;
};

// The calendar's flat interface, over the shared controller.
void CalendarInit();
void CalendarSetFirstDayOfWeek(int day);
void CalendarSetRange(int minYear, int minMonth, int minDay, int maxYear, int maxMonth, int maxDay);
void CalendarSetCallback(TNCalendarController::Callback callback, void* refcon);
void CalendarGetWindowSize(float& width, float& height);
void CalendarDisplayWindow(double x, double y);
void CalendarCloseWindow();
void CalendarSetSelectedDay(int year, int month, int day);
void CalendarGetSelectedDay(int& year, int& month, int& day);
void CalendarAddToSelectedDay(int years, int months, int days);
void CalendarSelectLastDayOfMonth();
