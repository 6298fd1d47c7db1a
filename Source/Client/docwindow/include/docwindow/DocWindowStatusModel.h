#pragma once

#include "Plinth/unistring.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TNDocWindow;

// The model of a window's status area: the window's mode, the menu state
// and whether a script is paused, observable by key; the other notices it
// passes on are noted in Calls() for the status views to come.
class DocWindowStatusModel {
public:
    enum Key { kUserMode, kMenuState, kScriptPaused };
    using Observer = std::function<void(Key)>;

    explicit DocWindowStatusModel(TNDocWindow& window);
    ~DocWindowStatusModel();
    DocWindowStatusModel(const DocWindowStatusModel&) = delete;
    DocWindowStatusModel& operator=(const DocWindowStatusModel&) = delete;

    // One observer per owner; removing an owner that is not there does nothing.
    void AddObserver(const void* owner, Observer observer);
    void RemoveObserver(const void* owner);

    int16_t GetUserMode() const { return m_mode; }
    int GetMenuState() const { return m_menuState; }
    void SetMenuState(int state);
    bool IsScriptPaused() const { return m_scriptPaused; }

    // Reads the window again and tells the observers of each key that changed.
    void EntireModelChanged();
    void ScriptStatusChanged();
    void ShowHideStateChanged() { Note("ShowHideStateChanged"); }
    void LayoutsChanged() { Note("LayoutsChanged"); }
    void NavigationPropertiesChanged() { Note("NavigationPropertiesChanged"); }
    void FontPropertiesChanged() { Note("FontPropertiesChanged"); }
    void ShapePropertiesChanged() { Note("ShapePropertiesChanged"); }
    void LayoutToolChanged() { Note("LayoutToolChanged"); }
    // The text of the quick-find field.
    const Vireo::unistring& GetQuickFindText() const { return m_quickFindText; }
    void SetQuickFindText(Vireo::unistring text) { m_quickFindText = std::move(text); }
    bool GetIsCurrentToolLocked() const { return m_toolLocked; }
    void SetIsCurrentToolLocked(bool b) { m_toolLocked = b; }
    const std::vector<std::string>& Calls() const { return m_calls; }
    void ClearCalls() { m_calls.clear(); }

    // When set, construction and destruction are noted here.
    static std::vector<std::string>* sLifeLog;

private:
    void Note(std::string s) { m_calls.push_back(std::move(s)); }
    void Tell(Key key);

    TNDocWindow& m_window;
    std::vector<std::pair<const void*, Observer>> m_observers;
    std::vector<std::string> m_calls;
    int16_t m_mode = -1;
    int m_menuState = 0;
    bool m_scriptPaused = false;
    bool m_toolLocked = false;
    Vireo::unistring m_quickFindText;
};
