// Layouts filled with the fields of their table: the header height of
// their table view and table view's empty column for a new field.
#include "BrowseWindowFixture.h"

#include "layoutmode/LAY_NewObject.h"
#include "layoutmode/LayoutGeneration.h"

#include "Stratum/DBSchema.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/LayoutObjectStore.h"
#include "Trellis/LayoutPart.h"
#include "Trellis/TLayoutObjectAttrs.h"
#include "Trellis/TNLayoutCatalog.h"

#include <algorithm>
#include <vector>

namespace {

using LO = Vireo::LayoutObject;

class LayoutGenerationTest : public tn::test::BrowseWindowTest {
protected:
    uint64_t Patients() { return m_fu->GetSchema().FindTableAlias(u"Patients"); }
    std::vector<const LO*> EmptyColumns(const Vireo::TNLayout& layout)
    {
        std::vector<const LO*> out;
        for (const LO* object : layout.GetObjectStore().GetAllObjects())
            if (object->HasFlag(LO::kNewFieldColumn))
                out.push_back(object);
        return out;
    }
    int16_t NewObjectTextSize(const Vireo::TNLayout& layout)
    {
        Vireo::TLayoutObjectAttrs attrs;
        LAY_InitObjectAttrs(layout, m_fu->GetFile(), attrs);
        return int16_t(attrs.GetTextStyle().size);
    }
};

// A generated list takes its header height from the text of new objects
// and ends in the 16-point empty column right of every field.
TEST_F(LayoutGenerationTest, AGeneratedListHasAHeaderOfItsTextSizeAndEndsInTheEmptyColumn)
{
    const Vireo::TNLayout::Key key = LAY_CreateListLayout(*m_fu, Patients());
    ASSERT_NE(key, 0u);
    const auto layout = m_fu->GetLayoutCatalog().GetLayout(key);
    ASSERT_NE(layout, nullptr);
    const int16_t size = NewObjectTextSize(*layout);
    ASSERT_GT(size, 0);
    EXPECT_EQ(layout->GetTableHeaderSize(), size + 5);

    const std::vector<const LO*> empty = EmptyColumns(*layout);
    ASSERT_EQ(empty.size(), 1u);
    const auto* column = dynamic_cast<const Vireo::FieldLayoutObject*>(empty.front());
    ASSERT_NE(column, nullptr);
    EXPECT_TRUE(column->GetFieldName().empty());
    EXPECT_EQ(column->GetBounds().Width(), 16);
    for (const LO* object : layout->GetObjectStore().GetAllObjects()) {
        if (object != column && object->GetKind() == LO::kField) {
            EXPECT_LE(object->GetBounds().right, column->GetBounds().left) << object->GetKey();
        }
    }
    EXPECT_EQ(layout->GetCreateNewFieldColumnWidth(), 16);
}

// With nothing left to place the layout still gets its header height (a
// height it has is kept) and, outside layout mode, the empty column.
TEST_F(LayoutGenerationTest, WithNoFieldsLeftOnlyAWindowOutsideLayoutModeAddsTheEmptyColumn)
{
    const std::vector<uint64_t> fields = m_fu->GetSchema().GetFields(m_fu->GetSchema().GetAliasTable(Patients()));
    ASSERT_FALSE(fields.empty());
    const uint64_t last = *std::max_element(fields.begin(), fields.end());
    const struct {
        bool layoutMode;
        int16_t headerSize;
        size_t emptyColumns;
    } cases[] = { { false, 0, 1 }, { false, 31, 1 }, { true, 0, 0 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.layoutMode << " " << c.headerSize);
        ASSERT_FALSE(m_w->SetUserMode(c.layoutMode ? Vireo::DataEntryView::kLayoutMode : Vireo::DataEntryView::kBrowseMode));
        Vireo::TNLayout layout;
        layout.SetTableAlias(u"Patients");
        layout.GetPartList().AddPart(Vireo::LayoutPart(Vireo::LayoutPart::kBody, 40));
        layout.SetTableHeaderSize(c.headerSize);
        EXPECT_FALSE(LAY_GenerateLayout(*m_w, layout, 0, false, false, false, last)) << "no field placed";
        EXPECT_EQ(layout.GetTableHeaderSize(), c.headerSize ? c.headerSize : NewObjectTextSize(layout) + 5);
        EXPECT_EQ(EmptyColumns(layout).size(), c.emptyColumns);
        EXPECT_EQ(layout.GetAutoresizeViewSize(), Vireo::CoordSize {}) << "given back";
    }
}

}
