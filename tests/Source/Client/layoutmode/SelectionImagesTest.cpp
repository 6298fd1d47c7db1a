// The selection as a picture, a JPEG and a PDF, and a move that Option
// turns into a system drag of the selection.
#include "LayoutModeFixture.h"
#include "SurfacePixels.h"

#include "cocoa/XCocoaDragReference.h"
#include "layoutmode/SelectionViewManager.h"
#include "text/XScrap.h"

#include "AppKit/NSEvent.h"
#include "Lattice/IImage.h"

#include <cairo.h>

#include <string>
#include <vector>

namespace {

using tn::test::kFirstName;
using tn::test::kLastName;
using LO = Vireo::LayoutObject;

// These tests drive the window's own selection manager. The drag loop is a static hook that
// outlives a test, so it needs clearing here.
class SelectionImagesTest : public tn::test::LayoutModeTest {
protected:
    void TearDown() override
    {
        // The loop set by the drag test captures that test's locals by reference. Left in place, a
        // drag started by a later test would write to variables that are gone.
        XCocoaDragReference::SetDragLoop(nullptr);
        tn::test::LayoutModeTest::TearDown();
    }
    SelectionViewManager& Selection() { return *m_w->GetSelectionViewManager(); }
};

// Both fields are selected through the manager, without mouse events. The bounding rectangle is
// the yardstick: its rounded width and height must turn up as pixels in the image and as the page
// size in the PDF.
TEST_F(SelectionImagesTest, TheSelectionDrawsIntoAnImageAJPEGAndAPDFOfItsSize)
{
    Selection().SetSelection({ kLastName, kFirstName });
    const Vireo::CoordRect rect = Selection().GetSelectionBoundingRect(false);
    ASSERT_GT(rect.width, 0);
    ASSERT_EQ(Selection().GetViewsForSelection().size(), 2u);

    const std::unique_ptr<IImage> image = Selection().GetSelectionAsImage();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetPixelWidth(), int(std::lround(rect.width)));
    EXPECT_EQ(image->GetPixelHeight(), int(std::lround(rect.height)));
    // The top byte of a pixel is its alpha, so a black pixel counts as drawn too, and an untouched
    // transparent image gives 0.
    const int drawn = tn::test::CountPixels(image->GetSurface(), { 0, 0, image->GetPixelWidth(), image->GetPixelHeight() },
        [](uint32_t p) { return (p >> 24) != 0; });
    EXPECT_GT(drawn, 0) << "the fields are drawn";

    std::vector<uint8_t> jpeg;
    ASSERT_TRUE(Selection().GetSelectionAsJPEG(jpeg));
    ASSERT_GT(jpeg.size(), 2u);
    // A JPEG stream begins with the two bytes FF D8.
    EXPECT_EQ(jpeg[0], 0xFF);
    EXPECT_EQ(jpeg[1], 0xD8);

    std::string pdf;
    ASSERT_TRUE(Selection().GetSelectionAsPDFData(pdf));
    // With a start position of 0, rfind can match only at the very beginning, so this is a prefix
    // test.
    EXPECT_EQ(pdf.rfind("%PDF", 0), 0u);
    const std::string box = "/MediaBox [ 0 0 " + std::to_string(int(std::lround(rect.width))) + " "
        + std::to_string(int(std::lround(rect.height))) + " ]";
    EXPECT_NE(pdf.find(box), std::string::npos) << box;

    // A locked object is left out of the pictures.
    Store().SetFlags(kFirstName, Object(kFirstName).GetFlags() | LO::kLocked);
    // The selection is not set again after locking: the same call that gave 2 views now gives 1.
    EXPECT_EQ(Selection().GetViewsForSelection().size(), 1u);
}

TEST_F(SelectionImagesTest, AnOptionDragOutOfTheWindowLeavesTheObjectsAndNoUndoStep)
{
    Click(kLastName);
    ASSERT_EQ(Selection().GetSelectedKeys(), (std::set<LO::Key> { kLastName }));
    // This is a copy, not a reference: it has to keep the old bounds for the comparison after the
    // second drag, which does change the layout.
    const Vireo::TNLayout before = *m_w->GetLayout();
    const size_t steps = m_w->GetCommandManager().UndoCount();
    int drags = 0;
    std::vector<std::string> missing;
    std::vector<uint8_t> source;
    // The loop stands in for the system's drag session and reads the offered data while the drag
    // reference is valid. A non-zero result from GetFlavorFlags puts the type on the missing list.
    XCocoaDragReference::SetDragLoop([&](XCocoaDragReference& d, bool) {
        ++drags;
        for (uint32_t type : { 0x584D4C32u, XScrap::kType_PDF, 0x4A504547u })
            if (uint32_t flags = 0; d.GetFlavorFlags(1, Vireo::QuadChar(type), &flags))
                missing.push_back(std::to_string(type));
        // The size is asked first so that the buffer fits. If the flavour is absent, size stays 0,
        // the buffer is empty, and the size assertion below stops the test before byte 40 is read.
        long size = 0;
        d.GetFlavorDataSize(1, Vireo::QuadChar(XScrap::kType_DragSourceInfo), &size);
        source.resize(size_t(std::max(size, 0L)));
        d.GetFlavorData(1, Vireo::QuadChar(XScrap::kType_DragSourceInfo), source.data(), &size, 0);
    });
    const CGPoint from = PointOver(kLastName);
    DragFromTo(from, { from.x + 60, from.y - 40 }, NSEventModifierFlagOption);

    EXPECT_EQ(drags, 1) << "one system drag for the whole move";
    EXPECT_TRUE(missing.empty());
    ASSERT_EQ(source.size(), 48u);
    EXPECT_EQ(source[40], 1) << "a drag of layout objects";
    EXPECT_EQ(Object(kLastName).GetBounds(), before.GetObjectStore().GetObject(kLastName)->GetBounds());
    EXPECT_TRUE(m_w->GetLayout()->SameAs(before));
    EXPECT_EQ(m_w->GetCommandManager().UndoCount(), steps);

    // Without Option the same drag moves the object.
    DragFromTo(from, { from.x + 60, from.y - 40 });
    // The loop is still installed, so an unchanged count shows that the plain move started no
    // system drag. The starting point can be used again because the first drag left the field in
    // place.
    EXPECT_EQ(drags, 1);
    EXPECT_EQ(Object(kLastName).GetBounds().left, before.GetObjectStore().GetObject(kLastName)->GetBounds().left + 60);
    EXPECT_EQ(m_w->GetCommandManager().UndoCount(), steps + 1);
}

}
