#pragma once

#include <cstdint>
#include <string>
#include <vector>

class DSDocWindow;

// The render proxies of one window's layout objects. Until layout rendering
// lands this keeps only what it was told, in order, so the window's update
// passes can be followed.
class NovaLayoutObjectRenderProxyManager {
public:
    explicit NovaLayoutObjectRenderProxyManager(DSDocWindow& window, const char* role = "render proxies");
    ~NovaLayoutObjectRenderProxyManager();
    NovaLayoutObjectRenderProxyManager(const NovaLayoutObjectRenderProxyManager&) = delete;
    NovaLayoutObjectRenderProxyManager& operator=(const NovaLayoutObjectRenderProxyManager&) = delete;

    DSDocWindow& GetWindow() const { return m_window; }

    void NotifyChartCacheFlushed();
    void NotifyChangeInLayoutObjectModel(uint32_t objectKey, uint64_t row);
    // Every object, or one object (all rows or one row: row 0 is all).
    void NotifyChangeInLayoutObjectFieldData();
    void NotifyChangeInLayoutObjectFieldData(uint32_t objectKey, uint64_t row = 0);
    void NotifyRefreshObject(uint32_t objectKey, int what, uint64_t row = 0);
    void NotifyChangeInObjectRendering();
    void NotifyChangeInRowRendering(uint64_t row);
    void NotifyChangeInRepresentedRowForView(const char* view);
    void NotifyChangeInRowData(uint64_t row, bool a, bool b);
    void NotifyChangeInScrollSettings(uint64_t row = 0);
    void NotifyChangeInLayoutObjectSize(uint32_t objectKey);
    void NotifyChangeInLayoutObjectPosition(uint32_t objectKey);
    // The view image cache.
    void InvalidateAllImages();

    const std::vector<std::string>& Calls() const { return m_calls; }
    void ClearCalls() { m_calls.clear(); }

    // When set, construction and destruction are noted here.
    static std::vector<std::string>* sLifeLog;

private:
    void Note(std::string s) { m_calls.push_back(std::move(s)); }

    DSDocWindow& m_window;
    std::string m_role;
    std::vector<std::string> m_calls;
};
