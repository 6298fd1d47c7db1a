#pragma once

#include <string>
#include <vector>

class DSDocWindow;

// A document window's property manager. What the window asks of it is
// kept in order until the inspector lands.
class DocWindowPropMgr {
public:
    explicit DocWindowPropMgr(DSDocWindow& window);
    ~DocWindowPropMgr();
    DocWindowPropMgr(const DocWindowPropMgr&) = delete;
    DocWindowPropMgr& operator=(const DocWindowPropMgr&) = delete;

    void UpdateValues() { m_calls.push_back("UpdateValues"); }
    void AnalyzeSelection(bool all) { m_calls.push_back(all ? "AnalyzeSelection all" : "AnalyzeSelection"); }
    void PropertiesMayHaveChanged(bool b) { m_calls.push_back(b ? "PropertiesMayHaveChanged 1" : "PropertiesMayHaveChanged 0"); }
    void ResetDefaultSelectionAttrs() { m_calls.push_back("Reset"); }
    void StopUsingPropGroup() { m_calls.push_back("StopUsingPropGroup"); }
    const std::vector<std::string>& Calls() const { return m_calls; }

    static std::vector<std::string>* sLifeLog;

private:
    DSDocWindow& m_window;
    std::vector<std::string> m_calls;
};
