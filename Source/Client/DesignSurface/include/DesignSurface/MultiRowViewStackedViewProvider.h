#pragma once

#include "DesignSurface/IScrollableViewStackProvider.h"
#include "Plinth/CoordGeometry.h"
#include "Trellis/MultiPartIter.h"

namespace Vireo {
class TNWindowModel;
}
class LayoutViewBuilder;

// The part instances of a list or table as a stacked document: each leading
// part, each record's body and each trailing part is one parts view.
class MultiRowViewStackedViewProvider : public IScrollableViewStackProvider {
public:
    // builder creates the object views of each new row view.
    MultiRowViewStackedViewProvider(Vireo::TNWindowModel& window, LayoutViewBuilder& builder);

    bool GetViewAfter(StackedScrollableViewInfo& out, const IStackedScrollableViewInstanceInfo& current) override;
    bool GetViewBefore(StackedScrollableViewInfo& out, const IStackedScrollableViewInstanceInfo& current) override;
    bool GetViewAt(StackedScrollableViewInfo& out, const double& y) override;
    IViewReference CreateView(const IStackedScrollableViewTypeKey& key) override;
    void SetupView(IView* view, const IStackedScrollableViewTypeKey& key,
        const IStackedScrollableViewInstanceInfo& instance, bool sizeChanged) override;
    void RefreshView(IView* view, const IStackedScrollableViewTypeKey& key,
        const IStackedScrollableViewInstanceInfo& instance) override;
    bool ShouldRetireView(const IStackedScrollableViewInstanceInfo& instance) override;

    // Describes the iterator's current band; with y, the offset puts the
    // view's document top at the band's real top.
    void SetViewInfo(StackedScrollableViewInfo& info, const double* y);
    // Forgets the iterator's place and the document height.
    void Reset();
    Vireo::CoordRect GetDocumentBounds();
    Vireo::CoordRect GetCurrentRecordBodyPartBounds();
    Vireo::CoordRect CalcCurrentRecordBounds();

private:
    double LayoutWidth() const;

    Vireo::TNWindowModel& m_window;
    LayoutViewBuilder& m_builder;
    Vireo::MultiPartIter m_iter;
    double m_documentHeight = -1;
};
