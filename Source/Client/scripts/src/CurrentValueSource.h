#pragma once

#include "scripts/ViewerValueSource.h"
#include "Trellis/TNScript.h"

#include <vector>

class CurrentViewerData;
class ScriptRuntime;

// The Current page's values: the running script's local variables, the
// fields its steps so far have named (kept until cleared) and the global
// variables, read at each refresh.
class CurrentValueSource : public ViewerValueSource {
public:
    explicit CurrentValueSource(ScriptRuntime& runtime) : m_runtime(runtime) {}

    // The rows go to data at each refresh; null stops that.
    void Bind(CurrentViewerData* data) { m_data = data; }

    void Refresh() override;
    int GetCount() const override { return int(m_names.size()); }
    Vireo::unistring GetName(int row) const override;
    void Remove(const std::set<Vireo::unistring>& names, std::vector<Vireo::unistring>& removed) override;
    // Forgets the fields; all also empties the rows.
    void Clear(bool all, bool flag) override;

private:
    ScriptRuntime& m_runtime;
    CurrentViewerData* m_data = nullptr;
    std::vector<Vireo::ScriptFieldSpec> m_fields;
    // The rows' names as the list shows them.
    std::vector<Vireo::unistring> m_names;
};
