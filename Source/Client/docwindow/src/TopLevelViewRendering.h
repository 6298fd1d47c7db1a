#pragma once

#include <memory>

class ITopLevelViewRenderingHost;
namespace Vireo {
class DataAccessFilter;
class TemporaryFullAccessDisabler;
}

// The rendering policy of a document window's root view: the passes before
// views update, and the bracket of a rendering with the window's update
// batch and the data-access limits of drawing.
class TopLevelViewRendering {
public:
    explicit TopLevelViewRendering(ITopLevelViewRenderingHost& host);
    ~TopLevelViewRendering();
    TopLevelViewRendering(const TopLevelViewRendering&) = delete;
    TopLevelViewRendering& operator=(const TopLevelViewRendering&) = delete;

    void DoPreUpdateBehavior();
    // False without a window or outside modes 0 to 3; EndRendering then must not follow.
    bool BeginRendering();
    void EndRendering();
    void BeginDataFetching();
    void EndDataFetching();
    bool IsFetchingData() const { return m_filter != nullptr; }

private:
    ITopLevelViewRenderingHost& m_host;
    std::unique_ptr<Vireo::DataAccessFilter> m_filter;
    std::unique_ptr<Vireo::TemporaryFullAccessDisabler> m_disabler;
};
