#pragma once

#include "DesignSurface/ExternalChildView.h"

// The content of a chart: its content is the chart's picture, as PNG and
// PDF streams, drawn by the window's chart renderer.
class NovaChartView : public ExternalChildView {
public:
    void GetContent(Vireo::DBData& result) override;
    std::string DebugStr() const override { return "NovaChartView"; }

protected:
    ~NovaChartView() override = default;
};
