// The dynamic tooltip, the reference device and the control-view factory.
#include "HeadlessApp.h"
#include "PraxisFile.h"

#include "AppKit/NSDrawing.h"
#include "AppKit/NSView.h"
#include "AppKit/NSWindow.h"
#include "DesignSurface/ReferenceGraphics.h"
#include "DesignSurface/TNControlViewFactory.h"
#include "Lattice/CVScrollableContent.h"
#include "Lattice/IGraphics.h"
#include "Lattice/ViewSystem.h"
#include "docwindow/DynamicToolTipMacImpl.h"
#include "docwindow/DynamicToolTipTextField.h"
#include "docwindow/DynamicTooltip.h"
#include "text/TextView.h"
#include "text/XGraphicsTextEmulation.h"

#include <cairo.h>
#include <gtest/gtest.h>


namespace {

class ChromeServicesTest : public ::testing::Test {
protected:
    void SetUp() override { ViewSystem::Reset(); }
    // The tooltip is a shared instance that would outlast the test, so it is hidden before the
    // view system is reset.
    void TearDown() override
    {
        DynamicTooltip::Hide();
        ViewSystem::Reset();
    }
    // As a member it is constructed before SetUp and destroyed after TearDown, so it is there for
    // both resets.
    tn::test::HeadlessApp app;
};

TEST_F(ChromeServicesTest, TheTooltipIsOneWindowSizedToItsTextWithItsTopLeftAtThePoint)
{
    // Hiding is allowed when nothing is shown, and gives the test a known start with no instance.
    DynamicTooltip::Hide();
    EXPECT_EQ(DynamicToolTipMacImpl::sharedInstance(), nullptr);

    auto view = Vireo::MakeRefCounted<IView>();
    view->SetFrame({ 0, 0, 400, 300 });
    DynamicTooltip::Show(u"x: 120 pt", *view, { 100, 50 });
    DynamicToolTipMacImpl* shown = DynamicToolTipMacImpl::sharedInstance();
    ASSERT_NE(shown, nullptr);
    NSWindow* window = shown->window();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->level(), CGWindowLevelForKey(9));
    EXPECT_DOUBLE_EQ(window->alphaValue(), 0.8);
    EXPECT_FALSE(window->isOpaque());

    // The expected size is measured with the same small system font, so the check holds whatever
    // font the machine has: 20 is added to the width and 1 to the height.
    const CGSize text = NSSizeOfText("x: 120 pt", NSSmallSystemFontSize);
    EXPECT_DOUBLE_EQ(window->frame().size.width, text.width + 20);
    EXPECT_DOUBLE_EQ(window->frame().size.height, text.height + 1);
    // The screen is 900 high: 50 down from its top is 850 up from its bottom.
    EXPECT_DOUBLE_EQ(window->frame().origin.x, 100);
    EXPECT_DOUBLE_EQ(window->frame().maxY(), 850);
    EXPECT_EQ(shown->textField()->stringValue(), "x: 120 pt");

    DynamicTooltip::Show(u"x: 121 pt, a longer text", *view, { 110, 60 });
    // A second Show reuses the instance, which is why the window pointer taken above can still be
    // read below.
    EXPECT_EQ(DynamicToolTipMacImpl::sharedInstance(), shown);
    EXPECT_GT(window->frame().size.width, text.width + 20);
    // The top edge follows the point even though the size changed: 900 - 60 = 840.
    EXPECT_DOUBLE_EQ(window->frame().maxY(), 840);

    DynamicTooltip::Hide();
    EXPECT_EQ(DynamicToolTipMacImpl::sharedInstance(), nullptr);
    DynamicTooltip::Show(u"again", *view, { 0, 0 });
    EXPECT_NE(DynamicToolTipMacImpl::sharedInstance(), nullptr);
}

TEST_F(ChromeServicesTest, TheReferenceDeviceIsOnePixelWithATextEmulationThatLastsWhileItIsInUse)
{
    // Destroy accepts null.
    ReferenceGraphics::Destroy(nullptr);
    ReferenceGraphics* reference = ReferenceGraphics::Create();
    ASSERT_NE(reference, nullptr);
    IGraphics* device = reference->GetGraphics();
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->GetWidth(), 1);
    EXPECT_EQ(device->GetHeight(), 1);
    EXPECT_EQ(device->GetTextImplementation(), reference->GetTextEmulation());
    ASSERT_NE(reference->GetTextEmulation(), nullptr);

    // Another device takes a new emulation; the old device keeps none.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 4);
    cairo_t* cr = cairo_create(surface);
    {
        // The inner scope ends this device while the cairo context it draws to still exists; the
        // context and the surface are released after it.
        IGraphics other(cr, 4, 4);
        reference->SetGraphics(&other);
        EXPECT_EQ(device->GetTextImplementation(), nullptr);
        EXPECT_EQ(other.GetTextImplementation(), reference->GetTextEmulation());
        XGraphicsTextEmulation* emulation = reference->GetTextEmulation();
        // Setting the device that is already set must keep the emulation rather than make a new
        // one, so the pointer is compared before and after.
        reference->SetGraphics(&other);
        EXPECT_EQ(reference->GetTextEmulation(), emulation);
        // A null device drops the emulation on both sides, so the former device is left without a
        // pointer to it.
        reference->SetGraphics(nullptr);
        EXPECT_EQ(reference->GetTextEmulation(), nullptr);
        EXPECT_EQ(other.GetTextImplementation(), nullptr);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    ReferenceGraphics::Destroy(reference);
}

TEST_F(ChromeServicesTest, FactoryViewsLiveOnOnlyWhenAttachedOrRetained)
{
    PraxisFile file;
    Vireo::TNWindowModel* window = file.OpenWindow(u"Appointments");
    ASSERT_NE(window, nullptr);

    IPlatformControlViewFactory* factory = GetPlatformControlViewFactory();
    ASSERT_EQ(factory, GetPlatformControlViewFactory());
    // The factory answers null for a plain scroll view, and also for a text view that is asked for
    // without a window.
    EXPECT_EQ(factory->CreateScrollView(), nullptr);
    EXPECT_EQ(factory->CreateTextView(nullptr, nullptr), nullptr);

    auto parent = Vireo::MakeRefCounted<IView>();
    IView* loose = factory->CreateTextView(window, nullptr);
    IView* kept = factory->CreateInteractiveTextView(window, nullptr);
    ASSERT_NE(dynamic_cast<TextView*>(loose), nullptr);
    ASSERT_NE(dynamic_cast<TextView*>(kept), nullptr);
    // Attaching to the parent is what keeps this view through the flush; the other two created
    // views get no parent and no reference.
    parent->AddChild(kept);
    auto inner = Vireo::MakeRefCounted<IView>();
    IView* scrolling = factory->CreateScrollableContentView(inner.get(), nullptr, true);
    auto* scrollable = dynamic_cast<CVScrollableContent*>(scrolling);
    ASSERT_NE(scrollable, nullptr);
    EXPECT_EQ(scrollable->GetContentView(), inner.get());
    // The IDs are read before the flush, because afterwards the raw pointers to the unattached
    // views dangle and existence can be asked by ID alone.
    const IView::ViewID looseID = loose->GetViewID(), keptID = kept->GetViewID(), scrollID = scrolling->GetViewID();

    ViewSystem::ForceFlushAutoReleasedViews();
    EXPECT_FALSE(IView::Exists(looseID));
    EXPECT_FALSE(IView::Exists(scrollID));
    EXPECT_TRUE(IView::Exists(keptID));

    // Gives up the test's reference to the parent, and with it the hold on the attached view,
    // before the view system is reset.
    parent = nullptr;
    ViewSystem::Reset();
}

}
