/*
 * Lets the user pick a field's date from the shared calendar panel. The constructor parses the
 * field's text into m_value and registers this object with the calendar; Open shows the panel
 * beside the field with that day, or today, selected. A chosen day or a closing key goes through
 * ClosePopupWindow, which records the outcome in m_abandon and m_movement and flags the field for
 * a deferred close. ApplyData depends on that outcome: it writes the selected day into the field
 * unless the choice was abandoned.
 */
#include "browse/PopupCalendarWindow.h"

#include "browse/ActiveObject.h"
#include "browse/TNCalendarController.h"

#include "dialogs/TNError.h"
#include "docwindow/TNDocWindow.h"
#include "framework/CMacKeyDownEvent.h"
#include "framework/ScreenConversions.h"
#include "framework/XKeyState.h"
#include "framework/XSound.h"
#include "text/XInteractiveText.h"

#include "Plinth/LocaleType.h"
#include "Plinth/ParagraphStyle.h"
#include "Stratum/DBData.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/ScriptRuntimeBase.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace {

constexpr unsigned short kOptionKeyCode = 58;
constexpr double kSecondsPerDay = 86400;

}

PopupCalendarWindow::PopupCalendarWindow(ActiveObject& active) : m_active(active)
{
    const bool timestamp = active.GetFieldDefinition().dataType == Vireo::DBDataType::kTimestamp;
    if (XInteractiveText* text = active.GetText())
        m_value.SetAsText(text->GetString(), timestamp ? Vireo::DBDataType::kTimestamp : Vireo::DBDataType::kDate);
    CalendarInit();
    // Weeks start as the system's locale starts them (1 is Sunday).
    CalendarSetFirstDayOfWeek(Vireo::Locale::GetFirstWeekday(Vireo::Locale::kSystem) - 1);
    CalendarSetRange(1, 1, 1, 4000, 12, 31);
    // The calendar keeps a bare pointer to this object, so the destructor has to take it back.
    CalendarSetCallback(&PopupCalendarWindow::DayChosen, this);
}

PopupCalendarWindow::~PopupCalendarWindow()
{
    // The panel is shared: it must not outlive the field it belongs to.
    Close(false);
    // Another popup may have registered with the shared controller since; its callback must
    // survive, so this one clears the callback only while it is its own.
    if (auto* c = TNCalendarController::sharedController(); c && c->callbackRefcon() == this)
        CalendarSetCallback(nullptr, nullptr);
}

// The day itself is not passed in: ApplyData asks the calendar for it later.
void PopupCalendarWindow::DayChosen(void* refcon)
{
    // Option takes the day and stays in the field.
    static_cast<PopupCalendarWindow*>(refcon)->ClosePopupWindow(false, !XKeyState(kOptionKeyCode));
}

bool PopupCalendarWindow::IsUserInputBlocked() const
{
    const Vireo::ScriptRuntimeBase* runtime = m_active.GetWindow().GetScriptRuntime();
    return runtime && runtime->IsUIBlocked();
}

// Closes nothing itself; the flag on the field defers that. While a script blocks the user
// interface the request is refused with a beep and the popup stays as it is.
void PopupCalendarWindow::ClosePopupWindow(bool abandon, bool moveNext)
{
    if (IsUserInputBlocked()) {
        XSound::SysBeep(1);
        return;
    }
    // Without moveNext an earlier m_movement is left alone: Return sets its own direction before
    // it calls here.
    if (moveNext)
        m_movement = kNextField;
    m_abandon = abandon;
    m_active.SetFlag(Vireo::ActiveObjectBase::kFlagDeferredPopupClose, true);
}

void PopupCalendarWindow::KeepPendingKey(const CMacKeyDownEvent& event)
{
    // The first key wins, and a blocked popup keeps none because it is not going to close. A
    // duplicate is stored, so it does not depend on the caller's event.
    if (!m_pendingKey && !IsUserInputBlocked())
        m_pendingKey = event.Duplicate();
}

// Places the popup under the field, lined up with the text's alignment. With a field at left 100
// and width 80 and a popup 200 wide, centering gives 100 + (80 - 200) / 2 = 40.
Vireo::CoordRect PopupCalendarWindow::CalculatePopupLocation(const Vireo::CoordRect& rect, const Vireo::CoordRect& screen,
    const Vireo::CoordRect& field, int32_t alignment, double offset, double gap)
{
    Vireo::CoordRect r = rect;
    if (alignment == Vireo::ParagraphStyle::kRight)
        r.left = field.Right() - rect.width + offset;
    else if (alignment == Vireo::ParagraphStyle::kCenter)
        r.left = field.left + (field.width - rect.width) / 2;
    else
        r.left = field.left - offset;
    r.top = field.Bottom() + gap;
    // No room below: go above the field. With a screen bottom of 800, a field from 700 to 720, gap
    // 1 and height 150, the top would be 721 and the bottom 871, so the top becomes 700 - 1 - 150
    // = 549.
    if (r.Bottom() > screen.Bottom()) {
        r.top = field.top - gap - rect.height;
        if (r.top < screen.top)
            r.top = screen.top;
    }
    if (r.left < screen.left)
        r.left = screen.left;
    else if (r.Right() > screen.Right())
        r.left = screen.Right() - rect.width;
    return r;
}

void PopupCalendarWindow::Open(const Vireo::CoordRect& rect, bool)
{
    // A year still 0 after both branches marks a value without a usable date. Timestamps count
    // seconds, so 176400 / 86400 = 2.04 is floored to day 2.
    int year = 0, month = 0, day = 0;
    if (m_value.GetKind() == Vireo::DBData::Kind::kDate)
        Vireo::DBData::DateParts(int64_t(m_value.GetNumber()), year, month, day);
    else if (m_value.GetKind() == Vireo::DBData::Kind::kTimestamp)
        Vireo::DBData::DateParts(int64_t(std::floor(m_value.GetNumber() / kSecondsPerDay)), year, month, day);
    // An empty or invalid value opens on today.
    if (year == 0)
        Vireo::DBData::DateParts(TNCalendarController::sharedController()
                ? TNCalendarController::sharedController()->today() : 1, year, month, day);
    CalendarSetSelectedDay(year, month, day);
    float width = 0, height = 0;
    CalendarGetWindowSize(width, height);
    Vireo::ParagraphStyle paragraph;
    if (XInteractiveText* text = m_active.GetText())
        text->GetStyleSelection(paragraph);
    m_place = CalculatePopupLocation({ 0, 0, double(width), double(height) }, GetMenuScreenVisibleFrame(), rect,
        paragraph.justification, 0, 1);
    CalendarDisplayWindow(m_place.left, m_place.top);
    m_open = true;
}

void PopupCalendarWindow::Close(bool)
{
    // m_open keeps a second Close, such as the destructor's, from closing a shared panel that this
    // popup no longer shows.
    if (m_open)
        CalendarCloseWindow();
    m_open = false;
}

bool PopupCalendarWindow::ApplyData()
{
    if (m_abandon)
        return true;
    int y = 0, m = 0, d = 0;
    CalendarGetSelectedDay(y, m, d);
    // Year 0 means that no day is selected; the field is then left unchanged.
    if (y != 0)
        ApplyDateTime(y, m, d);
    return true;
}

void PopupCalendarWindow::ApplyDateTime(int year, int month, int day)
{
    XInteractiveText* text = m_active.GetText();
    if (!text)
        return;
    const int64_t dayNumber = Vireo::DBData::DayNumber(year, month, day);
    Vireo::DBData value = Vireo::DBData::Date(dayNumber);
    const bool find = m_active.GetWindow().GetUserMode() == Vireo::DataEntryView::kFindMode;
    // In Find mode a timestamp field gets the bare date, without a time of day.
    if (m_active.GetFieldDefinition().dataType == Vireo::DBDataType::kTimestamp && !find) {
        double timeOfDay = 0;
        if (m_value.GetKind() == Vireo::DBData::Kind::kTimestamp) {
            // Keeps the time the field already had: 176400 - 2 * 86400 leaves 3600, one o'clock. A
            // field without a valid timestamp takes the current local time instead, so 14:30:05
            // gives 52205.
            timeOfDay = m_value.GetNumber() - std::floor(m_value.GetNumber() / kSecondsPerDay) * kSecondsPerDay;
        } else {
            const auto now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
            std::tm local {};
            localtime_r(&now, &local);
            timeOfDay = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec;
        }
        value = Vireo::DBData::Timestamp(double(dayNumber) * kSecondsPerDay + timeOfDay);
    }
    const Vireo::unistring shown = value.GetAsText();
    // Checked before BeginModify, so a value without text neither opens the field for change nor
    // clears it.
    if (shown.empty())
        return;
    if (Vireo::Error e = m_active.BeginModify(ActiveObject::kUndoReplace)) {
        TNError::HandleError(TNError(e));
        return;
    }
    m_active.ResetUndo(ActiveObject::kUndoReplace);
    m_active.MakeUndoDirty(true);
    // Selecting everything first makes the input replace the old text instead of adding to it.
    text->SetSelection(0, text->GetLength());
    text->InputSelection(shown);
    m_active.SetTypedSinceEntry();
    if (Vireo::Error e = m_active.EndModify(true))
        TNError::HandleError(TNError(e));
}

// True means the key is used up. Closing keys just ask for the close, so m_open is still set when
// this returns.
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
        // Steps back to the first of the month: from day 17, 1 - 17 = -16 days.
        CalendarAddToSelectedDay(0, 0, 1 - d);
        return true;
    }
    case kXKeyLeftArrow: CalendarAddToSelectedDay(0, 0, -1); return true;
    case kXKeyRightArrow: CalendarAddToSelectedDay(0, 0, 1); return true;
    case kXKeyUpArrow:
        // With Control the key is swallowed but the selection stays put.
        if (!control)
            CalendarAddToSelectedDay(0, 0, -7);
        return true;
    case kXKeyDownArrow:
        if (!control)
            CalendarAddToSelectedDay(0, 0, 7);
        return true;
    case kXKeyReturn:
        // Control or Option accepts the day without choosing a neighbouring field; Enter does the
        // same without any modifier.
        if (!control && !event.IsOptionKeyDown())
            m_movement = event.IsShiftKeyDown() ? kPreviousField : kNextField;
        ClosePopupWindow(false, false);
        return true;
    case kXKeyEnter:
        ClosePopupWindow(false, false);
        return true;
    case kXKeyForwardDelete:
    case kXKeyDelete:
    case kXKeyClear:
        // The key must be kept before the close is requested. The calendar's day is dropped, and
        // the key stays pending in m_pendingKey.
        KeepPendingKey(event);
        ClosePopupWindow(true, false);
        return true;
    case kXKeyEscape:
        ClosePopupWindow(true, false);
        return true;
    case kXKeyTab:
        // Tab abandons the calendar's day; it is kept as a pending key only where the layout field
        // has the kTabToNext flag.
        if (const Vireo::FieldLayoutObject* f = m_active.GetFieldLayoutObject();
            f && (f->GetFieldFlags() & Vireo::FieldLayoutObject::kTabToNext))
            KeepPendingKey(event);
        ClosePopupWindow(true, false);
        return true;
    default:
        // Other keys do nothing in the field while the calendar is open;
        // with Command they stay key equivalents of the menus.
        return !event.IsCommandKeyDown();
    }
}
