/*
 * Exposes the text, layout and window properties of the current selection to Cocoa-style bindings
 * through string key paths such as "TextFont.value". A read splits the path, finds the property in
 * the selection's group or else the window's, and wraps its value in an object. A write takes the
 * reverse path under the m_processingChange guard. Changes come back through Update(), which
 * announces the bare property name so that bound controls read again. Tab stops are mirrored as an
 * array of dictionary rows, and font and style menus are mapped by index onto the file's font
 * numbers and face bits.
 */
#include "layoutmode/DocWindowPropMgr.h"
#include "layoutmode/TNPropertyModelMac.h"

#include "cocoa/NSColorXColorRef.h"
#include "cocoa/TNFontListBridge.h"
#include "docwindow/DocWindowStatusController.h"
#include "docwindow/TNDocWindow.h"
#include "layoutmode/PropGroup.h"
#include "layoutmode/PropGroupProxy.h"
#include "layoutmode/PropProxy.h"
#include "layoutmode/PropParagraphFormatter.h"
#include "layoutmode/PropUIAdp.h"
#include "layoutmode/SelectionPropMgr.h"

#include "AppKit/NSApplication.h"
#include "AppKit/NSColor.h"
#include "AppKit/NSDictionary.h"
#include "AppKit/NSIndexSet.h"
#include "AppKit/NSKeyValueBinding.h"
#include "AppKit/NSNotificationCenter.h"
#include "AppKit/NSNumber.h"
#include "AppKit/NSSortDescriptor.h"
#include "AppKit/NSApplicationDelegate.h"
#include "CoreText/SystemFontManager.h"
#include "AppKit/NSString.h"
#include "AppKit/NSValue.h"
#include "AppKit/NSWindow.h"
#include "Plinth/CharacterStyle.h"
#include "Plinth/CommandIds.h"
#include "Stratum/DBFontManager.h"
#include "Trellis/TNFileUser.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <optional>

NS_DEFINE_CLASS(TNPropertyModelMac, NSObject, nullptr)

namespace {

// The properties whose controls follow the text-style commands.
constexpr PropBase::Key kTextControlKeys[] = { PropBase::kTextFont, PropBase::kTextSize, PropBase::kTextColor,
    PropBase::kTextStyleHighlight, PropBase::kTextStyleBold, PropBase::kTextStyleItalic, PropBase::kTextStyleUnderline,
    PropBase::kPgfAlignment };

// Only the calculation dialog sets these.
constexpr PropBase::Key kCalculationTexts[] = { PropBase::kHideCondition, PropBase::kObjectTooltip,
    PropBase::kObjectAccTitle, PropBase::kObjectAccHelp, PropBase::kPlaceholderCalc };

// Values for these keys are brought within the property's limits by validateValueForKeyPath. Store
// does not repeat that check, so a caller that skips validation writes the number as given.
constexpr PropBase::Key kClampedKeys[] = { PropBase::kTextSize, PropBase::kLineThickness,
    PropBase::kTextBaselineThickness, PropBase::kLineCornerRadius, PropBase::kDateElementSep0,
    PropBase::kDateElementSep1, PropBase::kDateElementSep2, PropBase::kDateElementSep3, PropBase::kDateElementSep4 };

// The array length is deduced, so any of the key tables above can be passed without a separate
// count.
template <size_t N>
bool Among(const std::string& name, const PropBase::Key (&keys)[N])
{
    return std::any_of(std::begin(keys), std::end(keys), [&name](PropBase::Key k) { return name == k; });
}

// components is 0 for an empty path, 1 for a bare key, 2 for key and aspect, and 3 for anything
// longer, however many dots follow.
struct Path {
    std::string key, aspect;
    size_t components = 0;
};

// "TextFont.value" gives key "TextFont", aspect "value" and 2 components. "a.b.c.d" gives "a", "b"
// and 3, and the rest is dropped. A leading dot leaves the key empty, which Find answers with
// null.
Path Split(const std::string& path)
{
    Path p;
    if (path.empty())
        return p;
    const size_t dot = path.find('.');
    p.key = path.substr(0, dot);
    p.components = 1;
    if (dot == std::string::npos)
        return p;
    const size_t next = path.find('.', dot + 1);
    // The extra 1 leaves out the first dot: in "a.b.c" the dots are at 1 and 3, so the aspect has
    // 3 - 1 - 1 = 1 character.
    p.aspect = path.substr(dot + 1, next == std::string::npos ? std::string::npos : next - dot - 1);
    p.components = next == std::string::npos ? 2 : 3;
    return p;
}

// Everything passed here is widened to double, which holds 32-bit integers exactly but not all
// 64-bit ones. Serial keys therefore use numberWithUnsignedLongLong instead.
NSRef<NSObject> Number(double v) { return NSNumber::numberWithDouble(v); }

NSRef<NSObject> Text(const Vireo::unistring& s) { return NSString::stringWithUTF8String(s.ToUTF8()); }

// A zero unit stands for "no character" and becomes the empty string. FirstChar turns the empty
// string back into zero, so the pair survives a round trip.
NSRef<NSObject> CharText(char16_t c) { return Text(c ? Vireo::unistring(1, c) : Vireo::unistring()); }

// The first UTF-16 unit of a string, 0 for the empty string.
char16_t FirstChar(const std::string& utf8)
{
    const Vireo::unistring s = Vireo::unistring::FromUTF8(utf8);
    return s.size() ? s.c_str()[0] : char16_t(0);
}

// A number that fits the integer range, whole part taken; none otherwise.
template <typename T>
std::optional<T> Whole(double v)
{
    // NaN has to be stopped here: it compares false against both bounds below and would otherwise
    // reach the cast.
    if (!std::isfinite(v))
        return std::nullopt;
    // The fraction goes before the range test, so for uint8_t 255.9 is accepted as 255 and -0.5 as
    // 0, while 256 is refused rather than wrapped.
    const double whole = std::trunc(v);
    if (whole < double(std::numeric_limits<T>::lowest()) || whole > double(std::numeric_limits<T>::max()))
        return std::nullopt;
    return T(whole);
}

// The range is tested first because converting a double beyond float's range is undefined. Unlike
// Whole, this keeps the fraction, rounded to float precision.
std::optional<float> AsFloat(double v)
{
    if (!std::isfinite(v) || std::fabs(v) > double(std::numeric_limits<float>::max()))
        return std::nullopt;
    return float(v);
}

std::optional<double> NumberIn(NSObject* value)
{
    auto* n = NSDynamicCast<NSNumber>(value);
    return n ? std::optional<double>(n->doubleValue()) : std::nullopt;
}

// ok tells a genuine empty string from an object that is not a string, since both return empty
// text.
std::string StringIn(NSObject* value, bool& ok)
{
    auto* s = NSDynamicCast<NSString>(value);
    ok = s != nullptr;
    return s ? s->UTF8String() : std::string();
}

// Builds the row form that applyTabInfoProperty reads back, so the four key names must stay the
// same in both and in tabInfoKeys. A tab at 36 with alignment 1, no fill and '.' becomes position
// 36, type 1, fillChar "" and alignChar ".".
NSRef<NSDictionary> TabRow(const Vireo::ParagraphStyle::TabInfo& tab)
{
    NSRef<NSDictionary> row = NSMake<NSDictionary>();
    row->setObjectForKey(Number(float(tab.position)), "position");
    row->setObjectForKey(Number(uint32_t(tab.alignment)), "type");
    row->setObjectForKey(CharText(tab.fill), "fillChar");
    row->setObjectForKey(CharText(tab.alignChar), "alignChar");
    return row;
}

// A row that is no dictionary, or has no numeric position, counts as position 0 instead of
// failing.
double RowPosition(NSObject* row)
{
    auto* d = NSDynamicCast<NSDictionary>(row);
    std::optional<double> p = d ? NumberIn(d->objectForKey("position")) : std::nullopt;
    return p ? *p : 0;
}

NSRef<NSObject> StyleRows(const CustomStyleVectorValue& styles)
{
    NSRef<NSArray> rows = NSArray::array();
    for (const CustomStylePropModel& s : styles) {
        NSRef<NSDictionary> row = NSMake<NSDictionary>();
        row->setObjectForKey(Text(s.displayName), "displayName");
        row->setObjectForKey(Text(s.styleName), "internalStyleName");
        row->setObjectForKey(Number(int32_t(s.commandID)), "commandID");
        row->setObjectForKey(NSNumber::numberWithBool(s.isGroup), "isGroup");
        row->setObjectForKey(NSNumber::numberWithBool(s.isDefault), "isDefault");
        row->setObjectForKey(NSNumber::numberWithBool(s.isSelected), "isSelected");
        row->setObjectForKey(NSNumber::numberWithBool(s.isModified), "isModified");
        row->setObjectForKey(Number(s.objectType), "objectTypeId");
        rows->addObject(row);
    }
    return rows;
}

}

TNPropertyModelMac::TNPropertyModelMac() : m_tabInfos(NSArray::array())
{
    // No window has been handed over yet, so this registers with the groups that SelectionGroup
    // and WindowGroup give at this point. setDocWindow later moves the registrations to the
    // window's own groups.
    Listen(true);
    Vireo::SystemFontManager::InstalledFontsSubject().Register(this, true, nullptr);
    // Fonts installed while the program was in the background count on its return.
    m_activeObserver = NSNotificationCenter::defaultCenter().addObserverForName(
        NSApplicationDidBecomeActiveNotification, nullptr,
        [](NSNotification&) { Vireo::SystemFontManager::CheckForInstalledFontChanges(); });
    // Rows are otherwise refreshed only on a window change or an announced tab stop change, so the
    // first set has to be read here.
    repopulateTabInfos();
}

// While the model is connected its window must still exist here, because Listen reaches the
// property groups through m_window. After disconnectFromModel that step is skipped, but the font
// and activation registrations are still removed.
TNPropertyModelMac::~TNPropertyModelMac()
{
    if (m_activeObserver)
        NSNotificationCenter::defaultCenter().removeObserver(m_activeObserver.get());
    Vireo::SystemFontManager::InstalledFontsSubject().UnRegister(this);
    if (m_connected)
        Listen(false);
}

NSRef<TNPropertyModelMac> TNPropertyModelMac::initWithDocWindow(DSDocWindow* window)
{
    NSRef<TNPropertyModelMac> model = NSMake<TNPropertyModelMac>();
    model->setDocWindow(window);
    return model;
}

// Can be called repeatedly. Afterwards setDocWindow still switches windows but no longer registers
// with their properties; the font list registration stays until destruction.
void TNPropertyModelMac::disconnectFromModel()
{
    if (m_connected)
        Listen(false);
    m_connected = false;
}

std::string TNPropertyModelMac::KeyPathOf(PropBase::Key key) { return std::string(key) + ".value"; }

// The vector is a function-local static, so the returned reference stays valid between calls.
const std::vector<std::string>& TNPropertyModelMac::tabInfoKeys()
{
    static const std::vector<std::string> keys = { "position", "type", "fillChar", "alignChar" };
    return keys;
}

// A null window, or one that is not a TNDocWindow, falls back to the shared selection proxy. The
// result is therefore never null, and callers use it without a check.
PropGroupBase* TNPropertyModelMac::SelectionGroup() const
{
    if (auto* doc = dynamic_cast<TNDocWindow*>(m_window))
        return &doc->GetSelectionPropMgr().GetPropGroup();
    return &PropGroupProxy::GetSelectionPropsProxy();
}

PropGroupBase* TNPropertyModelMac::WindowGroup() const
{
    if (auto* doc = dynamic_cast<TNDocWindow*>(m_window))
        return &doc->GetDocWindowPropMgr().GetPropGroup();
    return &PropGroupProxy::GetDocWindowPropsProxy();
}

// The selection's group is asked first, so a key present in both groups resolves to the
// selection's property and hides the window's.
PropBase* TNPropertyModelMac::Find(const std::string& key) const
{
    if (key.empty())
        return nullptr;
    if (PropBase* p = SelectionGroup()->GetPropBase(key))
        return p;
    return WindowGroup()->GetPropBase(key);
}

// Works on the groups of the current m_window. Registrations must therefore be removed before
// m_window changes and added after it, or the old window's properties would keep a pointer to this
// model.
void TNPropertyModelMac::Listen(bool on)
{
    for (PropGroupBase* group : { SelectionGroup(), WindowGroup() })
        group->ForEach([this, on](const std::string&, PropBase& prop) {
            if (on)
                prop.Register(this, true, nullptr);
            else
                prop.UnRegister(this);
        });
}

void TNPropertyModelMac::setDocWindow(DSDocWindow* window)
{
    if (window == m_window)
        return;
    if (m_connected)
        Listen(false);
    m_window = window;
    if (m_connected)
        Listen(true);
    repopulateTabInfos();
}

// Reading.

NSRef<NSObject> TNPropertyModelMac::ValueOf(const PropBase& prop) const
{
    // The type numbers must agree with those in Store. Types 13, 14, 15, 21, 22, 26 and 27 can be
    // read here but have no case there, so writing them is refused. A type without a case reads as
    // empty.
    switch (prop.GetType()) {
    case 1: return NSNumber::numberWithBool(prop.GetValueBool());
    case 3: return Number(prop.GetValueChar());
    case 4: return Number(PropUIAdp::ConvertToUChar(prop));
    case 5: return Number(prop.GetValueShort());
    case 6: return Number(PropUIAdp::ConvertToUShort(prop));
    case 7: return Number(prop.GetValueInt());
    case 8:
        // This index travels as an index set rather than a number, and Store expects the same form
        // back.
        if (prop.GetName() == PropBase::kCustomStyleSelectedIndex)
            return NSIndexSet::indexSetWithIndex(prop.GetValueUInt());
        return Number(prop.GetValueUInt());
    case 9: return Number(prop.GetValueFloat());
    case 10: return Number(prop.GetValueDouble());
    case 11: return Text(prop.GetValueUnistring());
    // Hands out the model's own row array instead of building one from prop, so the rows are as
    // fresh as the last repopulateTabInfos or setTabInfos.
    case 12: return m_tabInfos;
    case 13: {
        NSRef<NSArray> texts = NSArray::array();
        for (const Vireo::unistring& s : prop.GetValueUnistringVector())
            texts->addObject(Text(s));
        return texts;
    }
    case 14: {
        NSRef<NSArray> texts = NSArray::array();
        // The key half of each pair is left out; the texts keep the vector's order, so a position
        // in the array still identifies the pair.
        for (const auto& pair : prop.GetValueUnistringKeyVector())
            texts->addObject(Text(pair.second));
        return texts;
    }
    case 15: {
        NSRef<NSArray> rows = NSArray::array();
        for (const auto& [key, name] : prop.GetValueCatalogMemberVector()) {
            NSRef<NSDictionary> row = NSMake<NSDictionary>();
            row->setObjectForKey(Text(name), "name");
            // Kept as a 64-bit integer because a double would round serials above 2^53, and two
            // different entries could then show the same key.
            row->setObjectForKey(NSNumber::numberWithUnsignedLongLong(key.GetSerialKeyValue()), "key");
            rows->addObject(row);
        }
        return rows;
    }
    case 17: {
        const uint64_t serial = prop.GetValueListKey().GetSerialKeyValue();
        // A key whose list is not among the window's value lists reads like a mixed selection, so
        // no serial without a matching row is passed on.
        if (!doesValueListExist(serial))
            return NSRef<NSObject>(NSMultipleValuesMarker());
        return NSNumber::numberWithUnsignedLongLong(serial);
    }
    // Type 18 holds a colour packed into one unsigned integer, while type 19 below holds four
    // separate components.
    case 18: return NSColorWithXColorRef(prop.GetValueUInt());
    case 19: {
        const Vireo::TNStyle::Color& c = prop.GetValueColor();
        return NSColor::colorWithDeviceRed(c.red, c.green, c.blue, c.alpha);
    }
    case 20: return Number(prop.GetValueCoord().x.value);
    // The object wraps a bare address with no copy and no ownership. It must not be used after the
    // property's gradient has gone; the image and calculation validator cases below work the same
    // way.
    case 21: return NSValue::valueWithPointer(&prop.GetValueGradient());
    case 22:
        // The "value" aspect has already filtered out mixed properties, but "noMixedValue" reaches
        // this point with them, so the image needs its own test.
        if (prop.GetMixed())
            return NSRef<NSObject>(NSMultipleValuesMarker());
        return NSValue::valueWithPointer(&prop.GetValueImage());
    case 25: return CharText(char16_t(prop.GetValueUShort()));
    case 26: return NSValue::valueWithPointer(&prop.GetValueCalcValidatorModel());
    case 27: return StyleRows(prop.GetValueCustomStyleVector());
    default: return {};
    }
}

// A number, colour or character of the selection that no selected object
// gave: its field shows nothing rather than a stale or zero value.
bool TNPropertyModelMac::NoSelectedValue(const PropBase& prop) const
{
    // Strings, lists, images and the like are absent from this table, so they are shown even when
    // no selected object supplied them. The pointer comparison below it leaves out properties that
    // come from the window's group.
    static constexpr int32_t kScalarTypes[] = { 1, 3, 4, 5, 6, 7, 8, 9, 10, 18, 19, 20, 25 };
    if (std::find(std::begin(kScalarTypes), std::end(kScalarTypes), prop.GetType()) == std::end(kScalarTypes)
        || SelectionGroup()->GetPropBase(prop.GetName()) != &prop)
        return false;
    const Prop* own = dynamic_cast<const Prop*>(&prop);
    // A proxy that no window's group backs has no selection at all.
    if (const auto* proxy = dynamic_cast<const PropProxy*>(&prop))
        if (!(own = proxy->GetBoundProp()))
            return true;
    // Both conditions must fail before the field is blanked: a text size that is not applicable
    // but has a value is still shown, and so is an applicable one without a value.
    return own && !own->GetApplicable() && !own->HasValue();
}

bool TNPropertyModelMac::TextControlsEnabled() const
{
    // The Bold command stands for the whole set of text controls. Without a document window or a
    // status controller the answer is false.
    auto* doc = dynamic_cast<TNDocWindow*>(m_window);
    DocWindowStatusController* status = doc ? doc->GetStatusController() : nullptr;
    return status && status->IsCommandEnabled(cmd::kBold);
}

NSRef<NSObject> TNPropertyModelMac::valueForKeyPath(const std::string& path) const
{
    // Components after the second are ignored when reading, so "TextSize.value.x" reads as
    // "TextSize.value". setValueForKeyPath is stricter and refuses such a path.
    const Path p = Split(path);
    if (p.components == 0)
        return {};
    // valueForKey is not const, hence the cast. It comes back here only for keys with a dot, which
    // have at least two components, so the two methods cannot call each other endlessly.
    if (p.components == 1)
        return const_cast<TNPropertyModelMac*>(this)->valueForKey(p.key);
    const PropBase* prop = Find(p.key);
    if (!prop)
        return {};
    if (p.aspect == "value" || p.aspect == "noMixedValue") {
        // Mixed is tested before the missing-value case, so a mixed property shows the marker
        // rather than an empty field. "noMixedValue" skips this test and goes on to the property's
        // own value.
        if (prop->GetMixed() && p.aspect == "value")
            return NSRef<NSObject>(NSMultipleValuesMarker());
        if (NoSelectedValue(*prop))
            return {};
        return ValueOf(*prop);
    }
    if (p.aspect == "isEnabled") {
        // With a window set, a text control needs both an applicable property and an enabled text
        // command. A window that is not a TNDocWindow therefore disables these controls, while no
        // window at all leaves only the property's own flag.
        if (m_window && Among(prop->GetName(), kTextControlKeys))
            return Number(prop->GetApplicable() && TextControlsEnabled());
        return Number(prop->GetApplicable());
    }
    if (p.aspect == "minValue")
        return Number(prop->GetMinValue());
    if (p.aspect == "maxValue")
        return Number(prop->GetMaxValue());
    return {};
}

NSRef<NSObject> TNPropertyModelMac::valueForUndefinedKey(const std::string&) const { return {}; }

NSRef<NSObject> TNPropertyModelMac::valueForKey(const std::string& key)
{
    if (key.find('.') != std::string::npos)
        return valueForKeyPath(key);
    if (key == "tabInfos")
        return m_tabInfos;
    if (key == "notationSectionTitle")
        return NSString::stringWithUTF8String(m_notationSectionTitle);
    if (key == "fontList")
        return fontList();
    if (key == "fontStyleList")
        return fontStyleList();
    // Index -1 means that nothing in the list matches, so a mixed selection has to be told apart
    // beforehand. A mixed font blanks both indexes; mixed bold or italic blanks only the style
    // index.
    if (key == "textFontIndex" || key == "textStyleIndex") {
        NSRef<NSObject> font = valueForKeyPath("TextFont.value");
        if (font.get() == NSMultipleValuesMarker())
            return font;
        if (key == "textStyleIndex")
            for (const char* face : { "TextStyleBold.value", "TextStyleItalic.value" })
                if (NSRef<NSObject> shown = valueForKeyPath(face); shown.get() == NSMultipleValuesMarker())
                    return shown;
        return Number(key == "textFontIndex" ? textFontIndex() : textStyleIndex());
    }
    if (key == "canAddNewTab")
        return Number(canAddNewTab());
    if (key == "nextNewTabValue")
        return Number(nextNewTabValue());
    if (key == "processingChange")
        return Number(m_processingChange);
    return valueForUndefinedKey(key);
}

std::vector<std::string> TNPropertyModelMac::keyPathsForValuesAffectingValueForKey(const std::string& key) const
{
    const size_t dot = key.find('.');
    // update() announces only the bare property name. Making "TextSize.value" depend on "TextSize"
    // lets that one announcement refresh the value, enabled and limit aspects together.
    if (dot != std::string::npos)
        return { key.substr(0, dot) };
    // These derived keys depend on a dotted path, which the branch above ties to the bare property
    // name, so a font change reaches them in two steps.
    if (key == "textFontIndex" || key == "fontStyleList")
        return { "TextFont.value" };
    if (key == "textStyleIndex")
        return { "TextFont.value", "TextStyleBold.value", "TextStyleItalic.value" };
    if (key == "tabInfos" || key == "canAddNewTab" || key == "nextNewTabValue")
        return { PropBase::kPgfTabStops };
    return {};
}

// Writing.

bool TNPropertyModelMac::Store(PropBase& prop, NSObject* value)
{
    const std::string& name = prop.GetName();
    // These are turned away before the type switch, so a control bound to them can show the text
    // or flag but not change it through this model.
    if (Among(name, kCalculationTexts) || name == PropBase::kShowAllCustomStyles)
        return false;
    const std::optional<double> number = NumberIn(value);
    switch (prop.GetType()) {
    case 1:
        if (!number || !std::isfinite(*number))
            return false;
        // Takes the focus from the active control before the value changes. A window that is its
        // own first responder has no focused control, so nothing needs to be done then.
        if (name == PropBase::kFieldRepsAreVertical && NSApp)
            if (NSWindow* key = NSApp->keyWindow(); key && key->firstResponder() != key)
                key->makeFirstResponder(nullptr);
        prop.SetValueBool(*number != 0);
        return true;
    case 3:
        // The narrow integer cases share this pattern: an object that is no number, or a number
        // outside the type's range, leaves the property untouched and returns false.
        if (auto v = number ? Whole<int8_t>(*number) : std::nullopt) {
            prop.SetValueChar(*v);
            return true;
        }
        return false;
    case 4:
        if (auto v = number ? Whole<uint8_t>(*number) : std::nullopt) {
            PropUIAdp::SetUChar(prop, *v);
            return true;
        }
        return false;
    case 5:
        if (auto v = number ? Whole<int16_t>(*number) : std::nullopt) {
            prop.SetValueShort(*v);
            return true;
        }
        return false;
    case 6:
        if (auto v = number ? Whole<uint16_t>(*number) : std::nullopt) {
            PropUIAdp::SetUShort(prop, *v);
            return true;
        }
        return false;
    case 7:
        if (auto v = number ? Whole<int32_t>(*number) : std::nullopt) {
            prop.SetValueInt(*v);
            return true;
        }
        return false;
    case 8:
        if (name == PropBase::kCustomStyleSelectedIndex) {
            auto* set = NSDynamicCast<NSIndexSet>(value);
            // An empty set or a multiple selection names no single style, so only a set with
            // exactly one index that fits 32 bits is stored.
            if (!set || set->count() != 1 || set->firstIndex() > std::numeric_limits<uint32_t>::max())
                return false;
            prop.SetValueUInt(uint32_t(set->firstIndex()));
            return true;
        }
        if (auto v = number ? Whole<uint32_t>(*number) : std::nullopt) {
            prop.SetValueUInt(*v);
            return true;
        }
        return false;
    case 9:
        if (auto v = number ? AsFloat(*number) : std::nullopt) {
            prop.SetValueFloat(*v);
            return true;
        }
        return false;
    case 10:
        if (!number || !std::isfinite(*number))
            return false;
        prop.SetValueDouble(*number);
        return true;
    case 11: {
        bool ok = false;
        const std::string text = StringIn(value, ok);
        if (!ok)
            return false;
        prop.SetValueUnistring(Vireo::unistring::FromUTF8(text));
        return true;
    }
    case 12:
        if (auto* tabs = NSDynamicCast<NSArray>(value))
            return applyTabInfoProperty(*tabs);
        return false;
    case 17:
        // An integer number gives its serial exactly; a double only below
        // 2^53, where it is exact.
        if (auto* whole = NSDynamicCast<NSNumber>(value); whole && whole->kind() == NSNumber::Kind::UnsignedInteger) {
            prop.SetValueListKey(Vireo::HBAbstractKey::Serial(whole->unsignedLongLongValue()));
            return true;
        } else if (whole && whole->kind() == NSNumber::Kind::Integer) {
            // A negative serial must be refused before the cast, which would turn -1 into
            // 18446744073709551615.
            if (whole->longLongValue() < 0)
                return false;
            prop.SetValueListKey(Vireo::HBAbstractKey::Serial(uint64_t(whole->longLongValue())));
            return true;
        }
        if (!number || !std::isfinite(*number) || *number < 0 || *number >= 9007199254740992.0
            || std::trunc(*number) != *number)
            return false;
        prop.SetValueListKey(Vireo::HBAbstractKey::Serial(uint64_t(*number)));
        return true;
    case 18:
        if (auto* color = NSDynamicCast<NSColor>(value)) {
            prop.SetValueUInt(NSColorXColorRef(*color));
            return true;
        }
        return false;
    case 19:
        if (auto* color = NSDynamicCast<NSColor>(value)) {
            const double parts[] = { color->redComponent(), color->greenComponent(), color->blueComponent(),
                color->alphaComponent() };
            // All four components are checked before any is used, so a colour with one part
            // outside 0 to 1 is refused whole. NaN fails the test too.
            if (!std::all_of(std::begin(parts), std::end(parts), [](double c) { return c >= 0 && c <= 1; }))
                return false;
            Vireo::TNStyle::Color c;
            c.red = float(parts[0]);
            c.green = float(parts[1]);
            c.blue = float(parts[2]);
            c.alpha = float(parts[3]);
            prop.SetValueColor(c);
            return true;
        }
        return false;
    case 20:
        if (auto v = number ? AsFloat(*number) : std::nullopt) {
            PropUIAdp::SetCoord(prop, *v);
            return true;
        }
        return false;
    case 25: {
        bool ok = false;
        const std::string text = StringIn(value, ok);
        if (!ok)
            return false;
        // One UTF-16 unit is stored: "abc" becomes 'a', and the empty string clears the character
        // to 0.
        prop.SetValueUShort(FirstChar(text));
        return true;
    }
    default: return false;
    }
}

bool TNPropertyModelMac::setValueForKeyPath(NSObject* value, const std::string& path)
{
    // The marker is a display placeholder. Refusing it lets a control hand back an untouched mixed
    // field without changing any object.
    if (value == NSMultipleValuesMarker())
        return false;
    const Path p = Split(path);
    if (p.components == 1)
        return storeValueForKey(NSRef<NSObject>(value), p.key);
    // The flag is up during a write and during the announcements in update(). A control that
    // writes back in response to either is refused, which keeps one change from starting another.
    if (p.components != 2 || m_processingChange)
        return false;
    PropBase* prop = Find(p.key);
    if (!prop)
        return false;
    // The flag is raised only after the checks above, so none of the early returns can leave it
    // set. A true result means that the value was accepted, not that it differs from the old one.
    m_processingChange = true;
    bool stored = false;
    if (p.aspect == "value") {
        stored = Store(*prop, value);
    } else if (p.aspect == "isEnabled") {
        if (std::optional<double> on = NumberIn(value); on && std::isfinite(*on)) {
            prop->SetApplicable(*on != 0);
            stored = true;
        }
    }
    m_processingChange = false;
    return stored;
}

bool TNPropertyModelMac::storeValueForKey(const NSRef<NSObject>& value, const std::string& key)
{
    if (key.find('.') != std::string::npos)
        return setValueForKeyPath(value.get(), key);
    if (key == "notationSectionTitle") {
        bool ok = false;
        std::string title = StringIn(value.get(), ok);
        // Null clears the title, because StringIn returns empty text for it. An object that is
        // neither null nor a string leaves the title as it was.
        if (ok || !value)
            changeValueForKey(key, [&] { m_notationSectionTitle = std::move(title); });
        return ok || !value;
    }
    if (key == "tabInfos") {
        auto* tabs = NSDynamicCast<NSArray>(value.get());
        // Replaces only the rows that are shown. Writing the tab stops to the selection takes the
        // property path, which ends in applyTabInfoProperty.
        if (tabs)
            setTabInfos(NSRef<NSArray>(tabs));
        return tabs != nullptr;
    }
    const std::optional<double> number = NumberIn(value.get());
    const std::optional<long> index = number ? Whole<long>(*number) : std::nullopt;
    // True means that the key took a number. setTextFontIndex may still leave the selection alone,
    // for instance when the index is that of a separator. An index that Whole rejects falls
    // through to false.
    if (key == "textFontIndex" && index) {
        setTextFontIndex(*index);
        return true;
    }
    if (key == "textStyleIndex" && index) {
        setTextStyleIndex(*index);
        return true;
    }
    return false;
}

// Validating.

bool TNPropertyModelMac::validateValueForKeyPath(NSRef<NSObject>& value, const std::string& path, std::string* error)
{
    const Path p = Split(path);
    // The base class is named explicitly here and below. validateValueForKey in this class
    // forwards to this method, so a virtual call would recurse without end.
    if (p.components < 2)
        return NSKeyValueObservable::validateValueForKey(value, path, error);
    const PropBase* prop = Find(p.key);
    if (!prop || p.aspect != "value")
        return NSKeyValueObservable::validateValueForKey(value, path, error);
    const std::string& name = prop->GetName();
    if (Among(name, kClampedKeys)) {
        if (!value) {
            // An emptied field over a mixed selection gets the multiple-values marker back, which
            // setValueForKeyPath then refuses, so the objects keep their different values.
            if (prop->GetMixed())
                value = valueForKeyPath(path);
            return true;
        }
        const std::optional<double> number = NumberIn(value.get());
        // Numbers whose whole part is 0 pass as typed, even under a higher minimum: 0.5 stays 0.5
        // with a minimum of 1.
        if (!number || !std::isfinite(*number) || std::trunc(*number) == 0)
            return true;
        // Only whole parts are compared, and a number within the limits keeps its fraction. With
        // limits 1 and 500, 12.5 stays 12.5, 500.7 passes because 500 is not above 500, 600.5
        // becomes 500 and -3 becomes 1.
        const double whole = std::trunc(*number);
        const std::optional<double> low = NumberIn(valueForKeyPath(name + ".minValue").get());
        const std::optional<double> high = NumberIn(valueForKeyPath(name + ".maxValue").get());
        // The two thickness properties may exceed their maximum but are still raised to their
        // minimum.
        const bool keepsAbove = name == PropBase::kLineThickness || name == PropBase::kTextBaselineThickness;
        if (low && whole < std::trunc(*low))
            value = NSNumber::numberWithDouble(std::trunc(*low));
        else if (high && whole > std::trunc(*high) && !keepsAbove)
            value = NSNumber::numberWithDouble(std::trunc(*high));
        return true;
    }
    if (Among(name, kCalculationTexts))
        return true;
    if (prop->GetType() == 1) {
        std::optional<double> number = NumberIn(value.get());
        // AppKit's mixed button state is -1, so a checkbox that passes it on switches the property
        // on. Since the whole part is tested, -0.5 is left alone.
        if (number && std::isfinite(*number) && std::trunc(*number) < 0)
            value = NSNumber::numberWithDouble(1);
        return true;
    }
    return NSKeyValueObservable::validateValueForKey(value, path, error);
}

bool TNPropertyModelMac::validateValueForKey(NSRef<NSObject>& value, const std::string& key, std::string* error)
{
    return validateValueForKeyPath(value, key, error);
}

// Announcing.

void TNPropertyModelMac::update(PropBase& prop)
{
    // A change announced inside a write keeps the write's guard up.
    const bool writing = m_processingChange;
    m_processingChange = true;
    const std::string& name = prop.GetName();
    // The rows must be rebuilt before the announcement, because observers read tabInfos and the
    // keys derived from it while they are being notified.
    if (name == PropBase::kPgfTabStops)
        repopulateTabInfos();
    willChangeValueForKey(name);
    didChangeValueForKey(name);
    // The enabled state of the text controls depends on the text commands as well as on their own
    // properties, so a command change has to announce each of those keys too.
    if (name == PropBase::kTextMenuCommand)
        for (PropBase::Key key : kTextControlKeys) {
            willChangeValueForKey(key);
            didChangeValueForKey(key);
        }
    m_processingChange = writing;
}

void TNPropertyModelMac::Update(Vireo::NotificationSubject* subject, void*)
{
    // The font subject is compared by address before the cast, as it stands for the list of
    // installed fonts and not for a property.
    if (subject == &Vireo::SystemFontManager::InstalledFontsSubject()) {
        rebuildFontList();
        return;
    }
    if (auto* prop = dynamic_cast<PropBase*>(subject))
        update(*prop);
}

// Tab stops.

void TNPropertyModelMac::setTabInfos(NSRef<NSArray> tabs)
{
    // A null array becomes an empty one, so m_tabInfos can be dereferenced without a check in the
    // tab methods below.
    changeValueForKey("tabInfos", [&] { m_tabInfos = tabs ? std::move(tabs) : NSArray::array(); });
}

void TNPropertyModelMac::repopulateTabInfos()
{
    if (!m_tabInfos)
        m_tabInfos = NSArray::array();
    // The same array object is emptied and refilled rather than replaced. A missing or mixed tab
    // stop property leaves it empty.
    m_tabInfos->removeAllObjects();
    const PropBase* tabs = SelectionGroup()->GetPropBase(PropBase::kPgfTabStops);
    if (!tabs || tabs->GetMixed())
        return;
    for (const Vireo::ParagraphStyle::TabInfo& tab : tabs->GetValueTabInfo())
        m_tabInfos->addObject(TabRow(tab));
}

bool TNPropertyModelMac::applyTabInfoProperty(const NSArray& tabs)
{
    PropTabVector list;
    // The full list is built before anything is written, so one bad row leaves the property
    // unchanged. Position and type are required; a missing fill or alignment character becomes 0.
    for (const NSRef<NSObject>& object : tabs.objects()) {
        auto* row = NSDynamicCast<NSDictionary>(object.get());
        if (!row)
            return false;
        Vireo::ParagraphStyle::TabInfo tab;
        const std::optional<double> position = NumberIn(row->objectForKey("position"));
        const std::optional<double> type = NumberIn(row->objectForKey("type"));
        const std::optional<float> at = position ? AsFloat(*position) : std::nullopt;
        const std::optional<int32_t> kind = type ? Whole<int32_t>(*type) : std::nullopt;
        if (!at || !kind)
            return false;
        tab.position = *at;
        tab.alignment = *kind;
        bool ok = false;
        tab.fill = FirstChar(StringIn(row->objectForKey("fillChar"), ok));
        tab.alignChar = FirstChar(StringIn(row->objectForKey("alignChar"), ok));
        list.push_back(tab);
    }
    PropBase* prop = SelectionGroup()->GetPropBase(PropBase::kPgfTabStops);
    if (!prop)
        return false;
    // tabs may be m_tabInfos itself, which the announcement of this write can empty and refill, so
    // tabs must not be read after this point.
    prop->SetValueTabInfo(list);
    return true;
}

namespace {

// Takes the largest position whatever the row order. The first row seeds the result, so positions
// -5 and -2 give -2 and not 0; no rows give 0.
double LastSortedPosition(const NSArray& rows)
{
    double last = 0;
    bool any = false;
    for (const NSRef<NSObject>& row : rows.objects()) {
        const double p = RowPosition(row.get());
        last = any ? std::max(last, p) : p;
        any = true;
    }
    return last;
}

}

bool TNPropertyModelMac::canAddNewTab() const
{
    const PropBase* tabs = SelectionGroup()->GetPropBase(PropBase::kPgfTabStops);
    // The comparison is strict: with a maximum of 100, a tab already at 100 means that no further
    // tab can be added.
    return tabs && tabs->GetMaxValue() > LastSortedPosition(*m_tabInfos);
}

float TNPropertyModelMac::nextNewTabValue() const
{
    const PropBase* tabs = SelectionGroup()->GetPropBase(PropBase::kPgfTabStops);
    const PropBase* units = WindowGroup()->GetPropBase(PropBase::kRulerUnits);
    const double last = LastSortedPosition(*m_tabInfos);
    const double next = last + PropParagraphFormatter::GetTabIncrement(units ? int16_t(units->GetValueInt()) : 0);
    const double max = tabs ? tabs->GetMaxValue() : next;
    // A step past the end is cut to the maximum: last 90, increment 36 and maximum 100 give 100,
    // not 126. If the last tab is already at the maximum the uncut 126 comes back, which is why
    // addTabInfo asks canAddNewTab first.
    return float(max > last && max < next ? max : next);
}

void TNPropertyModelMac::addTabInfo()
{
    if (!canAddNewTab())
        return;
    Vireo::ParagraphStyle::TabInfo tab;
    // The position is worked out from the existing rows, so it has to be taken before the new row
    // is added.
    tab.position = nextNewTabValue();
    tab.alignment = 1;
    tab.fill = 0;
    tab.alignChar = u'.';
    m_tabInfos->addObject(TabRow(tab));
    applyTabInfoProperty(*m_tabInfos);
    // tabInfos, canAddNewTab and nextNewTabValue are declared dependent on this key, so announcing
    // it makes bound controls read all three again.
    willChangeValueForKey(PropBase::kPgfTabStops);
    didChangeValueForKey(PropBase::kPgfTabStops);
}

NSRef<NSArray> TNPropertyModelMac::tabDescriptors()
{
    NSRef<NSArray> descriptors = NSArray::array();
    descriptors->addObject(NSSortDescriptor::sortDescriptorWithKeyAscending(tabSortKey(), true));
    return descriptors;
}

void TNPropertyModelMac::removeTabInfoAtArrangedIndexes(const NSIndexSet& indexes)
{
    // The indexes refer to rows in the order of tabDescriptors, while added rows are simply
    // appended. Without this sort the wrong tabs could be removed.
    m_tabInfos->sortUsingDescriptors(*tabDescriptors());
    // Goes from the highest index down so that earlier removals don't shift later ones. To drop 1
    // and 3 from four rows, 3 goes first; the other way round, index 3 would be past the end.
    for (auto it = indexes.indexes().rbegin(); it != indexes.indexes().rend(); ++it)
        m_tabInfos->removeObjectAtIndex(*it);
    applyTabInfoProperty(*m_tabInfos);
}

// The index must be that of an existing row in m_tabInfos, in its current order. Only type 4 uses
// the alignment character; a row without a numeric type gives false.
bool TNPropertyModelMac::isAlignCharEnabledForIndex(size_t index) const
{
    auto* row = NSDynamicCast<NSDictionary>(m_tabInfos->objectAtIndex(index));
    const std::optional<double> type = row ? NumberIn(row->objectForKey("type")) : std::nullopt;
    return type && *type == 4;
}

// Fonts.

void TNPropertyModelMac::rebuildFontList()
{
    // The rebuild sits between the two calls so that observers see the old list before it and the
    // new one after it.
    willChangeValueForKey("fontList");
    TNFontListBridge::sharedBridge().rebuildFontList();
    didChangeValueForKey("fontList");
}

// Separators stay in the list, so a position here equals the index that FamilyIndex returns and
// setTextFontIndex accepts.
NSRef<NSArray> TNPropertyModelMac::fontList() const
{
    NSRef<NSArray> names = NSArray::array();
    for (const TNFontListBridge::Item& item : TNFontListBridge::sharedBridge().fontList())
        names->addObject(NSString::stringWithUTF8String(item.description));
    return names;
}

// The window whose file numbers the fonts of the selection.
const TNDocWindow* TNPropertyModelMac::FontWindow() const
{
    // A document window answers for itself. Otherwise the window is taken from the group behind
    // the shared selection proxy, and the result is null if there is none.
    if (auto* doc = dynamic_cast<const TNDocWindow*>(m_window))
        return doc;
    const auto* group = dynamic_cast<const PropGroup*>(PropGroupProxy::GetSelectionPropsProxy().GetPropGroup());
    return group ? &group->GetWindow() : nullptr;
}

// The property holds the number of a font in the file's catalogue, or one
// below zero for a family the file does not name; the list holds the
// installed families by name.
long TNPropertyModelMac::FamilyIndex() const
{
    const PropBase* font = Find(PropBase::kTextFont);
    const TNDocWindow* window = FontWindow();
    if (!font || font->GetMixed() || !window)
        return -1;
    const std::optional<double> id = NumberIn(ValueOf(*font).get());
    // Negative numbers are narrowed to 16 bits below, so anything under that range is refused
    // first.
    if (!id || *id < std::numeric_limits<int16_t>::min())
        return -1;
    // Below zero: a family the text is drawn in that the file does not name.
    const std::string name = *id < 0
        ? window->GetSelectionPropMgr().GetUnnumberedFontFamily(int16_t(*id))
        : Vireo::DBFontMapper(window->GetFileUser().GetFile()).GetFontName(int32_t(*id)).ToUTF8();
    if (name.empty())
        return -1;
    const auto& list = TNFontListBridge::sharedBridge().fontList();
    for (size_t i = 0; i < list.size(); ++i)
        if (!list[i].IsSeparator() && list[i].description == name)
            return long(i);
    return -1;
}

// "Bold Oblique" gives both bits, while "Book" and an empty name give 0. Whole words are matched,
// so "Light" and "Semibold" give no face rather than the nearest one.
std::optional<uint16_t> TNPropertyModelMac::FaceOfStyle(const std::string& style)
{
    // An object keeps the weight and the slant of its text: styles that
    // name the plain or bold weight, upright or slanted, are the ones it
    // can show.
    using Face = Vireo::BaseCharacterStyle::Face;
    std::string word;
    uint16_t face = 0;
    // Runs one step past the end, where a made-up space closes the last word. Repeated spaces
    // yield empty words, which are ignored.
    for (size_t i = 0; i <= style.size(); ++i) {
        // tolower is undefined for negative values, so bytes above 127 go through unsigned char
        // first.
        const char c = i < style.size() ? char(std::tolower(static_cast<unsigned char>(style[i]))) : ' ';
        if (c != ' ') {
            word += c;
            continue;
        }
        if (word == "bold")
            face |= Face::kBold;
        else if (word == "italic" || word == "oblique")
            face |= Face::kItalic;
        else if (!word.empty() && word != "regular" && word != "book" && word != "roman" && word != "normal"
            && word != "plain")
            return std::nullopt;
        word.clear();
    }
    return face;
}

long TNPropertyModelMac::textFontIndex() const { return FamilyIndex(); }

// The weight and slant the selection shows; none where either is mixed.
std::optional<uint16_t> TNPropertyModelMac::ShownFace() const
{
    using Face = Vireo::BaseCharacterStyle::Face;
    uint16_t face = 0;
    for (const auto& [key, bit] : { std::pair { PropBase::kTextStyleBold, uint16_t(Face::kBold) },
             std::pair { PropBase::kTextStyleItalic, uint16_t(Face::kItalic) } }) {
        const PropBase* prop = Find(key);
        if (!prop || prop->GetMixed())
            return std::nullopt;
        // A property that gives no number counts as off, whereas a missing or mixed one above
        // leaves the whole face unknown.
        if (const std::optional<double> on = NumberIn(ValueOf(*prop).get()); on && *on != 0)
            face |= bit;
    }
    return face;
}

long TNPropertyModelMac::textStyleIndex() const
{
    const long family = FamilyIndex();
    const auto* styles = family < 0 ? nullptr : TNFontListBridge::sharedBridge().fontStyleListForIndex(size_t(family));
    const std::optional<uint16_t> face = ShownFace();
    if (!styles || !face)
        return -1;
    // The first style with the shown face wins, so if "Regular" and "Book" both stand for 0 the
    // earlier one is selected. A style without a recognised face never matches.
    for (size_t s = 0; s < styles->size(); ++s)
        if (FaceOfStyle((*styles)[s].description) == *face)
            return long(s);
    return -1;
}

NSRef<NSArray> TNPropertyModelMac::fontStyleList() const
{
    NSRef<NSArray> names = NSArray::array();
    // Without a single known family the list stays empty, in line with textStyleIndex returning
    // -1.
    const long family = textFontIndex();
    if (const auto* styles = family < 0 ? nullptr : TNFontListBridge::sharedBridge().fontStyleListForIndex(size_t(family)))
        for (const TNFontListBridge::Style& s : *styles)
            names->addObject(NSString::stringWithUTF8String(s.description));
    return names;
}

void TNPropertyModelMac::setTextFontIndex(long index)
{
    const auto& list = TNFontListBridge::sharedBridge().fontList();
    const TNDocWindow* window = FontWindow();
    if (!window || index < 0 || size_t(index) >= list.size() || list[size_t(index)].IsSeparator())
        return;
    const int32_t id = Vireo::DBFontMapper(window->GetFileUser().GetFile())
                           .GetFontID(Vireo::unistring::FromUTF8(list[size_t(index)].description));
    // A number below zero stands for a family the file does not name, so only 0 to 32767 may be
    // stored as the chosen font.
    if (id < 0 || id > std::numeric_limits<int16_t>::max())
        return;
    // Goes through the key path rather than straight to the property, so the write guard applies
    // here as well.
    setValueForKeyPath(NSNumber::numberWithDouble(id).get(), KeyPathOf(PropBase::kTextFont));
}

void TNPropertyModelMac::setTextStyleIndex(long index)
{
    const long family = textFontIndex();
    const auto* styles = family < 0 ? nullptr : TNFontListBridge::sharedBridge().fontStyleListForIndex(size_t(family));
    if (!styles || index < 0 || size_t(index) >= styles->size())
        return;
    const std::optional<uint16_t> face = FaceOfStyle((*styles)[size_t(index)].description);
    // A mixed selection has no shown face, so it differs from any chosen one and the write goes
    // ahead, making the objects alike. Picking the style already shown writes nothing, and a style
    // such as "Light" is ignored.
    if (!face || !Find(PropBase::kTextStyleFace) || ShownFace() == face)
        return;
    // The weight and the slant go to every object in one step, mixed or not.
    setValueForKeyPath(NSNumber::numberWithInt(*face).get(), KeyPathOf(PropBase::kTextStyleFace));
}

// Value lists.

bool TNPropertyModelMac::doesValueListExist(uint64_t serialKey) const
{
    const PropBase* lists = Find(PropBase::kDocWindowValueLists);
    // The type is checked before the rows are read as catalogue members. A missing property counts
    // as no value lists, so every serial is then reported as absent.
    if (!lists || lists->GetType() != 15)
        return false;
    const CatalogMemberVectorValue& rows = lists->GetValueCatalogMemberVector();
    return std::any_of(rows.begin(), rows.end(),
        [serialKey](const auto& row) { return row.first.GetSerialKeyValue() == serialKey; });
}
