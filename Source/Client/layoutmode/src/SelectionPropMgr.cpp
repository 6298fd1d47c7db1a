#include "layoutmode/SelectionPropMgr.h"

#include "layoutmode/LMU_Command.h"
#include "layoutmode/LMU_ParagraphFormatCommand.h"
#include "layoutmode/LayoutCommands.h"
#include "layoutmode/LayoutObjectAnalyzer.h"
#include "layoutmode/PropFormatter.h"
#include "layoutmode/PropGroupDefinition.h"
#include "layoutmode/PropGroupProxy.h"
#include "layoutmode/PropNumberFormatter.h"
#include "layoutmode/PropParagraphFormatter.h"
#include "layoutmode/PropTextFormatter.h"
#include "layoutmode/RulerUnits.h"
#include "layoutmode/TextStyleColor.h"
#include "app/TNCustomMenusDirector.h"
#include "docwindow/DocWindowStatusController.h"
#include "docwindow/TNDocWindow.h"
#include "framework/XResString.h"
#include "schema/CatalogChangeBroadcaster.h"
#include "schema/ICatalogChangeListener.h"

#include "Stratum/DBData.h"
#include "Stratum/DBField.h"
#include "Stratum/DBUserAccountCatalog.h"
#include "Stratum/HBPosition.h"
#include "Stratum/SwapIStream.h"
#include "Stratum/SwapOStream.h"
#include "Trellis/ActiveObjectBase.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/LayoutObjectText.h"
#include "Trellis/LayoutObjectStore.h"
#include "Trellis/StyleObjectType.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNTheme.h"
#include "Trellis/TNWindowModel.h"

#include <algorithm>
#include <cmath>
#include <iterator>

std::vector<std::string>* SelectionPropMgr::sLifeLog = nullptr;

namespace {

SelectionPropMgr::TextHooks sTextHooks;

using Face = Vireo::BaseCharacterStyle::Face;
using LO = Vireo::LayoutObject;

// The object's own value of a style property, else its theme's for its kind.
const Vireo::TNStyle::Value* ShownStyleValue(const Vireo::TNLayout& layout, const LO& object, Vireo::TNStyle::Property p)
{
    using S = Vireo::TNStyle;
    if (const S::Value* own = object.GetStyle().local.Get(S::kSelf, S::kNormal, p))
        return own;
    const Vireo::TNTheme& theme = layout.GetTheme();
    if (const S::Value* kind = theme.GetKindStyle(object.GetKind()).Get(S::kSelf, S::kNormal, p))
        return kind;
    return theme.GetKindStyle(0).Get(S::kSelf, S::kNormal, p);
}

// The object's fill and line colours and line width, as it shows them.
void AddLineAndFillProperties(PropGroup& props, const Vireo::TNLayout& layout, const LO& object)
{
    using S = Vireo::TNStyle;
    for (auto [key, property] : { std::pair { PropBase::kFillColor, S::kBackgroundColor },
             std::pair { PropBase::kLineColor, S::kBorderColor } })
        if (const S::Value* value = ShownStyleValue(layout, object, property); value && std::holds_alternative<S::Color>(*value))
            props.GetProp(key)->AddValueColor(std::get<S::Color>(*value));
    if (const S::Value* width = ShownStyleValue(layout, object, S::kBorderWidth); width && std::holds_alternative<S::Length>(*width))
        props.GetProp(PropBase::kLineThickness)->AddValueDouble(std::get<S::Length>(*width).value);
}

constexpr PropBase::Key kParagraphKeys[] = { PropBase::kPgfIndentFirst, PropBase::kPgfIndentLeft,
    PropBase::kPgfIndentRight, PropBase::kPgfLeadingSpace, PropBase::kPgfLeadingUnits, PropBase::kPgfBeforeSpace,
    PropBase::kPgfAfterSpace, PropBase::kPgfTabStops, PropBase::kPgfDirection };

// A paragraph's indents in the window's ruler units, its spacing, tab stops
// and direction, and with alignment its alignment.
void AddParagraphProperties(PropGroup& props, const TNDocWindow& window, const Vireo::ParagraphStyle& para, bool alignment)
{
    if (alignment)
        props.GetProp(PropBase::kPgfAlignment)->AddValueInt(para.justification);
    props.GetProp(PropBase::kPgfTabStops)->AddValueTabInfo(para.tabs);
    props.GetProp(PropBase::kPgfDirection)->AddValueInt(para.direction);
    const int16_t units = window.GetRulerUnits();
    for (auto [key, points] : { std::pair { PropBase::kPgfIndentFirst, para.firstIndent },
             std::pair { PropBase::kPgfIndentLeft, para.leftMargin }, std::pair { PropBase::kPgfIndentRight, para.rightMargin } })
        props.GetProp(key)->AddValueFloat(float(PixelsToUnits(window, points, units, false)));
    props.GetProp(PropBase::kPgfLeadingSpace)->AddValueFloat(float(para.lineSpacing));
    props.GetProp(PropBase::kPgfLeadingUnits)->AddValueInt(para.lineSpacingUnits);
    props.GetProp(PropBase::kPgfLeadingUnitsString)
        ->AddValueUnistring(LayoutObjectAnalyzer::GetPgfSpaceUnitString(para.lineSpacingUnits));
    props.GetProp(PropBase::kPgfBeforeSpace)->AddValueFloat(float(para.spaceBefore));
    props.GetProp(PropBase::kPgfAfterSpace)->AddValueFloat(float(para.spaceAfter));
}

// A field's keyboard type, and the date format of a date field or of a
// text showing merged values.
void AddFieldAndDateProperties(PropGroup& props, const TNDocWindow& window, const LO& object)
{
    const Vireo::TDateStyle& date = object.GetBaseExtendedAttrs().date;
    if (const auto* field = dynamic_cast<const Vireo::FieldLayoutObject*>(&object)) {
        LayoutObjectAnalyzer::SetKeyboardTypeProps(props, *field);
        using A = Vireo::ActiveObjectBase;
        Vireo::DBFieldDefinition def;
        uint64_t occurrence = 0;
        // A field of the layout's table, of its portal's or of a related one.
        const bool found = A::ResolveField(window, *field, def) || A::ResolvePortalField(window, *field, occurrence, def)
            || A::ResolveRelatedField(window, *field, occurrence, def);
        if (found
            && (def.dataType == Vireo::DBDataType::kDate || def.dataType == Vireo::DBDataType::kTimestamp))
            LayoutObjectAnalyzer::SetDateProps(props, date, window);
    } else if (object.GetKind() == LO::kText && (Vireo::ITextFlags::Of(object) & Vireo::ITextFlags::kExpanded)) {
        LayoutObjectAnalyzer::SetDateProps(props, date, window);
    }
}

// The limits of the paragraph properties once every object gave its values.
void ValidateParagraphProperties(PropGroup& props, const TNDocWindow& window)
{
    for (PropBase::Key key : { PropBase::kPgfIndentLeft, PropBase::kPgfIndentRight, PropBase::kPgfIndentFirst })
        PropParagraphFormatter::SetValidation(*props.GetProp(key), window);
    const Prop& units = *props.GetProp(PropBase::kPgfLeadingUnits);
    const auto unit = units.GetMixed() ? Vireo::ParagraphStyle::kPoints : Vireo::ParagraphStyle::SpaceUnits(units.GetValueInt());
    for (PropBase::Key key : { PropBase::kPgfLeadingSpace, PropBase::kPgfBeforeSpace, PropBase::kPgfAfterSpace })
        PropParagraphFormatter::SetValidation(*props.GetProp(key), unit);
}

constexpr uint16_t kCaseFaces = Face::kUpperCase | Face::kLowerCase;
constexpr uint16_t kScriptFaces = Face::kSuperscript | Face::kSubscript;

constexpr std::pair<PropBase::Key, uint16_t> kFaceKeys[] = { { PropBase::kTextStyleBold, Face::kBold },
    { PropBase::kTextStyleItalic, Face::kItalic }, { PropBase::kTextStyleUnderline, Face::kUnderline },
    { PropBase::kTextStyleHighlight, Face::kHighlight }, { PropBase::kTextStyleWordUnderline, Face::kWordUnderline },
    { PropBase::kTextStyleDoubleUnderline, Face::kDoubleUnderline }, { PropBase::kTextStyleCondensed, Face::kCondense },
    { PropBase::kTextStyleExtended, Face::kExtend }, { PropBase::kTextStyleStrikethru, Face::kStrikethrough },
    { PropBase::kTextStyleSmallCaps, Face::kSmallCaps }, { PropBase::kTextStyleUpperCase, Face::kUpperCase },
    { PropBase::kTextStyleLowerCase, Face::kLowerCase }, { PropBase::kTextStyleTitleCase, kCaseFaces },
    { PropBase::kTextStyleSuperscript, Face::kSuperscript }, { PropBase::kTextStyleSubscript, Face::kSubscript } };

constexpr PropBase::Key kTextKeys[] = { PropBase::kTextFont, PropBase::kTextSize, PropBase::kTextColor,
    PropBase::kPgfAlignment, PropBase::kTextStyleBold, PropBase::kTextStyleItalic, PropBase::kTextStyleUnderline,
    PropBase::kTextStyleHighlight, PropBase::kTextStyleWordUnderline, PropBase::kTextStyleDoubleUnderline,
    PropBase::kTextStyleCondensed, PropBase::kTextStyleExtended, PropBase::kTextStyleStrikethru,
    PropBase::kTextStyleSmallCaps, PropBase::kTextStyleUpperCase, PropBase::kTextStyleLowerCase,
    PropBase::kTextStyleTitleCase, PropBase::kTextStyleSuperscript, PropBase::kTextStyleSubscript,
    PropBase::kTextStylePlain };

// Upper, lower and title case are one choice of the two case bits, and
// superscript and subscript one of the two script bits.
uint16_t FaceGroup(uint16_t bits)
{
    return (bits & kCaseFaces) ? kCaseFaces : (bits & kScriptFaces) ? kScriptFaces : bits;
}

bool HasFace(uint16_t face, uint16_t bits) { return (face & FaceGroup(bits)) == bits; }

uint16_t WithFace(uint16_t face, uint16_t bits, bool on)
{
    face = uint16_t(face & ~FaceGroup(bits));
    return on ? uint16_t(face | bits) : face;
}

constexpr PropBase::Key kPositionAndSize[] = { PropBase::kObjectPositionLeft, PropBase::kObjectPositionRight,
    PropBase::kObjectPositionTop, PropBase::kObjectPositionBottom, PropBase::kObjectSizeW, PropBase::kObjectSizeH,
    PropBase::kObjectSubTypeSelectedIndex };

// The text-style command the window's status area offers while text is edited.
constexpr uint32_t kTextStyleCommand = 49198;

bool IsTextStyleCommandEnabled(const TNDocWindow& window)
{
    DocWindowStatusController* status = window.GetStatusController();
    return status && status->IsCommandEnabled(kTextStyleCommand);
}

using T = Vireo::TNStyle;

// The layout's own definitions first, then its theme's, less the names the
// layout deleted.
Vireo::ThemeDef::StyleMap NamedStylesOfType(const Vireo::TNLayout& layout, uint8_t type)
{
    const Vireo::ThemeDef& local = layout.GetLocalStyles();
    Vireo::ThemeDef::StyleMap styles = local.GetCustomStylesForType(type);
    styles.merge(layout.GetTheme().GetStyles().GetCustomStylesForType(type));
    std::erase_if(styles, [&](const auto& entry) { return entry.first.empty() || local.IsDeleted(entry.first, type); });
    return styles;
}

std::map<uint8_t, Vireo::ThemeDef::StyleMap> NamedStylesByType(const Vireo::TNLayout& layout)
{
    std::map<uint8_t, Vireo::ThemeDef::StyleMap> byType;
    for (const Vireo::ThemeDef* def : { &layout.GetLocalStyles(), &layout.GetTheme().GetStyles() })
        for (const auto& [type, styles] : def->GetCustomStylesByType())
            if (!byType.count(type))
                if (Vireo::ThemeDef::StyleMap named = NamedStylesOfType(layout, type); !named.empty())
                    byType.emplace(type, std::move(named));
    return byType;
}

uint32_t NamedStyleCommand(uint32_t n) { return SelectionPropMgr::kNamedStyleCommandBase + std::min<uint32_t>(n, 0x7FFF); }

// The heading the list shows over a type's styles: kinds 1 to 18 and the
// four types of parts, alternate rows, the background and shapes.
Vireo::unistring TypeDisplayName(uint8_t type)
{
    constexpr int16_t kFirstKindName = 3300, kFirstTypeName = 3320;
    if (type >= 1 && type <= LO::kSegmentedBar)
        return XGetResString(329, int16_t(kFirstKindName + type));
    if (type >= T::kPart && type <= T::kShape)
        return XGetResString(329, int16_t(kFirstTypeName + type - T::kPart));
    return {};
}

CustomStylePropModel GroupEntry(uint8_t type)
{
    CustomStylePropModel entry;
    entry.displayName = TypeDisplayName(type);
    entry.isGroup = true;
    entry.objectType = type;
    return entry;
}

CustomStylePropModel DefaultEntry(uint8_t type, bool command)
{
    CustomStylePropModel entry;
    entry.displayName = XGetResString(329, 271);
    entry.isDefault = true;
    entry.commandID = command ? SelectionPropMgr::kDefaultStyleCommand : 0;
    entry.objectType = type;
    return entry;
}

CustomStylePropModel NamedEntry(const std::string& name, uint8_t type)
{
    CustomStylePropModel entry;
    entry.styleName = Vireo::unistring::FromUTF8(name);
    entry.displayName = entry.styleName;
    entry.objectType = type;
    return entry;
}

void SortByDisplayName(std::vector<CustomStylePropModel>& entries)
{
    std::stable_sort(entries.begin(), entries.end(), [](const CustomStylePropModel& a, const CustomStylePropModel& b) {
        return Vireo::StringCaseCompare(a.displayName.str(), b.displayName.str()) < 0;
    });
}

// Appends the list; the place of its marked entry goes to index.
bool AppendMarked(std::vector<CustomStylePropModel>& to, const std::vector<CustomStylePropModel>& list, uint32_t& index)
{
    bool marked = false;
    for (const CustomStylePropModel& entry : list) {
        if (entry.isSelected) {
            index = uint32_t(to.size());
            marked = true;
        }
        to.push_back(entry);
    }
    return marked;
}

Vireo::HBAbstractKey MainKey() { return Vireo::KStatus + Vireo::KProfile; }
Vireo::HBAbstractKey ExtendedKey() { return Vireo::KStatus + Vireo::KProfileExtended + Vireo::KOne; }

// An edit of one property given to every selected object, undone as one step.
class ApplyPropertyCommand : public LMU_Command {
public:
    ApplyPropertyCommand(TNDocWindow& window, const Prop& prop)
        : LMU_Command(window, Vireo::kUndoFormat, Vireo::kSnapshotPlain, true, false), m_prop(prop)
    {
    }

protected:
    Vireo::Error ExecuteCommand() override
    {
        TNDocWindow& window = GetWindow();
        const PropFormatter* formatter = m_prop.GetFormatter();
        const auto& layout = window.GetLayout();
        if (!formatter || !layout)
            return Vireo::Error(1);
        PropFormatter::ResetAllFormatters();
        Vireo::LayoutObjectStore& store = layout->GetObjectStore();
        bool applied = false;
        for (const LO* selected : store.GetAllObjects()) {
            if (!selected->HasFlag(LO::kSelected))
                continue;
            applied = formatter->ApplyFormat(m_prop, store.GetObject(selected->GetKey()), &window) || applied;
        }
        if (!applied)
            return Vireo::Error(1);
        formatter->ClearNeedsLayoutViewUpdate();
        window.MarkLayoutViewForRebuild();
        return {};
    }

private:
    const Prop& m_prop;
};

}

// A change to a catalogue of the window's file (its layouts, themes and
// styles among them) makes everything stale.
class SelectionPropMgr::CatalogListener : public ICatalogChangeListener {
public:
    explicit CatalogListener(SelectionPropMgr& manager) : m_manager(manager)
    {
        CatalogChangeBroadcaster::GetBroadcaster().AddListener(this);
    }
    ~CatalogListener() override { CatalogChangeBroadcaster::GetBroadcaster().RemoveListener(this); }
    void OnCatalogChange(const Vireo::TNFileUser& file, const Vireo::HBAbstractKey&, const Vireo::HBAbstractKey&) override
    {
        if (&file == &m_manager.m_window.GetFileUser())
            m_manager.PropertiesMayHaveChanged(false);
    }

private:
    SelectionPropMgr& m_manager;
};

SelectionPropMgr::SelectionPropMgr(TNDocWindow& window)
    : m_window(window), m_props(PropGroupDefinition::GetSelectionPropsGroupDefinition(), window),
      m_catalogListener(std::make_unique<CatalogListener>(*this))
{
    if (sLifeLog)
        sLifeLog->push_back("new SelectionPropMgr");
    m_props.ObserveAllChanges(this);
}

SelectionPropMgr::~SelectionPropMgr()
{
    StopUsingPropGroup();
    m_props.StopObservingAllChanges(this);
    m_catalogListener.reset();
    if (sLifeLog)
        sLifeLog->push_back("delete SelectionPropMgr");
}

void SelectionPropMgr::SetTextHooks(const TextHooks& hooks) { sTextHooks = hooks; }

void SelectionPropMgr::StopUsingPropGroup() { PropGroupProxy::GetSelectionPropsProxy().StopUsingPropGroup(&m_props); }

void SelectionPropMgr::PropertiesMayHaveChanged(bool positionAndSizeOnly)
{
    if (!positionAndSizeOnly)
        m_analysisType = kAnalysisAll;
    else if (m_analysisType != kAnalysisAll)
        m_analysisType = kAnalysisPositionAndSize;
}

void SelectionPropMgr::AnalyzeSelection(bool force)
{
    if (m_analysisType == kAnalysisNone && !force)
        return;
    // Text edited in place in layout mode leaves nothing selected: the
    // inspector shows the text's own properties then.
    if (m_window.GetUserMode() == Vireo::DataEntryView::kLayoutMode && m_window.GetLayout() && !IsEditingText()) {
        AnalyzeSelectedObjects(LO::kNoObjectKey, force);
        return;
    }
    m_analysisType = kAnalysisNone;
    ReadTextProperties();
}

bool SelectionPropMgr::IsEditingText(Vireo::CharacterStyle& style, Vireo::ParagraphStyle& para) const
{
    return sTextHooks.read && sTextHooks.read(m_window, style, para);
}

void SelectionPropMgr::ReadTextProperties()
{
    Vireo::CharacterStyle style;
    Vireo::ParagraphStyle para;
    const bool editing = IsEditingText(style, para);
    if (editing) {
        m_textStyle = style;
        m_paraStyle = para;
        m_attrs.SetTextStyle(style);
        m_attrs.SetParaStyle(para);
    }
    using Mask = Vireo::BaseCharacterStyle::Mask;
    auto pass = [this, editing](PropBase::Key key, bool mixed, auto add) {
        Prop& prop = *m_props.GetProp(key);
        prop.PrepareForUpdate();
        if (editing) {
            add(prop);
            if (mixed)
                prop.SetMixed(true);
        }
        prop.FinalizeAfterUpdate();
    };
    pass(PropBase::kTextFont, !(style.mask & Mask::kMaskFont), [&](Prop& p) { p.AddValueShort(int16_t(style.font)); });
    pass(PropBase::kTextSize, !(style.mask & Mask::kMaskSize),
        [&](Prop& p) { p.AddValueShort(int16_t(std::floor(style.size))); });
    pass(PropBase::kTextColor, !(style.mask & Mask::kMaskColor), [&](Prop& p) { p.AddValueColor(StyleColorOfText(style.color)); });
    pass(PropBase::kPgfAlignment, false, [&](Prop& p) { p.AddValueInt(para.justification); });
    for (PropBase::Key key : kParagraphKeys)
        m_props.GetProp(key)->PrepareForUpdate();
    if (editing) {
        AddParagraphProperties(m_props, m_window, para, false);
        ValidateParagraphProperties(m_props, m_window);
    }
    for (PropBase::Key key : kParagraphKeys)
        m_props.GetProp(key)->FinalizeAfterUpdate();
    const bool faceMixed = !(style.mask & Mask::kMaskFace);
    for (auto [key, bit] : kFaceKeys)
        pass(key, faceMixed, [&, bit = bit](Prop& p) { p.AddValueBool(HasFace(style.face, bit)); });
    pass(PropBase::kTextStylePlain, faceMixed, [&](Prop& p) { p.AddValueBool(style.face == 0); });
    Prop& command = *m_props.GetProp(PropBase::kTextMenuCommand);
    command.PrepareForUpdate();
    command.AddValueBool(IsTextStyleCommandEnabled(m_window));
    command.FinalizeAfterUpdate();
    // A custom menu set without the text-style command locks the inspector
    // while text is edited.
    const TNCustomMenusDirector* menus = TNCustomMenusDirector::Existing();
    if (editing && menus && menus->IsCustomMenuSetInstalled() && !menus->IsCommandPresentInMenuBar(kTextStyleCommand))
        m_props.ForEach([](const std::string&, PropBase& prop) { prop.SetApplicable(false); });
}

void SelectionPropMgr::PrepareForUpdate(AnalysisType type)
{
    if (type == kAnalysisPositionAndSize) {
        for (PropBase::Key key : kPositionAndSize)
            m_props.GetProp(key)->PrepareForUpdate();
        return;
    }
    const std::vector<Prop*> pending(m_pendingProps.begin(), m_pendingProps.end());
    m_props.PrepareForUpdate(&pending);
}

void SelectionPropMgr::FinalizeAfterUpdate(AnalysisType type)
{
    if (type == kAnalysisPositionAndSize) {
        for (PropBase::Key key : kPositionAndSize)
            m_props.GetProp(key)->FinalizeAfterUpdate();
        return;
    }
    const std::vector<Prop*> pending(m_pendingProps.begin(), m_pendingProps.end());
    m_props.FinalizeAfterUpdate(&pending);
}

void SelectionPropMgr::AnalyzeSelectedObjects(LO::Key first, bool force)
{
    if (m_analysisType == kAnalysisNone && !force)
        return;
    Vireo::NotificationSubject::ProcessDelayedNotifications();
    const AnalysisType type = m_analysisType == kAnalysisPositionAndSize ? kAnalysisPositionAndSize : kAnalysisAll;
    PrepareForUpdate(type);
    m_topLevelCount = m_segmentCount = m_buttonBarCount = 0;
    if (const auto& layout = m_window.GetLayout()) {
        std::vector<const LO*> selected;
        for (const LO* object : layout->GetObjectStore().GetAllObjects())
            if (object->HasFlag(LO::kSelected))
                selected.push_back(object);
        // The object asked for first gives the values shown.
        std::stable_partition(selected.begin(), selected.end(),
            [first](const LO* o) { return first != LO::kNoObjectKey && o->GetKey() == first; });
        for (const LO* object : selected) {
            const Vireo::XRect& b = object->GetBounds();
            AddObjectPositionAndSizeProperties({ double(b.left), double(b.top), double(b.Width()), double(b.Height()) }, false);
            if (object->IsTopLevelObject() && object->GetKind() != LO::kTabControl && object->GetKind() != LO::kSlideControl)
                ++m_topLevelCount;
            if (PropFormatter::IsSegment(*object))
                ++m_segmentCount;
            if (object->GetKind() == LO::kSegmentedBar)
                ++m_buttonBarCount;
            if (type == kAnalysisAll) {
                AddLineAndFillProperties(m_props, *layout, *object);
                AddFieldAndDateProperties(m_props, m_window, *object);
                if (Vireo::ParagraphStyle para; LMU_ParagraphFormatCommand::GetParagraphStyle(*layout, *object, para))
                    AddParagraphProperties(m_props, m_window, para, true);
                if (PropTextFormatter::HasVerticalText(*object)) {
                    const int code = object->GetStyle().local.GetTextVerticalAlign(Vireo::TNStyle::kSelf, Vireo::TNStyle::kNormal);
                    m_props.GetProp(PropBase::kTextVertAlign)->AddValueUInt(uint32_t(code < 0 ? Vireo::TNStyle::kAlignTop : code));
                }
            }
        }
    }
    if (type == kAnalysisAll) {
        ValidateParagraphProperties(m_props, m_window);
        m_props.GetProp(PropBase::kTextMenuCommand)->AddValueBool(IsTextStyleCommandEnabled(m_window));
        m_styleFacts = LayoutCommands::GetSelectionStyleFacts(m_window);
        uint32_t index = 0;
        const Vireo::unistring current = Vireo::unistring::FromUTF8(m_styleFacts.current);
        if (m_showAllStyles)
            BuildAllCustomStylesList(m_styleFacts.type, current, index);
        else
            BuildSelectedCustomStylesList(m_styleFacts.type, current, index);
    }
    m_analysisType = kAnalysisNone;
    FinalizeAfterUpdate(type);
}

void SelectionPropMgr::AddObjectPositionAndSizeProperties(const Vireo::CoordRect& rect, bool partlyApplicable)
{
    const int16_t units = m_window.GetRulerUnits();
    const Vireo::CoordRect margins = PaperMarginsShown(false);
    const double left = double(rect.left + margins.left), top = double(rect.top + margins.top),
                 width = double(rect.width), height = double(rect.height);
    const std::pair<PropBase::Key, double> values[] = { { PropBase::kObjectPositionLeft, PixelsToUnits(m_window, left, units, false) },
        { PropBase::kObjectPositionRight, PixelsToUnits(m_window, left + width, units, false) },
        { PropBase::kObjectPositionTop, PixelsToUnits(m_window, top, units, true) },
        { PropBase::kObjectPositionBottom, PixelsToUnits(m_window, top + height, units, true) },
        { PropBase::kObjectSizeW, PixelsToUnits(m_window, width, units, false) },
        { PropBase::kObjectSizeH, PixelsToUnits(m_window, height, units, true) } };
    for (auto [key, value] : values) {
        Prop& prop = *m_props.GetProp(key);
        prop.AddValueFloat(float(value));
        PropParagraphFormatter::SetValidation(prop, m_window);
    }
    if (partlyApplicable)
        for (PropBase::Key key : { PropBase::kObjectPositionLeft, PropBase::kObjectPositionRight,
                 PropBase::kObjectPositionTop, PropBase::kObjectSizeW })
            m_props.GetProp(key)->SetApplicable(false);
}

Vireo::CoordRect SelectionPropMgr::PaperMarginsShown(bool force) const
{
    Vireo::CoordRect margins { 0, 0, 0, 0 };
    if (force || m_window.HasFlag(Vireo::TNWindowModel::kFlagPaperMargins))
        m_window.GetPaperMargins(margins);
    return margins;
}

void SelectionPropMgr::UpdateDefaultNumberFormat()
{
    const auto& layout = m_window.GetLayout();
    if (m_numberFormatGuard != 0 || !layout || layout->GetLayoutAccess() != Vireo::TNLayout::kFullAccess)
        return;
    Prop& format = *m_props.GetProp(PropBase::kNumFormatTypeCombined);
    const Prop& currency = *m_props.GetProp(PropBase::kNumCurrencySymbol);
    if (format.GetMixed() || currency.GetMixed())
        return;
    ++m_numberFormatGuard;
    const Vireo::DBLocale& locale = PropNumberFormatter::WindowLocale(m_window);
    const uint16_t type = format.GetValueUShort();
    const Vireo::unistring& symbol = currency.GetValueUnistring();
    if (type & Vireo::TNumericStyle::kCurrency) {
        if (symbol == u"#")
            format.SetValueUShort(0, true);
    } else if (!(type & Vireo::TNumericStyle::kFormatTypeMask)) {
        if (symbol == locale.CurrencySymbol()
            && (m_props.GetProp(PropBase::kNumSymbolPosition)->GetValueUShort() & Vireo::TNumericStyle::kSymbolLeading))
            format.SetValueUShort(locale.CurrencySymbolLeads() ? 0xA04 : 0x204, true);
    }
    --m_numberFormatGuard;
}

void SelectionPropMgr::SetSizingPosition(Vireo::CoordRect rect, bool addMargins)
{
    double left = double(rect.left), top = double(rect.top), width = double(rect.width), height = double(rect.height);
    if (std::fabs(float(left)) < 0.0001f) {
        width += left;
        left = 0;
    }
    if (std::fabs(float(top)) < 0.0001f) {
        height += top;
        top = 0;
    }
    if (left < 0 || top < 0)
        left = top = width = height = 0;
    const Vireo::CoordRect margins = PaperMarginsShown(addMargins);
    left += double(margins.left);
    top += double(margins.top);
    const int16_t units = m_window.GetRulerUnits();
    auto shown = [&](double points, bool vertical) {
        const double v = PixelsToUnits(m_window, points, units, vertical);
        return units == 2 ? std::round(v) : v;
    };
    const std::pair<PropBase::Key, double> values[] = { { PropBase::kObjectPositionLeft, shown(left, false) },
        { PropBase::kObjectPositionRight, shown(left + width, false) },
        { PropBase::kObjectPositionTop, shown(top, true) },
        { PropBase::kObjectPositionBottom, shown(top + height, true) },
        { PropBase::kObjectSizeW, shown(width, false) }, { PropBase::kObjectSizeH, shown(height, true) } };
    for (auto [key, value] : values)
        m_props.GetProp(key)->SetValueFloat(float(value), true);
    Vireo::NotificationSubject::ProcessDelayedNotifications();
}

int32_t SelectionPropMgr::GetLabelState() const { return m_props.GetProp(PropBase::kObjectAccLabelState)->GetValueInt(); }

void SelectionPropMgr::SetLabelState(int32_t state) { m_props.GetProp(PropBase::kObjectAccLabelState)->SetValueInt(state); }

namespace {

bool IsKeyAt(const PropGroup& props, const char* list, const char* index, int32_t key)
{
    const auto& entries = props.GetProp(list)->GetValueUnistringKeyVector();
    const int32_t at = props.GetProp(index)->GetValueInt();
    return at >= 0 && size_t(at) < entries.size() && entries[size_t(at)].first == key;
}

}

bool SelectionPropMgr::IsSubObjectSelected(int32_t subObjectType) const
{
    return IsKeyAt(m_props, PropBase::kObjectSubTypeStrings, PropBase::kObjectSubTypeSelectedIndex, subObjectType);
}

bool SelectionPropMgr::IsStateSelected(int32_t stateBits) const
{
    return IsKeyAt(m_props, PropBase::kStateStrings, PropBase::kObjectStateType, stateBits);
}

bool SelectionPropMgr::IsDropDownButtonSubComponentSelected(const Vireo::LayoutObject* object) const
{
    constexpr int32_t kDropDownButtonSubObject = 37;
    const auto* field = dynamic_cast<const Vireo::FieldLayoutObject*>(object);
    return field && IsSubObjectSelected(kDropDownButtonSubObject) && field->HasIcon();
}

void SelectionPropMgr::ResetSubcomponentsAndObjectStates() { SetSubComponentSelectedIndex(0); }

int32_t SelectionPropMgr::GetSubComponentSelectedIndex() const
{
    return m_props.GetProp(PropBase::kObjectSubTypeSelectedIndex)->GetValueInt();
}

void SelectionPropMgr::SetSubComponentSelectedIndex(int32_t index)
{
    m_subComponentIndex = index;
    m_props.GetProp(PropBase::kObjectSubTypeSelectedIndex)->SetValueInt(index, true);
}

int32_t SelectionPropMgr::GetStateSelectedIndex() const
{
    return m_props.GetProp(PropBase::kObjectStateType)->GetValueInt();
}

void SelectionPropMgr::SetStateSelectedIndex(int32_t index)
{
    m_props.GetProp(PropBase::kObjectStateType)->SetValueInt(index, true);
}

bool SelectionPropMgr::CanSelectionBeGrouped() const
{
    if (m_topLevelCount < 2)
        return false;
    return !(m_topLevelCount == 2 && m_buttonBarCount == 1 && m_segmentCount == 1);
}

uint32_t SelectionPropMgr::GetStyleCommandForIndex(uint32_t index) const
{
    if (index >= m_styleEntries.size())
        return 0xFFFFFFFF;
    return m_styleEntries[index].commandID;
}

Vireo::unistring SelectionPropMgr::GetStyleNameForCommand(uint32_t command) const
{
    if (command < 0x10000 || (command >> 16) != (kNamedStyleCommandBase >> 16))
        return {};
    auto it = m_styleCommandNames.find(command);
    return it == m_styleCommandNames.end() ? Vireo::unistring() : it->second;
}

bool SelectionPropMgr::BuildSelectedCustomStylesList(uint8_t type, const Vireo::unistring& current, uint32_t& index)
{
    const SelectionStyleFacts& facts = m_styleFacts;
    m_selectedTypeStyles.clear();
    m_styleEntries.clear();
    m_styleCommandNames.clear();
    if (const auto& layout = m_window.GetLayout())
        m_selectedTypeStyles = NamedStylesOfType(*layout, type);
    if (!facts.mixedTypes) {
        m_styleEntries.push_back(GroupEntry(type));
        m_styleEntries.push_back(DefaultEntry(type, true));
        if (!facts.usesNamedStyle) {
            m_styleEntries.back().isSelected = true;
            m_styleEntries.back().isModified = facts.hasLocalChanges;
        }
    }
    // A part's or the background's changes are its own, however many are counted.
    const bool ownChanges = facts.single || type == T::kLayoutBackground || T::IsPartType(type);
    std::vector<CustomStylePropModel> named;
    uint32_t n = 0;
    for (const auto& entry : m_selectedTypeStyles) {
        CustomStylePropModel style = NamedEntry(entry.first, type);
        style.commandID = NamedStyleCommand(n++);
        m_styleCommandNames[style.commandID] = style.styleName;
        if (!current.empty() && style.styleName == current) {
            style.isSelected = true;
            style.isModified = ownChanges && facts.hasLocalChanges;
        }
        named.push_back(std::move(style));
    }
    SortByDisplayName(named);
    bool marked = AppendMarked(m_styleEntries, named, index);
    if (!facts.mixedTypes && !facts.usesNamedStyle) {
        index = 1;
        marked = true;
    }
    Prop& map = *m_props.GetProp(PropBase::kCustomStyleCommandMap);
    if (!m_styleEntries.empty())
        map.AddValueCustomStyleVector(m_styleEntries);
    else if (facts.mixedTypes)
        map.SetMixed(true);
    return marked;
}

bool SelectionPropMgr::BuildAllCustomStylesList(uint8_t type, const Vireo::unistring& current, uint32_t& index)
{
    const SelectionStyleFacts& facts = m_styleFacts;
    m_selectedTypeStyles.clear();
    m_styleEntries.clear();
    m_styleCommandNames.clear();
    std::map<uint8_t, Vireo::ThemeDef::StyleMap> byType;
    if (const auto& layout = m_window.GetLayout())
        byType = NamedStylesByType(*layout);
    const uint8_t stylable = Vireo::TNStyle::ObjectType::GetStylableType(type);
    bool marked = false;
    auto addDefault = [&](uint8_t of) {
        m_styleEntries.push_back(DefaultEntry(of, of == stylable));
        if (of != stylable || facts.usesNamedStyle || marked)
            return;
        m_styleEntries.back().isSelected = true;
        m_styleEntries.back().isModified = facts.hasLocalChanges;
        index = uint32_t(m_styleEntries.size() - 1);
        marked = true;
    };
    if (!byType.count(stylable) && type != T::kUnknown) {
        m_styleEntries.push_back(GroupEntry(stylable));
        addDefault(stylable);
    }
    for (const auto& [of, styles] : byType) {
        if (of == T::kBodyPartAlt || of == LO::kTabControl)
            continue;
        m_styleEntries.push_back(GroupEntry(of));
        addDefault(of);
        std::vector<CustomStylePropModel> list;
        uint32_t n = 0;
        for (const auto& entry : styles) {
            CustomStylePropModel style = NamedEntry(entry.first, of);
            if (of == stylable) {
                style.commandID = NamedStyleCommand(n++);
                m_styleCommandNames[style.commandID] = style.styleName;
                if (!marked && !current.empty() && style.styleName == current) {
                    style.isSelected = true;
                    style.isModified = facts.single && facts.hasLocalChanges;
                    marked = true;
                }
            }
            list.push_back(std::move(style));
        }
        SortByDisplayName(list);
        AppendMarked(m_styleEntries, list, index);
    }
    m_props.GetProp(PropBase::kCustomStyleCommandMap)->AddValueCustomStyleVector(m_styleEntries);
    return marked;
}

SelectionPropMgr::StoredDefaults SelectionPropMgr::ReadStoredDefaults(TSelectionAttrs& into) const
{
    Vireo::HBPosition root(m_window.GetFileUser().GetHBFile());
    std::vector<uint8_t> main, extended;
    if (root.Get(MainKey(), main))
        return kNoStoredDefaults;
    root.Get(ExtendedKey(), extended);
    Vireo::SwapIStream mainIn(std::move(main)), extendedIn(std::move(extended));
    TSelectionAttrs read;
    if (!read.Read(mainIn, extendedIn))
        return kDamagedDefaults;
    into = read;
    return kStoredDefaultsRead;
}

bool SelectionPropMgr::LoadDefaultSelectionAttrs()
{
    ResetDefaultSelectionAttrs();
    const StoredDefaults stored = ReadStoredDefaults(m_attrs);
    // A file without stored defaults keeps them in memory.
    if (stored != kDamagedDefaults)
        return stored == kStoredDefaultsRead;
    // Damaged ones are replaced, by an account that may change the file.
    const Vireo::TNFileUser& file = m_window.GetFileUser();
    if (!file.IsReadOnly() && file.HasAccess(Vireo::DBAccess::kEditLayouts))
        SaveDefaultSelectionAttrs();
    return false;
}

bool SelectionPropMgr::SaveDefaultSelectionAttrs()
{
    Vireo::SwapOStream main, extended;
    if (!m_attrs.Write(main, extended))
        return false;
    Vireo::HBPosition root(m_window.GetFileUser().GetHBFile());
    return !root.Put(MainKey(), main.Bytes()) && !root.Put(ExtendedKey(), extended.Bytes());
}

bool SelectionPropMgr::SaveDefaultSelectionAttrs(const TSelectionAttrs* attrs, uint8_t kind)
{
    if (attrs) {
        const TSelectionAttrs given = *attrs;
        // A file that stores none yet starts from the window's own.
        if (ReadStoredDefaults(m_attrs) == kDamagedDefaults) {
            m_window.MarkFormattingUpdate();
            return false;
        }
        m_attrs.CopyKind(given, kind);
    }
    const bool written = SaveDefaultSelectionAttrs();
    m_window.MarkFormattingUpdate();
    return written;
}

void SelectionPropMgr::ResetDefaultSelectionAttrs()
{
    m_attrs.Reset(m_window.GetFileUser());
}

void SelectionPropMgr::Update(Vireo::NotificationSubject* subject, void*)
{
    auto* prop = static_cast<Prop*>(subject);
    if (prop->GetNotifyOnly())
        return;
    if (m_applyDepth > 0) {
        if (std::find(m_pendingProps.begin(), m_pendingProps.end(), prop) == m_pendingProps.end())
            m_pendingProps.push_back(prop);
        return;
    }
    ++m_applyDepth;
    Apply(*prop);
    while (!m_pendingProps.empty()) {
        Prop* next = m_pendingProps.front();
        m_pendingProps.pop_front();
        Apply(*next);
    }
    --m_applyDepth;
}

void SelectionPropMgr::Apply(Prop& prop)
{
    if (ApplyTextProperty(prop))
        return;
    if (m_window.GetUserMode() == Vireo::DataEntryView::kLayoutMode)
        ApplyToSelectedObjects(prop);
}

bool SelectionPropMgr::ApplyToSelectedObjects(Prop& prop)
{
    if (!prop.GetFormatter() || m_window.OpenLayout(true))
        return false;
    const bool applied = !m_window.GetCommandManager().DoCommand(std::make_unique<ApplyPropertyCommand>(m_window, prop));
    PropertiesMayHaveChanged(false);
    AnalyzeSelectedObjects(LO::kNoObjectKey, true);
    return applied;
}

bool SelectionPropMgr::ApplyStyle(const Vireo::ParagraphStyle& style)
{
    Vireo::CharacterStyle current;
    Vireo::ParagraphStyle currentPara;
    if (!IsEditingText(current, currentPara)) {
        // In layout mode the selected text objects take it.
        if (m_window.GetUserMode() != Vireo::DataEntryView::kLayoutMode || m_window.OpenLayout(true))
            return false;
        const bool applied = !LMU_ParagraphFormatCommand::ApplyToSelection(m_window, style);
        PropertiesMayHaveChanged(false);
        AnalyzeSelectedObjects(LO::kNoObjectKey, true);
        return applied;
    }
    if (!sTextHooks.applyParaStyle)
        return false;
    const bool applied = sTextHooks.applyParaStyle(m_window, style);
    ReadTextProperties();
    return applied;
}

bool SelectionPropMgr::IsEditingText() const
{
    Vireo::CharacterStyle style;
    Vireo::ParagraphStyle para;
    return IsEditingText(style, para);
}

bool SelectionPropMgr::ApplyTextStyles(const Vireo::CharacterStyle& style, const Vireo::ParagraphStyle* para)
{
    if (!IsEditingText() || !sTextHooks.applyCharStyle || !sTextHooks.applyParaStyle)
        return false;
    bool applied = !style.mask || sTextHooks.applyCharStyle(m_window, style);
    if (para)
        applied = sTextHooks.applyParaStyle(m_window, *para) && applied;
    ReadTextProperties();
    return applied;
}

bool SelectionPropMgr::ApplyTextProperty(Prop& prop)
{
    const auto named = [&prop](PropBase::Key k) { return prop.GetName() == k; };
    const bool paragraph = std::any_of(std::begin(kParagraphKeys), std::end(kParagraphKeys), named);
    if (!paragraph && std::none_of(std::begin(kTextKeys), std::end(kTextKeys), named))
        return false;
    Vireo::CharacterStyle current;
    Vireo::ParagraphStyle currentPara;
    if (!IsEditingText(current, currentPara) || !sTextHooks.applyCharStyle || !sTextHooks.applyParaStyle)
        return false;
    const std::string& name = prop.GetName();
    if (paragraph) {
        Vireo::ParagraphStyle para = m_paraStyle;
        if (PropParagraphFormatter::GetFormatter().ApplyFormatImplOnParaStyle(prop, para, &m_window))
            sTextHooks.applyParaStyle(m_window, para);
        ReadTextProperties();
        return true;
    }
    using Mask = Vireo::BaseCharacterStyle::Mask;
    Vireo::CharacterStyle style = m_textStyle;
    if (name == PropBase::kPgfAlignment) {
        const int32_t j = prop.GetValueInt();
        if (j >= Vireo::ParagraphStyle::kLeft && j <= Vireo::ParagraphStyle::kFull) {
            Vireo::ParagraphStyle para = m_paraStyle;
            para.justification = Vireo::ParagraphStyle::Justification(j);
            sTextHooks.applyParaStyle(m_window, para);
        }
        ReadTextProperties();
        return true;
    }
    if (name == PropBase::kTextFont) {
        style.font = uint16_t(prop.GetValueShort());
        style.mask = Mask::kMaskFont;
    } else if (name == PropBase::kTextSize) {
        if (prop.GetValueShort() < 1) {
            ReadTextProperties();
            return true;
        }
        style.size = float(prop.GetValueShort());
        style.mask = Mask::kMaskSize;
    } else if (name == PropBase::kTextColor) {
        style.color = TextColorOfStyle(prop.GetValueColor());
        style.mask = Mask::kMaskColor;
    } else if (name == PropBase::kTextStylePlain) {
        style.face = 0;
        style.mask = Mask::kMaskFace;
    } else {
        const auto* face = std::find_if(std::begin(kFaceKeys), std::end(kFaceKeys),
            [&name](const auto& entry) { return name == entry.first; });
        style.face = WithFace(style.face, face->second, prop.GetValueBool());
        style.mask = Mask::kMaskFace;
    }
    sTextHooks.applyCharStyle(m_window, style);
    ReadTextProperties();
    return true;
}
