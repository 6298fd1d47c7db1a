#pragma once

#include "layoutmode/CNewLayoutModel.h"

#include "Plinth/unistring.h"
#include "Trellis/TLayoutObjectAttrs.h"

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

class TNDocWindow;
namespace Vireo {
class TNFileUser;
class TNLayout;
class TextLayoutObject;
}

// Fills a layout with generated parts, fields and their labels for one
// run of LAY_GenerateLayout; never commits the layout.
class LayoutBuilder {
public:
    using FieldEntry = CNewLayoutModel::FieldEntry;

    // Kinds: 0 fields into the body, 1 and 9 a standard form, 2 blank, 3
    // list, 4 table, 5 labels, 6 an envelope, 7 a grouped report, 8 one
    // with totals, 10 vertical labels; other kinds place nothing.
    enum Kind : uint8_t {
        kIntoBody = 0,
        kStandard = 1,
        kBlank = 2,
        kList = 3,
        kTable = 4,
        kLabels = 5,
        kEnvelope = 6,
        kGroupedReport = 7,
        kGroupedTotals = 8,
        kStandardAlt = 9,
        kVerticalLabels = 10
    };

    // Without a window, measures come from the layout's theme alone.
    LayoutBuilder(Vireo::TNFileUser& file, TNDocWindow* window, Vireo::TNLayout& layout, std::vector<FieldEntry> order,
        const CNewLayoutModel* model, bool adjustWidth);
    ~LayoutBuilder();
    LayoutBuilder(const LayoutBuilder&) = delete;
    LayoutBuilder& operator=(const LayoutBuilder&) = delete;

    // False when the kind needs the model and there is none, or the
    // model's label pitch is not positive; nothing is placed then. The
    // fields and texts made take the theme style of the part they lie in.
    bool BuildLayout(uint8_t kind);

    // The width a label of the text takes on the layout: the text in the
    // style of new objects, and 5 points.
    static double LabelWidth(Vireo::TNFileUser& file, const Vireo::TNLayout& layout, const Vireo::unistring& text);

    // Large custom text: half as large again (whole points), at most 500;
    // a size that comes to 0 is left unspecified.
    static Vireo::CharacterStyle LargeCustomTextStyle(Vireo::CharacterStyle style);

    // Spacing from the theme's metadata, read at each use.
    int GetVerticalFieldSpacing() const;
    int GetPartLeftMargin() const;
    int GetPartRightMargin() const;
    int GetBodyPartPaddingBottom() const;
    int GetPartPaddingTop(int part) const;
    int GetPartPaddingBottom(int part) const;
    int GetFirstPartPaddingTop() const;
    int GetLastPartPaddingBottom() const;
    int GetReportBreakFieldIndent() const;

private:
    struct Field;
    bool FindBodyPart();
    int GetLowBound(int limit) const;
    bool Resolve(const FieldEntry& entry, Field& out) const;
    Vireo::LayoutObject::Key CreateField(const Field& field, int width, int height, int16_t repetitions);
    Vireo::LayoutObject::Key CreateLabel(const Vireo::unistring& text,
        Vireo::ParagraphStyle::Justification justification, double maxWidth = 0, bool forField = true);
    int MetadataInt(const char* name) const;
    void CalcTextAttrs();
    Vireo::CharacterStyle CalcCustomLargeFontSize() const;
    Vireo::LayoutObject::Key AddLayoutTextObject(const Vireo::CoordRect& rect, int textKind,
        const Vireo::unistring& text, Vireo::ParagraphStyle::Justification justification, bool centreVertically);
    void SetBoundsOfTextObject(Vireo::TextLayoutObject& text) const;
    double TextWidth(const Vireo::CharacterStyle& style, const Vireo::unistring& text) const;
    bool AddLabelLayout();
    void AddEnvelopeLayout();
    void AddPart(int kind, int height, const Vireo::unistring& breakField = {});
    void ProcessTextObjects();
    // Report builds.
    bool NormalizedEqual(const FieldEntry& a, const FieldEntry& b) const;
    bool GetBreakField(int index, FieldEntry& out, bool fromStart) const;
    bool LayOutReportFields(const FieldEntry& entry, bool withLabel, bool withField, bool summaryRow, int width,
        int row);
    bool PreProcessBodyFields();
    void PutBodyFieldsHorizontalPosition();
    void TrackHorizontalPosition(const FieldEntry& entry);
    void FieldHorizontalPosition(bool labels, const FieldEntry* column, const FieldEntry* entry);
    int SetupPartMultiplier();
    void PlaceSummaryItem(const CNewLayoutModel::SummaryItem& item);
    void DoBody(bool columns);
    void DoSubSummaries(int part, int breakWidth);
    void DoGrandSummaries(int part);
    bool SetupHeaderAndFooterVariables(bool header);
    void PositionLayoutVariable(const Vireo::unistring& text, int variable, int location, bool header);
    bool SetupHeaderAndFooterLogos(bool header);
    bool DoReportPict(const Vireo::UniversalPath& path, int part, int location, bool header);
    void CreateComplexReportHeaders();
    void CreateComplexReportFooters();
    void DoHeadersAndFooters(bool create, int part, int height);
    void CreateReportDefaultPart();
    void CreateSortAndScript();
    void CreateGroupedReport();
    void CreateColumnarReport();
    int WorkingLineHeight() const;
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
    Vireo::CharacterStyle m_labelStyle;
    int m_labelLineHeight = 0;
    int m_rowPitch = 0;
    bool m_vertical = false;
    int m_partKind = 4;
    // Text objects settled at the end of a columnar or report build: each
    // with whether it labels a field and its header or footer selection.
    struct MapEntry {
        Vireo::LayoutObject::Key key;
        bool forField;
        uint8_t selection;
    };
    std::vector<MapEntry> m_labelMap;
    bool m_useLabelMap = false;
    // Fields and texts that take the style of their part once every part
    // is there, at the end of the build.
    std::vector<Vireo::LayoutObject::Key> m_styleAtEnd;
    // Report state.
    struct Column {
        int x;
        FieldEntry field;
        int rows;
    };
    std::vector<Column> m_columns;
    std::vector<std::pair<FieldEntry, int>> m_tracked;
    int m_breakFields = 0;
    int m_labelRowTop = 0;
    int m_nextColumn = 0;
    bool m_hasBodyFields = false;
    uint8_t m_selection = 0;
    int m_extent = 0;
    bool m_headerLogo = false, m_headerVariables = false, m_footerLogo = false, m_footerVariables = false;
};
