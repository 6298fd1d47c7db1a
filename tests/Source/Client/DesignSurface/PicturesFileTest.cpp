// A file of its own, built by TrellisSolution: a cropping picture field, a
// container strip lower than an icon with its caption, a popover whose
// arrow is drawn and takes clicks, and a slide control with a panel-switch
// trigger.
#include "../browse/BrowseWindowFixture.h"
#include "SurfacePixels.h"
#include "ViewImage.h"
#include "CommandOutput.h"

#include "DesignSurface/ContainerImageView.h"
#include "DesignSurface/ContainerLayoutObjectView.h"
#include "DesignSurface/ContainerRenderer.h"
#include "DesignSurface/DotCSSBlockView.h"
#include "DesignSurface/DotController.h"
#include "DesignSurface/DotLayoutObjectView.h"
#include "DesignSurface/DotPanelLayoutObjectView.h"
#include "DesignSurface/LayoutObjectRenderProxy.h"
#include "DesignSurface/PopoverLayoutObjectView.h"
#include "docwindow/ContainerData.h"

#include "layoutmode/LAY.h"

#include "Lattice/IEvent.h"
#include "Lattice/IGraphics.h"
#include "Lattice/IImage.h"
#include "Stratum/DBBinaryData.h"
#include "Trellis/LayoutObjectStore.h"
#include "Trellis/ScriptRuntimeBase.h"
#include "Trellis/TriggerState.h"

#include "TriggerTestUtil.h"

#include <cairo.h>
#include <cstdio>
#include <fstream>

namespace {

using Key = Vireo::LayoutObject::Key;
constexpr Key kPicture = 1, kStrip = 2, kMoreButton = 3, kMorePopover = 4, kSlide = 6, kPageOne = 7, kPageTwo = 8,
              kPageThree = 9;

class PicturesFileTest : public tn::test::BrowseWindowTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tn::test::kFontsPinned);
        NSApplication::sharedApplication();
        BRWS_Install(false);
        tn::test::DocWindowTest::SetUp();
        m_session.CloseFileUser(m_file);
        const std::string file = (m_dir.path() / "Pictures.tnp12").string();
        const std::string out = tn::test::CommandOutput("TN_RESOURCE_DIR='" TN_RESOURCE_DIR "' '" TN_TRELLIS_SOLUTION "' '"
            TN_PICTURES_DESCRIPTION "' '" + file + "' 2>&1; echo rc=$?");
        ASSERT_NE(out.find("rc=0"), std::string::npos) << out;
        ASSERT_FALSE(m_session.OpenFileUser(m_file, { file }));
        m_fu = dynamic_cast<Vireo::TNFileUser*>(m_file.get());
        ASSERT_NE(m_fu, nullptr);
        m_w = Open(u"Pictures");
        ASSERT_NE(m_w, nullptr);
        Native().makeKeyAndOrderFront(nullptr);
        m_w->UpdateWindow();
    }
    void Store(const char16_t* field, const Vireo::DBData& value)
    {
        Vireo::DBSchema& schema = m_fu->GetSchema();
        const uint64_t alias = schema.FindTableAlias(u"Items");
        Vireo::DBTableProxy proxy(*m_fu, alias);
        ASSERT_FALSE(proxy.SetField(m_w->GetCurrentRecordID(), schema.FindField(schema.GetAliasTable(alias), field), 1, value));
        m_w->NotifyDataChange(m_w->GetCurrentRecordID());
        for (auto key : { kPicture, kStrip })
            if (auto* view = Container(key))
                view->GetProxy()->NotifyChangeInLayoutObjectFieldData();
        m_app.runFor(0.05);
        m_w->UpdateWindow();
    }
    ContainerLayoutObjectView* Container(Vireo::LayoutObject::Key key)
    {
        return dynamic_cast<ContainerLayoutObjectView*>(ViewOf(key));
    }
    std::string MakeFile(const std::string& name, const std::string& convertArgs)
    {
        const std::string path = (m_dir.path() / name).string();
        tn::test::CommandOutput("convert " + convertArgs + " '" + path + "'");
        return path;
    }
    // The window drawn whole, on white.
    std::unique_ptr<IImage> DrawWindow()
    {
        m_w->UpdateWindow();
        IView* root = TopLevel().backEnd();
        const Vireo::CoordRect bounds = root->GetBounds();
        return tn::test::DrawOverWhite(*root, bounds);
    }
    DotLayoutObjectView* Slide() { return dynamic_cast<DotLayoutObjectView*>(ViewOf(kSlide)); }
    DotController* Dot(Key panel) { return Slide()->GetPanel(panel)->GetController(); }
    std::vector<Key> PanelOrder() { return m_w->GetLayout()->GetObjectStore().GetChildren(kSlide); }
    Key ActivePanel() { return m_w->GetLayout()->GetObjectStore().GetActivePanel(kSlide); }
    CGPoint DotPoint(Key panel)
    {
        DotCSSBlockView* dot = Dot(panel)->GetDot();
        const Vireo::CoordRect b = dot->GetBounds();
        return PointAt(kSlide, dot->ConvertPointToView({ b.width / 2, b.height / 2 }, Slide()));
    }
    static uint32_t PixelAt(const IImage& image, Vireo::CoordPoint p)
    {
        return tn::test::Pixel(image, int(p.x), int(p.y));
    }
};

TEST_F(PicturesFileTest, TheStoredFormatAndHeightDecideHowContainersShow)
{
    // A picture larger than its field keeps its size in a cropping field,
    // the size ImageMagick tells.
    const std::string big = MakeFile("big.png", "-size 160x140 xc:blue");
    Store(u"Picture", Vireo::DBData::Text(Vireo::unistring::FromUTF8("image:" + big)));
    ASSERT_EQ(Container(kPicture)->GetContentLayoutType(), ContainerRenderer::kLayoutPicture);
    double width = 0, height = 0;
    std::sscanf(tn::test::CommandOutput("identify -format '%w %h' '" + big + "'").c_str(), "%lf %lf", &width, &height);
    EXPECT_EQ(Container(kPicture)->GetContainerRenderer()->GetActualDimensions().width, width);
    EXPECT_EQ(Container(kPicture)->GetContainerRenderer()->GetActualDimensions().height, height);

    // A file in the strip, 30 points high: its caption beside a smaller icon.
    const std::string notes = (m_dir.path() / "notes.txt").string();
    std::ofstream(notes) << "Bring the referral.\n";
    Vireo::DBData file;
    ASSERT_FALSE(ContainerData::LoadFileIntoBinaryData(file.GetBinaryData(), notes, ContainerData::kInsertAsFile, false,
        false, nullptr));
    Store(u"Strip", file);
    ContainerLayoutObjectView* strip = Container(kStrip);
    ASSERT_EQ(strip->GetContentLayoutType(), ContainerRenderer::kLayoutFileIcon);
    ContainerRenderer* renderer = strip->GetContainerRenderer();
    EXPECT_TRUE(renderer->IsCaptionBesideIcon());
    EXPECT_EQ(renderer->GetText(), u"notes.txt");
    const Vireo::CoordRect content = strip->GetContentView()->GetBounds();
    EXPECT_EQ(renderer->GetIconRect().width, std::min(content.width, content.height) - 2);
    EXPECT_GE(renderer->GetTextBounds().left, renderer->GetIconRect().Right());

    // A reference to a file that is not there names it.
    Store(u"Picture", Vireo::DBData::Text(u"image:elsewhere/lost.png"));
    ASSERT_EQ(Container(kPicture)->GetContentLayoutType(), ContainerRenderer::kLayoutText);
    EXPECT_EQ(Container(kPicture)->GetContainerRenderer()->GetText(), u"File not found: lost.png");

    // In layout mode a field shows its name.
    ASSERT_FALSE(m_w->SetUserMode(Vireo::DataEntryView::kLayoutMode));
    m_w->UpdateWindow();
    ASSERT_EQ(Container(kStrip)->GetContentLayoutType(), ContainerRenderer::kLayoutText);
    EXPECT_EQ(Container(kStrip)->GetContainerRenderer()->GetText(), u"Strip");
}

TEST_F(PicturesFileTest, ThePopoversArrowIsDrawnAndTakesClicks)
{
    Click(kMoreButton);
    ASSERT_EQ(m_w->GetLayout()->GetObjectStore().GetActivePopover(), kMorePopover);
    auto* popover = dynamic_cast<PopoverLayoutObjectView*>(ViewOf(kMorePopover));
    ASSERT_NE(popover, nullptr);
    ASSERT_EQ(popover->GetArrowEdge(), IPopoverGeometry::kTop);
    const Vireo::CoordRect box = popover->GetBoxRect();
    const Vireo::CoordPoint tip = popover->GetAnchorPoint();
    const Vireo::CoordPoint inArrow { box.left + tip.x, box.top - 3 };
    const Vireo::CoordPoint besideArrow { box.left + tip.x + 20, box.top - 3 };
    // Across the strip above the box, over the layout's grey background,
    // only the arrow's two sides are drawn.
    std::unique_ptr<IImage> shown = DrawWindow();
    IView* root = TopLevel().backEnd();
    std::vector<double> drawn;
    for (double x = 0; x < popover->GetFrame().width; ++x)
        if (PixelAt(*shown, popover->ConvertPointToView({ x, box.top - 5 }, root)) != 0xffe6e6e6u)
            drawn.push_back(x - box.left);
    ASSERT_FALSE(drawn.empty()) << "the arrow is painted";
    EXPECT_GE(drawn.front(), tip.x - 11);
    EXPECT_LE(drawn.back(), tip.x + 11);
    EXPECT_LT(drawn.front(), tip.x - 3) << "its left side";
    EXPECT_GT(drawn.back(), tip.x + 3) << "its right side";
    EXPECT_TRUE(popover->HitTest(inArrow));
    EXPECT_FALSE(popover->HitTest(besideArrow));

    // A click on the arrow stays in the popover; one beside it closes it.
    ClickAt(PointAt(kMorePopover, inArrow));
    EXPECT_EQ(m_w->GetLayout()->GetObjectStore().GetActivePopover(), kMorePopover);
    ClickAt(PointAt(kMorePopover, besideArrow));
    EXPECT_EQ(m_w->GetLayout()->GetObjectStore().GetActivePopover(), Vireo::LayoutObject::kNoObjectKey);
}

// The stored control shows its dots where the dot rules put them; a click
// on a dot switches the panel and runs the file's switch trigger, and a
// trigger that must run first holds the switch back until it has.
TEST_F(PicturesFileTest, TheStoredSlideControlSwitchesByItsDotsAndRunsItsTrigger)
{
    ASSERT_NE(Slide(), nullptr);
    std::vector<Vireo::Coord> lefts;
    for (const auto& c : Slide()->GetControllers())
        lefts.push_back(c->Left());
    EXPECT_EQ(lefts, (std::vector<Vireo::Coord> { 22, 38, 54 }));
    EXPECT_EQ(PanelOrder(), (std::vector<Key> { kPageOne, kPageTwo, kPageThree }));
    Vireo::ScriptRuntimeBase& runtime = *m_w->GetScriptRuntime();
    const auto switches = [&] { return tn::test::TakeGlobalAfterIdle(runtime, u"$$Switches"); };
    (void)switches();

    ClickAt(DotPoint(kPageThree));
    EXPECT_EQ(ActivePanel(), kPageThree);
    EXPECT_EQ(Slide()->GetActivePanel(), Slide()->GetPanel(kPageThree));
    EXPECT_EQ(switches(), "1");

    m_w->GetDataEntryModel().SetNextAnswerTriggerPending(true);
    ClickAt(DotPoint(kPageOne));
    EXPECT_EQ(ActivePanel(), kPageThree);
    EXPECT_EQ(switches(), "(unset)");
    Vireo::TriggerState allowed;
    allowed.window = m_w;
    runtime.PerformTriggerActions(m_w, nullptr, allowed);
    EXPECT_EQ(ActivePanel(), kPageOne);
    EXPECT_EQ(Slide()->GetActivePanel(), Slide()->GetPanel(kPageOne));
    EXPECT_EQ(switches(), "1");
}

// In layout mode a dot dragged past the last one moves its panel to the
// end; that is an edit of the layout, and the saved file keeps the order.
TEST_F(PicturesFileTest, ADotDraggedInLayoutModeReordersTheStoredPanels)
{
    ASSERT_FALSE(m_w->SetUserMode(Vireo::DataEntryView::kLayoutMode));
    m_w->UpdateWindow();
    ASSERT_NE(Slide(), nullptr);
    IMouseDragEvent drag;
    drag.downLocation = { 6, 6 };
    drag.location = { 206, 6 };
    Dot(kPageOne)->OnMouseDrag(&drag);
    IMouseButtonUpEvent up;
    up.location = drag.location;
    Dot(kPageOne)->OnMouseUp(&up);
    const std::vector<Key> moved { kPageTwo, kPageThree, kPageOne };
    EXPECT_EQ(PanelOrder(), moved);
    EXPECT_TRUE(m_w->HasStateFlag(Vireo::TNWindowModel::kStateLayoutChanged)) << "the layout has an edit to save";

    ASSERT_FALSE(LAY_Commit(*m_w, Ask::No, StayInLayoutMode::Yes));
    auto stored = StoredLayout(m_w->GetLayoutKey());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->GetObjectStore().GetChildren(kSlide), moved);
}

}
