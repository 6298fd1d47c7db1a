#pragma once

#include <string>
#include <vector>

class TNDocWindow;

// A window's control state: the scale setting in use, the current tool and the scroll position. The zoom and scroll controls come later; this keeps the values and what was asked.
class ControlMgr {
public:
    explicit ControlMgr(TNDocWindow& window);
    ~ControlMgr();
    ControlMgr(const ControlMgr&) = delete;
    ControlMgr& operator=(const ControlMgr&) = delete;

    void Initialize() { Note("Initialize"); }
    void ResizeToWindow() { Note("ResizeToWindow"); }
    void AdjustScrollBars() { Note("AdjustScrollBars"); }
    float GetScaleSetting() const { return m_scale; }
    void SetScaleSetting(float scale);
    void ScrollTo(int h, int v, int how);
    int GetCurrentTool() const { return m_tool; }
    void SetCurrentTool(int tool) { m_tool = tool; }
    // Copies the source window's control state.
    void CopyStateFrom(const ControlMgr& source);
    const std::vector<std::string>& Calls() const { return m_calls; }
    void ClearCalls() { m_calls.clear(); }

    // When set, construction and destruction are noted here.
    static std::vector<std::string>* sLifeLog;

private:
    void Note(std::string s) { m_calls.push_back(std::move(s)); }

    TNDocWindow& m_window;
    std::vector<std::string> m_calls;
    float m_scale = 1.0f;
    int m_tool = 0;
};
