#pragma once

#include "AppKit/NSView.h"
#include "AppKit/NSWindow.h"

class TNCalendarController;

// The calendar panel: the month and year between the month arrows, the
// weekday titles, six weeks of days and the Today button, drawn from the
// controller's state; a click goes to the controller's action.
class TNCalendarContentView : public NSView {
    NS_DECLARE_CLASS(TNCalendarContentView)
public:
    static constexpr double kWidth = 196, kHeight = 210, kCellWidth = 28, kCellHeight = 22, kTitleHeight = 24,
                            kWeekdayHeight = 22, kTodayHeight = 24;

    explicit TNCalendarContentView(TNCalendarController& controller);
    void drawRect(CGContext& context, CGRect dirtyRect) override;
    void mouseDown(NSEvent& event) override;
    // The action a click at the point (view coordinates, origin lower left) takes.
    enum Hit { kNothing, kPrevMonth, kNextMonth, kDay, kToday };
    Hit HitTest(CGPoint point, int& row, int& column) const;
    // The centre of a day cell, for clicks made by tests and the presenter.
    CGPoint CellCentre(int row, int column) const;

private:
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
