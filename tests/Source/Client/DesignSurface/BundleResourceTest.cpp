/*
 * Checks the lookup of image resources by bare name, and the helper that derives icon size and
 * resource name from a view's height. The fixture points TN_RESOURCE_DIR at a temporary folder, so
 * a test first writes files into its images subfolder and then asks for the same name as a path,
 * as raw bytes or as a decoded image. A refused name gives an empty result from all three.
 */
#include "DesignSurface/ContainerHelper.h"
#include "DesignSurface/DSResources.h"
#include "Lattice/IImage.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdlib>
#include <fstream>

namespace {

class BundleResources : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(m_dir / "images");
        setenv("TN_RESOURCE_DIR", m_dir.path().c_str(), 1);
    }
    void TearDown() override { unsetenv("TN_RESOURCE_DIR"); }
    void Write(const std::string& name, const std::string& bytes)
    {
        // The stream is a temporary, so the file is flushed and closed by the end of this
        // statement, before a lookup can read it.
        std::ofstream(m_dir / "images" / name, std::ios::binary) << bytes;
    }
    void WritePNG(const std::string& name)
    {
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 3, 2);
        cairo_surface_write_to_png(s, (m_dir / "images" / name).c_str());
        cairo_surface_destroy(s);
    }
    tn::test::TempDir m_dir;
};

}

TEST_F(BundleResources, ExtensionsAreTriedInOrder)
{
    Write("icon.tif", "tif bytes");
    auto found = PathForImageResourceIfExists("icon");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->filename(), "icon.tif") << "found after png fails";
    Write("both.gif", "gif");
    WritePNG("both.png");
    // The gif was written first, so it is the order of extensions and not of creation that
    // decides.
    EXPECT_EQ(PathForImageResourceIfExists("both")->filename(), "both.png");
    EXPECT_FALSE(PathForImageResourceIfExists("missing"));
    auto bytes = DSCreateResourceByteBufferFromName("icon");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "tif bytes");
}

TEST_F(BundleResources, ImagesDecodeOrGiveNull)
{
    WritePNG("good.png");
    Write("bad.png", "not an image");
    auto image = DSCreateResourceImageFromName("good");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetPixelWidth(), 3);
    EXPECT_FALSE(DSCreateResourceImageFromName("bad"));
    EXPECT_FALSE(DSCreateResourceImageFromName(nullptr));
    Write("empty.png", "");
    EXPECT_FALSE(DSCreateResourceImageFromName("empty"));
}

TEST_F(BundleResources, NamesThatLeaveTheFolderAreRefused)
{
    WritePNG("good.png");
    std::filesystem::create_directories(m_dir / "images" / "sub");
    WritePNG("sub/inner.png");
    WritePNG("../outside.png");
    // sub/inner, ../outside and sub/../good lead to files that exist, so these are refused for the
    // name itself and not because nothing was found.
    for (const char* name : { "sub/inner", "../outside", "..", "sub/../good", "a\\b", "", "with\nnewline" }) {
        EXPECT_FALSE(PathForImageResourceIfExists(name)) << name;
        EXPECT_FALSE(DSCreateResourceByteBufferFromName(name)) << name;
        EXPECT_FALSE(DSCreateResourceImageFromName(name)) << name;
    }
    EXPECT_TRUE(DSCreateResourceImageFromName("good"));
}

TEST(ContainerHelper, IconSizesAndResourceNamesFollowTheViewHeight)
{
    struct Case {
        double height, icon;
        const char* suffix;
    };
    // The suffix switches at 64 and the icon size does not simply grow: 60 gives 28 with _14x14,
    // while 64 gives 16 with _32x32.
    for (const Case& c : { Case { 60, 28, "_14x14" }, Case { 100, 48, "_32x32" }, Case { 40, 16, "_14x14" },
             Case { 64, 16, "_32x32" }, Case { 200, 48, "_32x32" } }) {
        EXPECT_EQ(ContainerHelper::GetIconDimension(c.height), c.icon) << c.height;
        EXPECT_EQ(ContainerHelper::GetFullResourceName("PDF", { 0, 0, 10, c.height }), std::string("PDF") + c.suffix);
    }
    EXPECT_TRUE(ContainerHelper::IsCompactView(63));
    EXPECT_FALSE(ContainerHelper::IsCompactView(64));
    EXPECT_FALSE(ContainerHelper::LoadResourceByteBufferForRect(std::string(300, 'a'), { 0, 0, 10, 10 }));
}
