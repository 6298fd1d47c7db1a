/*
 * Hands out a chart as container data that holds its drawn picture as PNG, PDF or both. The
 * picture comes from the window's chart renderer if the services supply one, looked up by file
 * user, table, object and record, and is otherwise drawn on the spot from the owner view.
 */
#include "NovaChartView.h"

#include "DesignSurface/ChartRenderer.h"
#include "DesignSurface/ExternalLayoutObjectView.h"
#include "DesignSurface/LayoutObjectBehavior.h"
#include "Stratum/DBBinaryData.h"
#include "Stratum/DBData.h"
#include "Trellis/TNWindowModel.h"

void NovaChartView::GetContent(Vireo::DBData& result)
{
    result = Vireo::DBData();
    ExternalLayoutObjectView* owner = GetOwner();
    LayoutObjectBehavior* behavior = owner ? owner->GetBehavior() : nullptr;
    const Vireo::LayoutObject* object = owner ? owner->GetLayoutObject() : nullptr;
    if (!behavior || !object)
        return;
    Vireo::TNWindowModel& window = behavior->GetWindow();
    const auto& services = ExternalLayoutObjectView::GetWindowServices();
    ChartRenderer* renderer = services.chartRenderer ? services.chartRenderer(window) : nullptr;
    // The picture is the whole object as drawn: its box with the chart in it.
    ChartRenderer::Picture drawn;
    // The fallback picture is assigned to a local declared before this statement, so the reference
    // still has an object to refer to below.
    const ChartRenderer::Picture& picture = renderer
        ? renderer->GetPicture({ &window.GetFileUser(), owner->GetTableKey(), object->GetKey(), owner->GetMainRow() }, *owner)
        : (drawn = ChartRenderer::Draw(*owner));
    Vireo::DBBinaryData binary;
    if (!picture.png.empty())
        binary.SetStream(Vireo::DBBinaryData::Type(Vireo::QuadChar::kType_PNG), picture.png);
    if (!picture.pdf.empty())
        binary.SetStream(Vireo::DBBinaryData::Type(Vireo::QuadChar::kType_PDF), picture.pdf);
    // With neither stream, the result stays the empty value set at the start.
    if (!binary.IsEmpty())
        result = Vireo::DBData::Container(std::move(binary));
}
