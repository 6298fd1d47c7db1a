/*
 * Checks the shared calendar controller: where days fall in the month grid, how the selection
 * moves inside a date range, and when the callback fires. The fixture drops any shared controller
 * before and after each test and sets today to 21 December 2026, so results depend neither on the
 * clock nor on settings left by another test. The tests select a date, then read grid cells or the
 * selection back.
 */
#include "browse/TNCalendarController.h"

#include <gtest/gtest.h>

namespace {

class CalendarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TNCalendarController::releaseShared();
        CalendarInit();
        c = TNCalendarController::sharedController();
        ASSERT_NE(c, nullptr);
        c->setToday(TNCalendarController::DayOf(2026, 12, 21));
    }
    void TearDown() override { TNCalendarController::releaseShared(); }
    TNCalendarController* c = nullptr;
};

TEST_F(CalendarTest, TheFirstOfTheMonthSitsUnderItsWeekday)
{
    struct Case {
        int year, month, firstDay;
        int row, column;
    };
    // A month whose days would fill exactly four rows starts in row 1. February 2026 begins on a
    // Sunday and has 28 days, so January days take row 0; the 29 days of February 2004 need a
    // fifth row and start in row 0.
    const Case cases[] = {
        { 2026, 11, 0, 0, 0 }, // 1 November 2026 is a Sunday
        { 2026, 11, 1, 0, 6 }, // with Monday first it is the seventh cell
        { 2026, 12, 0, 0, 2 }, // a Tuesday
        { 2026, 2, 0, 1, 0 },  // common-year February on the first weekday: second row
        { 2004, 2, 0, 0, 0 },  // a leap year's stays in the first row
    };
    for (const Case& k : cases) {
        c->setFirstDayOfWeek(k.firstDay);
        c->setSelectedDay(k.year, k.month, 10);
        const auto& cell = c->cell(k.row, k.column);
        EXPECT_EQ(cell.title, 1) << k.year << "-" << k.month;
        EXPECT_EQ(cell.tag, 0) << k.year << "-" << k.month;
        EXPECT_FALSE(cell.grey);
        if (k.row > 0 || k.column > 0) {
            EXPECT_TRUE(c->cell(0, 0).grey) << "days of the month before are grey";
        }
    }
    // The last case left 0 as the first weekday, so 0 is the value kept.
    c->setFirstDayOfWeek(7);
    EXPECT_EQ(c->firstDayOfWeek(), 0) << "a weekday past Saturday is ignored";
    c->setSelectedDay(2026, 12, 10);
    EXPECT_TRUE(c->cell(1, 4).on) << "the selected day";
    EXPECT_TRUE(c->cell(3, 1).bold) << "today";
}

TEST_F(CalendarTest, MovesByMonthsYearsAndDaysInsideTheRange)
{
    c->setRange(1, 1, 1, 4000, 12, 31);
    c->setSelectedDay(2026, 12, 15);
    EXPECT_EQ(c->monthMenu()[5].tag, 12);
    EXPECT_EQ(c->monthMenu()[6].tag, 1);
    c->changeMonth(1);
    int y, m, d;
    ASSERT_TRUE(c->selectedDay(y, m, d));
    EXPECT_EQ((std::array<int, 3> { y, m, d }), (std::array<int, 3> { 2027, 1, 15 })) << "January after December is forward";
    c->setSelectedDay(2026, 2, 10);
    c->selectLastDayOfMonth();
    c->selectedDay(y, m, d);
    EXPECT_EQ(d, 28);
    c->setSelectedDay(2024, 1, 31);
    c->selectLastDayOfMonth();
    c->selectedDay(y, m, d);
    EXPECT_EQ((std::array<int, 2> { m, d }), (std::array<int, 2> { 1, 31 }));

    c->setSelectedDay(1, 1, 5);
    EXPECT_FALSE(c->prevMonthEnabled()) << "nothing before year 1";
    EXPECT_TRUE(c->nextMonthEnabled());
    // Ten days back from 5 January would be 26 December of the year before; the move is dropped
    // whole, not cut short at 1 January.
    c->setSelectedDayByAdding(0, 0, -10);
    c->selectedDay(y, m, d);
    EXPECT_EQ((std::array<int, 3> { y, m, d }), (std::array<int, 3> { 1, 1, 5 })) << "a move out of the range is ignored";
    c->setSelectedDay(4000, 12, 30);
    c->setSelectedDayByAdding(0, 0, 1);
    c->selectedDay(y, m, d);
    EXPECT_EQ(d, 31);
    EXPECT_FALSE(c->nextMonthEnabled());
}

TEST_F(CalendarTest, ChoosingADayCallsBack)
{
    int calls = 0;
    // The address of calls comes back as refcon. The setSelectedDay below adds nothing to the
    // count; the two choices do, hence 2.
    c->setCallback([](void* refcon) { ++*static_cast<int*>(refcon); }, &calls);
    c->setSelectedDay(2026, 12, 1);
    c->choseDay(2, 3);
    int y, m, d;
    c->selectedDay(y, m, d);
    EXPECT_EQ(d, c->cell(2, 3).title);
    c->choseToday();
    c->selectedDay(y, m, d);
    EXPECT_EQ(d, 21);
    EXPECT_EQ(calls, 2);
}

}
