#pragma once

#include <string>
#include <vector>

class TNDocWindow;

// The controller of a window's status toolbar; records what the window asks of it until the chrome lands.
class DocWindowStatusController {
public:
    explicit DocWindowStatusController(TNDocWindow& window);
    ~DocWindowStatusController();
    DocWindowStatusController(const DocWindowStatusController&) = delete;
    DocWindowStatusController& operator=(const DocWindowStatusController&) = delete;

    void CommandEnablingChanged() { Note("CommandEnablingChanged"); }
    const std::vector<std::string>& Calls() const { return m_calls; }
    void ClearCalls() { m_calls.clear(); }

    // When set, construction and destruction are noted here.
    static std::vector<std::string>* sLifeLog;

private:
    void Note(std::string s) { m_calls.push_back(std::move(s)); }

    TNDocWindow& m_window;
    std::vector<std::string> m_calls;

};
