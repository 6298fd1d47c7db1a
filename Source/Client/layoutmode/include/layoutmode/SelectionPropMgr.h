#pragma once

#include "layoutmode/PropGroup.h"
#include "layoutmode/TSelectionAttrs.h"

#include "Plinth/CharacterStyle.h"
#include "Plinth/CoordGeometry.h"
#include "Plinth/ParagraphStyle.h"
#include "Trellis/LayoutObject.h"
#include "Trellis/TNStyle.h"
#include "Trellis/ThemeDef.h"
#include "Plinth/CommandIds.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class DSDocWindow;
class TNDocWindow;

// What the examination of the selection found about its styles.
struct SelectionStyleFacts {
    uint8_t type = Vireo::TNStyle::kUnknown;
    // The named style all of it uses; empty for none or several.
    std::string current;
    bool mixedTypes = false;
    bool usesNamedStyle = false;
    bool hasLocalChanges = false;
    // One object (or the part or background) was examined.
    bool single = false;
    std::set<std::string> names;
};

// A document window's selection properties: it reads the text being
// edited and the selected layout objects into the window's selection
// group, and writes an edit of a property back to them, in layout mode as
// one undoable step.
class SelectionPropMgr : public Vireo::NotificationObserver {
public:
    enum AnalysisType : int32_t { kAnalysisNone = 0, kAnalysisPositionAndSize = 1, kAnalysisAll = 2 };
    static constexpr uint32_t kNamedStyleCommandBase = 0x801C0000;

    // The text being edited, as the data-entry layer gives it.
    struct TextHooks {
        // The styles of the edited text's selection; false while no text is edited.
        bool (*read)(DSDocWindow&, Vireo::CharacterStyle&, Vireo::ParagraphStyle&) = nullptr;
        // Gives the members the style's mask carries to the selection.
        bool (*applyCharStyle)(DSDocWindow&, const Vireo::CharacterStyle&) = nullptr;
        bool (*applyParaStyle)(DSDocWindow&, const Vireo::ParagraphStyle&) = nullptr;
        // Lets the function change each character style run of the
        // selection; a run takes the members the mask leaves carrying.
        bool (*editCharStyles)(DSDocWindow&, const std::function<void(Vireo::CharacterStyle&)>&) = nullptr;
    };
    static void SetTextHooks(const TextHooks& hooks);

    explicit SelectionPropMgr(TNDocWindow& window);
    ~SelectionPropMgr() override;
    SelectionPropMgr(const SelectionPropMgr&) = delete;
    SelectionPropMgr& operator=(const SelectionPropMgr&) = delete;

    TSelectionAttrs& GetSelectionAttrs() { return m_attrs; }
    const TSelectionAttrs& GetSelectionAttrs() const { return m_attrs; }
    PropGroup& GetPropGroup() { return m_props; }
    const PropGroup& GetPropGroup() const { return m_props; }

    // Marks what the next analysis re-reads.
    void PropertiesMayHaveChanged(bool positionAndSizeOnly);
    AnalysisType GetAnalysisType() const { return m_analysisType; }
    // Re-reads the top window's selection when stale (or forced).
    void AnalyzeSelection(bool force);
    // Re-reads the selected layout objects, the one of the key first.
    void AnalyzeSelectedObjects(Vireo::LayoutObject::Key first, bool force);
    // Reads the edited text's formatting into the text properties.
    void ReadTextProperties();
    // Gives the paragraph style to the edited text's selection, or in layout
    // mode without one to the selected text objects; false when none took it.
    bool ApplyStyle(const Vireo::ParagraphStyle& style);
    bool IsEditingText() const;
    // The styles of the edited text's selection; false while none is edited.
    bool GetEditedTextStyles(Vireo::CharacterStyle& style, Vireo::ParagraphStyle& para) const
    {
        return IsEditingText(style, para);
    }
    // Gives the members the character style's mask carries, and the
    // paragraph style when there is one, to the edited text's selection.
    bool ApplyTextStyles(const Vireo::CharacterStyle& style, const Vireo::ParagraphStyle* para);
    void PrepareForUpdate(AnalysisType type);
    void FinalizeAfterUpdate(AnalysisType type);
    // One object's bounds, in points, into the position and size.
    void AddObjectPositionAndSizeProperties(const Vireo::CoordRect& rect, bool partlyApplicable);
    // Shows a rectangle being dragged; nothing is written back. Positions
    // count from the paper's edge when the window shows its margins.
    void SetSizingPosition(Vireo::CoordRect rect, bool addMargins);
    // A number format whose currency symbol is the placeholder or the
    // locale's own shows as the format the symbol stands for (notify-only).
    void UpdateDefaultNumberFormat();

    int32_t GetLabelState() const;
    void SetLabelState(int32_t state);
    bool CanSelectionBeGrouped() const;
    // The inspector's chosen sub-object (its type id) and state (its bits).
    bool IsSubObjectSelected(int32_t subObjectType) const;
    bool IsStateSelected(int32_t stateBits) const;
    // The drop-down button of a drop-down list, calendar or pop-up menu.
    bool IsDropDownButtonSubComponentSelected(const Vireo::LayoutObject* object) const;
    // A field specified anew or of another type starts at its first sub-component.
    void ResetSubcomponentsAndObjectStates();
    int32_t GetSubComponentIndex() const { return m_subComponentIndex; }
    // Whether the keys in after that are not in before are all segments of
    // button bars; false when there are none or one names no object.
    bool IsDeltaLayoutObjectsAllSegments(const std::set<Vireo::LayoutObject::Key>& before,
        const std::set<Vireo::LayoutObject::Key>& after) const;
    // The chosen places in the inspector's sub-object and state lists;
    // setting one tells the property's observers.
    int32_t GetSubComponentSelectedIndex() const;
    void SetSubComponentSelectedIndex(int32_t index);
    int32_t GetStateSelectedIndex() const;
    void SetStateSelectedIndex(int32_t index);
    // The family a text font number below zero stands for: one the
    // selection's text is drawn in that the file's fonts do not name.
    // Empty for any other number.
    std::string GetUnnumberedFontFamily(int16_t number) const;
    int32_t GetTopLevelCount() const { return m_topLevelCount; }
    int32_t GetSegmentCount() const { return m_segmentCount; }
    int32_t GetButtonBarCount() const { return m_buttonBarCount; }
    // What the last full analysis found of the selected objects: bit
    // 1 << kind of each, bit 1 << data type of each field, and the text
    // flags of the text objects and buttons joined.
    uint32_t GetSelectedTypeMask() const { return m_selectedTypeMask; }
    uint32_t GetFieldDataTypeMask() const { return m_fieldDataTypeMask; }
    uint32_t GetTextFlagsUnion() const { return m_textFlagsUnion; }
    // Groups of settings that differ among the selected objects; bit
    // kMixedPortals: more than one portal, the first of which gives the styles.
    static constexpr uint64_t kMixedPortals = 0x40000000;
    uint64_t GetMixedAttrFlags() const { return m_mixedAttrFlags; }
    // 0xFFFFFFFF past the end of the named-style list.
    uint32_t GetStyleCommandForIndex(uint32_t index) const;
    Vireo::unistring GetStyleNameForCommand(uint32_t command) const;
    // The named-style list: a group and a default entry for the type (none
    // for mixed types), then its named styles by display name; with all,
    // every type's. The selection's style is marked; index is its place.
    bool BuildSelectedCustomStylesList(uint8_t type, const Vireo::unistring& current, uint32_t& index);
    bool BuildAllCustomStylesList(uint8_t type, const Vireo::unistring& current, uint32_t& index);
    const std::vector<CustomStylePropModel>& GetStyleEntries() const { return m_styleEntries; }
    // The named styles of the selected type by their menu commands.
    const std::map<uint32_t, Vireo::unistring>& GetStyleCommandNames() const { return m_styleCommandNames; }
    const SelectionStyleFacts& GetStyleFacts() const { return m_styleFacts; }
    bool GetShowAllStyles() const { return m_showAllStyles; }
    // The image each object of the last analysis fills with, which fill
    // edits give back to it in place of the one image shown.
    std::map<Vireo::LayoutObject::Key, Vireo::TNStyle::Image>& GetObjectImages() { return m_objectImages; }
    const std::map<Vireo::LayoutObject::Key, Vireo::TNStyle::Image>& GetObjectImages() const { return m_objectImages; }
    void SetShowAllStyles(bool all) { m_showAllStyles = all; }

    // The attributes new objects take, stored with the file; false when the
    // stored ones could not be read (the defaults are then in use).
    bool LoadDefaultSelectionAttrs();
    bool SaveDefaultSelectionAttrs();
    // Only the part of attrs that the formatting kind changes goes into the
    // stored defaults, read afresh first: another window's changes stay.
    // Stored defaults that cannot be read are left as they are.
    bool SaveDefaultSelectionAttrs(const TSelectionAttrs* attrs, uint8_t kind);
    void ResetDefaultSelectionAttrs();
    // The window leaves the inspector's proxies.
    void StopUsingPropGroup();

    void Update(Vireo::NotificationSubject* subject, void* data) override;

    static std::vector<std::string>* sLifeLog;
    // When set, each inspector edit of the selection adds the area it hands
    // to the layout bounds check.
    static std::vector<Vireo::CoordRect>* sCheckedAreas;

private:
    enum StoredDefaults { kNoStoredDefaults, kStoredDefaultsRead, kDamagedDefaults };
    // The file's stored defaults into the record, which is left as it is
    // when there are none or they cannot be read.
    StoredDefaults ReadStoredDefaults(TSelectionAttrs& into) const;
    class CatalogListener;

    void Apply(Prop& prop);
    // The choices that steer the selection view rather than the layout;
    // true when nothing more is to be done.
    bool ApplyViewProperty(Prop& prop);
    // The sub-object and state lists of the selection's style type and the
    // entries chosen in them, which the selection view manager follows.
    void AnalyzeSubObjectsAndStates(const std::vector<const Vireo::LayoutObject*>& selected,
        const std::set<Vireo::LayoutObject::Key>& previous, const std::set<Vireo::LayoutObject::Key>& seen,
        int32_t chosenSubObject);
    // The styles of the selected objects, else of the selected part, else
    // the layout background's fill.
    void AddStyleProperties(const std::vector<const Vireo::LayoutObject*>& selected);
    // The data formats, field settings, picture format and quick find of
    // each selected object, in order, and the masks of what they are.
    void ExamineDataFormats(const std::vector<const Vireo::LayoutObject*>& selected);
    // With nothing selected a data-format or field property goes to the
    // attributes new objects take; false for any other property.
    bool ApplyToDefaults(Prop& prop);
    // The selected part's style, or its height; true when the part took the
    // property or it needs nothing more.
    bool ApplyPart(Prop& prop);
    // With nothing selected the fills go to the layout's background.
    bool ApplyToBackground(Prop& prop);
    // The alerts of an edit of fields without borders and of protected objects.
    void HandlePropertyErrors(const Prop& prop);
    // The attributes new objects take, shown while nothing is selected.
    void AddDefaultProperties();
    bool ApplyTextProperty(Prop& prop);
    bool ApplyToSelectedObjects(Prop& prop);
    bool IsEditingText(Vireo::CharacterStyle& style, Vireo::ParagraphStyle& para) const;
    // The paper margins added to positions: none unless the window shows them or force.
    Vireo::CoordRect PaperMarginsShown(bool force) const;

    TNDocWindow& m_window;
    PropGroup m_props;
    // The property whose edit the stored defaults take; null otherwise.
    const Prop* m_applyingProp = nullptr;
    TSelectionAttrs m_attrs;
    AnalysisType m_analysisType = kAnalysisAll;
    int32_t m_topLevelCount = 0;
    int32_t m_segmentCount = 0;
    int32_t m_buttonBarCount = 0;
    int32_t m_subComponentIndex = -1;
    uint32_t m_selectedTypeMask = 0;
    uint32_t m_fieldDataTypeMask = 0;
    uint32_t m_textFlagsUnion = 0;
    uint64_t m_mixedAttrFlags = 0;
    // The sub-object choice changed: the next analysis starts at the
    // default state.
    bool m_subComponentChanged = false;
    // The selected objects of the last full analysis, without groups, tab
    // controls and slide panels, nor the one asked for first.
    std::set<Vireo::LayoutObject::Key> m_analysedKeys;
    std::map<int16_t, std::string> m_unnumberedFamilies;
    std::map<Vireo::LayoutObject::Key, Vireo::TNStyle::Image> m_objectImages;
    int32_t m_applyDepth = 0;
    int32_t m_numberFormatGuard = 0;
    std::deque<Prop*> m_pendingProps;
    Vireo::ThemeDef::StyleMap m_selectedTypeStyles;
    std::vector<CustomStylePropModel> m_styleEntries;
    std::map<uint32_t, Vireo::unistring> m_styleCommandNames;
    SelectionStyleFacts m_styleFacts;
    bool m_showAllStyles = false;
    Vireo::CharacterStyle m_textStyle;
    Vireo::ParagraphStyle m_paraStyle;
    // The text properties last read were those of an edited text.
    bool m_readEditedText = false;
    std::unique_ptr<CatalogListener> m_catalogListener;
};
