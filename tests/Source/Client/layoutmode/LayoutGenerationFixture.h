// Layouts generated in the browse window's file, and a table of every
// kind of field for them.
#pragma once

#include "BrowseWindowFixture.h"

#include "layoutmode/LAY_NewObject.h"
#include "layoutmode/CNewLayoutModel.h"
#include "layoutmode/LayoutBuilder.h"
#include "layoutmode/LayoutGeneration.h"

#include "Stratum/DBSchema.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/LayoutObjectStore.h"
#include "Trellis/LayoutPart.h"
#include "Trellis/TLayoutObjectAttrs.h"
#include "Trellis/TNLayoutCatalog.h"
#include "Trellis/TextLayoutObject.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace tn::test {

using LO = Vireo::LayoutObject;

// Supplies what the layout generation tests share. The base fixture finds the Patients occurrence,
// collects a layout's empty new-field columns and reads the text size a new object would get. The
// derived fixture creates its own table in SetUp, one field per row of kFields, and finds the
// fields, labels and parts that generation made. Tests walk the same kFields rows, so one table
// drives both the schema and the expected geometry.
class LayoutGenerationTest : public BrowseWindowTest {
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
        // The size comes from attributes initialised for this layout and file, so expected header
        // heights follow their defaults and not a fixed number.
        LAY_InitObjectAttrs(layout, m_fu->GetFile(), attrs);
        return int16_t(attrs.GetTextStyle().size);
    }
};

// A table of every kind of field, and layouts of it built by the kinds.
class LayoutBuilderTest : public LayoutGenerationTest {
protected:
    struct FieldCase {
        const char16_t* name;
        Vireo::DBDataType type;
        int16_t repetitions;
        int width;            // on a standard form
        // What GetRepetitionCount should give on a standard form: 1 for a single value, otherwise
        // a negative count, such as -12 for 12 repetitions and -100 for 150.
        int16_t shownRepetitions;
        bool container;
    };
    // Row order is also creation order, and tests walk it to predict each next top or left, so a
    // row moved or added changes the expected places after it.
    static constexpr FieldCase kFields[] = {
        { u"Title", Vireo::DBDataType::kText, 1, 253, 1, false },
        { u"Amount", Vireo::DBDataType::kNumber, 1, 79, 1, false },
        { u"Due", Vireo::DBDataType::kDate, 1, 121, 1, false },
        { u"At", Vireo::DBDataType::kTime, 1, 121, 1, false },
        { u"Stamped", Vireo::DBDataType::kTimestamp, 1, 241, 1, false },
        { u"Photo", Vireo::DBDataType::kContainer, 1, 253, 1, true },
        { u"Codes", Vireo::DBDataType::kText, 12, 79, -12, false },
        { u"Readings", Vireo::DBDataType::kNumber, 150, 79, -100, false },
        { u"Notes", Vireo::DBDataType::kText, 3, 253, -3, false },
    };
    void SetUp() override
    {
        LayoutGenerationTest::SetUp();
        Vireo::DBSchema& schema = m_fu->GetSchema();
        uint64_t table = 0;
        // Fields are created with the table's id, while layouts and their generation use the
        // occurrence kept in m_alias.
        ASSERT_FALSE(schema.CreateTable(u"Items", table, &m_alias));
        for (const FieldCase& c : kFields) {
            Vireo::DBFieldDefinition def;
            def.dataType = c.type;
            def.repetitions = c.repetitions;
            uint64_t field = 0;
            ASSERT_FALSE(schema.CreateField(table, c.name, def, field));
        }
    }
    // Matches the full name, as in Items::Title, and returns null when the layout has no such
    // field.
    const Vireo::FieldLayoutObject* FieldNamed(const Vireo::TNLayout& layout, const char16_t* name,
        const char16_t* occurrence = u"Items")
    {
        for (const LO* object : layout.GetObjectStore().GetAllObjects())
            if (auto* field = dynamic_cast<const Vireo::FieldLayoutObject*>(object))
                if (field->GetFieldName() == Vireo::unistring(occurrence) + u"::" + name)
                    return field;
        return nullptr;
    }
    const LO* LabelNamed(const Vireo::TNLayout& layout, const char16_t* name)
    {
        for (const LO* object : layout.GetObjectStore().GetAllObjects())
            if (auto* text = dynamic_cast<const Vireo::TextLayoutObject*>(object))
                if (text->GetText() == name)
                    return text;
        return nullptr;
    }
    int PartTop(const Vireo::TNLayout& layout, Vireo::LayoutPart::PartType type)
    {
        // Adds up the heights of the parts above: with a header of 40 the body starts at 40. A
        // missing part gives -1.
        int top = 0;
        for (size_t i = 0; i < layout.GetPartList().Count(); ++i) {
            if (layout.GetPartList().GetPart(i).GetType() == type)
                return top;
            top += layout.GetPartList().GetPart(i).GetHeight();
        }
        return -1;
    }
    uint64_t m_alias = 0;
};

}
