#pragma once

#include "scripts/ViewerListDataSpec.h"

#include <array>
#include <vector>

class ScriptRuntime;
namespace Vireo {
class TNFileUser;
}

// The rows of the data viewer's Current page in three groups, which the
// value source fills; the list shows the first group, then the third,
// then the second.
class CurrentViewerData : public ViewerListDataSpec {
public:
    struct Entry {
        Vireo::unistring name;
        Vireo::unistring value;
        Vireo::unistring kind;
        bool selected = false;
    };
    // Column ids: 0 and 1 the name, 2 the value, 3 its kind.
    enum Column : int { kColumnName = 1, kColumnValue = 2, kColumnKind = 3 };

    CurrentViewerData(ViewerValueSource& source, ScriptRuntime& runtime) : ViewerListDataSpec(source), m_runtime(runtime) {}

    void SetGroup(size_t group, std::vector<Entry> entries) { m_groups.at(group) = std::move(entries); }
    int GetRowCount() const;
    // False beyond the end.
    bool GetItemSelected(int row) const;
    void SetItemSelected(int row, bool selected);
    // The file the page's access is decided for: that of the script the
    // debugger shows while one runs or is paused, else the viewer's
    // window's; null without either.
    Vireo::TNFileUser* GetFileUser() const;

    Vireo::unistring GetItemText(int row, int column) const override;
    bool DeleteItem(int row, int count) override;
    bool DeleteAllItems() override;

private:
    // The entry a row of the list shows; null beyond the end.
    const Entry* EntryAt(int row) const;
    Entry* EntryAt(int row, size_t& group, size_t& index);

    ScriptRuntime& m_runtime;
    std::array<std::vector<Entry>, 3> m_groups;
};
