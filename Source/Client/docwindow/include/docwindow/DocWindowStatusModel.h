#pragma once

#include <string>
#include <vector>

class TNDocWindow;

// The model of a window's status toolbar; records what the window asks of it until the chrome lands.
class DocWindowStatusModel {
public:
    explicit DocWindowStatusModel(TNDocWindow& window);
    ~DocWindowStatusModel();
    DocWindowStatusModel(const DocWindowStatusModel&) = delete;
    DocWindowStatusModel& operator=(const DocWindowStatusModel&) = delete;

    void EntireModelChanged() { Note("EntireModelChanged"); }
    bool GetIsCurrentToolLocked() const { return m_toolLocked; }
    void SetIsCurrentToolLocked(bool b) { m_toolLocked = b; }
    const std::vector<std::string>& Calls() const { return m_calls; }
    void ClearCalls() { m_calls.clear(); }

    // When set, construction and destruction are noted here.
    static std::vector<std::string>* sLifeLog;

private:
    void Note(std::string s) { m_calls.push_back(std::move(s)); }

    TNDocWindow& m_window;
    std::vector<std::string> m_calls;
    bool m_toolLocked = false;
};
