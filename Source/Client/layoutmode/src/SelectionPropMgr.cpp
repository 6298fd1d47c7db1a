/*
 * Keeps the property group of the inspector in step with a window's selection and carries edits of
 * those properties back into the layout. AnalyzeSelection reads: it walks the selected objects, or
 * takes the styles of text being edited from the installed hooks, and values are added between a
 * prepare and a finalize step. Update writes: it passes a changed property to Apply, which tries
 * edited text, the selected part, the background, the stored defaults, the style list and the
 * selected objects in turn. Properties changed meanwhile wait in a queue. After an edit the group
 * is normally read again, so it shows what the layout took. m_analysisType tells how much is
 * stale.
 */
#include "layoutmode/SelectionPropMgr.h"

#include "layoutmode/LAY.h"
#include "layoutmode/LAY_TabControl.h"
#include "layoutmode/LMU_Command.h"
#include "layoutmode/LMU_ParagraphFormatCommand.h"
#include "layoutmode/LayoutCommands.h"
#include "layoutmode/LayoutObjectAnalyzer.h"
#include "layoutmode/PART.h"
#include "layoutmode/PropFormatter.h"
#include "layoutmode/PropGroupDefinition.h"
#include "layoutmode/PropGroupProxy.h"
#include "layoutmode/PropNumberFormatter.h"
#include "layoutmode/PropParagraphFormatter.h"
#include "layoutmode/PropTextFormatter.h"
#include "layoutmode/RulerUnits.h"
#include "layoutmode/SelectionViewManager.h"
#include "TextStyleColor.h"
#include "app/TNCustomMenusDirector.h"
#include "CoreText/SystemFontManager.h"
#include "DesignSurface/NovaLayoutObjectRenderProxyManager.h"
#include "DesignSurface/ObjectTextStyle.h"
#include "docwindow/DocWindowStatusController.h"
#include "docwindow/TNDocWindow.h"
#include "dialogs/TNError.h"
#include "framework/XResString.h"
#include "framework/CatalogChangeBroadcaster.h"
#include "framework/ICatalogChangeListener.h"

#include "Stratum/DBCatalog.h"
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
#include "Trellis/LayoutPart.h"
#include "Trellis/LayoutPartList.h"
#include "Trellis/StyleObjectType.h"
#include "Trellis/TabLayoutObject.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNTheme.h"
#include "Trellis/TNThemeCatalog.h"
#include "Trellis/TNWindowModel.h"
#include "Plinth/CommandIds.h"

#include <algorithm>
#include <utility>
#include <functional>
#include <cmath>
#include <iterator>
#include <optional>
#include <string_view>
#include <vector>
#include "Stratum/DBError.h"

// Null unless a caller sets it; the constructor and destructor then append an entry. The list is
// not owned here.
std::vector<std::string>* SelectionPropMgr::sLifeLog = nullptr;
// When set, ApplyPropertyCommand appends the area of each edit before it checks that area against
// the layout's limits.
std::vector<Vireo::CoordRect>* SelectionPropMgr::sCheckedAreas = nullptr;

namespace {

// One set of hooks shared by every manager. A hook may be unset, so it is tested before each call;
// without a read hook no text counts as edited.
SelectionPropMgr::TextHooks sTextHooks;

using LO = Vireo::LayoutObject;

// The paragraph properties that ReadTextProperties prepares and finalizes together and that
// ApplyTextProperty sends to the paragraph formatter. Alignment is not among them: it is listed
// with the text keys and gets a pass of its own.
constexpr PropBase::Key kParagraphKeys[] = { PropBase::kPgfIndentFirst, PropBase::kPgfIndentLeft,
    PropBase::kPgfIndentRight, PropBase::kPgfLeadingSpace, PropBase::kPgfLeadingUnits, PropBase::kPgfBeforeSpace,
    PropBase::kPgfAfterSpace, PropBase::kPgfTabStops, PropBase::kPgfDirection };

// A paragraph's indents in the window's ruler units, its spacing, tab stops
// and direction, and with alignment its alignment.
void AddParagraphProperties(PropGroup& props, const TNDocWindow& window, const Vireo::ParagraphStyle& para, bool alignment)
{
    // ReadTextProperties passes false because it has already added the alignment itself; the
    // analysis of objects passes true.
    if (alignment)
        props.GetProp(PropBase::kPgfAlignment)->AddValueInt(para.justification);
    props.GetProp(PropBase::kPgfTabStops)->AddValueTabInfo(para.tabs);
    props.GetProp(PropBase::kPgfDirection)->AddValueInt(para.direction);
    const int16_t units = window.GetRulerUnits();
    // The three indents are horizontal distances, so they are converted with the vertical argument
    // false. Spacing below is added unconverted, as its unit travels in a property beside it.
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

// The limits of the paragraph properties once every object gave its values.
void ValidateParagraphProperties(PropGroup& props, const TNDocWindow& window)
{
    for (PropBase::Key key : { PropBase::kPgfIndentLeft, PropBase::kPgfIndentRight, PropBase::kPgfIndentFirst })
        PropParagraphFormatter::SetValidation(*props.GetProp(key), window);
    const Prop& units = *props.GetProp(PropBase::kPgfLeadingUnits);
    // Objects with different spacing units have no common unit to take limits from, so the limits
    // for points are used then. This needs the values of all objects, which is why validation runs
    // after the walk.
    const auto unit = units.GetMixed() ? Vireo::ParagraphStyle::kPoints : Vireo::ParagraphStyle::SpaceUnits(units.GetValueInt());
    for (PropBase::Key key : { PropBase::kPgfLeadingSpace, PropBase::kPgfBeforeSpace, PropBase::kPgfAfterSpace })
        PropParagraphFormatter::SetValidation(*props.GetProp(key), unit);
}

// Character properties and alignment. ApplyTextProperty claims a property only if its name is here
// or among the paragraph keys; any other goes on to the rest of Apply, even while text is edited.
constexpr PropBase::Key kTextKeys[] = { PropBase::kTextFont, PropBase::kTextSize, PropBase::kTextColor,
    PropBase::kPgfAlignment, PropBase::kTextStyleBold, PropBase::kTextStyleItalic, PropBase::kTextStyleUnderline,
    PropBase::kTextStyleHighlight, PropBase::kTextStyleWordUnderline, PropBase::kTextStyleDoubleUnderline,
    PropBase::kTextStyleCondensed, PropBase::kTextStyleExtended, PropBase::kTextStyleStrikethru,
    PropBase::kTextStyleSmallCaps, PropBase::kTextStyleUpperCase, PropBase::kTextStyleLowerCase,
    PropBase::kTextStyleTitleCase, PropBase::kTextStyleSuperscript, PropBase::kTextStyleSubscript,
    PropBase::kTextStylePlain, PropBase::kTextStyleFace };

// The properties a position-only pass resets and fills. PrepareForUpdate and FinalizeAfterUpdate
// both walk this list, so a key added here also needs a value in that pass. The sub-object index
// is here, and AnalyzeSelectedObjects puts the chosen one back.
constexpr PropBase::Key kPositionAndSize[] = { PropBase::kObjectPositionLeft, PropBase::kObjectPositionRight,
    PropBase::kObjectPositionTop, PropBase::kObjectPositionBottom, PropBase::kObjectSizeW, PropBase::kObjectSizeH,
    PropBase::kObjectSubTypeSelectedIndex };

bool IsTextStyleCommandEnabled(const TNDocWindow& window)
{
    // Without a status controller the command counts as disabled.
    DocWindowStatusController* status = window.GetStatusController();
    return status && status->IsCommandEnabled(cmd::kBold);
}

using T = Vireo::TNStyle;

// The file's number of the family the object shows its text in, its own
// or its theme's (the analysis adds no family to the file).
// The family the object's text is drawn in: the style's family where the
// font configuration knows it, else the layout's plain font. Its number in
// the file's fonts, or one below zero, where no font of the file lies, for
// a family the file does not name; that family is added to unnumbered.
void AddTextFontProperty(Prop& prop, const TNDocWindow& window, const Vireo::TNLayout& layout, const LO& object,
    std::map<int16_t, std::string>& unnumbered)
{
    // Objects that show no text add no font, and neither does a tab panel that has no container;
    // either would make the font look mixed.
    if (!PropTextFormatter::ShowsText(object) || (object.GetKind() == LO::kTabPanel && !object.GetContainerObject()))
        return;
    using Mask = Vireo::BaseCharacterStyle::Mask;
    const Vireo::BaseCharacterStyle drawn
        = ObjectTextStyle::CharacterStyleOf(object, layout.GetTheme(), PropFormatter::ShownState(object, &window));
    // The layout view's plain style is in the default font.
    const std::string family
        = Vireo::SystemFontManager::GetFamily(drawn.mask & Mask::kMaskFont ? Vireo::SystemFontID(drawn.font) : 0);
    Vireo::DBCatalog fonts(window.GetFileUser().GetFile(), Vireo::DBCatalogKeys::kFonts);
    // An empty family name is not looked up and goes straight to the numbers below zero.
    const Vireo::HBAbstractKey key = family.empty() ? Vireo::KUnknown : fonts.FindByName(Vireo::unistring::FromUTF8(family));
    const int64_t number = key == Vireo::KUnknown ? -1 : int64_t(key.GetSerialKeyValue());
    // The property holds a 16-bit number, so a key past INT16_MAX is treated like a family the
    // file does not name.
    if (number >= 0 && number <= INT16_MAX) {
        prop.AddValueShort(int16_t(number));
        return;
    }
    // One such family is no mix, two are.
    const auto below = int16_t(-1 - int(std::hash<std::string> {}(family) % 32000));
    // The number is -1 less the hash taken modulo 32000, so it lies between -1 and -32000; a
    // remainder of 5 gives -6. Equal names give equal numbers, which is why two objects in the
    // same family agree. GetUnnumberedFontFamily turns the number back into the name through this
    // map.
    unnumbered[below] = family;
    prop.AddValueShort(below);
}

// The layout's own definitions first, then its theme's, less the names the
// layout deleted.
Vireo::ThemeDef::StyleMap NamedStylesOfType(const Vireo::TNLayout& layout, uint8_t type)
{
    const Vireo::ThemeDef& local = layout.GetLocalStyles();
    Vireo::ThemeDef::StyleMap styles = local.GetCustomStylesForType(type);
    // A merge adds only names that are not there yet, so where layout and theme define the same
    // name the layout's definition stays.
    styles.merge(layout.GetTheme().GetStyles().GetCustomStylesForType(type));
    // Runs after the merge, so that a name deleted in the layout hides the theme's style as well.
    // Entries without a name are dropped too.
    std::erase_if(styles, [&](const auto& entry) { return entry.first.empty() || local.IsDeleted(entry.first, type); });
    return styles;
}

// Gathers the types from both sources, but builds each type once: NamedStylesOfType already merges
// layout and theme. A type whose names were all deleted gets no entry, so a caller finding a type
// here knows it has at least one style.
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

// The nth style gets the base plus n, so 0 gives the base itself and 3 gives the base plus 3. The
// offset is capped at 0x7FFF, which keeps it within 15 bits.
uint32_t NamedStyleCommand(uint32_t n) { return SelectionPropMgr::kNamedStyleCommandBase + std::min<uint32_t>(n, 0x7FFF); }

// A heading row that names the type. It sets no command, as it stands for no style that could be
// applied.
CustomStylePropModel GroupEntry(uint8_t type)
{
    CustomStylePropModel entry;
    entry.displayName = Vireo::TNStyle::ObjectType::GetDisplayName(type);
    entry.isGroup = true;
    entry.objectType = type;
    return entry;
}

// The row for the type's default style. The command is given only where the row can be applied to
// the selection; in the list of all styles the defaults of other types carry 0.
CustomStylePropModel DefaultEntry(uint8_t type, bool command)
{
    CustomStylePropModel entry;
    entry.displayName = XGetResString(329, 271);
    entry.isDefault = true;
    entry.commandID = command ? cmd::kDefaultStyle : 0;
    entry.objectType = type;
    return entry;
}

// Leaves the command unset, because only the callers know whether the style fits the selected type
// and what number it has.
CustomStylePropModel NamedEntry(const std::string& name, uint8_t type)
{
    CustomStylePropModel entry;
    entry.styleName = Vireo::unistring::FromUTF8(name);
    entry.displayName = entry.styleName;
    entry.objectType = type;
    return entry;
}

// Compares without regard to case, and a stable sort keeps names that differ only in case in their
// earlier order. Commands are numbered before this sort, so a style's command does not follow from
// its row.
void SortByDisplayName(std::vector<CustomStylePropModel>& entries)
{
    std::stable_sort(entries.begin(), entries.end(), [](const CustomStylePropModel& a, const CustomStylePropModel& b) {
        return Vireo::StringCaseCompare(a.displayName.str(), b.displayName.str()) < 0;
    });
}

// Appends the list; the place of its marked entry goes to index.
bool AppendMarked(std::vector<CustomStylePropModel>& to, const std::vector<CustomStylePropModel>& list, uint32_t& index)
{
    // The index is a row of the combined list, not of the appended one: with two rows already
    // there, a marked third entry gets index 4. If nothing is marked the index is left as it was,
    // so the caller must look at the result.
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

// Groups, tab controls and slide panels take no style of their own here:
// their members, panels and control do.
bool IsStyledApart(const LO& object)
{
    const uint8_t kind = object.GetKind();
    return kind != LO::kGroup && kind != LO::kTabControl && kind != LO::kSlidePanel;
}

// The type an object's style is edited as; a segment's is its bar's.
uint8_t StyleTypeOf(const LO& object)
{
    // Styles are edited on the bar, so a segment looks up its container. The type stored in the
    // style wins; where it is unknown the object's kind is used.
    const LO* bar = PropFormatter::IsSegment(object) ? object.GetContainerObject() : nullptr;
    const LO& styled = bar ? *bar : object;
    const uint8_t own = styled.GetStyle().objectType;
    return own != T::kUnknown ? own : styled.GetKind();
}

bool OverridesWithClassic(const Vireo::ObjectStyle& style)
{
    // The setting counts only when it is held as text and reads exactly "true"; a missing value or
    // one of another type means no.
    const T::Value* value = style.local.Get(T::kSelf, T::kNormal, T::kOverrideWithClassicTheme);
    const std::string* text = value ? std::get_if<std::string>(value) : nullptr;
    return text && *text == "true";
}

// The common type of the objects so far: the first object's, or kUnknown
// once two are styled as different types.
void AnalyzeSelectedType(std::optional<uint8_t>& type, uint8_t objectType)
{
    if (!type) {
        type = objectType;
        return;
    }
    // Compared by stylable type, so two types styled alike keep the first one's. If the first has
    // no stylable type, later objects do not change the result.
    const uint8_t stylable = T::ObjectType::GetStylableType(*type);
    if (stylable != T::kUnknown && T::ObjectType::GetStylableType(objectType) != stylable)
        type = T::kUnknown;
}

// Where the default attributes live in the file, as a main and an extended record. Reading and
// saving both use these two keys, so a change here would orphan what is already stored.
Vireo::HBAbstractKey MainKey() { return Vireo::KStatus + Vireo::KProfile; }
Vireo::HBAbstractKey ExtendedKey() { return Vireo::KStatus + Vireo::KProfileExtended + Vireo::KOne; }

// The kinds whose own text the formatting bar shows and sets.
bool ShowsText(const LO& object)
{
    switch (object.GetKind()) {
    case LO::kField:
    case LO::kText:
    case LO::kButton:
    case LO::kPopoverButton:
    case LO::kTabPanel:
        return true;
    default:
        return false;
    }
}

// What the selected objects are, counted over one full analysis.
struct SelectionSummary {
    // Called once for each selected object of a full pass. The result means something only
    // together with the manager's own counts, which the same walk keeps.
    void Count(const LO& object);
    int32_t itemCount = 0, fieldCount = 0, slideControlCount = 0;
    uint32_t flagsUnion = 0;
    bool hasGroup = false, someUnlocked = false;
};

void SelectionSummary::Count(const LO& object)
{
    const uint8_t kind = object.GetKind();
    const bool segment = PropFormatter::IsSegment(object);
    // Containers are left out here, so members of a selected group are counted one by one, unlike
    // the top-level count, which takes the group and not its members.
    if (kind != LO::kGroup && kind != LO::kTabControl && kind != LO::kSlidePanel)
        ++itemCount;
    if (kind == LO::kField)
        ++fieldCount;
    if (kind == LO::kSlideControl)
        ++slideControlCount;
    if (kind == LO::kGroup)
        hasGroup = true;
    // A segment stands for its bar: its own flags, never its lock.
    if (segment)
        flagsUnion = object.GetFlags() & ~LO::kLocked;
    else
        flagsUnion |= object.GetFlags();
    // A segment has no lock of its own here, so it must not count as unlocked; otherwise a locked
    // bar selected with a segment would look partly free.
    if (!segment && !object.HasFlag(LO::kLocked))
        someUnlocked = true;
}

void AddSelectionSummary(SelectionPropMgr& manager, PropGroup& props, const SelectionSummary& summary)
{
    const int32_t topLevel = manager.GetTopLevelCount(), segments = manager.GetSegmentCount();
    // Slide controls are missing from the top-level count and are added back, while segments are
    // taken off because their bar is counted. A field, a bar and two of its segments give 4 - 2 =
    // 2. The floor of zero is for segments inside a group, which count as segments but not as top
    // level.
    props.GetProp(PropBase::kVisibleSelectionCount)
        ->AddValueUInt(uint32_t(std::max(0, summary.slideControlCount + topLevel - segments)));
    props.GetProp(PropBase::kNoPartSelected)->AddValueBool(true);
    props.GetProp(PropBase::kSelectionContainsMultipleItems)->AddValueBool(manager.CanSelectionBeGrouped());
    props.GetProp(PropBase::kSelectionContainsSingleItem)->AddValueBool(topLevel == 1);
    // Stricter than the test above: a group with two selected members is one top-level item, but
    // its two members make this false.
    props.GetProp(PropBase::kSelectionReallyContainsSingleItem)->AddValueBool(summary.itemCount - segments == 1);
    props.GetProp(PropBase::kSelectionContainsSingleField)->AddValueBool(summary.fieldCount == 1);
    props.GetProp(PropBase::kSelectionContainsGroup)->AddValueBool(summary.hasGroup);
    props.GetProp(PropBase::kSelectionContainsLockedObjects)->AddValueBool(summary.flagsUnion & LO::kLocked);
    props.GetProp(PropBase::kSelectionContainsUnlockedObjects)->AddValueBool(summary.someUnlocked);
    // The name is a single object's, or a button bar's with one of its segments.
    props.GetProp(PropBase::kObjectName)
        ->SetApplicable(topLevel == 1 || (topLevel == 2 && manager.GetButtonBarCount() == 1 && segments == 1));
}

void AddNothingSelectedSummary(TNDocWindow& window, PropGroup& props)
{
    const auto& layout = window.GetLayout();
    // The index is negative when no part is selected. The upper bound is tested too before the
    // part counts as selected.
    const int16_t index = window.GetSelectedPartIndex();
    const bool part = layout && index >= 0 && size_t(index) < layout->GetPartList().Count();
    if (part) {
        props.GetProp(PropBase::kVisibleSelectionCount)->AddValueUInt(1);
        props.GetProp(PropBase::kNoPartSelected)->AddValueBool(false);
    } else if (window.GetSelectionPropMgr().IsEditingText()) {
        // Edited text is neither an object nor the background, so nothing is claimed as the single
        // item.
        return;
    }
    // A part, or the layout's background, is the one item shown.
    props.GetProp(PropBase::kSelectionContainsSingleItem)->AddValueBool(true);
    props.GetProp(PropBase::kSelectionReallyContainsSingleItem)->AddValueBool(true);
}

// Whether a style holds more than the classic theme's override: such a
// style keeps a look of its own under any theme.
bool NotOverriddenWithClassic(const Vireo::ObjectStyle& style)
{
    // Counts the entries the style holds locally. With the override alone the count is 1 and the
    // answer no; with the override and a fill it is 2 and the answer yes. A style without the
    // override answers yes whatever it holds.
    size_t count = 0;
    style.local.ForEach([&count](auto&&...) { ++count; });
    return !OverridesWithClassic(style) || count > 1;
}

// The styles and the theme the selection (or the part or background shown) uses.
void AddStyleSummary(TNDocWindow& window, PropGroup& props, const SelectionStyleFacts& facts, bool showAll,
    bool notOverridden)
{
    const auto& layout = window.GetLayout();
    props.GetProp(PropBase::kSelectionContainsLocalStyles)->AddValueBool(facts.hasLocalChanges);
    props.GetProp(PropBase::kSelectionContainsNamedStyles)->AddValueBool(facts.usesNamedStyle);
    props.GetProp(PropBase::kSelectionContainsMixedType)->AddValueBool(facts.mixedTypes);
    props.GetProp(PropBase::kSelectionIsNotOverridenWithClassicTheme)->AddValueBool(notOverridden);
    props.GetProp(PropBase::kShowAllCustomStyles)->AddValueBool(showAll);
    constexpr int16_t kStrings = 329, kDefaultStyle = 271, kMultipleStyles = 273, kMultipleTypes = 274;
    // A named style in use together with an empty current name means that the objects use
    // different ones.
    const bool mixedStyles = !facts.mixedTypes && facts.usesNamedStyle && facts.current.empty();
    // The order of the cases matters: mixed types win over everything, then the default style,
    // then several names, and only what remains has one name to show.
    const Vireo::unistring name = facts.mixedTypes ? XGetResString(kStrings, kMultipleTypes)
        : !facts.usesNamedStyle                    ? XGetResString(kStrings, kDefaultStyle)
        : mixedStyles                              ? XGetResString(kStrings, kMultipleStyles)
                                                   : Vireo::unistring::FromUTF8(facts.current);
    props.GetProp(PropBase::kSelectionStyleName)->AddValueUnistring(name);
    props.GetProp(PropBase::kSelectionContainsMixedStyles)->AddValueBool(mixedStyles);
    // Everything below describes the layout's theme, so without a layout those properties get no
    // value.
    if (!layout)
        return;
    const std::string& theme = layout->GetTheme().GetName();
    props.GetProp(PropBase::kLayoutUsesClassicTheme)
        ->AddValueBool(Vireo::unistring::FromUTF8(theme) == Vireo::unistring(Vireo::kTNLAYOUT_CLASSIC_THEME_ID));
    props.GetProp(PropBase::kLayoutContainsLocalStyles)->AddValueBool(layout->HasLocalStyles());
    Vireo::TNThemeCatalog& themes = window.GetFileUser().GetThemeCatalog();
    // A theme the catalogue does not know counts as not custom. The test for the unknown key comes
    // first, so no member is built from it.
    const Vireo::HBAbstractKey member = themes.FindByName(Vireo::unistring::FromUTF8(theme));
    props.GetProp(PropBase::kThemeIsCustom)
        ->AddValueBool(member != Vireo::KUnknown && Vireo::TNThemeMember(themes, member).IsCustom());
    // A theme the layout has changed shows so by its name.
    props.GetProp(PropBase::kThemeName)
        ->AddValueUnistring(Vireo::unistring::FromUTF8(layout->HasLocalStyles() ? theme + "*" : theme));
}

// Borders asked of fields that draw none; an edit of protected objects.
constexpr int16_t kErrBorderOnFields = 3412, kErrObjectLocked = 3312;

// The name, tooltip and accessibility texts belong to one object alone.
bool IsIdentityProperty(const Prop& prop)
{
    const std::string& name = prop.GetName();
    return name == PropBase::kObjectName || name == PropBase::kObjectTooltip || name == PropBase::kObjectAccLabelState
        || name == PropBase::kObjectAccTitle || name == PropBase::kObjectAccHelp;
}

// A segment counts as selected only together with its bar.
bool SegmentWithoutItsBar(const LO& object)
{
    return PropFormatter::IsSegment(object) && !object.GetContainerObject()->HasFlag(LO::kSelected);
}

// Whether this kind of object takes this property at all.
bool TakesProperty(const LO& object, const Prop& prop)
{
    if (object.GetKind() == LO::kSlidePanel)
        return IsIdentityProperty(prop);
    // The analysis leaves out such segments too, so an edit does not reach objects whose values
    // were not shown.
    if (SegmentWithoutItsBar(object))
        return false;
    return !(object.GetKind() == LO::kExternal && prop.GetName() == PropBase::kPgfAlignment);
}

// What one apply pass did: whether an object took the property, and the
// area of the changed objects that have to stay inside the layout.
struct SelectionEdit {
    bool applied = false;
    // Stays empty when the edit touched only popovers, what they hold or segments;
    // StaysInsideTheLayout accepts an empty area.
    Vireo::CoordRect changed {};
};

// Gives the property to every selected object through its formatter in
// one apply pass. A tab control takes nothing itself; a panel of a control
// whose panels share one style passes the edit on to the other panels.
SelectionEdit FormatSelectedObjects(TNDocWindow& window, const Prop& prop)
{
    SelectionEdit edit;
    const PropFormatter* formatter = prop.GetFormatter();
    const auto& layout = window.GetLayout();
    if (!formatter || !layout)
        return edit;
    // The formatters remember which objects they handled. Without the reset, objects from an
    // earlier edit would look finished to the check below and be skipped.
    PropFormatter::ResetAllFormatters();
    Vireo::LayoutObjectStore& store = layout->GetObjectStore();
    // Giving the property to one object can handle others as well, so the formatter is asked
    // before each object. This keeps an object from being formatted twice in one pass.
    const auto formattedAlready = [formatter](const LO* object) {
        return formatter->GetFormattedObjects().count(const_cast<LO*>(object)) != 0;
    };
    for (const LO* selected : store.GetAllObjects()) {
        if (!selected->HasFlag(LO::kSelected) || selected->GetKind() == LO::kTabControl || !TakesProperty(*selected, prop)
            || formattedAlready(selected))
            continue;
        // The list hands out const objects; the one to change is fetched by its key.
        LO* object = store.GetObject(selected->GetKey());
        if (!formatter->ApplyFormat(prop, object, &window))
            continue;
        edit.applied = true;
        // Popovers, what they hold and segments stay out of the bounds check.
        if (!object->GetOwningPopover() && object->GetKind() != LO::kPopover && !PropFormatter::IsSegment(*object))
            edit.changed = edit.changed.Union(object->GetGlobalBounds());
        // From here on only tab panels matter. A name or tooltip belongs to one panel and is not
        // passed on to its siblings.
        if (object->GetKind() != LO::kTabPanel || IsIdentityProperty(prop))
            continue;
        const auto* tabs = dynamic_cast<const Vireo::TabLayoutObject*>(object->GetContainerObject());
        if (!tabs || !tabs->SharesPanelStyle())
            continue;
        // The siblings take the edit even when they are not selected. They add nothing to the
        // changed area, and their outcome does not alter the result, which the selected panel has
        // already set.
        for (LO::Key key : LAY_GetPanels(store, tabs->GetKey())) {
            LO* panel = store.GetObject(key);
            if (panel && panel != object && !formattedAlready(panel))
                formatter->ApplyFormat(prop, panel, &window);
        }
    }
    return edit;
}

// The inspector's choices of sub-object and state steer what is edited;
// they change no object and take no undo step.
bool IsSelectionChoice(const Prop& prop)
{
    const std::string& name = prop.GetName();
    return name == PropBase::kObjectStateType || name == PropBase::kObjectState || name == PropBase::kObjectSubComponent
        || name == PropBase::kObjectSubTypeSelectedIndex;
}

// The failure of an edit that left the layout.
constexpr int kOutsideTheLayout = 2;

bool IsPositionOrSize(const Prop& prop)
{
    const std::string& name = prop.GetName();
    return name == PropBase::kObjectPositionLeft || name == PropBase::kObjectPositionRight
        || name == PropBase::kObjectPositionTop || name == PropBase::kObjectPositionBottom
        || name == PropBase::kObjectSizeW || name == PropBase::kObjectSizeH;
}

// A typed position or size puts nothing left of or above the layout, nor
// past its width; a bottom past the last part is left to the bounds check,
// which offers to lengthen the layout.
bool StaysInsideTheLayout(const TNDocWindow& window, const Vireo::CoordRect& changed)
{
    const auto& layout = window.GetLayout();
    if (!layout || changed.IsEmpty())
        return true;
    // In a layout 600 wide, an object at left 550 with width 80 ends at 630 and is refused. The
    // bottom edge is not tested here.
    return changed.left >= 0 && changed.top >= 0 && changed.Right() <= double(layout->GetLayoutWidth());
}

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
        SelectionEdit edit = FormatSelectedObjects(window, m_prop);
        // No object took the property, so the command ends as cancelled and the layout view is not
        // rebuilt.
        if (!edit.applied)
            return Vireo::Error(Vireo::DBErr::kCancelled);
        // What the edit moved or resized has to stay inside the layout.
        if (SelectionPropMgr::sCheckedAreas)
            SelectionPropMgr::sCheckedAreas->push_back(edit.changed);
        // Tested before the general bounds check, so a typed position that fails here never
        // reaches that check. Edits of other properties go to the general check alone.
        if (IsPositionOrSize(m_prop) && !StaysInsideTheLayout(window, edit.changed))
            return Vireo::Error(kOutsideTheLayout);
        if (!LAY_VerifyBounds(window, edit.changed, true))
            return Vireo::Error(kOutsideTheLayout);
        // The whole layout view is rebuilt next, so the formatter's own request for an update is
        // dropped first.
        m_prop.GetFormatter()->ClearNeedsLayoutViewUpdate();
        window.MarkLayoutViewForRebuild();
        return {};
    }

private:
    // Kept by reference, not copied: the property must still be there, with its new value, when
    // ExecuteCommand runs.
    const Prop& m_prop;
};

// An edit of a style the layout holds (a part's, the background's), undone as one step.
class ApplyLayoutStyleCommand : public LMU_Command {
public:
    ApplyLayoutStyleCommand(TNDocWindow& window, std::function<bool()> apply)
        : LMU_Command(window, Vireo::kUndoFormat, Vireo::kSnapshotPlain, true, false), m_apply(std::move(apply))
    {
    }

protected:
    Vireo::Error ExecuteCommand() override
    {
        // The function reports whether it changed anything; if not, the command is cancelled and
        // no rebuild is asked for.
        if (!m_apply())
            return Vireo::Error(Vireo::DBErr::kCancelled);
        GetWindow().MarkLayoutViewForRebuild();
        return {};
    }

private:
    // Does the edit when the command executes, not when it is created, so it must look up the
    // layout at that moment.
    std::function<bool()> m_apply;
};

}

// A change to a catalogue of the window's file (its layouts, themes and
// styles among them) makes everything stale.
class SelectionPropMgr::CatalogListener : public ICatalogChangeListener {
public:
    // Registers itself for as long as it lives and calls back into the manager, so it must go
    // before the manager does; the manager's destructor sees to that.
    explicit CatalogListener(SelectionPropMgr& manager) : m_manager(manager)
    {
        CatalogChangeBroadcaster::GetBroadcaster().AddListener(this);
    }
    ~CatalogListener() override { CatalogChangeBroadcaster::GetBroadcaster().RemoveListener(this); }
    void OnCatalogChange(const Vireo::TNFileUser& file, const Vireo::HBAbstractKey&, const Vireo::HBAbstractKey&) override
    {
        // Changes in other files are ignored. The callback only marks the group stale; the reading
        // waits for the next analysis.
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
    // From here on a changed property of the group arrives in Update. The destructor undoes this.
    m_props.ObserveAllChanges(this);
}

SelectionPropMgr::~SelectionPropMgr()
{
    // The three ways in are closed before the members go: the shared proxy lets go of the group,
    // the property notices stop, and the catalogue listener is destroyed.
    StopUsingPropGroup();
    m_props.StopObservingAllChanges(this);
    m_catalogListener.reset();
    if (sLifeLog)
        sLifeLog->push_back("delete SelectionPropMgr");
}

void SelectionPropMgr::SetTextHooks(const TextHooks& hooks) { sTextHooks = hooks; }

void SelectionPropMgr::StopUsingPropGroup() { PropGroupProxy::GetSelectionPropsProxy().StopUsingPropGroup(&m_props); }

// Marks what is stale and reads nothing. The mark only widens: after a full request a
// position-only one changes nothing, while a full request replaces a pending position-only one.
// AnalyzeSelectedObjects clears it.
void SelectionPropMgr::PropertiesMayHaveChanged(bool positionAndSizeOnly)
{
    if (!positionAndSizeOnly)
        m_analysisType = kAnalysisAll;
    else if (m_analysisType != kAnalysisAll)
        m_analysisType = kAnalysisPositionAndSize;
}

// Brings the group up to date if something is stale or the caller forces it. Objects are analysed
// in layout mode with no text being edited; in all other cases the text path reads the properties.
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
    // Reading the text covers its properties completely, so no partial request has to be kept.
    m_analysisType = kAnalysisNone;
    ReadTextProperties();
}

// Fills both styles through the read hook and tells whether text is being edited. Without the hook
// it answers no and leaves both as they were.
bool SelectionPropMgr::IsEditingText(Vireo::CharacterStyle& style, Vireo::ParagraphStyle& para) const
{
    return sTextHooks.read && sTextHooks.read(m_window, style, para);
}

// Fills the text properties from text being edited, or leaves them without a value if there is
// none. With objects selected in layout mode it hands over to the object analysis. Callers run it
// after each text edit so the group shows what the text took.
void SelectionPropMgr::ReadTextProperties()
{
    Vireo::CharacterStyle style;
    Vireo::ParagraphStyle para;
    const bool editing = IsEditingText(style, para);
    // Selected objects in layout mode show their own text, as the
    // selection analysis read it: a text is formatted as a whole there.
    const auto& layout = m_window.GetLayout();
    if (!editing && m_window.GetUserMode() == Vireo::DataEntryView::kLayoutMode && layout
        && layout->GetObjectStore().GetSelectedCount() > 0) {
        // Forced only when the last read showed edited text, because the group then still holds
        // that text's values. Otherwise the pending mark decides whether anything has to be read.
        AnalyzeSelectedObjects(LO::kNoObjectKey, m_readEditedText);
        m_readEditedText = false;
        return;
    }
    m_readEditedText = editing;
    if (editing) {
        // Kept as the starting point for the next edit: ApplyTextProperty copies these and changes
        // one property. They are therefore refreshed on every read while text is edited.
        m_textStyle = style;
        m_paraStyle = para;
        m_attrs.SetTextStyle(style);
        m_attrs.SetParaStyle(para);
    }
    using Mask = Vireo::BaseCharacterStyle::Mask;
    // Runs one property through prepare, add and finalize. Without edited text the adding is
    // skipped but the other two steps still run, which clears the value shown before.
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
    // A bit missing from the mask means that the runs of the text disagree, so the property is
    // shown as mixed although a value is added.
    pass(PropBase::kTextFont, !(style.mask & Mask::kMaskFont), [&](Prop& p) { p.AddValueShort(int16_t(style.font)); });
    // The size is cut to a whole number for the property: 12.5 shows as 12.
    pass(PropBase::kTextSize, !(style.mask & Mask::kMaskSize),
        [&](Prop& p) { p.AddValueShort(int16_t(std::floor(style.size))); });
    pass(PropBase::kTextColor, !(style.mask & Mask::kMaskColor), [&](Prop& p) { p.AddValueColor(StyleColorOfText(style.color)); });
    pass(PropBase::kPgfAlignment, false, [&](Prop& p) { p.AddValueInt(para.justification); });
    for (PropBase::Key key : kParagraphKeys)
        m_props.GetProp(key)->PrepareForUpdate();
    if (editing) {
        // Must stand between the two loops over the paragraph keys. Alignment is left out, as its
        // own pass has just added and finalized it.
        AddParagraphProperties(m_props, m_window, para, false);
        ValidateParagraphProperties(m_props, m_window);
    }
    for (PropBase::Key key : kParagraphKeys)
        m_props.GetProp(key)->FinalizeAfterUpdate();
    // A switch shows mixed only where its own face differs between the
    // runs, so that it can still be turned off where another face differs.
    const bool faceMixed = !(style.mask & Mask::kMaskFace);
    // Starts with the face of the style as a whole, which is also the value each switch shows; the
    // faces of the runs follow.
    std::vector<uint16_t> faces { style.face };
    // The edit hook is used here only to look: the callback notes each run's face and clears its
    // mask, so that no attribute is marked for change. It runs only if the faces differ, since
    // otherwise the one face tells everything.
    const bool byRun = editing && faceMixed && sTextHooks.editCharStyles
        && sTextHooks.editCharStyles(m_window, [&faces](Vireo::CharacterStyle& run) {
               faces.push_back(run.face);
               run.mask = 0;
           });
    // Asks one question of every face and reports whether the answers differ. With the faces bold,
    // bold and bold italic, bold is the same throughout and italic is mixed. If the runs cannot be
    // read, all switches fall back to the common mask.
    const auto differs = [&](auto shows) {
        if (!byRun)
            return faceMixed;
        return std::any_of(faces.begin(), faces.end(), [&](uint16_t f) { return shows(f) != shows(faces.front()); });
    };
    for (auto [key, bit] : PropTextFormatter::FaceKeys()) {
        const auto shows = [bit = bit](uint16_t face) { return PropTextFormatter::HasFace(face, bit); };
        pass(key, differs(shows), [&](Prop& p) { p.AddValueBool(shows(faces.front())); });
    }
    // Plain is the absence of every face bit, so it is asked of the whole face and not of a bit.
    const auto plain = [](uint16_t face) { return face == 0; };
    pass(PropBase::kTextStylePlain, differs(plain), [&](Prop& p) { p.AddValueBool(plain(faces.front())); });
    const auto weightAndSlant = [](uint16_t face) { return PropTextFormatter::WeightAndSlantOf(face); };
    pass(PropBase::kTextStyleFace, differs(weightAndSlant),
        [&](Prop& p) { p.AddValueShort(weightAndSlant(faces.front())); });
    // Filled whether or not text is edited, unlike the properties that go through the pass above.
    Prop& command = *m_props.GetProp(PropBase::kTextMenuCommand);
    command.PrepareForUpdate();
    command.AddValueBool(IsTextStyleCommandEnabled(m_window));
    command.FinalizeAfterUpdate();
    // A custom menu set without the text-style command locks the inspector
    // while text is edited.
    const TNCustomMenusDirector* menus = TNCustomMenusDirector::Existing();
    if (editing && menus && menus->IsCustomMenuSetInstalled() && !menus->IsCommandPresentInMenuBar(cmd::kBold))
        m_props.ForEach([](const std::string&, PropBase& prop) { prop.SetApplicable(false); });
}

// Resets what the pass will fill. It must be paired with FinalizeAfterUpdate for the same type, or
// properties stay half updated.
void SelectionPropMgr::PrepareForUpdate(AnalysisType type)
{
    if (type == kAnalysisPositionAndSize) {
        for (PropBase::Key key : kPositionAndSize)
            m_props.GetProp(key)->PrepareForUpdate();
        return;
    }
    // The properties still queued in Update are named to the group, because each holds a new value
    // that Apply has yet to use.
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

// Reads the selection into the group: positions in any pass, and formats, sub-objects, styles,
// summaries and the style list only in a full one. The order is fixed, since later steps read what
// earlier ones added. If first names a selected object, its values are added before the others'.
void SelectionPropMgr::AnalyzeSelectedObjects(LO::Key first, bool force)
{
    if (m_analysisType == kAnalysisNone && !force)
        return;
    // Notices still waiting are delivered before any property is reset, so that they do not arrive
    // in the middle of the pass.
    Vireo::NotificationSubject::ProcessDelayedNotifications();
    // A forced pass with nothing marked stale is a full one; only a pending position-only mark
    // gives the short pass.
    const AnalysisType type = m_analysisType == kAnalysisPositionAndSize ? kAnalysisPositionAndSize : kAnalysisAll;
    // The pass resets the choice it keeps.
    const int32_t chosenSubObject = GetSubComponentSelectedIndex();
    PrepareForUpdate(type);
    m_topLevelCount = m_segmentCount = m_buttonBarCount = 0;
    m_objectImages.clear();
    // Only a full pass adds fonts, so only a full pass may empty the map; a position-only pass
    // would otherwise lose the family names.
    if (type == kAnalysisAll)
        m_unnumberedFamilies.clear();
    SelectionSummary summary;
    std::vector<const LO*> selected;
    if (const auto& layout = m_window.GetLayout()) {
        for (const LO* object : layout->GetObjectStore().GetAllObjects())
            if (object->HasFlag(LO::kSelected) && !SegmentWithoutItsBar(*object))
                selected.push_back(object);
        // The object asked for first gives the values shown.
        std::stable_partition(selected.begin(), selected.end(),
            [first](const LO* o) { return first != LO::kNoObjectKey && o->GetKey() == first; });
        for (const LO* object : selected) {
            // Each object adds its own position and size, so a property whose values differ among
            // the objects ends up mixed.
            const Vireo::XRect& b = object->GetBounds();
            AddObjectPositionAndSizeProperties({ double(b.left), double(b.top), double(b.Width()), double(b.Height()) }, false);
            // Objects inside a portal, a panel or a bar count; those inside a group do not.
            if (!object->GetOwningGroup() && object->GetKind() != LO::kTabControl && object->GetKind() != LO::kSlideControl)
                ++m_topLevelCount;
            // These two counts let CanSelectionBeGrouped and the summary treat a bar with its
            // segments as one thing. They are kept in both kinds of pass, as both reset them.
            if (PropFormatter::IsSegment(*object))
                ++m_segmentCount;
            if (object->GetKind() == LO::kSegmentedBar)
                ++m_buttonBarCount;
            if (type == kAnalysisAll) {
                summary.Count(*object);
                LayoutObjectAnalyzer::SetCommonObjectProps(m_props, *object, object->GetOwningGroup() != nullptr);
                // The text is read in the state chosen in the selection view, or in the normal
                // state if there is no such view.
                if (ShowsText(*object)) {
                    const SelectionViewManager* view = m_window.GetSelectionViewManager();
                    LayoutObjectAnalyzer::SetTextProps(m_props,
                        ObjectTextStyle::CharacterStyleOf(*object, layout->GetTheme(),
                            view ? view->GetState(object) : Vireo::TNStyle::kNormal));
                }
                AddTextFontProperty(*m_props.GetProp(PropBase::kTextFont), m_window, *layout, *object, m_unnumberedFamilies);
                // Objects without a paragraph style add nothing, so they do not turn the paragraph
                // properties of the others into mixed ones.
                if (Vireo::ParagraphStyle para; LMU_ParagraphFormatCommand::GetParagraphStyle(*layout, *object, para))
                    AddParagraphProperties(m_props, m_window, para, true);
                if (PropTextFormatter::HasVerticalText(*object)) {
                    // A negative code means that the object sets no vertical alignment of its own;
                    // it is shown as top.
                    const int code = object->GetStyle().local.GetTextVerticalAlign(Vireo::TNStyle::kSelf, Vireo::TNStyle::kNormal);
                    m_props.GetProp(PropBase::kTextVertAlign)->AddValueUInt(uint32_t(code < 0 ? Vireo::TNStyle::kAlignTop : code));
                }
            }
        }
    }
    if (type == kAnalysisAll) {
        ExamineDataFormats(selected);
        // The objects of the last full pass. Together with those selected now they form the set of
        // all objects that may gain or lose the chosen state, and that set is notified further
        // down.
        const std::set<LO::Key> previous = m_analysedKeys;
        std::set<LO::Key> seen = previous;
        m_analysedKeys.clear();
        for (const LO* object : selected)
            if (IsStyledApart(*object)) {
                seen.insert(object->GetKey());
                // The object named in first is left out of the record. A later pass that finds it
                // as the only object therefore takes it as new and starts from the default state.
                if (object->GetKey() != first)
                    m_analysedKeys.insert(object->GetKey());
            }
        // Has to come before the styles are read and after the record of analysed objects is
        // renewed, because it compares that record with the previous one to decide whether the
        // earlier choice still holds.
        AnalyzeSubObjectsAndStates(selected, previous, seen, chosenSubObject);
        // Styles are read for the component and state just chosen.
        AddStyleProperties(selected);
        // The objects that lose or gain the inspector's state redraw.
        if (NovaLayoutObjectRenderProxyManager* proxies = m_window.GetLayoutObjectRenderProxyManager())
            for (LO::Key key : seen)
                proxies->NotifyChangeInLayoutObjectState(key);
    } else {
        // Preparing the position keys also reset this index, and a short pass does not work it out
        // anew, so the value saved at the start is put back.
        m_props.GetProp(PropBase::kObjectSubTypeSelectedIndex)->AddValueInt(chosenSubObject);
    }
    if (type == kAnalysisAll) {
        const auto& layout = m_window.GetLayout();
        if (!selected.empty())
            AddSelectionSummary(*this, m_props, summary);
        else
            AddNothingSelectedSummary(m_window, m_props);
        if (layout && layout->GetObjectStore().GetSelectedCount() == 0 && m_window.GetSelectedPartIndex() < 0)
            AddDefaultProperties();
        // One repetition leaves nothing to choose.
        if (m_props.GetProp(PropBase::kFieldRepetitionsMax)->GetValueShort() < 2)
            for (PropBase::Key key : { PropBase::kFieldRepetitionsFrom, PropBase::kFieldRepetitionsTo,
                     PropBase::kFieldRepsAreVertical })
                m_props.GetProp(key)->SetApplicable(false);
        LayoutObjectAnalyzer::SetFormatEnabledProps(m_window);
        // Only if no object supplied a list of date formats, so that the menu is not left empty.
        if (Prop& dates = *m_props.GetProp(PropBase::kDateFormatTypeStrings); dates.GetValueUnistringKeyVector().empty())
            dates.AddValueUnistringKeyVector(LayoutObjectAnalyzer::GetDateFormatTypeStrings(m_window, true));
        ValidateParagraphProperties(m_props, m_window);
        m_props.GetProp(PropBase::kTextMenuCommand)->AddValueBool(IsTextStyleCommandEnabled(m_window));
        // The summary and the style list below both read these facts, so they have to be fetched
        // first.
        m_styleFacts = LayoutCommands::GetSelectionStyleFacts(m_window);
        // One object with a look of its own is enough. With nothing selected the question goes to
        // the selected part, or to the background if there is none.
        bool notOverridden = false;
        for (const LO* object : selected)
            notOverridden = notOverridden || (IsStyledApart(*object) && NotOverriddenWithClassic(object->GetStyle()));
        if (selected.empty() && layout) {
            const int16_t part = m_window.GetSelectedPartIndex();
            const Vireo::LayoutPartList& parts = layout->GetPartList();
            notOverridden = NotOverriddenWithClassic(part >= 0 && size_t(part) < parts.Count()
                    ? parts.GetPart(size_t(part)).GetStyle()
                    : layout->GetBackgroundStyle());
        }
        AddStyleSummary(m_window, m_props, m_styleFacts, m_showAllStyles, notOverridden);
        // The list builders report the marked row here; this method needs only the list they put
        // into the group.
        uint32_t index = 0;
        const Vireo::unistring current = Vireo::unistring::FromUTF8(m_styleFacts.current);
        if (m_showAllStyles)
            BuildAllCustomStylesList(m_styleFacts.type, current, index);
        else
            BuildSelectedCustomStylesList(m_styleFacts.type, current, index);
        // A layout the account may not change offers nothing to set.
        const Vireo::TNFileUser& file = m_window.GetFileUser();
        // Done after the steps above, because some of them make properties applicable again, such
        // as the background's fill type. The loop then turns off every property in the group.
        if (layout
            && (layout->GetLayoutAccess() != Vireo::TNLayout::kFullAccess || file.IsReadOnly()
                || !file.HasAccess(Vireo::DBAccess::kEditLayouts)))
            m_props.ForEach([](const std::string&, PropBase& prop) { prop.SetApplicable(false); });
    }
    // Cleared before the values are finalized, so that a change marked while observers hear of the
    // new values is kept for the next pass.
    m_analysisType = kAnalysisNone;
    FinalizeAfterUpdate(type);
}

// Adds the style values of the selected objects, or, if none is selected, of the selected part or
// the layout's background. It depends on the state list already being filled, since a body part
// may have to show its alternate-row style.
void SelectionPropMgr::AddStyleProperties(const std::vector<const LO*>& selected)
{
    const auto& layout = m_window.GetLayout();
    if (!layout || !m_window.GetSelectionViewManager())
        return;
    using S = Vireo::TNStyle;
    // Cleared here and set again if the selection holds more than one portal.
    m_mixedAttrFlags &= ~kMixedPortals;
    bool portalSeen = false;
    // The exchange returns whether a portal was met before. The first portal answers no and falls
    // through to the second branch, where its style is added; each further one sets the flag and
    // adds no style.
    for (const LO* object : selected)
        if (object->GetKind() == LO::kPortal && std::exchange(portalSeen, true)) {
            m_mixedAttrFlags |= kMixedPortals;
        } else if (IsStyledApart(*object)) {
            const Vireo::XRect& b = object->GetBounds();
            LayoutObjectAnalyzer::SetStyleProps(m_window, m_props, object, object->GetStyle(), object->GetKind(),
                { double(b.left), double(b.top), double(b.Width()), double(b.Height()) });
        }
    if (!selected.empty())
        return;
    // Reached only with no object selected. The part index is tested against the count, since it
    // may be negative.
    const Vireo::LayoutPartList& parts = layout->GetPartList();
    const int16_t index = m_window.GetSelectedPartIndex();
    if (index >= 0 && size_t(index) < parts.Count()) {
        const Vireo::LayoutPart& part = parts.GetPart(size_t(index));
        // A body's alternate-row state shows its alternate-row style.
        constexpr int32_t kAlternateRowState = 0x20;
        const bool alternate = part.GetType() == Vireo::LayoutPart::kBody && IsStateSelected(kAlternateRowState);
        // A part has no left edge or width of its own, so its bounds start at 0 and span the
        // layout's width.
        LayoutObjectAnalyzer::SetStyleProps(m_window, m_props, nullptr,
            alternate ? part.GetAlternateStyle() : part.GetStyle(), alternate ? S::kBodyPartAlt : S::kPart,
            { 0, double(part.GetTop()), double(layout->GetLayoutWidth()), double(part.GetHeight()) });
        for (PropBase::Key key : { PropBase::kPenWidth, PropBase::kTextBaselineColor, PropBase::kTextBaselineThickness,
                 PropBase::kTextBaselineStyle })
            m_props.GetProp(key)->SetApplicable(false);
    } else if (index < 0 && !IsEditingText()) {
        // The background is given its fill and no other style property, over the full size of the
        // layout.
        LayoutObjectAnalyzer::SetGraphicFillProps(m_props, layout->GetBackgroundStyle(), S::kLayoutBackground, S::kSelf,
            S::kNormal, { 0, 0, double(layout->GetLayoutWidth()), double(layout->GetLayoutHeight()) }, m_window, nullptr);
        m_props.GetProp(PropBase::kGraphicFillType)->SetApplicable(true);
        m_props.GetProp(PropBase::kObjectStyleCopied)->AddValueBool(LayoutCommands::HasCopiedStyle());
    }
}

// Works out for each object which format groups it shows and adds just those, so that a text field
// does not bring number formats into the inspector. It also fills the masks of kinds, data types
// and text flags that describe the selection as a whole.
void SelectionPropMgr::ExamineDataFormats(const std::vector<const LO*>& selected)
{
    using A = Vireo::ActiveObjectBase;
    using D = Vireo::DBDataType;
    // One bit for each object kind and data type met. HandlePropertyErrors tests the field bit, so
    // the masks must be reset in every pass or a former selection would show through.
    m_selectedTypeMask = m_fieldDataTypeMask = m_textFlagsUnion = 0;
    for (const LO* object : selected) {
        const uint8_t kind = object->GetKind();
        m_selectedTypeMask |= 1u << kind;
        const Vireo::BaseExtendedAttrs& formats = object->GetBaseExtendedAttrs();
        bool numbers = false, dates = false, times = false, timeField = false, concealed = false;
        if (const auto* field = dynamic_cast<const Vireo::FieldLayoutObject*>(object)) {
            LayoutObjectAnalyzer::SetFieldProps(m_props, *field, m_window, false);
            Vireo::DBFieldDefinition def;
            uint64_t occurrence = 0;
            // A field of the layout's table, of its portal's or of a related one.
            const bool found = A::ResolveField(m_window, *field, def)
                || A::ResolvePortalField(m_window, *field, occurrence, def)
                || A::ResolveRelatedField(m_window, *field, occurrence, def);
            // A field that cannot be resolved is treated as text and so gets no number, date or
            // time formats. It is kept out of the data type mask, which holds only types that were
            // really found.
            const D type = found ? def.dataType : D::kText;
            if (found)
                m_fieldDataTypeMask |= 1u << uint32_t(type);
            // A timestamp sets all three groups, a time sets numbers and times, and a date sets
            // dates only. Times count as numbers here, and timeField tells the number properties
            // so.
            numbers = type == D::kNumber || type == D::kTime || type == D::kTimestamp;
            concealed = field->GetDisplayType() == Vireo::FieldLayoutObject::kConcealed;
            dates = type == D::kDate || type == D::kTimestamp;
            times = timeField = type == D::kTime || type == D::kTimestamp;
            if (type == D::kContainer)
                LayoutObjectAnalyzer::SetGraphicFormatProps(m_props, *field, field->GetPictFormat());
        } else if (kind == LO::kText || kind == LO::kButton) {
            // A text showing merged values shows them in every format.
            const uint32_t flags = Vireo::ITextFlags::Of(*object);
            m_textFlagsUnion |= flags;
            // Text with the expanded flag turns on all three groups at once; other text turns on
            // none.
            numbers = dates = times = flags & Vireo::ITextFlags::kExpanded;
        } else if (const auto* picture = dynamic_cast<const Vireo::IPictFormat*>(object)) {
            LayoutObjectAnalyzer::SetGraphicFormatProps(m_props, *object, picture->GetPictFormat());
        }
        // Separate tests and not alternatives, because one object may feed several groups.
        if (numbers)
            LayoutObjectAnalyzer::SetNumProps(m_props, formats.number, timeField, m_window, concealed);
        if (dates)
            LayoutObjectAnalyzer::SetDateProps(m_props, formats.date, m_window);
        if (times)
            LayoutObjectAnalyzer::SetTimeProps(m_props, formats.time);
        if (kind == LO::kField || kind == LO::kText)
            LayoutObjectAnalyzer::SetQuickFindProps(m_props, *object);
    }
}

// Answers with an empty name for a number that is not in the map, such as that of a font the file
// does name. The map holds only what the last full pass found.
std::string SelectionPropMgr::GetUnnumberedFontFamily(int16_t number) const
{
    const auto it = m_unnumberedFamilies.find(number);
    return it == m_unnumberedFamilies.end() ? std::string() : it->second;
}

// With neither object nor part selected the inspector shows what new objects will start with. The
// values come from m_attrs, and ApplyToDefaults is the way edits get back there.
void SelectionPropMgr::AddDefaultProperties()
{
    LayoutObjectAnalyzer::SetGraphicFormatProps(m_props, m_attrs.GetFieldObject(), m_attrs.GetPictFormat());
    LayoutObjectAnalyzer::SetNumProps(m_props, m_attrs.GetExtendedAttrs().number, false, m_window, false);
    LayoutObjectAnalyzer::SetDateProps(m_props, m_attrs.GetExtendedAttrs().date, m_window);
    LayoutObjectAnalyzer::SetTimeProps(m_props, m_attrs.GetExtendedAttrs().time);
    LayoutObjectAnalyzer::SetFieldProps(m_props, m_attrs.GetFieldObject(), m_window, true);
    // Every new object is found by quick find; it is not a default to set.
    Prop& quickFind = *m_props.GetProp(PropBase::kFieldQuickFind);
    quickFind.AddValueBool(true);
    quickFind.SetApplicable(false);
}

// Adds one object's edges and size in ruler units. It is called once per object between prepare
// and finalize, so the limits are set again each time along with the value.
void SelectionPropMgr::AddObjectPositionAndSizeProperties(const Vireo::CoordRect& rect, bool partlyApplicable)
{
    const int16_t units = m_window.GetRulerUnits();
    // Margins shift the edges but not the size: with a left margin of 36, an object at 100 with
    // width 50 shows left 136, right 186 and width 50. They are zero unless the window shows paper
    // margins.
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
    // Leaves the bottom and the height open, which are the two properties through which ApplyPart
    // resizes a part.
    if (partlyApplicable)
        for (PropBase::Key key : { PropBase::kObjectPositionLeft, PropBase::kObjectPositionRight,
                 PropBase::kObjectPositionTop, PropBase::kObjectSizeW })
            m_props.GetProp(key)->SetApplicable(false);
}

// Gives zero margins if the window does not show them, unless force asks for them regardless.
Vireo::CoordRect SelectionPropMgr::PaperMarginsShown(bool force) const
{
    Vireo::CoordRect margins { 0, 0, 0, 0 };
    if (force || m_window.HasFlag(Vireo::TNWindowModel::kFlagPaperMargins))
        m_window.GetPaperMargins(margins);
    return margins;
}

// Matches the combined number format to the currency symbol just set. It does nothing without a
// layout that may be fully changed, or if either property is mixed, since there is no single value
// to go by then.
void SelectionPropMgr::UpdateDefaultNumberFormat()
{
    const auto& layout = m_window.GetLayout();
    if (m_numberFormatGuard != 0 || !layout || layout->GetLayoutAccess() != Vireo::TNLayout::kFullAccess)
        return;
    Prop& format = *m_props.GetProp(PropBase::kNumFormatTypeCombined);
    const Prop& currency = *m_props.GetProp(PropBase::kNumCurrencySymbol);
    if (format.GetMixed() || currency.GetMixed())
        return;
    // Setting the format below can lead back into this method; the counter makes the inner call
    // return at once.
    ++m_numberFormatGuard;
    const Vireo::DBLocale& locale = PropNumberFormatter::WindowLocale(m_window);
    const uint16_t type = format.GetValueUShort();
    const Vireo::unistring& symbol = currency.GetValueUnistring();
    // A currency format whose symbol is "#" goes back to format 0. Other currency formats are left
    // as they are.
    if (type & Vireo::TNumericStyle::kCurrency) {
        if (symbol == u"#")
            format.SetValueUShort(0, true);
    } else if (!(type & Vireo::TNumericStyle::kFormatTypeMask)) {
        // With no format type set, the locale's own symbol in a leading position turns the format
        // into one of two values, which differ in the bit 0x800. Which one is used depends on
        // whether the symbol leads in that locale.
        if (symbol == locale.CurrencySymbol()
            && (m_props.GetProp(PropBase::kNumSymbolPosition)->GetValueUShort() & Vireo::TNumericStyle::kSymbolLeading))
            format.SetValueUShort(locale.CurrencySymbolLeads() ? 0xA04 : 0x204, true);
    }
    --m_numberFormatGuard;
}

// Shows a rectangle's position and size in the group directly, without analysing the selection.
// Values that are not usable are shown as zero.
void SelectionPropMgr::SetSizingPosition(Vireo::CoordRect rect, bool addMargins)
{
    double left = double(rect.left), top = double(rect.top), width = double(rect.width), height = double(rect.height);
    // Rounding can leave an edge a hair off zero. The edge is moved to 0 and the size takes up the
    // difference, so the far edge stays: left -0.00005 with width 10 becomes left 0 with width
    // 9.99995.
    if (std::fabs(float(left)) < 0.0001f) {
        width += left;
        left = 0;
    }
    if (std::fabs(float(top)) < 0.0001f) {
        height += top;
        top = 0;
    }
    // An edge that is still negative after that blanks the whole rectangle, size included, and not
    // just the one edge.
    if (left < 0 || top < 0)
        left = top = width = height = 0;
    const Vireo::CoordRect margins = PaperMarginsShown(addMargins);
    left += double(margins.left);
    top += double(margins.top);
    const int16_t units = m_window.GetRulerUnits();
    // For ruler unit 2 the values are rounded to whole numbers; other units keep their fractions.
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
    // The waiting notices are delivered at once, so that observers see the new values without
    // waiting for a later delivery.
    Vireo::NotificationSubject::ProcessDelayedNotifications();
}

int32_t SelectionPropMgr::GetLabelState() const { return m_props.GetProp(PropBase::kObjectAccLabelState)->GetValueInt(); }

void SelectionPropMgr::SetLabelState(int32_t state) { m_props.GetProp(PropBase::kObjectAccLabelState)->SetValueInt(state); }

namespace {

// Whether the entry chosen in a list has this key. The key is compared and not the place, because
// the lists change with the selection; an index of -1 or one past the end answers no.
bool IsKeyAt(const PropGroup& props, const char* list, const char* index, int32_t key)
{
    const auto& entries = props.GetProp(list)->GetValueUnistringKeyVector();
    const int32_t at = props.GetProp(index)->GetValueInt();
    return at >= 0 && size_t(at) < entries.size() && entries[size_t(at)].first == key;
}

}

// Whether everything added to the selection is a segment. From {1} to {1, 7, 8} the answer is yes
// if 7 and 8 are segments. It is no if nothing was added, if an added object is gone, or if there
// is no layout.
bool SelectionPropMgr::IsDeltaLayoutObjectsAllSegments(const std::set<LO::Key>& before, const std::set<LO::Key>& after) const
{
    const auto& layout = m_window.GetLayout();
    if (!layout)
        return false;
    bool any = false;
    for (LO::Key key : after) {
        if (before.count(key))
            continue;
        const LO* object = layout->GetObjectStore().GetObject(key);
        if (!object || !PropFormatter::IsSegment(*object))
            return false;
        any = true;
    }
    return any;
}

// Works out which sub-objects and states the selection offers and which of them is chosen. It
// first reduces the objects to a common type and state mask, then keeps or resets the earlier
// sub-object, then the earlier state. The result goes both to the selection view and into the
// group, where IsStateSelected and IsSubObjectSelected look it up.
void SelectionPropMgr::AnalyzeSubObjectsAndStates(const std::vector<const LO*>& selected, const std::set<LO::Key>& previous,
    const std::set<LO::Key>& seen, int32_t chosenSubObject)
{
    using Sub = Vireo::TNStyle::SubObjectTypes;
    constexpr uint32_t kNormalBit = Sub::kNormalBit, kCheckedBit = Sub::kCheckedBit;
    SelectionViewManager* view = m_window.GetSelectionViewManager();
    const auto& layout = m_window.GetLayout();
    std::optional<uint8_t> type;
    // -1 while no object has given a type, 0 once two differ, and otherwise the type they all
    // share.
    int32_t exactType = -1;
    // The states common to all objects. The first object starts from all bits, so its mask stands
    // as it is; 0111 followed by 0101 leaves 0101. It stays unset if no object narrows it, which
    // later counts as no states.
    std::optional<uint32_t> stateMask;
    // Unlike the mask, these two are set if any object has the state, so they are not narrowed by
    // the others.
    bool anyState1 = false, anyState64 = false, classic = false;
    for (const LO* object : selected) {
        const uint8_t kind = object->GetKind();
        if (kind == LO::kGroup)
            continue;
        const uint8_t objectType = StyleTypeOf(*object);
        const uint32_t states = Sub(objectType).GetSubObjectStates(0);
        anyState1 = anyState1 || (states & kNormalBit);
        anyState64 = anyState64 || (states & kCheckedBit);
        classic = classic || OverridesWithClassic(object->GetStyle());
        // A popover among other objects and slide panels do not narrow the states.
        if (kind != LO::kSlidePanel && !(kind == LO::kPopover && selected.size() > 1))
            stateMask = stateMask.value_or(~0u) & states;
        // These containers have already had their say on the states, but must not turn the common
        // type of the objects beside them into a mixed one.
        if (kind == LO::kTabControl || kind == LO::kSlidePanel)
            continue;
        // The types 5, 5 and 7 give 5, 5 and 0 in turn, and 0 then stays.
        exactType = exactType == -1 ? objectType : exactType == objectType ? exactType : 0;
        // Looser than the exact type: objects of different types with the same stylable type keep
        // a common type here although the exact one is already 0.
        AnalyzeSelectedType(type, objectType);
    }
    uint8_t typeId = type.value_or(T::kUnknown);
    const bool partSelected = m_window.GetSelectedPartIndex() != -1;
    // With nothing selected the choices are those of a part or of the background, and the state
    // mask comes from that type alone.
    if (selected.empty()) {
        anyState1 = anyState64 = false;
        typeId = partSelected ? T::kPart : T::kLayoutBackground;
        if (layout && !partSelected)
            classic = OverridesWithClassic(layout->GetBackgroundStyle());
        if (view && !partSelected)
            view->SetObjectState(-1);
        stateMask = Sub(typeId).GetSubObjectStates(0);
    }
    // Either an object that overrides with the classic theme or a layout in that theme asks for
    // the classic list of sub-objects.
    classic = classic || (layout && layout->IsClassicTheme());

    Sub::DisplayStrings subTypes;
    // Objects of different exact types share no sub-objects, so the list has a single entry with
    // key -1 and the index must be 0.
    if (exactType == 0) {
        subTypes = { { -1, XGetResString(329, 277) } };
        m_subComponentIndex = 0;
    } else {
        const Sub types(typeId);
        subTypes = types.GetSubObjectDisplayStrings(classic);
        int32_t index = 0;
        // The earlier choice is kept only if objects are selected and their type is the one the
        // view saw last; for another type the same index would mean a different sub-object.
        if (view && !m_analysedKeys.empty() && typeId == view->GetLastSelectedObjectType()) {
            index = chosenSubObject;
            // One single object replaced by another starts afresh.
            if (previous.size() == 1 && m_analysedKeys.size() == 1 && previous != m_analysedKeys)
                index = 0;
            if (typeId == LO::kSegmentedBar) {
                // Segments added to a bar's selection choose the segments.
                constexpr int32_t kSegments = 2;
                // A bar 4 selected before and the set {4, 9} seen now, with 9 a segment, moves the
                // choice from the bar to its segments. A sub-object the user picked already is
                // left alone.
                if (index == 0 && IsDeltaLayoutObjectsAllSegments(previous, seen))
                    index = kSegments;
                // If the only object selected was not in the last pass, the choice goes back to
                // the object itself, even if the step above or the earlier choice asked for the
                // segments.
                if (index == kSegments && previous != m_analysedKeys && m_analysedKeys.size() == 1
                    && !previous.count(*m_analysedKeys.begin()))
                    index = 0;
            }
        }
        // A choice outside the list (under the classic look it is shorter) is the object itself.
        if (index < 0 || size_t(index) >= subTypes.size())
            index = 0;
        m_subComponentIndex = index;
        // Replaces the mask gathered from the objects: the states offered are now those of the
        // chosen sub-object, which may differ from the object's own.
        stateMask = types.GetSubObjectStates(size_t(index));
        // The chosen sub-object's own states, which other objects do not widen.
        anyState1 = anyState64 = false;
    }

    // For a bar with a sub-object past the second chosen, the default is the second state in the
    // list; for everything else it is the first.
    const int32_t defaultStateIndex = typeId == LO::kSegmentedBar && m_subComponentIndex > 1 ? 1 : 0;
    int32_t stateIndex = defaultStateIndex;
    const Sub::DisplayStrings states = Sub::GetSubObjectStatesDisplayStrings(stateMask.value_or(0), anyState1, anyState64, typeId);
    T::Component component = T::kSelf;
    T::State state = T::kNormal;
    // Both lists are indexed below, so both need at least one entry. Otherwise the component and
    // state keep their normal values.
    if (!subTypes.empty() && !states.empty()) {
        // True when a single object took the place of the earlier selection: {3} to {5} counts,
        // {3} to {3, 5} does not.
        const bool replaced = previous != m_analysedKeys && m_analysedKeys.size() == 1 && !previous.count(*m_analysedKeys.begin());
        const bool reset = m_analysedKeys.empty() || exactType == -1 || replaced;
        if (reset)
            m_subComponentIndex = 0;
        // A fresh selection or a newly chosen sub-object starts from the default state, and the
        // view is told its key. The index is brought back to 0 if the list is too short for it.
        if (reset || m_subComponentChanged) {
            stateIndex = partSelected ? 0 : defaultStateIndex;
            if (size_t(stateIndex) >= states.size())
                stateIndex = 0;
            if (view)
                view->SetObjectState(states[size_t(stateIndex)].first);
        } else if (view) {
            // The state is found again by its key, because the same state may stand at another
            // place in the new list. If it is no longer offered, the default index remains.
            const auto same = std::find_if(states.begin(), states.end(),
                [&](const auto& entry) { return entry.first == view->GetObjectState(); });
            if (same != states.end())
                stateIndex = int32_t(same - states.begin());
            else if (size_t(stateIndex) >= states.size())
                stateIndex = 0;
        }
        PropFormatter::TranslateComponentAndState(subTypes[size_t(m_subComponentIndex)].first,
            states[size_t(stateIndex)].first, component, state);
    }
    // The mark counts for one pass only. ApplyViewProperty sets it when a sub-object is chosen;
    // left standing, it would reset the state in every later pass.
    m_subComponentChanged = false;
    if (view) {
        view->SetLastSelectedObjectType(typeId);
        view->SetComponent(component);
        view->SetState(state);
    }
    // Lists and indices are added together, so that an index in the group always refers to the
    // list beside it.
    m_props.GetProp(PropBase::kObjectSubTypeStrings)->AddValueUnistringKeyVector(subTypes);
    m_props.GetProp(PropBase::kStateStrings)->AddValueUnistringKeyVector(states);
    m_props.GetProp(PropBase::kObjectSubComponent)->AddValueComponent(component);
    m_props.GetProp(PropBase::kObjectState)->AddValueState(state);
    m_props.GetProp(PropBase::kObjectStateType)->AddValueInt(stateIndex);
    m_props.GetProp(PropBase::kObjectSubTypeSelectedIndex)->AddValueInt(m_subComponentIndex);
}

bool SelectionPropMgr::IsSubObjectSelected(int32_t subObjectType) const
{
    return IsKeyAt(m_props, PropBase::kObjectSubTypeStrings, PropBase::kObjectSubTypeSelectedIndex, subObjectType);
}

bool SelectionPropMgr::IsStateSelected(int32_t stateBits) const
{
    return IsKeyAt(m_props, PropBase::kStateStrings, PropBase::kObjectStateType, stateBits);
}

// Answers no for null and for anything that is not a field, as the cast gives null for both. The
// field must also have an icon.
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

// The member and the property hold the same index and are changed together; the analysis reads the
// property and then sets both.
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

// Two or more top-level objects can be grouped, except a bar with one of its own segments: that
// counts as two but is one object.
bool SelectionPropMgr::CanSelectionBeGrouped() const
{
    if (m_topLevelCount < 2)
        return false;
    return !(m_topLevelCount == 2 && m_buttonBarCount == 1 && m_segmentCount == 1);
}

// Translates a row of the current list into its command. A row past the end gives 0xFFFFFFFF,
// which Apply takes as nothing to do; the default row of another type gives 0.
uint32_t SelectionPropMgr::GetStyleCommandForIndex(uint32_t index) const
{
    if (index >= m_styleEntries.size())
        return 0xFFFFFFFF;
    return m_styleEntries[index].commandID;
}

// The upper 16 bits must be those of the named style commands, which sorts out other commands
// without a lookup. The names are those of the last list built, so a command from an older list
// may give an empty name.
Vireo::unistring SelectionPropMgr::GetStyleNameForCommand(uint32_t command) const
{
    if (command < 0x10000 || (command >> 16) != (kNamedStyleCommandBase >> 16))
        return {};
    auto it = m_styleCommandNames.find(command);
    return it == m_styleCommandNames.end() ? Vireo::unistring() : it->second;
}

// Lists the styles of one type: heading, default style, then the named ones by name. It returns
// whether a row is marked and puts its place in index. The lookup maps are emptied first, so
// commands from an earlier list no longer resolve.
bool SelectionPropMgr::BuildSelectedCustomStylesList(uint8_t type, const Vireo::unistring& current, uint32_t& index)
{
    const SelectionStyleFacts& facts = m_styleFacts;
    m_selectedTypeStyles.clear();
    m_styleEntries.clear();
    m_styleCommandNames.clear();
    if (const auto& layout = m_window.GetLayout())
        m_selectedTypeStyles = NamedStylesOfType(*layout, type);
    // Mixed types have no common default style, so neither the heading nor the default row is
    // added for them.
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
        // Numbered in the order of the map, before the sort by display name. The command is
        // recorded with its name so that GetStyleNameForCommand can go back from one to the other.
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
    // With the default style in use the marked row is the second: row 0 is the heading, row 1 the
    // default, and named styles start at row 2. AppendMarked cannot find it, as it looks only at
    // the rows it appends.
    if (!facts.mixedTypes && !facts.usesNamedStyle) {
        index = 1;
        marked = true;
    }
    Prop& map = *m_props.GetProp(PropBase::kCustomStyleCommandMap);
    // The list is empty only for mixed types without any named style, as every other case adds at
    // least heading and default. The property is then shown as mixed.
    if (!m_styleEntries.empty())
        map.AddValueCustomStyleVector(m_styleEntries);
    else if (facts.mixedTypes)
        map.SetMixed(true);
    return marked;
}

// Lists the styles of all types, each under its own heading. Only rows of the selected type get
// commands and can be marked; the others are shown but cannot be applied to the selection.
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
    // Adds a type's default row. It is marked only for the selected type, only if no named style
    // is in use and only once, and its place is noted at that moment because it is the last row
    // then.
    auto addDefault = [&](uint8_t of) {
        m_styleEntries.push_back(DefaultEntry(of, of == stylable));
        if (of != stylable || facts.usesNamedStyle || marked)
            return;
        m_styleEntries.back().isSelected = true;
        m_styleEntries.back().isModified = facts.hasLocalChanges;
        index = uint32_t(m_styleEntries.size() - 1);
        marked = true;
    };
    // The loop below visits only types that have named styles. A selected type without any would
    // be missing altogether, so its heading and default are put first here.
    if (!byType.count(stylable) && type != T::kUnknown) {
        m_styleEntries.push_back(GroupEntry(stylable));
        addDefault(stylable);
    }
    for (const auto& [of, styles] : byType) {
        // Styles of these two types are not offered in the list at all.
        if (of == T::kBodyPartAlt || of == LO::kTabControl)
            continue;
        m_styleEntries.push_back(GroupEntry(of));
        addDefault(of);
        std::vector<CustomStylePropModel> list;
        uint32_t n = 0;
        for (const auto& entry : styles) {
            CustomStylePropModel style = NamedEntry(entry.first, of);
            // The numbers count only styles of the selected type, in the order of the map, before
            // the list is sorted.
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
        // Turns the mark into a row of the whole list, after sorting, since only then is the place
        // final. Without a mark in this type the index stays as it was.
        AppendMarked(m_styleEntries, list, index);
    }
    m_props.GetProp(PropBase::kCustomStyleCommandMap)->AddValueCustomStyleVector(m_styleEntries);
    return marked;
}

// Reads the stored default attributes and tells whether there were none, whether they were
// damaged, or whether they were read. The target is changed only in the last case.
SelectionPropMgr::StoredDefaults SelectionPropMgr::ReadStoredDefaults(TSelectionAttrs& into) const
{
    Vireo::HBPosition root(m_window.GetFileUser().GetHBFile());
    std::vector<uint8_t> main, extended;
    // A result other than zero means the main record could not be got, which counts as nothing
    // stored.
    if (root.Get(MainKey(), main))
        return kNoStoredDefaults;
    // A missing extended record is no failure at this point; the reader is handed an empty stream
    // and decides.
    root.Get(ExtendedKey(), extended);
    Vireo::SwapIStream mainIn(std::move(main)), extendedIn(std::move(extended));
    // Read into an object of its own, so that a record that breaks off halfway leaves the caller's
    // attributes whole.
    TSelectionAttrs read;
    if (!read.Read(mainIn, extendedIn))
        return kDamagedDefaults;
    into = read;
    return kStoredDefaultsRead;
}

// Sets the window's defaults from the file and returns true only if stored ones were read. Missing
// ones leave the fresh values in memory, while damaged ones are also overwritten in the file if it
// may be changed.
bool SelectionPropMgr::LoadDefaultSelectionAttrs()
{
    // Comes first, so that a failed read leaves fresh defaults and not those from before.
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

// Both records are made before the file is touched, so a failure to write the streams changes
// nothing stored.
bool SelectionPropMgr::SaveDefaultSelectionAttrs()
{
    Vireo::SwapOStream main, extended;
    if (!m_attrs.Write(main, extended))
        return false;
    Vireo::HBPosition root(m_window.GetFileUser().GetHBFile());
    // Each put gives zero on success. If the main record fails, the extended one is not attempted.
    return !root.Put(MainKey(), main.Bytes()) && !root.Put(ExtendedKey(), extended.Bytes());
}

// Takes over one kind of default from the given attributes and stores the result; with null it
// stores the window's attributes as they are. It starts from what the file holds, so that other
// kinds keep their stored values.
bool SelectionPropMgr::SaveDefaultSelectionAttrs(const TSelectionAttrs* attrs, uint8_t kind)
{
    if (attrs) {
        // Copied first, because the read below overwrites m_attrs and the caller may have passed
        // that very object.
        const TSelectionAttrs given = *attrs;
        // A file that stores none yet starts from the window's own.
        if (ReadStoredDefaults(m_attrs) == kDamagedDefaults) {
            // Damaged defaults are not written over here: the window is told to refresh its
            // formatting and the call fails.
            m_window.MarkFormattingUpdate();
            return false;
        }
        m_attrs.CopyKind(given, kind);
        // The edit being applied reaches the stored defaults too.
        if (const PropFormatter* formatter = m_applyingProp ? m_applyingProp->GetFormatter() : nullptr)
            formatter->ApplyFormat(*m_applyingProp, m_attrs, &m_window);
    }
    const bool written = SaveDefaultSelectionAttrs();
    m_window.MarkFormattingUpdate();
    return written;
}

void SelectionPropMgr::ResetDefaultSelectionAttrs()
{
    m_attrs.Reset(m_window.GetFileUser());
}

// Receives every change of a property in the group. The outermost call applies its property and
// then empties the queue; calls that arrive meanwhile only add to that queue. Edits are therefore
// applied one after another and never inside each other.
void SelectionPropMgr::Update(Vireo::NotificationSubject* subject, void*)
{
    auto* prop = static_cast<Prop*>(subject);
    // The change was made to show a value, not to edit, so nothing is applied.
    if (prop->GetNotifyOnly())
        return;
    // A property already waiting is not queued twice: it is applied once, with the value it holds
    // when its turn comes.
    if (m_applyDepth > 0) {
        if (std::find(m_pendingProps.begin(), m_pendingProps.end(), prop) == m_pendingProps.end())
            m_pendingProps.push_back(prop);
        return;
    }
    ++m_applyDepth;
    Apply(*prop);
    // The queue is tested anew after each property, since applying one may add others. They are
    // applied in the order they arrived.
    while (!m_pendingProps.empty()) {
        Prop* next = m_pendingProps.front();
        m_pendingProps.pop_front();
        Apply(*next);
    }
    --m_applyDepth;
}

// Finds the one place an edit belongs to. Edited text is asked first and in any mode; everything
// after that needs layout mode. The branches that return early read the group again, so that a
// refused edit does not stay on show.
void SelectionPropMgr::Apply(Prop& prop)
{
    if (ApplyTextProperty(prop))
        return;
    if (m_window.GetUserMode() != Vireo::DataEntryView::kLayoutMode)
        return;
    if (m_window.GetSelectedPartIndex() >= 0 && ApplyPart(prop)) {
        PropertiesMayHaveChanged(false);
        AnalyzeSelectedObjects(LO::kNoObjectKey, true);
        return;
    }
    // Both apply only with neither object nor part selected, and both answer no otherwise. The
    // fill keys go to the background here, before the defaults are tried.
    if (ApplyToBackground(prop) || ApplyToDefaults(prop))
        return;
    // A row of the style list gives the whole selection that style, once.
    if (prop.GetName() == PropBase::kCustomStyleSelectedIndex) {
        // The property holds a row, and the row's command does the work. A row outside the list
        // runs no command, but the group is still read again.
        if (const uint32_t command = GetStyleCommandForIndex(prop.GetValueUInt()); command != 0xFFFFFFFF)
            LayoutCommands::Handle(m_window, command);
        PropertiesMayHaveChanged(false);
        AnalyzeSelectedObjects(LO::kNoObjectKey, true);
        return;
    }
    // An answer of no covers two cases: properties that are no choice at all, and choices that the
    // objects' formatter has to see as well.
    if (!ApplyViewProperty(prop)) {
        ApplyToSelectedObjects(prop);
        return;
    }
    PropertiesMayHaveChanged(false);
    AnalyzeSelectedObjects(LO::kNoObjectKey, true);
}

// Handles the inspector's choices of component, state and sub-object by passing them to the
// selection view. True means that nothing is left for the objects' formatter.
bool SelectionPropMgr::ApplyViewProperty(Prop& prop)
{
    SelectionViewManager* view = m_window.GetSelectionViewManager();
    if (!view || !IsSelectionChoice(prop))
        return false;
    const std::string& name = prop.GetName();
    if (name == PropBase::kObjectState) {
        view->SetState(prop.GetValueState());
        return true;
    }
    if (name == PropBase::kObjectSubComponent) {
        view->SetComponent(prop.GetValueComponent());
        return true;
    }
    // Locked or partly locked objects keep the current choice: the indices and the view are left
    // alone and the property goes on to the objects.
    const Prop& locked = *m_props.GetProp(PropBase::kLockedInLayout);
    if (locked.GetValueBool() || locked.GetMixed())
        return false;
    const int32_t index = prop.GetValueInt();
    if (name == PropBase::kObjectStateType) {
        // The view is told the key of the state and not its place, so that the next analysis can
        // find it in a changed list.
        SetStateSelectedIndex(index);
        const auto& states = m_props.GetProp(PropBase::kStateStrings)->GetValueUnistringKeyVector();
        if (index >= 0 && size_t(index) < states.size())
            view->SetObjectState(states[size_t(index)].first);
    } else {
        // The old state index belongs to the states of the former sub-object, so it goes back to
        // 0, and the mark makes the next analysis start from that sub-object's default state.
        SetSubComponentSelectedIndex(index);
        SetStateSelectedIndex(0);
        m_subComponentChanged = true;
    }
    // The objects' formatter still takes the choice.
    return false;
}

// Changes what new objects start with, when nothing is selected. It answers no for properties that
// are not defaults, so that Apply can go on.
bool SelectionPropMgr::ApplyToDefaults(Prop& prop)
{
    const auto& layout = m_window.GetLayout();
    if (!layout || layout->GetObjectStore().GetSelectedCount() > 0 || m_window.GetSelectedPartIndex() >= 0
        || !prop.GetFormatter())
        return false;
    // The background's fill is the layout's own, not a default.
    static constexpr PropBase::Key kFills[] = { PropBase::kGraphicFillType, PropBase::kGraphicFillGradient,
        PropBase::kGraphicFillGradientAngle, PropBase::kGraphicFillGradientIsLinear,
        PropBase::kGraphicFillBackgroundImage };
    const std::string& name = prop.GetName();
    if (std::any_of(std::begin(kFills), std::end(kFills), [&name](PropBase::Key k) { return name == k; }))
        return false;
    // The beginning of a property's name decides which kind of default is changed: a name starting
    // with "Date" gives 23. The first match counts, and a name that matches nothing is not a
    // default.
    static constexpr std::pair<std::string_view, uint8_t> kKinds[] = { { "Num", 22 }, { "Date", 23 }, { "Time", 24 },
        { "Graphic", 29 }, { "Field", 5 } };
    const auto* kind = std::find_if(std::begin(kKinds), std::end(kKinds),
        [&name](const auto& entry) { return name.starts_with(entry.first); });
    if (kind == std::end(kKinds))
        return false;
    PropFormatter::ResetAllFormatters();
    // Set only while LAY_Apply runs. SaveDefaultSelectionAttrs reads it to put the same edit into
    // the stored defaults, and the pointer must not outlive this call.
    m_applyingProp = &prop;
    LAY_Apply(m_window, kind->second, true, nullptr, true);
    m_applyingProp = nullptr;
    PropertiesMayHaveChanged(false);
    AnalyzeSelectedObjects(LO::kNoObjectKey, true);
    return true;
}

// Applies a property to the selected part. True means the property is dealt with, also where
// nothing could be changed, so Apply reads the group again and tries nothing else.
bool SelectionPropMgr::ApplyPart(Prop& prop)
{
    const auto& layout = m_window.GetLayout();
    const int16_t index = m_window.GetSelectedPartIndex();
    if (!layout || !prop.GetFormatter() || index < 0 || size_t(index) >= layout->GetPartList().Count())
        return false;
    const std::string& name = prop.GetName();
    if (name == PropBase::kObjectStateType) {
        const auto& subObjects = m_props.GetProp(PropBase::kObjectSubTypeStrings)->GetValueUnistringKeyVector();
        const auto& states = m_props.GetProp(PropBase::kStateStrings)->GetValueUnistringKeyVector();
        const int32_t sub = m_props.GetProp(PropBase::kObjectSubTypeSelectedIndex)->GetValueInt();
        const int32_t state = prop.GetValueInt();
        // An index outside its list cannot be translated into a component and state, so the choice
        // is dropped and still counts as handled.
        if (sub < 0 || size_t(sub) >= subObjects.size() || state < 0 || size_t(state) >= states.size())
            return true;
        Vireo::TNStyle::Component component;
        Vireo::TNStyle::State translated;
        PropFormatter::TranslateComponentAndState(subObjects[size_t(sub)].first, states[size_t(state)].first, component,
            translated);
        // Queued behind this apply, each applied in its own.
        m_props.GetProp(PropBase::kObjectState)->SetValueState(translated);
        m_props.GetProp(PropBase::kObjectSubComponent)->SetValueComponent(component);
        return true;
    }
    if (IsSelectionChoice(prop))
        return false;
    // A true result means the layout could not be opened for the edit. It ends here, and the fresh
    // analysis in Apply brings the old values back.
    if (m_window.OpenLayout(true))
        return true;
    if (name == PropBase::kObjectPositionBottom || name == PropBase::kObjectSizeH) {
        // Only the difference counts, so typing a bottom of 5.5 over 5 grows the part by 0.5
        // units, and any margin included in both values cancels out. The amount is then converted
        // and rounded to whole pixels.
        const double difference = double(prop.GetValueFloat()) - double(prop.GetOldValueFloat());
        int amount = int(std::lround(UnitsToPixels(m_window, difference, m_window.GetRulerUnits(), true)));
        PART_Resize(m_window, *layout, index, amount, true);
        return true;
    }
    // The body's alternate rows have a style of their own.
    const auto& states = m_props.GetProp(PropBase::kStateStrings)->GetValueUnistringKeyVector();
    // The alternate rows are recognised by the key 32 of the chosen state, which the analysis
    // takes from the same list. The choice is read now and handed to the command by value.
    const int32_t stateIndex = m_props.GetProp(PropBase::kObjectStateType)->GetValueInt();
    const bool alternate = stateIndex >= 0 && size_t(stateIndex) < states.size() && states[size_t(stateIndex)].first == 32;
    const PropFormatter& formatter = *prop.GetFormatter();
    PropFormatter::ResetAllFormatters();
    m_window.GetCommandManager().DoCommand(std::make_unique<ApplyLayoutStyleCommand>(m_window, [this, &prop, &formatter, index, alternate] {
        // The layout and the part are looked up when the command runs, and only the index is
        // carried in. A reference taken earlier could point to an object that is no longer the
        // current one.
        const auto& current = m_window.GetLayout();
        Vireo::LayoutPart& part = current->GetPartList().GetPart(size_t(index));
        const bool body = part.GetType() == Vireo::LayoutPart::kBody;
        // The alternate style is used only for a body; for other parts a matching state key still
        // leads to their ordinary style.
        Vireo::ObjectStyle& style = body && alternate ? part.GetAlternateStyle() : part.GetStyle();
        const Vireo::CoordRect bounds { 0, double(part.GetTop()), double(current->GetLayoutWidth()), double(part.GetHeight()) };
        return formatter.ApplyFormat(prop, &style, bounds, &m_window);
    }));
    return true;
}

// Applies fill and image properties to the layout's background when neither object nor part is
// selected. Other properties are passed back to Apply.
bool SelectionPropMgr::ApplyToBackground(Prop& prop)
{
    const auto& layout = m_window.GetLayout();
    if (!layout || layout->GetObjectStore().GetSelectedCount() > 0 || m_window.GetSelectedPartIndex() >= 0
        || !prop.GetFormatter())
        return false;
    static constexpr PropBase::Key kBackgroundKeys[] = { PropBase::kFillColor, PropBase::kGraphicFillType,
        PropBase::kGraphicFillGradient, PropBase::kGraphicFillGradientAngle, PropBase::kGraphicFillGradientIsLinear,
        PropBase::kGraphicFillBackgroundImage, PropBase::kImageSizingType, PropBase::kImageSizingSlices };
    const std::string& name = prop.GetName();
    if (std::none_of(std::begin(kBackgroundKeys), std::end(kBackgroundKeys), [&name](PropBase::Key k) { return name == k; }))
        return false;
    // If the layout cannot be opened the edit is left out, but the group is still read again
    // below, so that it shows the unchanged background.
    if (!m_window.OpenLayout(true)) {
        const PropFormatter& formatter = *prop.GetFormatter();
        PropFormatter::ResetAllFormatters();
        m_window.GetCommandManager().DoCommand(std::make_unique<ApplyLayoutStyleCommand>(m_window, [this, &prop, &formatter] {
            const auto& current = m_window.GetLayout();
            // The formatter works on a copy, which is set only if it took the property; a refused
            // edit leaves the background untouched and cancels the command.
            Vireo::ObjectStyle style = current->GetBackgroundStyle();
            const Vireo::CoordRect rect { 0, 0, double(current->GetLayoutWidth()), double(current->GetPartList().GetTotalHeight()) };
            if (!formatter.ApplyFormat(prop, &style, rect, &m_window))
                return false;
            current->SetBackgroundStyle(style);
            return true;
        }));
    }
    PropertiesMayHaveChanged(false);
    AnalyzeSelectedObjects(LO::kNoObjectKey, true);
    return true;
}

// Tells the user why an edit of objects could have no visible effect. It runs after the edit and
// reads the group as it was before the new analysis, so it must be called before that analysis.
void SelectionPropMgr::HandlePropertyErrors(const Prop& prop)
{
    const std::string& name = prop.GetName();
    const auto on = [this](PropBase::Key key) { return m_props.GetProp(key)->GetValueBool(); };
    // A line colour or thickness shows on fields only if a border side is on. The message comes if
    // fields are among the selected objects and all four sides are off.
    if ((name == PropBase::kLineColor || name == PropBase::kLineThickness)
        && (m_selectedTypeMask & (1u << LO::kField)) && !on(PropBase::kFieldBorderTop) && !on(PropBase::kFieldBorderLeft)
        && !on(PropBase::kFieldBorderBottom) && !on(PropBase::kFieldBorderRight)) {
        const int32_t control = m_props.GetProp(PropBase::kFieldControlStyle)->GetValueInt();
        const auto& layout = m_window.GetLayout();
        const bool classic = layout
            && Vireo::unistring::FromUTF8(layout->GetTheme().GetName()) == Vireo::unistring(Vireo::kTNLAYOUT_CLASSIC_THEME_ID);
        // Field control styles 3 and 4 give no message under the classic theme; in every other
        // combination it appears.
        if (!((control == 3 || control == 4) && classic))
            TNError::HandleError(TNError(kErrBorderOnFields));
    }
    // Where some of the selection is free the edit reaches it without a word.
    const Prop& locked = *m_props.GetProp(PropBase::kLockedInLayout);
    // Only when the whole selection is locked. The object's name is left out of this, so changing
    // it raises no message.
    if (locked.GetValueBool() && !locked.GetMixed() && name != PropBase::kObjectName)
        TNError::HandleError(TNError(kErrObjectLocked));
}

// Applies a property to the selected objects and returns whether any took it. If the layout cannot
// be opened it returns at once, without a message and without a new analysis.
bool SelectionPropMgr::ApplyToSelectedObjects(Prop& prop)
{
    if (!prop.GetFormatter())
        return false;
    bool applied = false;
    // A choice of state or sub-object changes no object, so it goes to the formatter without a
    // command and without opening the layout.
    if (IsSelectionChoice(prop))
        applied = FormatSelectedObjects(m_window, prop).applied;
    else if (!m_window.OpenLayout(true)) {
        Vireo::CommandManagerBase& undo = m_window.GetCommandManager();
        // The command runs inside this call, so the error tells whether the edit was applied, was
        // cancelled because no object took it, or left the layout.
        const Vireo::Error e = undo.DoCommand(std::make_unique<ApplyPropertyCommand>(m_window, prop));
        // An edit taken back for leaving the layout ends what redo held.
        if (e == Vireo::Error(kOutsideTheLayout))
            undo.ClearRedo();
        applied = !e;
    } else
        return false;
    if (!IsSelectionChoice(prop))
        HandlePropertyErrors(prop);
    PropertiesMayHaveChanged(false);
    AnalyzeSelectedObjects(LO::kNoObjectKey, true);
    return applied;
}

// Gives a whole paragraph style to the text being edited, or in layout mode to the selected
// objects. In both cases the group is read again afterwards, so that it shows the result even if
// the style was not taken.
bool SelectionPropMgr::ApplyStyle(const Vireo::ParagraphStyle& style)
{
    Vireo::CharacterStyle current;
    Vireo::ParagraphStyle currentPara;
    if (!IsEditingText(current, currentPara)) {
        // In layout mode the selected text objects take it.
        if (m_window.GetUserMode() != Vireo::DataEntryView::kLayoutMode || m_window.OpenLayout(true))
            return false;
        // The call returns an error, so its negation means success.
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

// For callers that only need the answer; the styles read along the way are thrown away.
bool SelectionPropMgr::IsEditingText() const
{
    Vireo::CharacterStyle style;
    Vireo::ParagraphStyle para;
    return IsEditingText(style, para);
}

// Sets character and paragraph styles on edited text in one call. It needs edited text and both
// hooks, and checks this before changing anything, so a missing hook does not leave half the
// change.
bool SelectionPropMgr::ApplyTextStyles(const Vireo::CharacterStyle& style, const Vireo::ParagraphStyle* para)
{
    if (!IsEditingText() || !sTextHooks.applyCharStyle || !sTextHooks.applyParaStyle)
        return false;
    // An empty mask marks no attribute to set, so the hook is not called and the character part
    // counts as done.
    bool applied = !style.mask || sTextHooks.applyCharStyle(m_window, style);
    // The paragraph hook stands first in the test so that it runs even if the character style
    // failed; the result is still true only if both succeeded.
    if (para)
        applied = sTextHooks.applyParaStyle(m_window, *para) && applied;
    ReadTextProperties();
    return applied;
}

// Applies a text or paragraph property to text being edited. It answers no if the property is of
// another sort or no text is edited, and Apply then treats it as an edit of the layout. Every
// handled edit ends with a new read of the text.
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
    if (paragraph || name == PropBase::kPgfAlignment) {
        // Starts from the paragraph style of the last read and lets the formatter change the one
        // property, so that the others are written back as they were shown. The hook runs only if
        // the formatter accepted the value.
        Vireo::ParagraphStyle para = m_paraStyle;
        if (PropParagraphFormatter::GetFormatter().ApplyFormatImplOnParaStyle(prop, para, &m_window))
            sTextHooks.applyParaStyle(m_window, para);
        ReadTextProperties();
        return true;
    }
    const PropTextFormatter& formatter = PropTextFormatter::GetFormatter();
    if (PropTextFormatter::FaceBitsOf(name) || name == PropBase::kTextStylePlain || name == PropBase::kTextStyleFace) {
        // Each run of the selection keeps its other faces.
        if (sTextHooks.editCharStyles)
            sTextHooks.editCharStyles(m_window, [&](Vireo::CharacterStyle& run) {
                // The mask is cleared first, so that only what the formatter marks is changed in
                // this run and its size, font and colour stay. Going run by run also lets a text
                // with bold and italic parts gain an underline without losing either.
                run.mask = 0;
                formatter.ApplyFormatImplOnCharStyle(prop, run);
            });
        ReadTextProperties();
        return true;
    }
    // The values come from the last read, but with an empty mask none of them is marked for
    // setting. The formatter marks the one it changes.
    Vireo::CharacterStyle style = m_textStyle;
    style.mask = 0;
    // Without a marked attribute there is nothing to set, so the hook is not called; the read
    // below still puts the shown value right.
    if (formatter.ApplyFormatImplOnCharStyle(prop, style) && style.mask)
        sTextHooks.applyCharStyle(m_window, style);
    ReadTextProperties();
    return true;
}
