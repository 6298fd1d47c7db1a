/*
 * Presents a window's status model through string keys, so that observers and controls can read,
 * validate and store its values by name. Reads look the key up in a table of getters, while writes
 * convert the incoming object and run the matching setter inside changeValueForKey. Most state
 * stays in the attached model; this object adds the menu states, a layout cache and a pending
 * record target. That target lets a slider drag show a record number without moving: pressing
 * stores it, and releasing applies it to the model's navigation index. The constructor attaches a
 * receiver to the model, and stopListeningToModel must run while the model still exists.
 */
#include "docwindow/TNDocWindowStatusModel.h"

#include "framework/XResString.h"
#include "Plinth/ParamText.h"

#include "AppKit/NSApplication.h"
#include "AppKit/NSControl.h"
#include "AppKit/NSEvent.h"
#include "AppKit/NSNumber.h"
#include "AppKit/NSString.h"

#include <cmath>
#include <cstdlib>
#include <map>

namespace {

constexpr int16_t kStrings = 329;

std::string Decimal(int64_t n)
{
    return std::to_string(n);
}

// Loads a template from the string resource and fills it in place with two UTF-8 parameters; the
// remaining two parameters are left empty.
std::string Text(int16_t index, const std::string& p0, const std::string& p1)
{
    Vireo::unistring text = XGetResString(kStrings, index);
    Vireo::Unicode::ParamText(text, Vireo::unistring::FromUTF8(p0), Vireo::unistring::FromUTF8(p1), {}, {});
    return text.ToUTF8();
}

// The leading whole number of the text, 0 when it starts with none.
int64_t LeadingNumber(const std::string& text)
{
    // strtoll skips leading blanks, accepts a sign and stops at the first other character, so
    // "12abc" gives 12 and "abc" gives 0. A number too large is clamped to the 64-bit limits.
    return std::strtoll(text.c_str(), nullptr, 10);
}

// A coded value read as a number: numbers as they are, texts by their
// leading number, anything else as 0.
double DoubleOf(const NSObject* value)
{
    if (const auto* number = NSDynamicCast<NSNumber>(const_cast<NSObject*>(value)))
        return number->doubleValue();
    if (const auto* text = NSDynamicCast<NSString>(const_cast<NSObject*>(value)))
        return std::strtod(text->UTF8String().c_str(), nullptr);
    return 0;
}

// Texts are parsed as integers directly, so long digit strings keep every digit; other values pass
// through double and are cut toward zero. The two readers can differ: "1e3" is 1 here but 1000 in
// DoubleOf.
int64_t IntOf(const NSObject* value)
{
    if (const auto* text = NSDynamicCast<NSString>(const_cast<NSObject*>(value)))
        return LeadingNumber(text->UTF8String());
    return int64_t(DoubleOf(value));
}

// Anything that is not a string, a number included, comes back as empty text.
std::string TextOf(const NSObject* value)
{
    const auto* text = NSDynamicCast<NSString>(const_cast<NSObject*>(value));
    return text ? text->UTF8String() : std::string();
}

// Booleans, enums and counts are all boxed as doubles, so integers are exact only up to 2^53.
NSRef<NSObject> Number(double n)
{
    return NSNumber::numberWithDouble(n);
}

NSRef<NSObject> String(std::string text)
{
    return NSString::stringWithUTF8String(std::move(text));
}

using Getter = NSRef<NSObject> (*)(TNDocWindowStatusModel&);

// Maps each readable key to a function that boxes its value. The functions take a non-const model
// because reading targetRecordIndex may resynchronize the stored target.
const std::map<std::string, Getter>& Getters()
{
    using M = TNDocWindowStatusModel;
    // Built once, on first use. The lambdas capture nothing, which is what lets them convert to
    // plain function pointers. countOfFoundSet yields a null reference, not zero, when there is no
    // found set.
    static const std::map<std::string, Getter> getters {
        { "userMode", [](M& m) { return Number(m.userMode()); } },
        { "isDeveloperMode", [](M& m) { return Number(m.isDeveloperMode()); } },
        { "menuState", [](M& m) { return Number(m.menuState()); } },
        { "browseMenuState", [](M& m) { return Number(m.browseMenuState()); } },
        { "findMenuState", [](M& m) { return Number(m.findMenuState()); } },
        { "previewMenuState", [](M& m) { return Number(m.previewMenuState()); } },
        { "currentLayoutName", [](M& m) { return String(m.currentLayoutName()); } },
        { "currentLayoutKey", [](M& m) { return Number(double(m.currentLayoutKey())); } },
        { "layoutTableName", [](M& m) { return String(m.layoutTableName()); } },
        { "layoutThemeName", [](M& m) { return String(m.layoutThemeName()); } },
        { "allowSetLayout", [](M& m) { return Number(m.allowSetLayout()); } },
        { "currentQuickFindControlText", [](M& m) { return String(m.currentQuickFindControlText()); } },
        { "canActivateQuickFind", [](M& m) { return Number(m.canActivateQuickFind()); } },
        { "isQuickFindControlEnabled", [](M& m) { return Number(m.isQuickFindControlEnabled()); } },
        { "countOfQuickFindHistory", [](M& m) { return Number(double(m.countOfQuickFindHistory())); } },
        { "currentNavIndex", [](M& m) { return Number(double(m.currentNavIndex())); } },
        { "allowSetNavIndex", [](M& m) { return Number(m.allowSetNavIndex()); } },
        { "maxNavIndexValid", [](M& m) { return Number(m.maxNavIndexValid()); } },
        { "maxNavIndex", [](M& m) { return Number(double(m.maxNavIndex())); } },
        { "countOfAllRecords", [](M& m) { return Number(double(m.countOfAllRecords())); } },
        { "sortStatus", [](M& m) { return String(m.sortStatus()); } },
        { "hasFoundSet", [](M& m) { return Number(m.hasFoundSet()); } },
        { "countOfFoundSet",
            [](M& m) { return m.hasFoundSet() ? Number(double(m.countOfFoundSet())) : NSRef<NSObject>(); } },
        { "percentageFound", [](M& m) { return Number(m.percentageFound()); } },
        { "recordsFound", [](M& m) { return Number(m.recordsFound()); } },
        { "stringForPercentageFound", [](M& m) { return String(m.stringForPercentageFound()); } },
        { "omitFindRequest", [](M& m) { return Number(m.omitFindRequest()); } },
        { "browseNavTextFirstLine", [](M& m) { return String(m.browseNavTextFirstLine()); } },
        { "browseNavTextSecondLine", [](M& m) { return String(m.browseNavTextSecondLine()); } },
        { "targetRecordIndex", [](M& m) { return Number(double(m.targetRecordIndex())); } },
        { "isPrevTargetRecordNavigable", [](M& m) { return Number(m.isPrevTargetRecordNavigable()); } },
        { "isNextTargetRecordNavigable", [](M& m) { return Number(m.isNextTargetRecordNavigable()); } },
        { "isTargetRecordBeingTracked", [](M& m) { return Number(m.isTargetRecordBeingTracked()); } },
        { "targetRecordIndexChanged", [](M& m) { return Number(m.targetRecordIndexChanged()); } },
        { "textFormattingToolbarActive", [](M& m) { return Number(m.textFormattingToolbarActive()); } },
        { "objectInfoPalletteActive", [](M& m) { return Number(m.objectInfoPalletteActive()); } },
        { "deviceGuideToggleActive", [](M& m) { return Number(m.deviceGuideToggleActive()); } },
        { "fieldPickerActive", [](M& m) { return Number(m.fieldPickerActive()); } },
        { "viewMode", [](M& m) { return Number(m.viewMode()); } },
        { "viewAsForm", [](M& m) { return Number(m.viewAsForm()); } },
        { "viewAsList", [](M& m) { return Number(m.viewAsList()); } },
        { "viewAsTable", [](M& m) { return Number(m.viewAsTable()); } },
        { "allowSetViewForm", [](M& m) { return Number(m.allowSetViewMode(IDocWindowStatusModel::kFormView)); } },
        { "allowSetViewList", [](M& m) { return Number(m.allowSetViewMode(IDocWindowStatusModel::kListView)); } },
        { "allowSetViewTable", [](M& m) { return Number(m.allowSetViewMode(IDocWindowStatusModel::kTableView)); } },
        { "scriptPaused", [](M& m) { return Number(m.scriptPaused()); } },
        { "allowScriptAbort", [](M& m) { return Number(m.allowScriptAbort()); } },
        { "currentTool", [](M& m) { return Number(m.currentTool()); } },
        { "currentFieldToolMode", [](M& m) { return Number(m.currentFieldToolMode()); } },
        { "currentPanelToolMode", [](M& m) { return Number(m.currentPanelToolMode()); } },
        { "currentButtonToolMode", [](M& m) { return Number(m.currentButtonToolMode()); } },
        { "currentShapeToolMode", [](M& m) { return Number(m.currentShapeToolMode()); } },
        { "isCurrentToolLocked", [](M& m) { return Number(m.isCurrentToolLocked()); } },
    };
    return getters;
}

// The view switches: key and view mode.
const std::map<std::string, int>& ViewSwitches()
{
    static const std::map<std::string, int> switches { { "viewAsForm", IDocWindowStatusModel::kFormView },
        { "viewAsList", IDocWindowStatusModel::kListView }, { "viewAsTable", IDocWindowStatusModel::kTableView } };
    return switches;
}

}

// The model is used at once, so it must not be null, and it is not owned: this class detaches from
// it but does not delete it. The target starts at the current index, so no move is pending.
TNDocWindowStatusModel::TNDocWindowStatusModel(IDocWindowStatusModel* model)
    : m_model(model), m_receiver(std::make_unique<TNDocWindowStatusReceiver>(this))
{
    m_model->Attach(m_receiver.get());
    m_formatting = std::make_unique<TNFormattingStatusModel>(m_model->GetFormattingStatusModel());
    m_target = m_model->GetCurrentNavIndex();
}

TNDocWindowStatusModel::~TNDocWindowStatusModel()
{
    stopListeningToModel();
}

// Can be called repeatedly: the flag makes later calls, including the destructor's, do nothing.
// When the model is to go away before this object, call this first, because detaching reaches into
// the model.
void TNDocWindowStatusModel::stopListeningToModel()
{
    if (!m_listening)
        return;
    m_listening = false;
    m_formatting->stopListeningToModel();
    m_model->Detach(m_receiver.get());
}

// Rebuilds the list only when it is marked dirty. The returned reference is to the cache itself,
// so the next rebuild replaces its contents under anyone still holding it.
const std::vector<TNDocWindowStatusModel::KeyedObject>& TNDocWindowStatusModel::layouts()
{
    if (!m_layoutsDirty)
        return m_layouts;
    // Cleared before the collection is checked, so a missing collection is remembered as an empty
    // list until the flag is set again.
    m_layoutsDirty = false;
    m_layouts.clear();
    IKeyedObjectCollection* collection = m_model->GetLayouts();
    if (!collection)
        return m_layouts;
    // Next runs before each read, so the loop relies on First leaving the iterator ahead of the
    // first item. The iterator is handed back to the collection that created it.
    std::unique_ptr<IKeyedObjectCollectionIterator> it = collection->CreateIterator();
    it->First();
    while (it->Next())
        m_layouts.push_back({ it->CurrentItemName().ToUTF8(), it->CurrentItemKey() });
    collection->DestroyIterator(it);
    return m_layouts;
}

void TNDocWindowStatusModel::setCurrentQuickFindControlText(const std::string& text)
{
    m_model->SetQuickFindControlText(Vireo::unistring::FromUTF8(text));
}

std::string TNDocWindowStatusModel::objectInQuickFindHistoryAtIndex(int64_t index) const
{
    return m_model->GetQuickFindHistoryAt(index).ToUTF8();
}

void TNDocWindowStatusModel::addToQuickFindHistory(const std::string& text)
{
    m_model->AddToQuickFindHistory(Vireo::unistring::FromUTF8(text));
}

// Turns typed text into an index that can be navigated to. With a current index of 7 and a valid
// maximum of 20, "abc" and "0" give 7, "50" gives 20 and "-5" gives 1.
int64_t TNDocWindowStatusModel::validateCurrentNavIndex(const std::string& typed) const
{
    int64_t n = LeadingNumber(typed);
    if (n == 0)
        return m_model->GetCurrentNavIndex();
    // The upper limit applies only once the maximum is known to be valid; until then a larger
    // number passes through. The lower limit comes last, so even a maximum of 0 yields 1.
    if (m_model->GetMaxNavIndexValid())
        n = std::min(n, m_model->GetMaxNavIndex(false));
    return std::max<int64_t>(n, 1);
}

void TNDocWindowStatusModel::setCurrentNavIndex(int64_t index)
{
    // Dragging the slider to its end in preview lays out every page first.
    if (!m_model->GetMaxNavIndexValid() && m_tracking && index == m_model->GetMaxNavIndex(false))
        index = m_model->GetMaxNavIndex(true);
    // The index may no longer be the one passed in: if the provisional maximum was 10 and the full
    // layout gives 42, a drag to 10 goes to 42.
    m_model->SetCurrentNavIndex(index, false);
}

// Rounds up so that a small share never shows as nothing: 0.2 becomes 1. Values between 99 and 100
// are held at 99, since rounding 99.6 up would claim that everything was found.
int TNDocWindowStatusModel::PercentShown(float p)
{
    if (p > 99 && p < 100)
        p = 99;
    return int(std::ceil(p));
}

// Picks the variable part of the image name. Without a found set it is "0" for an empty table and
// "none" otherwise.
std::string TNDocWindowStatusModel::PieImagePart(bool hasFoundSet, int percent, int64_t countOfAll)
{
    if (!hasFoundSet)
        return countOfAll == 0 ? "0" : "none";
    // Rounds down to a multiple of five, except that 1 to 4 become 5 so a small share stays
    // visible: 0 gives 0, 3 gives 5, 37 gives 35 and 99 gives 95.
    return Decimal(percent >= 1 && percent <= 4 ? 5 : percent / 5 * 5);
}

std::string TNDocWindowStatusModel::imageNameForPercentageFound() const
{
    return "pie_chart_" + PieImagePart(hasFoundSet(), percentageFound(), m_model->GetCountOfAllRecords()) + "Template";
}

// With no found set all records count as found, hence 100. The percentage is the template's first
// parameter and the total its second.
std::string TNDocWindowStatusModel::stringForPercentageFound() const
{
    const int percent = hasFoundSet() ? percentageFound() : 100;
    return Text(718, Decimal(percent), Decimal(m_model->GetCountOfAllRecords()));
}

// Without a found set the line is just the maximum index as a bare number; with one, a template
// receives the found count and then the total.
std::string TNDocWindowStatusModel::browseNavTextFirstLine() const
{
    if (!hasFoundSet())
        return Decimal(m_model->GetMaxNavIndex(false));
    return Text(714, Decimal(m_model->GetCountOfFoundSet()), Decimal(m_model->GetCountOfAllRecords()));
}

std::string TNDocWindowStatusModel::browseNavTextSecondLine() const
{
    return Text(hasFoundSet() ? 715 : 716, m_model->GetSortStatus().ToUTF8(), {});
}

// Gives the pending target during a drag and the current index otherwise. Reading also has an
// effect: outside a drag, a stale target is brought back to the current index unless a stored
// target is still waiting. With index 3 and a stored target of 8, it returns 3 and keeps the 8 for
// applyTargetToNavIndex.
int64_t TNDocWindowStatusModel::targetRecordIndex()
{
    if (m_tracking)
        return m_target;
    if (!m_targetChanged && m_target != m_model->GetCurrentNavIndex())
        updateTargetFromNavIndex();
    return currentNavIndex();
}

// Takes the keyed route instead of assigning m_target, so that the change is made inside
// changeValueForKey. The index is not clamped here; sliderPressed validates it beforehand.
void TNDocWindowStatusModel::setTargetRecordIndex(int64_t index)
{
    setValueForKey(Number(double(index)), "targetRecordIndex");
}

// Rounds a slider position to the nearest record, so 7.4 gives 7 and 7.5 gives 8, then applies the
// usual limits. Positions strictly between -1 and 1 fall back to the current index, so 0.7 is not
// rounded up to 1.
int64_t TNDocWindowStatusModel::validateTargetRecordIndex(double value) const
{
    if (int64_t(value) == 0)
        return validateCurrentNavIndex("0");
    return validateCurrentNavIndex(Decimal(int64_t(std::floor(value + 0.5))));
}

void TNDocWindowStatusModel::sliderPressed(double value)
{
    // Set before the target is stored, so that observers reacting to the change read the new
    // target rather than the current index.
    m_tracking = true;
    setTargetRecordIndex(validateTargetRecordIndex(value));
}

void TNDocWindowStatusModel::sliderReleased()
{
    // Must come before tracking ends: setCurrentNavIndex extends a drag to the true last page only
    // while m_tracking is set.
    applyTargetToNavIndex();
    m_tracking = false;
}

// Returns true only when a left mouse release has ended the drag. A press stores the target yet
// returns false, as do other events, a missing event or a sender that is not a control.
bool TNDocWindowStatusModel::navigationSliderAction(NSObject* slider)
{
    NSEvent* event = NSApp ? NSApp->currentEvent() : nullptr;
    auto* control = NSDynamicCast<NSControl>(slider);
    if (!event || !control)
        return false;
    switch (event->type()) {
    // The slider's value is not read here; the target applied is the one stored last.
    case NSEventTypeLeftMouseUp:
        applyTargetToNavIndex();
        m_tracking = false;
        return true;
    case NSEventTypeLeftMouseDown:
        sliderPressed(DoubleOf(control->objectValue().get()));
        return false;
    default:
        return false;
    }
}

// A target of 0 or one equal to the current index causes no navigation, but the pending mark is
// cleared in every case.
void TNDocWindowStatusModel::applyTargetToNavIndex()
{
    if (m_target != 0 && m_target != m_model->GetCurrentNavIndex())
        setCurrentNavIndex(m_target);
    m_targetChanged = false;
}

void TNDocWindowStatusModel::updateTargetFromNavIndex()
{
    m_target = m_model->GetCurrentNavIndex();
    m_targetChanged = false;
}

// Tests m_tracking itself instead of calling targetRecordIndex, which is not const because it may
// update the target.
bool TNDocWindowStatusModel::isPrevTargetRecordNavigable() const
{
    return (m_tracking ? m_target : m_model->GetCurrentNavIndex()) > 1;
}

bool TNDocWindowStatusModel::isNextTargetRecordNavigable() const
{
    return (m_tracking ? m_target : m_model->GetCurrentNavIndex()) < m_model->GetMaxNavIndex(false);
}

void TNDocWindowStatusModel::setViewMode(int mode)
{
    if (mode != viewMode())
        m_model->SetViewMode(mode);
}

// Switching off is ignored: a view is left only by switching another one on.
void TNDocWindowStatusModel::setViewAs(int mode, bool on)
{
    if (on && viewMode() != mode)
        setViewMode(mode);
}

// The dependencies chain: a change of currentNavIndex affects targetRecordIndex, which in turn
// affects both navigable keys.
std::vector<std::string> TNDocWindowStatusModel::keyPathsForValuesAffectingValueForKey(const std::string& key) const
{
    if (key == "targetRecordIndex")
        return { "currentNavIndex" };
    if (key == "isPrevTargetRecordNavigable" || key == "isNextTargetRecordNavigable")
        return { "targetRecordIndex" };
    return {};
}

bool TNDocWindowStatusModel::automaticallyNotifiesObserversForKey(const std::string& key) const
{
    // These change through the receiver's notices and the dependencies only.
    for (const char* announced : { "currentLayoutKey", "currentNavIndex", "viewMode", "currentTool", "isCurrentToolLocked" })
        if (key == announced)
            return false;
    return NSKeyValueObservable::automaticallyNotifiesObserversForKey(key);
}

NSRef<NSObject> TNDocWindowStatusModel::valueForKey(const std::string& key)
{
    const auto& getters = Getters();
    auto it = getters.find(key);
    return it == getters.end() ? NSKeyValueObservable::valueForKey(key) : it->second(*this);
}

// Corrects the value in place where it can, so out-of-range input is adjusted rather than refused.
bool TNDocWindowStatusModel::validateValueForKey(NSRef<NSObject>& value, const std::string& key, std::string* error)
{
    if (key == "currentNavIndex") {
        value = Number(double(validateCurrentNavIndex(std::to_string(IntOf(value.get())))));
        return true;
    }
    if (key == "targetRecordIndex") {
        value = Number(double(validateTargetRecordIndex(DoubleOf(value.get()))));
        return true;
    }
    if (key == "omitFindRequest")
        return validateOmitFindRequest(DoubleOf(value.get()) != 0);
    // Any value becomes 1, so clicking the switch of the active view cannot turn it off.
    if (ViewSwitches().count(key)) {
        value = Number(1);
        return true;
    }
    return NSKeyValueObservable::validateValueForKey(value, key, error);
}

// Each branch returns true to report the key as handled; keys not listed go to the base class. The
// number is read up front for every key, and text without a leading number counts as 0.
bool TNDocWindowStatusModel::storeValueForKey(const NSRef<NSObject>& value, const std::string& key)
{
    const int64_t n = IntOf(value.get());
    auto store = [&](auto&& set) {
        changeValueForKey(key, set);
        return true;
    };
    // Only records the wish; the model's index stays put until applyTargetToNavIndex runs.
    if (key == "targetRecordIndex")
        return store([&] {
            m_target = n;
            m_targetChanged = true;
        });
    if (key == "currentNavIndex")
        return store([&] { setCurrentNavIndex(n); });
    if (key == "omitFindRequest")
        return store([&] { setOmitFindRequest(n != 0); });
    if (auto it = ViewSwitches().find(key); it != ViewSwitches().end())
        return store([&, mode = it->second] { setViewAs(mode, n != 0); });
    if (key == "viewMode")
        return store([&] { setViewMode(int(n)); });
    // Reads the value as a double because n is signed and cannot hold the upper half of the
    // unsigned range. Keys are exact up to 2^53.
    if (key == "currentLayoutKey")
        return store([&] { setCurrentLayoutKey(uint64_t(DoubleOf(value.get()))); });
    if (key == "currentQuickFindControlText")
        return store([&] { setCurrentQuickFindControlText(TextOf(value.get())); });
    // These states live in this object, not in the model. Storing an unchanged state skips
    // changeValueForKey but still counts as handled.
    if (key == "browseMenuState" || key == "findMenuState" || key == "previewMenuState") {
        int& state = key == "browseMenuState" ? m_browseMenuState
            : key == "findMenuState"          ? m_findMenuState
                                              : m_previewMenuState;
        if (state != int(n))
            store([&] { state = int(n); });
        return true;
    }
    using ToolSetter = void (TNDocWindowStatusModel::*)(int);
    // The tool keys differ only in their setter, so one table of member pointers serves them all.
    static const std::map<std::string, ToolSetter> tools {
        { "currentTool", &TNDocWindowStatusModel::setCurrentTool },
        { "currentFieldToolMode", &TNDocWindowStatusModel::setCurrentFieldToolMode },
        { "currentPanelToolMode", &TNDocWindowStatusModel::setCurrentPanelToolMode },
        { "currentButtonToolMode", &TNDocWindowStatusModel::setCurrentButtonToolMode },
        { "currentShapeToolMode", &TNDocWindowStatusModel::setCurrentShapeToolMode },
    };
    if (auto it = tools.find(key); it != tools.end())
        return store([&, set = it->second] { (this->*set)(int(n)); });
    if (key == "isCurrentToolLocked")
        return store([&] { setIsCurrentToolLocked(n != 0); });
    // Stored nowhere: there is no field picker, and the found state follows the found set.
    if (key == "fieldPickerActive" || key == "recordsFound")
        return true;
    return NSKeyValueObservable::storeValueForKey(value, key);
}
