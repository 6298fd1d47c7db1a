// The therapists layout's web viewer and chart: each shows its content in
// a child view of its own; the web viewer shows the text of its data address.
#include "BrowseWindowFixture.h"

#include "DesignSurface/ExternalChildView.h"
#include "DesignSurface/ExternalLayoutObjectView.h"
#include "DesignSurface/NovaWebViewerView.h"

namespace {

constexpr Vireo::LayoutObject::Key kWebViewer = 6, kChart = 7;

class ExternalViewTest : public tn::test::BrowseWindowTest {};

TEST_F(ExternalViewTest, WebViewerAndChartShowTheirChildViews)
{
    ASSERT_FALSE(m_w->GotoLayout(LayoutKey(u"Therapists")));
    m_w->UpdateWindow();
    auto* web = dynamic_cast<ExternalLayoutObjectView*>(ViewOf(kWebViewer));
    auto* chart = dynamic_cast<ExternalLayoutObjectView*>(ViewOf(kChart));
    ASSERT_NE(web, nullptr);
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(web->GetType(), ExternalLayoutObjectView::kWebViewer);
    EXPECT_EQ(chart->GetType(), ExternalLayoutObjectView::kChart);
    EXPECT_EQ(web->Automation_GetViewType(), 21);
    EXPECT_EQ(chart->Automation_GetViewType(), 22);

    auto* content = dynamic_cast<NovaWebViewerView*>(web->GetContentView());
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->GetParent(), web);
    EXPECT_FALSE(content->GetFrame().IsEmpty());
    EXPECT_TRUE(content->ShowsDataText());
    EXPECT_EQ(content->GetShownText(), u"Therapists of the practice");

    ExternalChildView* plain = chart->GetContentView();
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(dynamic_cast<NovaWebViewerView*>(plain), nullptr) << "a chart gets a plain child view";
    EXPECT_EQ(plain->GetParent(), chart);
}

}
