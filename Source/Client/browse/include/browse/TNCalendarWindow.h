#pragma once

#include "AppKit/NSView.h"
#include "AppKit/NSWindow.h"

class TNCalendarController;

// The calendar panel: the month and year between the month arrows (a
// click on them opens the month menu), the weekday titles, six weeks of
// days, the Today button and the year stepper, drawn from the
// controller's state; a click goes to the controller's action. Names are
// the system locale's.
class TNCalendarContentView : public NSView {
    NS_DECLARE_CLASS(TNCalendarContentView)
public:
    static constexpr double kWidth = 196, kHeight = 210, kCellWidth = 28, kCellHeight = 22, kTitleHeight = 24,
                            kWeekdayHeight = 22, kTodayHeight = 24, kStepperWidth = 16;

    explicit TNCalendarContentView(TNCalendarController& controller);
    void drawRect(CGContext& context, CGRect dirtyRect) override;
    void mouseDown(NSEvent& event) override;
    // The action a click at the point (view coordinates, origin lower left) takes.
    enum Hit { kNothing, kPrevMonth, kNextMonth, kMonthMenu, kDay, kToday, kYearUp, kYearDown };
    Hit HitTest(CGPoint point, int& row, int& column) const;
    // The centre of a day cell, for clicks made by tests and the presenter.
    CGPoint CellCentre(int row, int column) const;
    CGRect TitleFrame() const;
    CGRect TodayFrame() const;
    CGRect StepperFrame() const;

private:
    // Shows the month menu under the title; a chosen month is shown.
    void PopUpMonthMenu();

    TNCalendarController& m_controller;
};

class TNCalendarWindow : public NSWindow {
    NS_DECLARE_CLASS(TNCalendarWindow)
public:
    explicit TNCalendarWindow(TNCalendarController& controller);
    // A drop-down never takes the keys from the document window: they reach
    // the calendar through the field.
    bool canBecomeKeyWindow() const override { return false; }
    bool canBecomeMainWindow() const override { return false; }
    TNCalendarContentView* calendarView() const { return static_cast<TNCalendarContentView*>(contentView()); }
};
