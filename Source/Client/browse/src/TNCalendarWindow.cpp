/*
 * Draws the calendar popup and turns clicks into calls on its controller, which holds the dates
 * and flags shown. mouseDown asks HitTest which part was hit, calls the matching controller method
 * and then marks the window for redrawing, and drawRect reads the new state back. Drawing and hit
 * testing share one layout with y growing upwards: title and arrows at the top, then weekday
 * names, six rows of days, and the today button and year stepper at the bottom. A change to the
 * geometry of one has to be made in the other.
 */
#include "browse/TNCalendarWindow.h"

#include "browse/TNCalendarController.h"

#include "framework/XResString.h"

#include "AppKit/NSDrawing.h"
#include "AppKit/NSEvent.h"
#include "AppKit/NSPopUpButtonCell.h"
#include "Plinth/LocaleType.h"
#include "Stratum/DBData.h"

#include <string>
#include <vector>

NS_DEFINE_CLASS(TNCalendarContentView, NSView, nullptr)
NS_DEFINE_CLASS(TNCalendarWindow, NSWindow, nullptr)

namespace {

// kStrings selects the group of strings and the others a text within it. The weekday and month
// texts each hold all their names, which Word splits.
constexpr int16_t kStrings = 329, kWeekdayNames = 2985, kMonthNames = 2986, kTodayTitle = 2987;

// The n-th word (from 0) of a resource text of space-separated words.
std::string Word(int16_t index, int n)
{
    // In "Jan Feb Mar" with n = 1, the first space is at 3, so from becomes 4 and the next space
    // at 7 gives a length of 3, "Feb". Too few words give an empty string.
    const std::string all = XGetResString(kStrings, index).ToUTF8();
    size_t from = 0;
    for (int i = 0; i < n; ++i) {
        from = all.find(' ', from);
        if (from == std::string::npos)
            return {};
        ++from;
    }
    // After the last word find returns npos; the length is then far too large, and substr cuts it
    // at the end of the text.
    return all.substr(from, all.find(' ', from) - from);
}

// The n-th of the system locale's names, else the n-th word of the resource text.
std::string Name(const std::vector<std::string>& names, int16_t fallback, int n)
{
    return size_t(n) < names.size() ? names[size_t(n)] : Word(fallback, n);
}

bool Inside(CGRect r, CGPoint p)
{
    // The left and bottom edges belong to the rectangle and the right and top ones do not, so two
    // rectangles that share an edge never both claim a point.
    return p.x >= r.origin.x && p.x < r.origin.x + r.size.width && p.y >= r.origin.y && p.y < r.origin.y + r.size.height;
}

int ShownYear(const TNCalendarController& controller)
{
    int year = 0, month = 0, day = 0;
    Vireo::DBData::DateParts(controller.currentMonth(), year, month, day);
    return year;
}

}

TNCalendarContentView::TNCalendarContentView(TNCalendarController& controller)
    : NSView(CGRectMake(0, 0, kWidth, kHeight))
    , m_controller(controller)
{
}

CGPoint TNCalendarContentView::CellCentre(int row, int column) const
{
    const double top = kHeight - kTitleHeight - kWeekdayHeight;
    // Row 0 is the top row, so y falls as the row number grows.
    return CGPointMake(column * kCellWidth + kCellWidth / 2, top - row * kCellHeight - kCellHeight / 2);
}

CGRect TNCalendarContentView::TitleFrame() const
{
    // Leaves one cell width free on either side for the arrows that drawRect puts there.
    return CGRectMake(kCellWidth, kHeight - kTitleHeight, kWidth - 2 * kCellWidth, kTitleHeight);
}

// Starts 4 from the left and ends 6 plus the stepper's width from the right, which leaves a gap of
// 2 before the stepper.
CGRect TNCalendarContentView::TodayFrame() const { return CGRectMake(4, 2, kWidth - 10 - kStepperWidth, kTodayHeight - 4); }

CGRect TNCalendarContentView::StepperFrame() const
{
    return CGRectMake(kWidth - 4 - kStepperWidth, 2, kStepperWidth, kTodayHeight - 4);
}

// Tests the bands from the outside in: title, bottom strip, weekday names, then the grid. Row and
// column stay -1 unless the point reaches the grid, and they are meaningful to the caller only
// with kDay.
TNCalendarContentView::Hit TNCalendarContentView::HitTest(CGPoint p, int& row, int& column) const
{
    row = column = -1;
    if (p.x < 0 || p.x >= kWidth || p.y < 0 || p.y >= kHeight)
        return kNothing;
    if (p.y >= kHeight - kTitleHeight) {
        // A disabled arrow counts as nothing, so the controller's enabled flags are enforced here
        // before a click gets through.
        if (p.x < kCellWidth)
            return m_controller.prevMonthEnabled() ? kPrevMonth : kNothing;
        if (p.x >= kWidth - kCellWidth)
            return m_controller.nextMonthEnabled() ? kNextMonth : kNothing;
        return kMonthMenu;
    }
    if (p.y < kTodayHeight) {
        const CGRect stepper = StepperFrame();
        if (Inside(stepper, p))
            return p.y >= stepper.origin.y + stepper.size.height / 2 ? kYearUp : kYearDown;
        return Inside(TodayFrame(), p) ? kToday : kNothing;
    }
    const double top = kHeight - kTitleHeight - kWeekdayHeight;
    if (p.y >= top)
        return kNothing;
    // The point is below top by now, so the quotient is not negative, and the cast rounds down to
    // the row.
    row = int((top - p.y) / kCellHeight);
    column = int(p.x / kCellWidth);
    // The limits are tested before the cell is looked up, which keeps the lookup within the 6 by 7
    // grid. Disabled days cannot be chosen.
    if (row > 5 || column > 6 || !m_controller.cell(row, column).enabled)
        return kNothing;
    return kDay;
}

void TNCalendarContentView::mouseDown(NSEvent& event)
{
    int row = 0, column = 0;
    switch (HitTest(convertPointFromWindow(event.locationInWindow()), row, column)) {
    case kPrevMonth: m_controller.prevMonth(); break;
    case kNextMonth: m_controller.nextMonth(); break;
    case kMonthMenu: PopUpMonthMenu(); break;
    case kDay: m_controller.choseDay(row, column); break;
    case kToday: m_controller.choseToday(); break;
    // changeYear takes a full year and subtracts the shown one, so this moves the selection by
    // exactly one year; 29 February becomes 28 February in a common year.
    case kYearUp: m_controller.changeYear(ShownYear(m_controller) + 1); break;
    case kYearDown: m_controller.changeYear(ShownYear(m_controller) - 1); break;
    case kNothing: break;
    }
    // Asked for after the action, so the redraw picks up whatever state it left.
    if (NSWindow* w = window())
        w->setViewsNeedDisplay(true);
}

void TNCalendarContentView::PopUpMonthMenu()
{
    const std::vector<std::string> names = Vireo::Locale::GetShortMonthNames(Vireo::Locale::kSystem);
    auto menu = NSRef<NSMenu>(new NSMenu);
    for (const TNCalendarController::MonthItem& month : m_controller.monthMenu()) {
        auto item = NSRef<NSMenuItem>(new NSMenuItem(Name(names, kMonthNames, month.tag - 1), nullptr, ""));
        // The tag carries the month number, as an item's position does not: the list starts five
        // months before the shown month.
        item->setTag(month.tag);
        item->setEnabled(month.enabled);
        item->setState(month.on ? 1 : 0);
        menu->addItem(item);
    }
    NSPopUpButtonCell cell;
    cell.setMenu(menu);
    cell.performClickWithFrameInView(TitleFrame(), this);
    // Read once the popup has returned. Without an item there is no change, and changeMonth
    // ignores the month already shown.
    if (NSMenuItem* chosen = menu->itemAtIndex(cell.indexOfSelectedItem()))
        m_controller.changeMonth(int(chosen->tag()));
}

void TNCalendarContentView::drawRect(CGContext& context, CGRect)
{
    context.SetRGBFillColor(1, 1, 1);
    context.FillRect(bounds());
    context.SetRGBStrokeColor(0.5, 0.5, 0.5);
    context.SetLineWidth(1);
    // Half a unit in from the edge, a line of width 1 covers exactly the outermost pixels instead
    // of straddling the boundary.
    context.StrokeRect(CGRectMake(0.5, 0.5, kWidth - 1, kHeight - 1));

    int year = 0, month = 0, day = 0;
    Vireo::DBData::DateParts(m_controller.currentMonth(), year, month, day);
    const double titleY = kHeight - kTitleHeight;
    NSDrawText(context,
        Name(Vireo::Locale::GetMonthNames(Vireo::Locale::kSystem), kMonthNames, month - 1) + " " + std::to_string(year),
        TitleFrame(), 12, true);
    NSDrawText(context, "<", CGRectMake(0, titleY, kCellWidth, kTitleHeight), 12, true,
        m_controller.prevMonthEnabled() ? 0 : 0.6);
    NSDrawText(context, ">", CGRectMake(kWidth - kCellWidth, titleY, kCellWidth, kTitleHeight), 12, true,
        m_controller.nextMonthEnabled() ? 0 : 0.6);

    const double weekdayY = titleY - kWeekdayHeight;
    const std::vector<std::string> weekdays = Vireo::Locale::GetShortWeekdayNames(Vireo::Locale::kSystem);
    // Rotates the names to the chosen first day, matching the columns refreshCalendar lays out:
    // with 1 as first day, column 6 takes name 7 % 7 = 0.
    for (int c = 0; c < 7; ++c)
        NSDrawText(context, Name(weekdays, kWeekdayNames, (c + m_controller.firstDayOfWeek()) % 7),
            CGRectMake(c * kCellWidth, weekdayY, kCellWidth, kWeekdayHeight), 10, true, 0.4);

    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 7; ++c) {
            const TNCalendarController::Cell& cell = m_controller.cell(r, c);
            // Row r hangs below the weekday names, so its bottom edge is r + 1 cell heights down.
            const CGRect frame = CGRectMake(c * kCellWidth, weekdayY - (r + 1) * kCellHeight, kCellWidth, kCellHeight);
            if (cell.on) {
                context.SetRGBFillColor(0.22, 0.46, 0.84);
                context.FillRect(frame);
            }
            // Disabled wins over belonging to another month, and a selected cell ignores both and
            // gets 1, to stand out on the blue fill.
            const double grey = !cell.enabled ? 0.8 : cell.grey ? 0.6 : 0;
            NSDrawStyledText(context, std::to_string(cell.title), frame, 11, cell.bold, false, cell.on ? 1 : grey);
        }

    int ty = 0, tm = 0, td = 0;
    Vireo::DBData::DateParts(m_controller.today(), ty, tm, td);
    NSDrawBezel(context, TodayFrame(), 0.95, 0.4);
    NSDrawText(context,
        XGetResString(kStrings, kTodayTitle).ToUTF8() + Vireo::DBData::Date(m_controller.today()).GetAsText().ToUTF8(),
        TodayFrame(), 11, true);
    const CGRect stepper = StepperFrame();
    const double half = stepper.size.height / 2;
    NSDrawBezel(context, stepper, 0.95, 0.4);
    // The upper half is the up arrow, the same split at half height that HitTest uses for kYearUp
    // and kYearDown.
    NSDrawText(context, "\u25B4", CGRectMake(stepper.origin.x, stepper.origin.y + half, stepper.size.width, half), 9, true);
    NSDrawText(context, "\u25BE", CGRectMake(stepper.origin.x, stepper.origin.y, stepper.size.width, half), 9, true);
}

// Runs inside the controller's constructor, before refreshCalendar has filled the cells, so
// nothing here may depend on them.
TNCalendarWindow::TNCalendarWindow(TNCalendarController& controller)
    : NSWindow(CGRectMake(0, 0, TNCalendarContentView::kWidth, TNCalendarContentView::kHeight))
{
    setStyleMask(NSWindowStyleMaskBorderless);
    setContentView(NSRef<NSView>(new TNCalendarContentView(controller)));
}
