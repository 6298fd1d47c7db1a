#pragma once

#include "scripts/ViewerValueSource.h"

class ScriptRuntime;
class WatchViewerData;

// The Watch page's values: each watched expression solved on the current
// record of the running script's window (else the viewer's window), with
// the script's variables.
class WatchValueSource : public ViewerValueSource {
public:
    explicit WatchValueSource(ScriptRuntime& runtime) : m_runtime(runtime) {}

    // The values go to data at each refresh; null stops that.
    void Bind(WatchViewerData* data) { m_data = data; }

    void Refresh() override;
    int GetCount() const override;
    Vireo::unistring GetName(int row) const override;
    void Remove(const std::set<Vireo::unistring>& names, std::vector<Vireo::unistring>& removed) override;
    void Clear(bool all, bool flag) override;

    // What an expression that does not solve shows.
    static const Vireo::unistring& ErrorValue();

private:
    ScriptRuntime& m_runtime;
    WatchViewerData* m_data = nullptr;
};
