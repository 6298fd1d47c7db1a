/*
 * Keeps the state of a month calendar popup as day numbers and works out what its window shows.
 * refreshCalendar derives the 42 day cells, the month menu and the arrow states from the shown
 * month, the selection and the range, and the window's view reads the results. Clicks come back
 * through choseDay, choseToday, changeMonth and changeYear, the first two reporting to the
 * callback. The Calendar functions at the end work on one shared controller, so CalendarInit has
 * to come first: without it the setters do nothing and the getters yield zeros.
 */
#include "browse/TNCalendarController.h"

#include "browse/TNCalendarWindow.h"

#include "framework/ScreenConversions.h"

#include "Stratum/DBData.h"

#include <algorithm>
#include <chrono>
#include <memory>

namespace {

std::unique_ptr<TNCalendarController>& Shared()
{
    static std::unique_ptr<TNCalendarController> controller;
    return controller;
}

// Goes through year, month and day so that the result counts from the same origin as every DayOf
// number, whatever epoch the clock uses.
int64_t Today()
{
    const auto days = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
    const std::chrono::year_month_day ymd { days };
    return TNCalendarController::DayOf(int(ymd.year()), int(unsigned(ymd.month())), int(unsigned(ymd.day())));
}

void Parts(int64_t day, int& y, int& m, int& d) { Vireo::DBData::DateParts(day, y, m, d); }

// The first day of the month after.
int64_t AddMonthStart(int y, int m) { return m == 12 ? Vireo::DBData::DayNumber(y + 1, 1, 1) : Vireo::DBData::DayNumber(y, m + 1, 1); }

}

TNCalendarController::TNCalendarController() : m_today(Today())
{
    // Only the month is set here; the cells are filled by refreshCalendar, which displayWindow
    // reaches before it shows the window.
    setCurrentMonth(m_today);
    m_window = NSRef<TNCalendarWindow>(new TNCalendarWindow(*this));
}

TNCalendarController::~TNCalendarController()
{
    if (m_window)
        m_window->orderOut();
}

void TNCalendarController::displayWindow(double x, double y)
{
    loadLocalizedDateFormat();
    m_shown = true;
    if (!m_window)
        return;
    const CGRect frame = m_window->frame();
    // A window frame's origin is its bottom left corner, so the height is subtracted to put the
    // top edge at the flipped y.
    m_window->setFrame(CGRectMake(x, double(FlipScreenY(float(y))) - frame.size.height, frame.size.width,
        frame.size.height));
    m_window->setViewsNeedDisplay(true);
    m_window->orderFront();
}

void TNCalendarController::closeWindow()
{
    m_shown = false;
    if (m_window)
        m_window->orderOut();
}

// Null before CalendarInit and again after releaseShared, so callers have to check.
TNCalendarController* TNCalendarController::sharedController() { return Shared().get(); }

void TNCalendarController::releaseShared() { Shared().reset(); }

int64_t TNCalendarController::DayOf(int year, int month, int day) { return Vireo::DBData::DayNumber(year, month, day); }

// The remainder of a negative number is negative in C++, so 7 is added and the remainder taken
// again: -3 becomes 4, and the result stays within 0 to 6.
int TNCalendarController::Weekday(int64_t day) { return int(((day + 1721426) % 7 + 7) % 7); }

bool TNCalendarController::IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int64_t TNCalendarController::AddToDay(int64_t day, int years, int months, int days)
{
    int y, m, d;
    Parts(day, y, m, d);
    // Months are counted from zero across years, so carrying needs no special case: November 2023
    // plus 3 months is 2023 * 12 + 10 + 3 = 24289, which divides into year 2024 and remainder 1,
    // February.
    int total = (y + years) * 12 + (m - 1) + months;
    const int ny = total / 12, nm = total % 12 + 1;
    // A day past the end of the new month is its last day: the 31st plus
    // a month must not run into the month after.
    const int64_t first = DayOf(ny, nm, 1);
    const int length = int(AddMonthStart(ny, nm) - first);
    // Days are added after the clamp and may cross into another month: in a common year 31 January
    // plus one month and one day is 28 February, then 1 March.
    return first + (std::min(d, length) - 1) + days;
}

void TNCalendarController::setFirstDayOfWeek(int day)
{
    // Other values are ignored; refreshCalendar relies on 0 to 6 when it corrects its offset by a
    // single week.
    if (day < 0 || day > 6)
        return;
    m_firstDayOfWeek = day;
    refreshCalendar();
}

void TNCalendarController::setRange(int minYear, int minMonth, int minDay, int maxYear, int maxMonth, int maxDay)
{
    m_min = DayOf(minYear, minMonth, minDay);
    m_max = DayOf(maxYear, maxMonth, maxDay);
    refreshCalendar();
}

void TNCalendarController::loadLocalizedDateFormat() { refreshCalendar(); }

bool TNCalendarController::InRange(int64_t day) const
{
    // A bound that is not set does not limit, and both bounds are themselves in range.
    return !(m_min && day < *m_min) && !(m_max && day > *m_max);
}

void TNCalendarController::setCurrentMonth(int64_t day)
{
    int y, m, d;
    Parts(day, y, m, d);
    m_currentMonth = DayOf(y, m, 1);
}

void TNCalendarController::refreshCalendar()
{
    int year, month, d;
    Parts(m_currentMonth, year, month, d);
    // The offset of the top left cell from the first of the month, brought to 0 or below so that
    // the first falls in the top row. With weeks starting on 1 and a month starting on weekday 0,
    // o is 1, then -6, and the first lands in column 6.
    int o = m_firstDayOfWeek - Weekday(m_currentMonth);
    if (o > 0)
        o -= 7;
    // A common year's February that starts in the first column would fill
    // only four rows; it starts in the second.
    if (month == 2 && !IsLeapYear(year) && o == 0)
        o -= 7;
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 7; ++c) {
            Cell& cell = m_cells[size_t(r * 7 + c)];
            cell.tag = o + 7 * r + c;
            cell.day = m_currentMonth + cell.tag;
            int cy, cm, cd;
            Parts(cell.day, cy, cm, cd);
            cell.title = cd;
            cell.on = m_selected && *m_selected == cell.day;
            cell.grey = cm != month;
            cell.bold = cell.day == m_today;
            // Until both bounds are set, the enabled flags keep the value they had.
            if (m_min && m_max)
                cell.enabled = InRange(cell.day);
        }
    // The menu lists five months before the current one and six after.
    for (int i = 0; i < 12; ++i) {
        MonthItem& item = m_months[size_t(i)];
        // The 24 keeps the sum positive before the remainder: for January and i = 0 it is 19,
        // which gives 7 and so tag 8, August.
        item.tag = (month - 1 + i - 5 + 24) % 12 + 1;
        item.on = i == 5;
        if (m_min && m_max) {
            // A month can be picked only if it lies wholly within the range, from its first day to
            // its last.
            const int64_t first = AddToDay(m_currentMonth, 0, i - 5, 0);
            const int64_t last = AddToDay(first, 0, 1, -1);
            item.enabled = first >= *m_min && last <= *m_max;
        }
    }
    // The arrows need just one reachable day: the last day of the month before, or the first of
    // the month after.
    m_prevEnabled = !(m_min && m_max) || m_currentMonth - 1 >= *m_min;
    m_nextEnabled = !(m_min && m_max) || AddToDay(m_currentMonth, 0, 1, 0) <= *m_max;
}

void TNCalendarController::setSelectedDay(int year, int month, int day)
{
    m_selected = DayOf(year, month, day);
    setCurrentMonth(*m_selected);
    refreshCalendar();
}

bool TNCalendarController::selectedDay(int& year, int& month, int& day) const
{
    if (!m_selected)
        return false;
    Parts(*m_selected, year, month, day);
    return true;
}

void TNCalendarController::setSelectedDayByAdding(int years, int months, int days)
{
    if (!m_selected || (years == 0 && months == 0 && days == 0))
        return;
    // The step is all or nothing: a result outside the range leaves the selection and the shown
    // month as they were.
    const int64_t day = AddToDay(*m_selected, years, months, days);
    if (!InRange(day))
        return;
    m_selected = day;
    setCurrentMonth(day);
    refreshCalendar();
}

void TNCalendarController::selectLastDayOfMonth()
{
    if (!m_selected)
        return;
    // Subtracting its own day of the month from a date in the next month gives the last day of
    // this one. 31 January moves to 28 February, and 28 days back is 31 January.
    const int64_t next = AddToDay(*m_selected, 0, 1, 0);
    int y, m, d;
    Parts(next, y, m, d);
    m_selected = next - d;
    setCurrentMonth(*m_selected);
    refreshCalendar();
}

void TNCalendarController::changeYear(int year)
{
    int y, m, d;
    Parts(m_currentMonth, y, m, d);
    setSelectedDayByAdding(year - y, 0, 0);
}

void TNCalendarController::changeMonth(int tag)
{
    int y, m, d;
    Parts(m_currentMonth, y, m, d);
    // The menu gives only a month number, so the year follows from the distance, folded into -5 to
    // 6 to match the menu's span. From January, tag 8 is 7 ahead and becomes -5, last year's
    // August; from December, tag 6 is -6 and becomes 6, next year's June.
    int delta = tag - m;
    if (delta == 0)
        return;
    if (delta <= -6)
        delta += 12;
    else if (delta > 6)
        delta -= 12;
    setSelectedDayByAdding(0, delta, 0);
}

void TNCalendarController::choseDay(int row, int column)
{
    // The cell's tag is its offset in days from the first of the shown month, negative for the
    // days before it.
    m_selected = m_currentMonth + cell(row, column).tag;
    if (m_callback)
        m_callback(m_refcon);
}

void TNCalendarController::choseToday()
{
    m_selected = m_today;
    if (m_callback)
        m_callback(m_refcon);
}

void CalendarInit()
{
    // A repeated call keeps the existing controller with its selection, range and callback.
    if (!Shared())
        Shared().reset(new TNCalendarController());
}

void CalendarSetFirstDayOfWeek(int day)
{
    if (auto* c = TNCalendarController::sharedController())
        c->setFirstDayOfWeek(day);
}

void CalendarSetRange(int minYear, int minMonth, int minDay, int maxYear, int maxMonth, int maxDay)
{
    if (auto* c = TNCalendarController::sharedController())
        c->setRange(minYear, minMonth, minDay, maxYear, maxMonth, maxDay);
}

void CalendarSetCallback(TNCalendarController::Callback callback, void* refcon)
{
    if (auto* c = TNCalendarController::sharedController())
        c->setCallback(callback, refcon);
}

void CalendarGetWindowSize(float& width, float& height)
{
    TNCalendarController* c = TNCalendarController::sharedController();
    const CGRect frame = c && c->window() ? c->window()->frame() : CGRect {};
    width = float(frame.size.width);
    height = float(frame.size.height);
}

void CalendarDisplayWindow(double x, double y)
{
    if (auto* c = TNCalendarController::sharedController())
        c->displayWindow(x, y);
}

void CalendarCloseWindow()
{
    if (auto* c = TNCalendarController::sharedController())
        c->closeWindow();
}

void CalendarSetSelectedDay(int year, int month, int day)
{
    if (auto* c = TNCalendarController::sharedController())
        c->setSelectedDay(year, month, day);
}

void CalendarGetSelectedDay(int& year, int& month, int& day)
{
    // Zeroed first, because selectedDay leaves its arguments untouched when nothing is selected; a
    // day of 0 therefore means no selection.
    year = month = day = 0;
    if (auto* c = TNCalendarController::sharedController())
        c->selectedDay(year, month, day);
}

void CalendarAddToSelectedDay(int years, int months, int days)
{
    if (auto* c = TNCalendarController::sharedController())
        c->setSelectedDayByAdding(years, months, days);
}

void CalendarSelectLastDayOfMonth()
{
    if (auto* c = TNCalendarController::sharedController())
        c->selectLastDayOfMonth();
}
