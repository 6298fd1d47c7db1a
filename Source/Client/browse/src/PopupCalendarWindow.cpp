#include "browse/PopupCalendarWindow.h"

#include "browse/ActiveObject.h"
#include "browse/TNCalendarController.h"

#include "framework/XKeyState.h"
#include "text/XInteractiveText.h"

#include "Stratum/DBData.h"

namespace {

constexpr unsigned short kOptionKeyCode = 58;

}

PopupCalendarWindow::PopupCalendarWindow(ActiveObject& active) : m_active(active)
{
    Vireo::DBData value;
    if (XInteractiveText* text = active.GetText())
        if (!value.SetAsText(text->GetString(), Vireo::DBDataType::kDate) && value.GetKind() == Vireo::DBData::Kind::kDate)
            Vireo::DBData::DateParts(int64_t(value.GetNumber()), m_year, m_month, m_day);
    CalendarInit();
    // The system's weeks start on Sunday.
    CalendarSetFirstDayOfWeek(0);
    CalendarSetRange(1, 1, 1, 4000, 12, 31);
    CalendarSetCallback(&PopupCalendarWindow::DayChosen, this);
}

PopupCalendarWindow::~PopupCalendarWindow()
{
    // The panel is shared: it must not outlive the field it belongs to.
    Close(false);
    if (auto* c = TNCalendarController::sharedController(); c && c->callbackRefcon() == this)
        CalendarSetCallback(nullptr, nullptr);
}

void PopupCalendarWindow::DayChosen(void* refcon)
{
    auto* self = static_cast<PopupCalendarWindow*>(refcon);
    // Option closes the calendar without taking the day.
    if (!XKeyState(kOptionKeyCode))
        self->ApplyData();
    self->Close(true);
}

void PopupCalendarWindow::Open(const Vireo::CoordRect& rect, bool)
{
    if (m_year == 0) {
        int y, m, d;
        Vireo::DBData::DateParts(TNCalendarController::sharedController()
                ? TNCalendarController::sharedController()->currentMonth() : 1, y, m, d);
        CalendarSetSelectedDay(y, m, d);
    } else {
        CalendarSetSelectedDay(m_year, m_month, m_day);
    }
    float width = 0, height = 0;
    CalendarGetWindowSize(width, height);
    m_place = { rect.left, rect.top + rect.height, double(width), double(height) };
    CalendarDisplayWindow(m_place.left, m_place.top);
    m_open = true;
}

void PopupCalendarWindow::Close(bool)
{
    if (m_open)
        CalendarCloseWindow();
    m_open = false;
}

bool PopupCalendarWindow::ApplyData()
{
    int y = 0, m = 0, d = 0;
    CalendarGetSelectedDay(y, m, d);
    XInteractiveText* text = m_active.GetText();
    if (y == 0 || !text)
        return true;
    if (Vireo::Error e = m_active.GrabWriteAccess(false, true))
        return true;
    m_active.ResetUndo(ActiveObject::kUndoReplace);
    m_active.MakeUndoDirty(true);
    text->Set(Vireo::DBData::Date(Vireo::DBData::DayNumber(y, m, d)).GetAsText());
    text->SetSelection(text->GetLength(), text->GetLength());
    m_active.SetTypedSinceEntry();
    return true;
}

bool PopupCalendarWindow::HandleKeyDown(const CMacKeyDownEvent& event)
{
    if (!m_open)
        return false;
    const bool control = event.IsControlKeyDown();
    switch (XGetKeyDownType(event)) {
    case kXKeyPageUp: control ? CalendarAddToSelectedDay(-1, 0, 0) : CalendarAddToSelectedDay(0, -1, 0); return true;
    case kXKeyPageDown: control ? CalendarAddToSelectedDay(1, 0, 0) : CalendarAddToSelectedDay(0, 1, 0); return true;
    case kXKeyEnd: CalendarSelectLastDayOfMonth(); return true;
    case kXKeyHome: {
        int y, m, d;
        CalendarGetSelectedDay(y, m, d);
        CalendarAddToSelectedDay(0, 0, 1 - d);
        return true;
    }
    case kXKeyLeftArrow: CalendarAddToSelectedDay(0, 0, -1); return true;
    case kXKeyRightArrow: CalendarAddToSelectedDay(0, 0, 1); return true;
    case kXKeyUpArrow:
        if (!control)
            CalendarAddToSelectedDay(0, 0, -7);
        return true;
    case kXKeyDownArrow:
        if (!control)
            CalendarAddToSelectedDay(0, 0, 7);
        return true;
    default: return false;
    }
}
