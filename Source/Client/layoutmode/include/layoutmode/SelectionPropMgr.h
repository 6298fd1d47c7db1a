#pragma once

#include "layoutmode/TSelectionAttrs.h"

#include <string>
#include <vector>

class DSDocWindow;

// A document window's property manager. What the window asks of it is
// kept in order until the inspector lands.
class SelectionPropMgr {
public:
    explicit SelectionPropMgr(DSDocWindow& window);
    ~SelectionPropMgr();
    SelectionPropMgr(const SelectionPropMgr&) = delete;
    SelectionPropMgr& operator=(const SelectionPropMgr&) = delete;

    void UpdateValues() { m_calls.push_back("UpdateValues"); }
    void AnalyzeSelection(bool all) { m_calls.push_back(all ? "AnalyzeSelection all" : "AnalyzeSelection"); }
    void PropertiesMayHaveChanged(bool b) { m_calls.push_back(b ? "PropertiesMayHaveChanged 1" : "PropertiesMayHaveChanged 0"); }
    void ResetDefaultSelectionAttrs() { m_calls.push_back("Reset"); }
    void StopUsingPropGroup() { m_calls.push_back("StopUsingPropGroup"); }
    const std::vector<std::string>& Calls() const { return m_calls; }
    TSelectionAttrs& GetSelectionAttrs() { return m_attrs; }

    static std::vector<std::string>* sLifeLog;

private:
    DSDocWindow& m_window;
    std::vector<std::string> m_calls;
    TSelectionAttrs m_attrs;
};
