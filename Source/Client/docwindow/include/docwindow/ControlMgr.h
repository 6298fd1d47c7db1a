#pragma once

#include "AppKit/NSMenu.h"
#include "Plinth/Error.h"
#include "Plinth/unistring.h"

#include <cstdint>
#include <string>
#include <vector>

class CMacKeyDownEvent;
class TNDocWindow;

// A window's controls that are not layout objects: zoom, the record or page
// book, the layout tools, the mode pop-up, Continue and Cancel. It notes what
// it was asked in Calls().
class ControlMgr {
public:
    static constexpr float kMinZoom = 0.25f;
    static constexpr float kMaxZoom = 4.0f;
    static constexpr long long kMaxBookValue = 99999999;
    static constexpr unsigned kZoomInCommand = 49254;
    static constexpr unsigned kZoomOutCommand = 49255;
    static constexpr unsigned kBrowseCommand = 49155;
    static constexpr unsigned kFindCommand = 49158;
    static constexpr unsigned kPreviewCommand = 49157;
    static constexpr unsigned kLayoutCommand = 49156;
    static constexpr int kToggleTool = 0;
    static constexpr int kPointerTool = 1;
    static constexpr int kFormatPainterTool = 11;
    // Set in the window model's flags while zoom is locked.
    static constexpr uint32_t kZoomLockedFlag = 0x8000000;

    explicit ControlMgr(TNDocWindow& window);
    ~ControlMgr();
    ControlMgr(const ControlMgr&) = delete;
    ControlMgr& operator=(const ControlMgr&) = delete;

    void Initialize() { Note("Initialize"); }
    void ResizeToWindow();
    void AdjustScrollBars() { Note("AdjustScrollBars"); }
    // Scroll settings per direction: 0 stay, 1 to the start, 2 to the end,
    // 3 and 4 a line back and forward, 5 and 6 a page back and forward;
    // multiplier repeats the step.
    enum ScrollSetting : int { kScrollStay = 0, kScrollStart = 1, kScrollEnd = 2, kScrollLineBack = 3,
        kScrollLineForward = 4, kScrollPageBack = 5, kScrollPageForward = 6 };
    void ScrollTo(int h, int v, int multiplier);
    // Copies the source window's control state (not the line step).
    void CopyStateFrom(const ControlMgr& source);
    static void Shutdown();

    // Zoom.
    float GetScaleSetting() const { return m_scale; }
    float GetToggleScale() const { return m_toggleScale; }
    // 0 toggles; other factors are clamped to [0.25, 4.0]. Error 3 for NaN or
    // a factor below 0, which change nothing.
    Vireo::Error ScaleTo(float factor);
    void SetScaleSetting(float scale);
    void DoZoomCommand(unsigned command);
    float CalcZoomInValue() const;
    static float CalcZoomOutValue(float scale);
    float GetMaxZoomFactorAllowed() const { return kMaxZoom; }
    void DoZoomInCommand();
    void DoZoomOutCommand();
    void DoToggleZoomCommand();
    void InvalZoomControls() { Note("InvalZoomControls"); }
    bool IsZoomLocked() const;

    // Book: current record (from 1) and count of the found set.
    void GetBookValues(long long& current, long long& count) const;
    void SetupMaxPage(long long& value, long long& count) const;
    Vireo::Error ApplyBookValue(long long& value, bool setupMax);
    void AdvanceBook(bool forward);

    // Tools.
    int GetCurrentTool() const { return m_tool; }
    // Tool 0 toggles between the pointer and the previous tool.
    void SetCurrentTool(int tool, bool lock = false);
    void ChangeCurrentTool(int tool, bool lock);
    bool IsToolLocked() const { return m_toolLock; }

    // Mode pop-up.
    static NSMenu* GetModePopupMenu();
    void GetModeText(Vireo::unistring& text) const;

    // Continue: resumes a paused script of this window's file, or performs
    // the find requests in find mode; error 3 when there is neither.
    Vireo::Error ContinueButton(bool fromButton, bool constrain, bool extend);
    void CancelButton(bool fromButton);
    // Escape, digits, arrows, delete keys, Enter and Return routed here by
    // the window's key handling.
    bool KeyDown(const CMacKeyDownEvent& event);
    // A choice from the find operator pop-up, from 1.
    void InsertSymbol(int16_t index);

    const std::vector<std::string>& Calls() const { return m_calls; }
    void ClearCalls() { m_calls.clear(); }

    // When set, construction and destruction are noted here.
    static std::vector<std::string>* sLifeLog;

private:
    void Note(std::string s) { m_calls.push_back(std::move(s)); }
    Vireo::Error ExitActiveObject();

    TNDocWindow& m_window;
    std::vector<std::string> m_calls;
    int32_t m_lineStep = 24;
    int m_tool = kPointerTool;
    bool m_toolLock = false;
    float m_scale = 1.0f;
    float m_toggleScale = 1.0f;
    int m_previousTool = 2;
    bool m_previousToolLock = true;
};
