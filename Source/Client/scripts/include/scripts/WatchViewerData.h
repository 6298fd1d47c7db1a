#pragma once

#include "scripts/ViewerListDataSpec.h"

#include <utility>
#include <vector>

class ScriptRuntime;
namespace Vireo {
class TNFileUser;
}

// The watched expressions of the data viewer's Watch page.
class WatchViewerData : public ViewerListDataSpec {
public:
    WatchViewerData(ViewerValueSource& source, ScriptRuntime& runtime) : ViewerListDataSpec(source), m_runtime(runtime) {}

    // The rows become these expressions, their values not yet known.
    void SetExpressions(std::vector<Vireo::unistring> expressions);
    const std::vector<Vireo::unistring>& GetExpressions() const { return m_expressions; }
    // The rows' values, as the value source solved them.
    void SetValues(std::vector<Vireo::unistring> values) { m_values = std::move(values); }
    // The row's expression as stored, or for display on one line (line
    // breaks and tabs as spaces); a row beyond the end leaves out as it
    // is. Always true.
    bool GetName(int row, Vireo::unistring& out, bool forDisplay) const;
    // The viewer's window's file; null without one.
    Vireo::TNFileUser* GetFileUser() const;

    Vireo::unistring GetItemText(int row, int column) const override;
    bool DeleteItem(int row, int count) override;
    bool DeleteAllItems() override;

private:
    ScriptRuntime& m_runtime;
    std::vector<Vireo::unistring> m_expressions;
    std::vector<Vireo::unistring> m_values;
};
