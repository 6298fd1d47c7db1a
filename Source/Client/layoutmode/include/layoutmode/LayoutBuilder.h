#pragma once

#include "layoutmode/CNewLayoutModel.h"

#include "Plinth/unistring.h"
#include "Trellis/TLayoutObjectAttrs.h"

#include <cstdint>
#include <vector>

class TNDocWindow;
namespace Vireo {
class TNFileUser;
class TNLayout;
}

// Fills a layout with generated parts, fields and their labels for one
// run of LAY_GenerateLayout; never commits the layout.
class LayoutBuilder {
public:
    using FieldEntry = CNewLayoutModel::FieldEntry;

    // Kinds: 0 fields into the body, 1 and 9 a standard form, 2 blank, 3
    // list, 4 table; kinds the builder does not make place nothing.
    enum Kind : uint8_t { kIntoBody = 0, kStandard = 1, kBlank = 2, kList = 3, kTable = 4, kStandardAlt = 9 };

    // Without a window, measures come from the layout's theme alone.
    LayoutBuilder(Vireo::TNFileUser& file, TNDocWindow* window, Vireo::TNLayout& layout, std::vector<FieldEntry> order,
        const CNewLayoutModel* model, bool adjustWidth);
    ~LayoutBuilder();
    LayoutBuilder(const LayoutBuilder&) = delete;
    LayoutBuilder& operator=(const LayoutBuilder&) = delete;

    void BuildLayout(uint8_t kind);

    // The width a label of the text takes on the layout: the text in the
    // style of new objects, and 5 points.
    static double LabelWidth(Vireo::TNFileUser& file, const Vireo::TNLayout& layout, const Vireo::unistring& text);

    // Spacing from the theme's metadata, read at each use.
    int GetVerticalFieldSpacing() const;
    int GetPartLeftMargin() const;
    int GetPartRightMargin() const;
    int GetBodyPartPaddingBottom() const;

private:
    struct Field;
    bool FindBodyPart();
    int GetLowBound(int limit) const;
    bool Resolve(const FieldEntry& entry, Field& out) const;
    Vireo::LayoutObject::Key CreateField(const Field& field, int width, int height, int16_t repetitions);
    Vireo::LayoutObject::Key CreateLabel(const Vireo::unistring& text, Vireo::ParagraphStyle::Justification justification);
    void ResizeBodyPart(const std::vector<Field>& fields);
    void AddStandardFields();
    void AddColumnarFields(bool labelsRow);
    void CreateColumnarLayout();
    void AddDefaultParts();
    void AdjustLayoutWidth();

    Vireo::TNFileUser& m_file;
    TNDocWindow* m_window;
    Vireo::TNLayout& m_layout;
    std::vector<FieldEntry> m_order;
    const CNewLayoutModel* m_model;
    bool m_adjustWidth;
    bool m_loadTableLayout;
    uint8_t m_kind = kIntoBody;
    Vireo::TLayoutObjectAttrs m_attrs;
    int m_fieldHeight = 14;
    int m_labelHeight = 0;
    double m_labelAscentOffset = 0;
    int m_x = 0, m_y = 0;
    int m_bodyIndex = -1, m_bodyTop = 0, m_bodyBottom = 0;
};
