#pragma once

#include <string>
#include <vector>

class TNDocWindow;

// The controller of a document window's Cocoa window and its view controllers. Until the Cocoa side lands it keeps the rectangles and records what the window asks of it.
class DocWinControllerMac {
public:
    explicit DocWinControllerMac(TNDocWindow& window);
    ~DocWinControllerMac();
    DocWinControllerMac(const DocWinControllerMac&) = delete;
    DocWinControllerMac& operator=(const DocWinControllerMac&) = delete;

    void SetWindowBounds(const char* what) { Note(std::string("SetWindowBounds ") + what); }
    void UpdateTitlebarButtons() { Note("UpdateTitlebarButtons"); }
    void WindowViewChangeNotification(bool b) { Note(b ? "WindowViewChangeNotification 1" : "WindowViewChangeNotification 0"); }
    void CloseSystemColorPicker() { Note("CloseSystemColorPicker"); }
    void DismissAttachedSheet() { Note("DismissAttachedSheet"); }
    void SetWindowTitle(const std::string& t) { Note("SetWindowTitle " + t); }
    void EnsureWindowRectsAreOnScreen() { Note("EnsureWindowRectsAreOnScreen"); }
    // The document view controller's part.
    void LayoutViewNeedsUpdate(bool b) { m_layoutViewNeedsUpdate = b; Note("LayoutViewNeedsUpdate"); }
    bool GetLayoutViewNeedsUpdate() const { return m_layoutViewNeedsUpdate; }
    void RebuildLayoutViewIfNeeded();
    void SetScaleFactor(double) { Note("SetScaleFactor"); }
    const std::vector<std::string>& Calls() const { return m_calls; }
    void ClearCalls() { m_calls.clear(); }

    // When set, construction and destruction are noted here.
    static std::vector<std::string>* sLifeLog;

private:
    void Note(std::string s) { m_calls.push_back(std::move(s)); }

    TNDocWindow& m_window;
    std::vector<std::string> m_calls;
    bool m_layoutViewNeedsUpdate = false;
};
