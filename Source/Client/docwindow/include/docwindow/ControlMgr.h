#pragma once

#include "AppKit/NSMenu.h"
#include "Plinth/Error.h"
#include "Plinth/unistring.h"
#include "Plinth/CommandIds.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class CMacKeyDownEvent;
namespace Vireo {
class ScriptRuntimeBase;
}
class TNDocWindow;

// A window's controls that are not layout objects: zoom, the record or page
// book, the layout tools, the mode pop-up, Continue and Cancel. It notes what
// it was asked in Calls().
class ControlMgr {
public:
    static constexpr float kMinZoom = 0.25f;
    static constexpr float kMaxZoom = 4.0f;
    static constexpr long long kMaxBookValue = 99999999;
    static constexpr int kToggleTool = 0;
    static constexpr int kPointerTool = 1;
    static constexpr int kFormatPainterTool = 11;
    // Set in the window model's flags while zoom is locked.
    static constexpr uint32_t kZoomLockedFlag = 0x8000000;

    // The pages of preview mode, answered by the preview controller.
    struct PreviewPages {
        std::function<long long(const TNDocWindow&)> currentPage;
        // The last page laid out so far; with paginate, after laying out
        // as far as is known.
        std::function<long long(const TNDocWindow&, bool paginate)> lastCachedPage;
        // Every page of the found set is known.
        std::function<bool(const TNDocWindow&)> allPagesKnown;
        // Shows the page, laying out pages up to it first.
        std::function<Vireo::Error(TNDocWindow&, long long page)> setupPage;
    };
    static void SetPreviewPages(PreviewPages pages);
    static const PreviewPages& GetPreviewPages();

    // The installed custom menu set, told by the custom menus director.
    struct CustomMenus {
        // True when the set performs the command in the window's place.
        std::function<bool(TNDocWindow&, unsigned command)> performedInstead;
        // The mode menu held by the installed custom menu bar (made on its
        // first use with BuildCustomModeMenu); null without a custom bar.
        std::function<NSMenu*(TNDocWindow&)> modeMenu;
        // The installed set's own text for a command; false for the
        // standard text.
        std::function<bool(unsigned command, Vireo::unistring& text)> commandString;
    };
    static void SetCustomMenus(CustomMenus menus);
    static bool CustomCommandString(unsigned command, Vireo::unistring& text);
    static bool CustomizedActionPerformedInstead(TNDocWindow& window, unsigned command);
    // The mode menu of a custom menu bar: browse, find and preview; every
    // item but the one of the window's mode takes the bar's id for its
    // command and is left out when the bar lacks it.
    static NSRef<NSMenu> BuildCustomModeMenu(int16_t mode,
        const std::function<std::optional<unsigned>(unsigned command)>& customID);

    explicit ControlMgr(TNDocWindow& window);
    ~ControlMgr();
    ControlMgr(const ControlMgr&) = delete;
    ControlMgr& operator=(const ControlMgr&) = delete;

    void Initialize() { Note("Initialize"); }
    void ResizeToWindow();
    void AdjustScrollBars() { Note("AdjustScrollBars"); }
    // Scroll settings per direction: 0 stay, 1 to the start, 2 to the end,
    // 3 and 4 a line back and forward, 5 and 6 a page back and forward;
    // multiplier lengthens the line step. Going to the top or the bottom
    // also returns to the left edge.
    enum ScrollSetting : int { kScrollStay = 0, kScrollStart = 1, kScrollEnd = 2, kScrollLineBack = 3,
        kScrollLineForward = 4, kScrollPageBack = 5, kScrollPageForward = 6 };
    void ScrollTo(int h, int v, int multiplier);
    // Scroll action codes: 20 and 21 a line back and forward, 22 and 23 a
    // page, 115 the start, 119 the end.
    enum ScrollAction : int16_t { kActionNone = 0, kActionLineBack = 20, kActionLineForward = 21,
        kActionPageBack = 22, kActionPageForward = 23, kActionStart = 115, kActionEnd = 119 };
    void DoScrollAction(int16_t code, bool horizontal);
    // The visible width or height of the scrolled content.
    int16_t GetScrollPage(bool horizontal) const;
    // Moves the scroll position by the distances, within the scroll range.
    void AutoScroll(double dx, double dy);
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
    int GetPreviousTool() const { return m_previousTool; }
    // Tool 0 toggles between the pointer and the previous tool.
    void SetCurrentTool(int tool, bool lock = false);
    // The tool a tool command chooses; 0 for other ids.
    static int ToolOfCommand(unsigned int id);
    void ChangeCurrentTool(int tool, bool lock);
    bool IsToolLocked() const { return m_toolLock; }
    int GetCurrentFieldToolMode() const { return m_fieldToolMode; }
    int GetCurrentPanelToolMode() const { return m_panelToolMode; }
    int GetCurrentButtonToolMode() const { return m_buttonToolMode; }
    int GetCurrentShapeToolMode() const { return m_shapeToolMode; }
    void SetCurrentFieldToolMode(int mode);
    void SetCurrentPanelToolMode(int mode);
    void SetCurrentButtonToolMode(int mode);
    void SetCurrentShapeToolMode(int mode);

    // Mode pop-up: the shared one, or the window's custom menu bar's.
    static NSMenu* GetModePopupMenu();
    static NSMenu* GetModePopupMenu(TNDocWindow& window);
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
    // The paused script runs on this window's file.
    bool IsScriptFile(const Vireo::ScriptRuntimeBase& runtime) const;
    void Note(std::string s) { m_calls.push_back(std::move(s)); }
    Vireo::Error ExitActiveObject();

    TNDocWindow& m_window;
    std::vector<std::string> m_calls;
    static constexpr int32_t kLineStep = 24;
    int32_t m_lineStep = kLineStep;
    int m_tool = kPointerTool;
    bool m_toolLock = false;
    float m_scale = 1.0f;
    float m_toggleScale = 1.0f;
    int m_previousTool = 2;
    bool m_previousToolLock = true;
    int m_fieldToolMode = 0;
    int m_panelToolMode = 0;
    int m_buttonToolMode = 0;
    int m_shapeToolMode = 0;
};
