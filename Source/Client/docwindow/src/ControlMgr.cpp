#include "docwindow/ControlMgr.h"

#include "dialogs/TNError.h"
#include "docwindow/ContinueButtonTrigger.h"
#include "docwindow/NavigateTrigger.h"
#include "docwindow/NotificationConsolidator.h"
#include "docwindow/ScaleToTrigger.h"
#include "docwindow/TNDocWindow.h"
#include "framework/XResString.h"
#include "Trellis/ScriptRuntimeBase.h"

#include <algorithm>
#include <cmath>
#include <memory>

std::vector<std::string>* ControlMgr::sLifeLog = nullptr;

namespace {

constexpr int16_t kErrTrigger = Vireo::ScriptRuntimeBase::kErrTriggerPending;
constexpr int16_t kErrNotAvailable = 3;
constexpr int16_t kModeStrings = 329;

NSRef<NSMenu>& SharedModeMenu()
{
    static NSRef<NSMenu> menu;
    return menu;
}

std::string Percent(float f)
{
    return std::to_string(int(std::lround(f * 100)));
}

void Capture(TNDocWindow& window, std::unique_ptr<Vireo::TriggerAction> action)
{
    if (Vireo::ScriptRuntimeBase* rt = window.GetScriptRuntime())
        rt->CaptureTriggerAction(std::move(action), nullptr, true);
}

}

ControlMgr::ControlMgr(TNDocWindow& window) : m_window(window)
{
    if (sLifeLog)
        sLifeLog->push_back("new ControlMgr");
}

ControlMgr::~ControlMgr()
{
    if (sLifeLog)
        sLifeLog->push_back("delete ControlMgr");
}

void ControlMgr::ResizeToWindow()
{
    Note("ResizeToWindow");
    AdjustScrollBars();
}

void ControlMgr::ScrollTo(int h, int v, int how)
{
    Note("ScrollTo " + std::to_string(h) + " " + std::to_string(v) + " " + std::to_string(how));
}

void ControlMgr::CopyStateFrom(const ControlMgr& source)
{
    m_tool = source.m_tool;
    m_toolLock = source.m_toolLock;
    m_scale = source.m_scale;
    m_toggleScale = source.m_toggleScale;
    m_previousTool = source.m_previousTool;
    m_previousToolLock = source.m_previousToolLock;
}

void ControlMgr::Shutdown()
{
    SharedModeMenu() = nullptr;
}

bool ControlMgr::IsZoomLocked() const
{
    return m_window.HasFlag(kZoomLockedFlag);
}

Vireo::Error ControlMgr::ExitActiveObject()
{
    Vireo::ActiveObjectBase* active = m_window.GetDataEntryModel().GetActiveObject();
    return active ? active->Exit(false) : Vireo::Error();
}

Vireo::Error ControlMgr::ScaleTo(float factor)
{
    if (std::isnan(factor) || factor < 0.0f)
        return Vireo::Error(kErrNotAvailable);
    if (factor == 0.0f)
        factor = m_scale != 1.0f ? 1.0f : m_toggleScale;
    factor = std::clamp(factor, kMinZoom, kMaxZoom);

    if (factor == m_scale) {
        InvalZoomControls();
        return {};
    }
    Vireo::Error e = ExitActiveObject();
    if (e.Code() == kErrTrigger) {
        Capture(m_window, std::make_unique<ScaleToTrigger>(factor));
        return {};
    }
    if (e)
        return {};
    if (factor != 1.0f)
        m_toggleScale = factor;
    SetScaleSetting(factor);
    m_window.GetConsolidator().NeedsToApplyScaleFactor();
    return {};
}

void ControlMgr::SetScaleSetting(float scale)
{
    if (scale == m_scale)
        return;
    m_scale = scale;
    Note("SetScaleSetting " + Percent(scale));
    InvalZoomControls();
}

float ControlMgr::CalcZoomInValue() const
{
    for (float step : { 0.5f, 0.75f, 1.0f, 1.5f, 2.0f, 3.0f })
        if (m_scale < step)
            return step;
    return kMaxZoom;
}

float ControlMgr::CalcZoomOutValue(float s)
{
    // Each bound with the step below it.
    const std::pair<float, float> steps[] = { { 0.5f, 0.25f }, { 0.75f, 0.5f }, { 1.0f, 0.75f }, { 1.5f, 1.0f },
        { 2.0f, 1.5f }, { 3.0f, 2.0f } };
    for (auto [bound, lower] : steps)
        if (s <= bound)
            return lower;
    return 3.0f;
}

void ControlMgr::DoZoomCommand(unsigned command)
{
    if (IsZoomLocked())
        return;
    float value = 1.0f;
    if (command == kZoomInCommand)
        value = CalcZoomInValue();
    else if (command == kZoomOutCommand)
        value = CalcZoomOutValue(m_scale);
    ScaleTo(value);
}

void ControlMgr::DoZoomInCommand()
{
    if (m_scale < kMaxZoom && !IsZoomLocked())
        DoZoomCommand(kZoomInCommand);
}

void ControlMgr::DoZoomOutCommand()
{
    if (m_scale == kMinZoom || IsZoomLocked())
        return;
    DoZoomCommand(kZoomOutCommand);
}

void ControlMgr::DoToggleZoomCommand()
{
    if (IsZoomLocked() || ExitActiveObject())
        return;
    if (m_scale != 1.0f) {
        m_toggleScale = m_scale;
        ScaleTo(1.0f);
        return;
    }
    ScaleTo(m_toggleScale);
}

void ControlMgr::GetBookValues(long long& current, long long& count) const
{
    int16_t mode = m_window.GetUserMode();
    if (mode != Vireo::DataEntryView::kBrowseMode && mode != Vireo::DataEntryView::kFindMode)
        return;
    current = m_window.GetCursor() + 1;
    const auto& rows = m_window.GetRowSet();
    count = rows ? rows->GetRowCount() : 0;
}

void ControlMgr::SetupMaxPage(long long&, long long&) const
{
    // Pages are counted only in preview, which has no page controller yet.
}

Vireo::Error ControlMgr::ApplyBookValue(long long& value, bool setupMax)
{
    long long current = 0;
    long long count = 0;
    GetBookValues(current, count);
    if (setupMax)
        SetupMaxPage(value, count);
    value = std::max(1LL, std::min(value, count));

    Vireo::Error e;
    int16_t mode = m_window.GetUserMode();
    if (value != current && (mode == Vireo::DataEntryView::kBrowseMode || mode == Vireo::DataEntryView::kFindMode))
        e = m_window.GetDataEntryModel().SelectRow(value - 1);
    Note("NavigationPropertiesChanged");
    if (e.Code() == kErrTrigger) {
        Capture(m_window, std::make_unique<NavigateTrigger>(mode, value));
        return e;
    }
    if (e)
        TNError::HandleError(e);
    return e;
}

void ControlMgr::AdvanceBook(bool forward)
{
    long long current = 0;
    long long count = 0;
    GetBookValues(current, count);
    long long value = forward ? current + 1 : current - 1;
    if (value <= 0 || value > count)
        return;
    ApplyBookValue(value, false);
}

void ControlMgr::ChangeCurrentTool(int tool, bool lock)
{
    m_tool = tool;
    m_toolLock = lock;
    Note("LayoutToolChanged");
}

NSMenu* ControlMgr::GetModePopupMenu()
{
    NSRef<NSMenu>& menu = SharedModeMenu();
    if (menu)
        return menu.get();
    menu = NSMake<NSMenu>();
    const std::pair<int16_t, unsigned> items[] = { { 682, kBrowseCommand }, { 683, kFindCommand },
        { 685, kPreviewCommand } };
    for (auto [index, command] : items) {
        auto item = NSMake<NSMenuItem>(XGetResString(kModeStrings, index).ToUTF8(), SEL(), "");
        item->setTag(NSInteger(command));
        menu->addItem(item);
    }
    return menu.get();
}

void ControlMgr::GetModeText(Vireo::unistring& text) const
{
    int16_t mode = m_window.GetUserMode();
    if (mode < Vireo::DataEntryView::kBrowseMode || mode > Vireo::DataEntryView::kPreviewMode)
        return;
    text = XGetResString(kModeStrings, int16_t(682 + mode));
}

Vireo::Error ControlMgr::ContinueButton(bool, bool constrain, bool extend)
{
    Vireo::ScriptRuntimeBase* rt = m_window.GetScriptRuntime();
    bool paused = rt && rt->IsScriptPaused();
    bool find = m_window.GetUserMode() == Vireo::DataEntryView::kFindMode;
    Vireo::Error result(kErrNotAvailable);
    if (paused || find) {
        result = Vireo::Error();
        if (Vireo::ActiveObjectBase* active = m_window.GetDataEntryModel().GetActiveObject())
            result = active->ExitNonDataEntry();
        if (!result && paused) {
            rt->ResumeScript();
        } else if (!result) {
            result = m_window.GetDataEntryModel().FindRecords();
            Note("FindRecords");
        }
    }
    if (result.Code() == kErrTrigger) {
        Capture(m_window, std::make_unique<ContinueButtonTrigger>(constrain, extend));
        return result;
    }
    TNError::HandleError(result);
    return result;
}

void ControlMgr::CancelButton(bool)
{
    Vireo::ScriptRuntimeBase* rt = m_window.GetScriptRuntime();
    if (!rt || !rt->IsScriptPaused())
        return;
    if (Vireo::ActiveObjectBase* active = m_window.GetDataEntryModel().GetActiveObject())
        if (active->ExitNonDataEntry())
            return;
    rt->AbortScript();
    Note("AbortScript");
}
