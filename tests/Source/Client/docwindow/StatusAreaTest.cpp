/*
 * Drives a document window in a headless application and checks that the status model, its Cocoa
 * counterpart, the toolbars of each mode and the commands behind them agree. Most tests run inside
 * WithBrowseWindow, which hands them an open window in browse mode; three start the shell
 * themselves because they close the file and open it again. A change in the model reaches the
 * controls through notices, so a test makes the change, lets the notice or the idle pass through,
 * and then reads the control. Menus, alerts and the palette take their outcome from queued
 * answers, so an answer must be pushed before the action that opens them. Modes, flags, globals
 * and stored defaults outlive a single step, which is why many tests end by putting them back.
 */
#include "../app/ProbeRuntime.h"
#include "../app/ProgramShellFixture.h"

#include "app/AppCommand.h"
#include "app/AppUpdateCommand.h"
#include "docwindow/DocWinControllerMac.h"
#include "docwindow/DocWindowStatusController.h"
#include "docwindow/DocWindowStatusModel.h"
#include "docwindow/TNDocWindowControllerCocoa.h"
#include "docwindow/CustomFontSizeUI.h"
#include "docwindow/TNBrowseToolbar.h"
#include "docwindow/TNLayoutToolbar.h"
#include "docwindow/TNDocWindowTopLevelView.h"
#include "docwindow/TNOuterStatusViewCocoa.h"
#include "docwindow/TNStatusViewBaseCocoa.h"
#include "dialogs/CSpecifyFieldDialog.h"
#include "DialogControls.h"
#include "DesignSurface/LayoutView.h"
#include "DesignSurface/LayoutViewController.h"
#include "Stratum/DBFile.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/LayoutObjectStore.h"
#include "Trellis/TNLayout.h"
#include "AppKit/NSButton.h"
#include "AppKit/NSToolbarCustomizationPalette.h"
#include "AppKit/NSToolbarPaletteView.h"
#include "docwindow/ControlMgr.h"
#include "docwindow/DeviceGuideManager.h"
#include "layoutmode/SelectionViewManager.h"
#include "framework/XRegistry.h"
#include "AppKit/NSSegmentedControl.h"
#include "docwindow/TNCustomFontSizeControllerMac.h"
#include "cocoa/TNNavigationView.h"
#include "docwindow/TNDocWindowStatusController.h"
#include "docwindow/TNDocWindowStatusModel.h"
#include "framework/XMenu.h"
#include "framework/XResString.h"
#include "RecordingStatusReceiver.h"
#include "Stratum/DBSchema.h"
#include "AppKit/NSEvent.h"
#include "AppKit/NSModalAnswers.h"
#include "AppKit/NSNumber.h"
#include "AppKit/NSString.h"
#include "AppKit/NSOperationQueue.h"
#include "AppKit/NSToolbarView.h"
#include "docwindow/TNToolbar.h"
#include "layoutmode/InspectorUI.h"
#include "framework/CocoaBridge.h"
#include "AppKit/NSMenu.h"
#include "AppKit/NSUserDefaults.h"
#include "AppKit/NSWindow.h"
#include "Trellis/ScriptRuntimeBase.h"
#include "Trellis/TNFileUser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using tn::test::HeadlessApp;
using View = Vireo::DataEntryView;

// Takes an entry of string list 329 as UTF-8. Expectations built with it check which entry a
// control uses, not how it is worded: a test with Res(738) still holds when the text of entry 738
// is reworded.
std::string Res(int16_t index) { return XGetResString(329, index).ToUTF8(); }

// Reaches the observable model through the window controller and its Cocoa controller, so the
// window must already have both. EXPECT_NE is used because the ASSERT macros return void and
// cannot stand in a function that returns a reference; a null model is therefore reported but does
// not end the function.
TNDocWindowStatusModel& Cocoa(TNDocWindow& window)
{
    TNDocWindowStatusModel* model = window.GetWindowController()->GetCocoaController()->statusModel();
    EXPECT_NE(model, nullptr);
    return *model;
}

// Copies the layout names straight from the status model, in list order and without going through
// the list the Cocoa model keeps. That makes it the fresh answer against which the kept list can
// be compared.
std::vector<std::string> LayoutNames(TNDocWindow& window)
{
    std::vector<std::string> names;
    IKeyedObjectCollection* layouts = window.GetStatusModel()->GetLayouts();
    auto it = layouts->CreateIterator();
    it->First();
    // Next() moves onto an entry and tells whether there is one, so it runs before each name is
    // read and an empty list gives an empty vector.
    while (it->Next())
        names.push_back(it->CurrentItemName().ToUTF8());
    // The iterator goes back to the collection that made it. The pointer is passed by reference
    // and must come back null, so it cannot be used by accident afterwards.
    layouts->DestroyIterator(it);
    EXPECT_EQ(it, nullptr);
    return names;
}

bool Lists(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// In kiosk mode a normal window shows neither its status area nor its
// formatting bar, though both are asked for; they come back after it.
TEST(StatusAreaTest, KioskModeHidesTheStatusAreaAndFormattingBarOfANormalWindow)
{
    WithBrowseWindow(0.5, [](tn::test::HeadlessApp&, TNDocWindow& window) {
        window.SetStatusAreaVisible(true);
        // The formatting bar is asked for only when its flag is not set yet, while the status area
        // is asked for outright. Both must be showing before kiosk mode starts, or finding them
        // hidden later would prove nothing.
        if (!window.HasFlag(Vireo::TNWindowModel::kFlagFormattingBar))
            window.SetFormattingBarVisible(true);
        ASSERT_TRUE(window.IsStatusAreaVisible());
        ASSERT_TRUE(window.IsFormattingBarVisible());
        // A false result means success here, as it does for GotoRecord, SetUserMode, SetViewStyle
        // and SortRecords in the tests below. ASSERT_FALSE around such a call therefore reads as
        // "this must work", not as "this must be refused".
        ASSERT_FALSE(window.GetFileUser().GetFile().SetKioskOption(true));
        auto* app = static_cast<CTNNovaApp*>(gCMacApp);
        app->ToKioskMode();
        ASSERT_TRUE(app->IsKioskModeEnabled());
        EXPECT_FALSE(window.IsStatusAreaVisible());
        EXPECT_FALSE(window.IsFormattingBarVisible());
        // The flag records the wish and IsStatusAreaVisible the outcome, and in kiosk mode the two
        // differ. Because the flag survives, leaving kiosk mode brings the area back without a
        // second call to SetStatusAreaVisible.
        EXPECT_TRUE(window.HasFlag(Vireo::TNWindowModel::kFlagStatusArea)) << "what was asked for is kept";
        app->ToNonKioskMode();
        EXPECT_TRUE(window.IsStatusAreaVisible());
        EXPECT_TRUE(window.IsFormattingBarVisible());
        ASSERT_FALSE(window.GetFileUser().GetFile().SetKioskOption(false));
    });
}

// Follows a found set through the three steps that choose its pie image: the exact percentage, the
// whole number shown, and the image part named after it.
TEST(StatusAreaTest, PercentagesAndPieImagesOfFoundSets)
{
    // Shares are rounded to whole numbers, but a part of the records never shows as nothing or as
    // everything: 27 of 200 is 13.5 and shows 14, 199 of 200 is 99.5 and stays at 99, and 1 of
    // 1000 is 0.1 and shows 1. Images come in steps of five, rounded down but not below 5 for a
    // set that is not empty: 14 uses "10", 99 uses "95" and 1 uses "5".
    struct Case {
        int64_t found, all;
        int percent;
        const char* part;
    } cases[] = {
        { 7, 20, 35, "35" }, { 199, 200, 99, "95" }, { 1, 1000, 1, "5" }, { 4, 1000, 1, "5" },
        { 20, 20, 100, "100" }, { 0, 20, 0, "0" }, { 2, 20, 10, "10" }, { 27, 200, 14, "10" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.found) + " of " + std::to_string(c.all));
        const int percent = TNDocWindowStatusModel::PercentShown(DocWindowStatusModel::Percentage(c.found, c.all));
        EXPECT_EQ(percent, c.percent);
        EXPECT_EQ(TNDocWindowStatusModel::PieImagePart(true, percent, c.all), c.part);
    }
    // No records at all must give a plain 0 and not the result of dividing zero by zero. Without a
    // found set the image depends on the table: "0" when it is empty, "none" when it has records.
    EXPECT_EQ(DocWindowStatusModel::Percentage(0, 0), 0.0f);
    EXPECT_EQ(TNDocWindowStatusModel::PieImagePart(false, 0, 0), "0") << "an empty table";
    EXPECT_EQ(TNDocWindowStatusModel::PieImagePart(false, 0, 5), "none");
}

// Takes one window through three states, all 52 records, a found set of 13 and a sorted set, and
// reads each state from both models. The order matters, since the white-space search relies on the
// 13 records found before it.
TEST(StatusAreaTest, CountsFoundSetAndSortStateOfTheWindow)
{
    WithBrowseWindow(0.3, [](HeadlessApp&, TNDocWindow& window) {
        DocWindowStatusModel& status = *window.GetStatusModel();
        TNDocWindowStatusModel& cocoa = Cocoa(window);
        // Every record: no found set.
        EXPECT_FALSE(status.GetHasFoundSet());
        // Without a found set the number is 0 while the text says 100% of 52 records. Code that
        // wants to know whether all records are shown must ask GetHasFoundSet and not compare the
        // percentage with 100.
        EXPECT_EQ(status.GetPercentageFound(), 0.0f);
        EXPECT_EQ(status.GetSortStatus().ToUTF8(), Res(689));
        EXPECT_EQ(status.GetCountOfAllRecords(), 52);
        EXPECT_EQ(cocoa.imageNameForPercentageFound(), "pie_chart_noneTemplate");
        EXPECT_EQ(cocoa.browseNavTextFirstLine(), "52");
        EXPECT_EQ(cocoa.stringForPercentageFound(), "100% of 52 records");
        EXPECT_EQ(status.GetUserMode(), IDocWindowStatusModel::kBrowse);
        // The number shown to the user counts from 1, while the window's cursor counts from 0, so
        // the first record is 1 here and 0 in GetCursor().
        EXPECT_EQ(status.GetCurrentNavIndex(), 1);

        // A quick find of one carrier: a quarter of the patients.
        status.SetQuickFindControlText(u"IKK");
        // PerformQuickFind takes no text of its own; it reads what was put in the model just
        // before. Setting the text alone leaves the found set as it is.
        EXPECT_FALSE(window.GetStatusController()->PerformQuickFind());
        EXPECT_TRUE(status.GetHasFoundSet());
        EXPECT_EQ(status.GetCountOfFoundSet(), 13);
        EXPECT_EQ(status.GetMaxNavIndex(false), 13);
        // 13 of 52 is exactly a quarter, so the number, the image name and the text can be
        // compared without any rounding between them.
        EXPECT_FLOAT_EQ(status.GetPercentageFound(), 25.0f);
        EXPECT_EQ(cocoa.imageNameForPercentageFound(), "pie_chart_25Template");
        EXPECT_TRUE(cocoa.recordsFound());
        EXPECT_EQ(cocoa.browseNavTextFirstLine(), "13 found of 52");
        EXPECT_EQ(cocoa.browseNavTextSecondLine(), "Found (Unsorted)");

        // Only white space finds nothing and changes nothing.
        status.SetQuickFindControlText(u"   ");
        // The length of the history is taken before the blank search, which is then tried twice,
        // by command and directly through the controller. Either way the 13 records and the
        // history must stay, and the command still reports that it was carried out.
        const int64_t history = status.GetCountOfQuickFindHistory();
        EXPECT_TRUE(AppExecuteCommand(&window, 49330, Scripted::No, Confirm::Yes));
        EXPECT_FALSE(window.GetStatusController()->PerformQuickFind());
        EXPECT_EQ(status.GetCountOfFoundSet(), 13);
        EXPECT_EQ(status.GetCountOfQuickFindHistory(), history);

        // Sorted.
        ASSERT_FALSE(window.GetDataEntryModel().ShowAllRecords());
        Vireo::DBSchema& schema = window.GetFileUser().GetSchema();
        Vireo::DBSortSpec spec;
        // One entry with one field makes a complete sort order. The field is looked up through its
        // table, because FindField needs to know which table the name belongs to.
        spec.AddEntry({ schema.FindField(schema.FindTable(u"Patients"), u"LastName") });
        ASSERT_FALSE(window.GetDataEntryModel().SortRecords(spec));
        EXPECT_EQ(status.GetSortStatus().ToUTF8(), Res(690));
        EXPECT_EQ(status.GetLayoutTableName(), u"Patients");
    });
}

// The status area knows fewer modes than the window: the loop shows what is reported in each mode,
// whether the highest number can be relied on, and which number is current.
TEST(StatusAreaTest, ModesAsTheStatusAreaReportsThem)
{
    WithBrowseWindow(0.3, [](HeadlessApp&, TNDocWindow& window) {
        DocWindowStatusModel& status = *window.GetStatusModel();
        // The cursor goes to the second record, so that the last row can expect 2. If the test
        // stayed on the first record, a position lost on the way through the other modes would
        // look the same as one that was kept.
        ASSERT_FALSE(window.GotoRecord(1));
        // The rows run in this order on one window, and the last one returns it to browse mode.
        // Printing is reported as browse but with no valid maximum and the number 0, so the
        // reported mode alone does not tell whether the record number means anything.
        struct Mode {
            int16_t mode;
            int32_t reported;
            bool maxValid;
            int64_t navIndex;
        } modes[] = {
            { View::kFindMode, IDocWindowStatusModel::kFind, true, 1 },
            { View::kLayoutMode, IDocWindowStatusModel::kLayout, true, 0 },
            { View::kPrintingMode, IDocWindowStatusModel::kBrowse, false, 0 },
            { View::kBrowseMode, IDocWindowStatusModel::kBrowse, true, 2 },
        };
        for (const Mode& m : modes) {
            SCOPED_TRACE(m.mode);
            ASSERT_FALSE(window.SetUserMode(m.mode));
            EXPECT_EQ(status.GetUserMode(), m.reported);
            EXPECT_EQ(status.GetMaxNavIndexValid(), m.maxValid);
            EXPECT_EQ(status.GetCurrentNavIndex(), m.navIndex);
        }
    });
}

// Follows one hidden layout, Invoice, through the places where it may appear: in browse mode it is
// left out, in layout mode it is listed, and once it is the current layout it is listed in browse
// mode too.
TEST(StatusAreaTest, TheHiddenLayoutIsListedInLayoutModeOrWhileCurrent)
{
    WithBrowseWindow(0.3, [](HeadlessApp&, TNDocWindow& window) {
        std::vector<std::string> names = LayoutNames(window);
        EXPECT_FALSE(Lists(names, "Invoice"));
        EXPECT_TRUE(Lists(names, "Patient Form"));
        ASSERT_FALSE(window.SetUserMode(View::kLayoutMode));
        EXPECT_TRUE(Lists(LayoutNames(window), "Invoice"));
        ASSERT_FALSE(window.SetUserMode(View::kBrowseMode));

        // The layouts menu marks the current layout.
        XMenu* menu = window.GetStatusController()->CreateLayoutsMenu();
        // Each menu made by the controller belongs to the caller. The text of the marked item is
        // copied out first, then the menu is destroyed, and only the copy is compared.
        ASSERT_NE(menu, nullptr);
        const int marked = menu->GetFirstMarkedItemIndex();
        Vireo::unistring text;
        menu->GetItemString(marked, text);
        menu->Destroy();
        EXPECT_EQ(text, window.GetStatusModel()->GetCurrentLayoutName());

        // The key is taken from the file's layout catalog, since the status model's own list does
        // not hold the hidden layout in browse mode and could not supply it.
        const uint32_t invoice = window.GetFileUser().GetLayoutCatalog().FindLayoutByName(u"Invoice")->GetKey();
        window.GetStatusModel()->SetCurrentLayoutKey(invoice);
        EXPECT_EQ(window.GetStatusModel()->GetCurrentLayoutName(), u"Invoice");
        EXPECT_TRUE(Lists(LayoutNames(window), "Invoice")) << "the current layout, though hidden";
        EXPECT_EQ(window.GetStatusModel()->GetLayoutThemeName().ToUTF8(), Res(791) + "Classic");
        // The observable model keeps its list until the layouts change.
        TNDocWindowStatusModel& cocoa = Cocoa(window);
        const auto* cached = &cocoa.layouts();
        // The addresses are compared, not the contents: two calls must return the very same list,
        // which shows that it is kept and not built again for each question.
        EXPECT_EQ(&cocoa.layouts(), cached);
        const size_t before = cocoa.layouts().size();
        ASSERT_FALSE(window.SetUserMode(View::kLayoutMode));
        // A change of mode does not drop the kept list, although layout mode may list more
        // layouts. LayoutsChanged is what renews it, after which its size equals that of a list
        // read afresh from the status model.
        EXPECT_EQ(cocoa.layouts().size(), before);
        window.GetStatusModel()->LayoutsChanged();
        EXPECT_EQ(cocoa.layouts().size(), LayoutNames(window).size());
        ASSERT_FALSE(window.SetUserMode(View::kBrowseMode));

    });
}

// Checks the two levels of notice separately: the keys the Cocoa model announces to its observers,
// and the groups the status model announces to its receiver. Both orders are compared exactly, so
// a new key or group has to be added to the lists here.
TEST(StatusAreaTest, ReceiversHearEachGroupAndTheKeysInOrder)
{
    WithBrowseWindow(0.3, [](HeadlessApp&, TNDocWindow& window) {
        DocWindowStatusModel& status = *window.GetStatusModel();
        IDocWindowStatusReceiver* cocoaReceiver = status.GetReceiver();
        ASSERT_NE(cocoaReceiver, nullptr) << "the Cocoa model listens";
        tn::test::RecordingStatusReceiver other;
        // Attach refuses while another receiver is there, and Detach refuses a receiver that is
        // not the attached one. Neither refusal may disturb the Cocoa model, which is still
        // attached afterwards.
        EXPECT_FALSE(status.Attach(&other)) << "one receiver at a time";
        EXPECT_FALSE(status.Detach(&other));
        EXPECT_EQ(status.GetReceiver(), cocoaReceiver);

        // The key-value notices of one navigation change, in order.
        TNDocWindowStatusModel& cocoa = Cocoa(window);
        // The observers write into this list by reference, so each token must be removed before
        // the list goes out of scope. The tokens are kept for that purpose alone.
        std::vector<std::string> heard;
        std::vector<int> tokens;
        for (const char* key : { "currentNavIndex", "sliderNavIndex", "allowSetNavIndex", "maxNavIndexValid",
                 "maxNavIndex", "countOfAllRecords", "sortStatus", "hasFoundSet", "countOfFoundSet",
                 "percentageFound", "imageForPercentageFound", "recordsFound", "stringForPercentageFound",
                 "omitFindRequest", "allowSetLayout", "browseNavTextFirstLine", "browseNavTextSecondLine", "userMode",
                 "textFormattingToolbarActive", "viewAsForm", "viewMode", "allowSetViewTable", "scriptPaused" })
            tokens.push_back(cocoa.addObserverForKeyPath(key, [&heard](const std::string& k) { heard.push_back(k); }));
        status.NavigationPropertiesChanged();
        // Twenty-three keys are watched and seventeen expected. The other six, such as userMode
        // and viewMode, are watched in order to show that a change of record leaves them silent.
        EXPECT_EQ(heard, (std::vector<std::string> { "currentNavIndex", "sliderNavIndex", "allowSetNavIndex",
                             "maxNavIndexValid", "maxNavIndex", "countOfAllRecords", "sortStatus", "hasFoundSet",
                             "countOfFoundSet", "percentageFound", "imageForPercentageFound", "recordsFound",
                             "stringForPercentageFound", "omitFindRequest", "allowSetLayout",
                             "browseNavTextFirstLine", "browseNavTextSecondLine" }));
        heard.clear();
        status.EntireModelChanged();
        // This must end the test when it fails, since the next lines read the first two entries
        // and the last.
        ASSERT_GE(heard.size(), 3u);
        EXPECT_EQ(heard[0], "userMode");
        EXPECT_EQ(heard[1], "textFormattingToolbarActive") << "the mode brings the show-hide buttons";
        EXPECT_EQ(heard.back(), "scriptPaused");
        for (int token : tokens)
            cocoa.removeObserver(token);

        // A full update tells every group but the menu set, in order.
        status.Detach(cocoaReceiver);
        // The model has room for one receiver, so the Cocoa model was detached to make way for
        // this one, which only writes down the name of each group it is told about.
        tn::test::RecordingStatusReceiver receiver;
        ASSERT_TRUE(status.Attach(&receiver));
        status.EntireModelChanged();
        EXPECT_EQ(receiver.log, (std::vector<std::string> { "UserMode", "ShowHideButtons", "Layouts",
                                    "CurrentLayout", "NavigationProperties", "QuickFindProperties", "CurrentView",
                                    "SavedFinds", "RecentFinds", "FontProperties", "ShapeProperties",
                                    "ScriptStatus", "LayoutTool", "DeviceGuides" }));
        // The recorder is a local object and must be detached before it goes out of scope. The
        // Cocoa model is then attached again, since without it the controls of this window would
        // hear of no further change.
        status.Detach(&receiver);
        status.Attach(cocoaReceiver);
    });
}

// Works the record field, the slider, the view buttons and the omit box as bound controls do: a
// proposed value is validated first, and the setter then gets what validation made of it.
TEST(StatusAreaTest, TheRecordFieldAndViewSwitches)
{
    WithBrowseWindow(0.3, [](HeadlessApp&, TNDocWindow& window) {
        DocWindowStatusModel& status = *window.GetStatusModel();
        TNDocWindowStatusModel& cocoa = Cocoa(window);
        // The rows below depend on this count, because a number past the end is cut back to 52.
        ASSERT_EQ(status.GetMaxNavIndex(false), 52);
        // Numbers past the end are cut to the last record, so "99" gives 52. Text that is no
        // usable number gives the current record, which is 1 in each row because the loop goes
        // back there first; the key rows further down start from record 3 and get 3 for the same
        // "0" and "text".
        struct Typed {
            const char* text;
            int64_t becomes;
        } typed[] = { { "3", 3 }, { "0", 1 }, { "text", 1 }, { "99", 52 }, { "-3", 1 } };
        for (const Typed& t : typed) {
            SCOPED_TRACE(t.text);
            ASSERT_FALSE(window.GotoRecord(0));
            const int64_t index = cocoa.validateCurrentNavIndex(t.text);
            EXPECT_EQ(index, t.becomes);
            cocoa.setCurrentNavIndex(index);
            EXPECT_EQ(status.GetCurrentNavIndex(), t.becomes);
            EXPECT_EQ(window.GetCursor() + 1, t.becomes);
        }
        // The slider moves the window when it is let go, to the rounded value.
        ASSERT_FALSE(window.GotoRecord(0));
        // While the slider is held only the target changes: 2.6 is rounded to 3 and the window
        // stays on record 1. Letting go hands the target to the window and ends the tracking.
        cocoa.sliderPressed(2.6);
        EXPECT_TRUE(cocoa.isTargetRecordBeingTracked());
        EXPECT_EQ(cocoa.targetRecordIndex(), 3);
        EXPECT_EQ(status.GetCurrentNavIndex(), 1) << "not while held";
        cocoa.sliderReleased();
        EXPECT_EQ(status.GetCurrentNavIndex(), 3);
        EXPECT_FALSE(cocoa.isTargetRecordBeingTracked());
        // The target is now 3 of 52, so there is a record on either side of it. At the last record
        // the second of these answers turns false, as the end of the key-value part shows.
        EXPECT_TRUE(cocoa.isPrevTargetRecordNavigable());
        EXPECT_TRUE(cocoa.isNextTargetRecordNavigable());

        // Through the keys: what a bound control proposes becomes what may be set.
        struct Proposed {
            // The rows rely on record 3 being current, where the slider left the window. They show
            // that the two number keys differ below the range: currentNavIndex falls back to the
            // current record, while targetRecordIndex is cut to the first, so -3 becomes 1.
            const char* key;
            NSRef<NSObject> value;
            // A value can be accepted and still be changed. NO for viewAsList is accepted and
            // comes back as 1, while NO for omitFindRequest is refused because it changes nothing.
            bool accepted;
            double becomes;
        } proposed[] = {
            { "currentNavIndex", NSString::stringWithUTF8String("0"), true, 3 },
            { "currentNavIndex", NSString::stringWithUTF8String("text"), true, 3 },
            { "currentNavIndex", NSNumber::numberWithInt(99), true, 52 },
            { "targetRecordIndex", NSNumber::numberWithDouble(2.6), true, 3 },
            { "targetRecordIndex", NSNumber::numberWithDouble(-3), true, 1 },
            { "viewAsList", NSNumber::numberWithInt(0), true, 1 },
            { "omitFindRequest", NSNumber::numberWithInt(0), false, 0 },
            { "omitFindRequest", NSNumber::numberWithInt(1), true, 1 },
        };
        for (Proposed& p : proposed) {
            SCOPED_TRACE(p.key);
            // Validation takes the reference and may put another object in it, so it works on a
            // copy and the table keeps what was proposed. Strings proposed for the record number
            // come back as numbers.
            NSRef<NSObject> value = p.value;
            EXPECT_EQ(cocoa.validateValueForKey(value, p.key, nullptr), p.accepted);
            // The resulting number is compared only for accepted rows; the last figure of a
            // refused row has no meaning.
            if (auto* number = NSDynamicCast<NSNumber>(value.get()); number && p.accepted) {
                EXPECT_EQ(number->doubleValue(), p.becomes);
            }
        }
        // The target follows the record and the navigable keys the target;
        // the record's own key is announced by the model, once.
        std::vector<std::string> heard;
        std::vector<int> tokens;
        for (const char* key : { "currentNavIndex", "targetRecordIndex", "isNextTargetRecordNavigable" })
            tokens.push_back(cocoa.addObserverForKeyPath(key, [&heard](const std::string& k) { heard.push_back(k); }));
        // Setting through the key reaches the window itself, not just the Cocoa model, so the
        // status model reports record 52 straight away.
        ASSERT_TRUE(cocoa.setValueForKey(NSNumber::numberWithInt(52), "currentNavIndex"));
        EXPECT_EQ(status.GetCurrentNavIndex(), 52);
        EXPECT_LE(std::count(heard.begin(), heard.end(), "currentNavIndex"), 1) << "the setter adds no notice";
        heard.clear();
        status.NavigationPropertiesChanged();
        // The order is part of what is promised: the record's key comes first, then the target
        // that depends on it, then the key that depends on the target. An observer that reads the
        // target when told of it thus finds the new record.
        EXPECT_EQ(heard, (std::vector<std::string> { "currentNavIndex", "targetRecordIndex", "isNextTargetRecordNavigable" }));
        // Record 52 is the last, so there is no next target. The value comes back as an object
        // through the key and is unwrapped before it is tested.
        EXPECT_FALSE(NSDynamicCast<NSNumber>(cocoa.valueForKey("isNextTargetRecordNavigable").get())->boolValue());
        for (int token : tokens)
            cocoa.removeObserver(token);
        ASSERT_FALSE(window.GotoRecord(2));

        // Views: YES switches, NO does nothing; other numbers mean the form.
        cocoa.setViewAs(IDocWindowStatusModel::kListView, false);
        EXPECT_TRUE(cocoa.viewAsForm());
        cocoa.setViewAs(IDocWindowStatusModel::kListView, true);
        EXPECT_TRUE(cocoa.viewAsList());
        EXPECT_EQ(window.GetViewStyle(), View::kListView);
        status.SetViewMode(5);
        EXPECT_EQ(window.GetViewStyle(), View::kFormView);

        // Find mode: the omit box validates only a change.
        ASSERT_FALSE(window.SetUserMode(View::kFindMode));
        // The box is off when find mode starts, so a proposal to switch it off is no change and is
        // refused, while a proposal to switch it on is accepted.
        EXPECT_FALSE(cocoa.validateOmitFindRequest(false));
        ASSERT_TRUE(cocoa.validateOmitFindRequest(true));
        cocoa.setOmitFindRequest(true);
        EXPECT_TRUE(status.GetOmitFindRequest());
        ASSERT_FALSE(window.SetUserMode(View::kBrowseMode));
        EXPECT_FALSE(status.GetOmitFindRequest()) << "only find mode has requests";
    });
}

// Pins down how long an enabling answer is kept. An answer given before a script starts holds
// while the script runs, one first given during the script is computed again afterwards, and
// without a script an answer stays until it is flushed.
TEST(StatusAreaTest, EnablingAnswersHeldWhileAScriptRunsAreComputedOnceMoreAfterIt)
{
    WithBrowseWindow(0.3, [](HeadlessApp&, TNDocWindow& window) {
        DocWindowStatusController& controller = *window.GetStatusController();
        // Neither is on a default toolbar, so only this test asks for them.
        constexpr uint32_t kDuplicate = 50161, kOmit = 50163;
        // This question is asked for its side effect as well: it stores an answer before the
        // script starts, which the check inside the script then expects to find unchanged.
        EXPECT_TRUE(controller.IsCommandEnabled(kDuplicate));
        // Without this mark the test could pass with none of the checks in the callback having
        // run.
        bool probed = false;
        // The callback runs while the runtime is in the middle of CallScript, which is the only
        // time the controller can be seen with a script running.
        ProbeRuntime runtime(window.GetSession(), [&] {
            probed = true;
            // While the script runs a user may not duplicate, but the answer
            // given before stays, even after the enabling changed.
            controller.CommandEnablingChanged();
            EXPECT_TRUE(controller.IsCommandEnabled(kDuplicate));
            // This answer has no earlier one to fall back on, so it is computed under the script's
            // restrictions and comes out false. The same question after the script must give true,
            // or a button would stay grey for good.
            EXPECT_FALSE(controller.IsCommandEnabled(kOmit)) << "first asked while the script runs";
            EXPECT_TRUE(window.GetStatusFlags() & TNDocWindow::kStatusRefreshInScript)
                << "a full update waits for the script's end";
        });
        // The controller finds the running script through a global pointer, so the probe has to be
        // installed there and the former runtime remembered.
        Vireo::ScriptRuntimeBase* saved = gpScriptRuntime;
        gpScriptRuntime = &runtime;
        Vireo::TNScript::Key script = window.GetFileUser().GetScriptCatalog().GetScriptKey(1, false);
        ASSERT_TRUE(script);
        EXPECT_FALSE(runtime.CallScript(&window, script, {}, 0, false, nullptr, nullptr, false));
        // The former runtime goes back before the next ASSERT, which leaves the callback when it
        // fails. The probe is a local object, and the global must not point to it after that.
        gpScriptRuntime = saved;
        ASSERT_TRUE(probed);
        EXPECT_TRUE(controller.IsCommandEnabled(kOmit)) << "computed again once the script stopped";

        // Without a script an answer is kept until it is flushed.
        constexpr uint32_t kNewRecord = 50157;
        EXPECT_TRUE(controller.IsCommandEnabled(kNewRecord));
        // Preview allows no new records, yet the change of mode alone does not drop the stored
        // answer. FlushCommandEnabled forgets the answer for the one command it is given, and the
        // next question is then computed for the present mode.
        ASSERT_FALSE(window.SetUserMode(View::kPreviewMode));
        EXPECT_TRUE(controller.IsCommandEnabled(kNewRecord)) << "cached";
        controller.FlushCommandEnabled(kNewRecord);
        EXPECT_FALSE(controller.IsCommandEnabled(kNewRecord)) << "no new records in preview";
        ASSERT_FALSE(window.SetUserMode(View::kBrowseMode));
    });
}

// Checks what the toolbar takes from resources and menus: labels and tooltips by command number,
// and three menus that the controller builds on request and the caller must destroy.
TEST(StatusAreaTest, LabelsTooltipsAndMenusOfTheToolbar)
{
    WithBrowseWindow(0.3, [](HeadlessApp&, TNDocWindow& window) {
        DocWindowStatusModel& status = *window.GetStatusModel();
        EXPECT_EQ(status.GetCommandLabel(50157).ToUTF8(), Res(738));
        EXPECT_EQ(status.GetCommandTooltip(50157).ToUTF8(), Res(739));
        EXPECT_FALSE(status.GetCommandLabel(1146).empty());
        EXPECT_TRUE(status.GetCommandTooltip(1146).empty()) << "a label without a tooltip";
        // A command with no entry gives an empty label and an empty tooltip, not an error, so a
        // caller can ask about any number and test the text.
        EXPECT_TRUE(status.GetCommandLabel(12345).empty());
        EXPECT_TRUE(status.GetCommandTooltip(12345).empty());

        // The find menu: find mode, a separator; the cloud menu may be empty.
        XMenu* find = window.GetStatusController()->CreateFindMenu();
        ASSERT_NE(find, nullptr);
        ASSERT_GE(find->GetItemCount(), 2);
        EXPECT_EQ(find->GetCommand(0), 49158u);
        find->Destroy();
        XMenu* cloud = window.GetStatusController()->CreateCloudMenu();
        // A menu with nothing in it is still an object: the pointer is not null, the count is 0,
        // and it has to be destroyed like the others.
        ASSERT_NE(cloud, nullptr);
        EXPECT_EQ(cloud->GetItemCount(), 0) << "no upload commands in this edition";
        cloud->Destroy();
        // The operators menu: one item per operator, none blank.
        XMenu* operators = DocWindowStatusController::BuildOperatorsMenu(10201);
        ASSERT_NE(operators, nullptr);
        // The operators are numbered without gaps from 2315 to 2335 with both ends included, hence
        // the added 1: 2335 - 2315 + 1 = 21 items.
        EXPECT_EQ(operators->GetItemCount(), 2335 - 2315 + 1);
        for (int i = 0; i < operators->GetItemCount(); ++i) {
            // Declared inside the loop so that it starts empty for each item; text left over from
            // the item before could otherwise hide a blank one.
            Vireo::unistring text;
            EXPECT_TRUE(operators->GetItemString(i, text) && !text.empty()) << i;
        }
        operators->Destroy();
    });
}


using Ids = std::vector<std::string>;
// The three space identifiers are copied into strings, so that they can be mixed with the item
// names in the expected lists below.
const std::string kSpace = NSToolbar::kSpaceItemIdentifier;
const std::string kFlexible = NSToolbar::kFlexibleSpaceItemIdentifier;
const std::string kSeparator = NSToolbar::kSeparatorItemIdentifier;

// Shortens the way to the toolbars, the toolbar row and the Cocoa status controller. It checks
// neither pointer and so needs a window whose Cocoa side has been built.
TNDocWindowControllerCocoa& Chrome(TNDocWindow& window)
{
    return *window.GetWindowController()->GetCocoaController();
}

// Updates the status area before it looks, so that a change of mode made just before has put its
// toolbar on the window. The reference is good for the toolbar installed now: after another change
// of mode the tests call this again and do not go on with the old one.
NSToolbar& Shown(TNDocWindow& window)
{
    window.UpdateStatusAreaAsNeeded();
    NSToolbar* toolbar = window.GetWindowController()->GetNativeWindowPtr()->toolbar();
    EXPECT_NE(toolbar, nullptr);
    return *toolbar;
}

// Compares the items of the browse, find and preview toolbars as whole lists. Order, spaces and
// identifiers all count, so moving one item in the product means changing the list here.
TEST(StatusAreaTest, EachModesToolbarHasItsDefaultAndAllowedItemsInOrder)
{
    WithBrowseWindow(0.3, [](HeadlessApp&, TNDocWindow& window) {
        NSToolbar& browse = Shown(window);
        EXPECT_EQ(browse.identifier(), "mainToolbar");
        EXPECT_EQ(browse.visibleItemIdentifiers(),
            (Ids { "RecordNavigationToolbarItemIdentifier", "ShowAllToolbarItemIdentifier", kSpace,
                "NewRecordToolbarItemIdentifier", "DeleteRecordToolbarItemIdentifier", kSpace,
                "FindDropdownToolbarItemIdentifier", "SortToolbarItemIdentifier", kFlexible,
                "QuickFindToolbarItemIdentifier" }));
        TNToolbarManager& manager = Chrome(window).browseToolbar()->toolbarManager();
        // The allowed items are what a user may add, a wider list than the default one. Duplicate
        // Record at place 7 and Saved Finds at place 17 are allowed here although neither is on
        // the browse toolbar by default.
        const Ids allowed = manager.toolbarAllowedItemIdentifiers(browse);
        ASSERT_EQ(allowed.size(), 21u);
        EXPECT_EQ(allowed[7], "DuplicateRecordToolbarItemIdentifier");
        EXPECT_EQ(allowed[17], "SavedFindToolbarItemIdentifier");
        EXPECT_EQ(Ids(allowed.end() - 3, allowed.end()), (Ids { kFlexible, kSeparator, kSpace }))
            << "spaces are allowed only through the allow calls";

        // Labels and tooltips are the commands'; the quick find has only a menu form.
        const auto& items = browse.items();
        // Places are counted from 0 and include the spaces: 0 is the record navigation, 1 Show
        // All, 2 a space and 3 New Record. The quick find is at 9 for the same reason.
        EXPECT_EQ(items[3]->label(), Res(738));
        EXPECT_EQ(items[3]->toolTip(), Res(739));
        EXPECT_EQ(items[3]->visibilityPriority(), 1095);
        EXPECT_TRUE(items[9]->label().empty());
        EXPECT_EQ(items[9]->menuFormTitle(), Res(779));
        EXPECT_EQ(browse.sizeMode(), NSToolbar::kSizeModeRegular) << "asked for small, shows regular";

        ASSERT_FALSE(window.SetUserMode(View::kFindMode));
        NSToolbar& find = Shown(window);
        EXPECT_EQ(find.identifier(), "findToolbar");
        EXPECT_EQ(find.visibleItemIdentifiers(),
            (Ids { "RequestNavigationToolbarItemIdentifier", kSpace, "NewRequestToolbarItemIdentifier",
                "DeleteRequestToolbarItemIdentifier", kSpace, "PerformFindToolbarItemIdentifier",
                "CancelFindToolbarItemIdentifier", kFlexible, "SavedFindToolbarItemIdentifier" }));
        // Cancel Find returns to browse mode.
        NSToolbarItem* cancel = find.items()[6].get();
        // Place 6 of the find toolbar is Cancel Find, after the two spaces at 1 and 4. Its action
        // is sent to its target by hand, which is what a click on the item comes down to.
        ASSERT_NE(cancel->target(), nullptr);
        EXPECT_TRUE(cancel->target()->performSelector(cancel->action()));
        EXPECT_EQ(window.GetUserMode(), View::kBrowseMode);

        ASSERT_FALSE(window.SetUserMode(View::kPreviewMode));
        NSToolbar& preview = Shown(window);
        EXPECT_EQ(preview.identifier(), "previewToolbar");
        EXPECT_EQ(preview.visibleItemIdentifiers(),
            (Ids { "PageNavigationIdentifier", "SaveAsExcelToolbarItemIdentifier", kSpace,
                "PrintToolbarItemIdentifier", "PageSetupToolbarItemIdentifier" }));
        ASSERT_FALSE(window.SetUserMode(View::kBrowseMode));
    });
}

// Looks at enabling from three sides: the controller's answer for a single item, the state of the
// items on the toolbar, and the previous and next segments of the record navigation.
TEST(StatusAreaTest, ToolbarItemsAreEnabledAsTheirCommandsAndMenuButtonsOnlyWithAMenu)
{
    WithBrowseWindow(0.3, [](HeadlessApp&, TNDocWindow& window) {
        TNDocWindowStatusController& controller = *Chrome(window).statusController();
        // These items are made on the spot and belong to no toolbar, so the controller has nothing
        // but the identifier to go by when it validates them.
        auto item = [](const char* identifier) { return NSMake<NSToolbarItem>(identifier); };
        EXPECT_TRUE(controller.validateToolbarItem(*item("NewRecordToolbarItemIdentifier")));
        EXPECT_FALSE(controller.validateToolbarItem(*item("UnknownToolbarItemIdentifier")));
        EXPECT_TRUE(controller.validateToolbarItem(*item("SavedFindToolbarItemIdentifier"))) << "a pop-up may open";
        EXPECT_TRUE(controller.validateToolbarItem(*item("ImportToolbarItemIdentifier")));
        EXPECT_TRUE(controller.validateToolbarItem(*item("ManageToolbarItemIdentifier")));
        // The expected value is asked from the command table and not written down, so the check
        // holds whichever way the table decides; what it demands is that the two agree.
        EXPECT_EQ(controller.validateToolbarItem(*item("DataViewerToolbarItemIdentifier")),
            AppCommandEnabled(&window, 49297, Scripted::No)) << "as the command table says";
        EXPECT_EQ(TNDocWindowStatusController::CommandOfAction("showOmittedRecords:"),
            TNDocWindowStatusController::CommandOfAction("findOmitted:"));

        // The shown items validate through the controller.
        NSToolbar& browse = Shown(window);
        // Stored enabling answers have to be dropped first. Only then are the items validated
        // again, each through the controller.
        window.GetStatusController()->CommandEnablingChanged();
        for (const auto& shown : browse.items())
            if (shown->itemIdentifier() == "NewRecordToolbarItemIdentifier") {
                EXPECT_TRUE(shown->isEnabled());
            }
        ASSERT_FALSE(window.GotoRecord(0));
        EXPECT_FALSE(controller.allowKey("allowPrevRecord")) << "on the first record";
        EXPECT_TRUE(controller.allowKey("allowNextRecord"));
        NSSegmentedControl* segments = Chrome(window).browseToolbar()->navigationSegmentedControl();
        // Both notices are sent: the first lets go of the stored answers, the second tells the
        // controls that the position has changed. On the first record, segment 0 (previous) must
        // then be off and segment 1 (next) on.
        window.GetStatusController()->CommandEnablingChanged();
        window.GetStatusModel()->NavigationPropertiesChanged();
        EXPECT_FALSE(segments->isEnabledForSegment(0));
        EXPECT_TRUE(segments->isEnabledForSegment(1));
        // Moving by segment 1 takes the cursor from 0 to 1. The field shows "2" for the same
        // record because it counts from 1.
        Chrome(window).browseToolbar()->navigate(1);
        EXPECT_EQ(window.GetCursor(), 1);
        EXPECT_EQ(Chrome(window).browseToolbar()->navigationField()->stringValue(), "2");
        // A click on the next segment goes through the control's own action.
        segments->setSelectedSegment(1);
        // Selecting a segment from code sends nothing; sending the control's own action to its own
        // target is what makes this equal to a click.
        ASSERT_TRUE(segments->sendAction(segments->action(), segments->target()));
        EXPECT_EQ(window.GetCursor(), 2);
    });
}

// Drags the knob with events sent through the application and records where the window stands
// after each one, so that moving the knob and moving the window can be told apart.
TEST(StatusAreaTest, TheRecordSliderFollowsThePointerAndMovesTheWindowWhenLetGo)
{
    WithBrowseWindow(0.3, [](HeadlessApp& app, TNDocWindow& window) {
        TNStatusToolbar& toolbar = *Chrome(window).browseToolbar();
        NSSlider& slider = *toolbar.navigationSlider();
        // The idle pass places the toolbar's views in the window. Until then the slider has no
        // window, and its points could not be turned into window coordinates.
        window.OnIdle(false);
        ASSERT_NE(slider.window(), nullptr);
        ASSERT_FALSE(window.GotoRecord(0));
        window.GetStatusModel()->NavigationPropertiesChanged();
        const int64_t records = Cocoa(window).maxNavIndex();
        ASSERT_GT(records, 10);
        // The slider's scale is the record number itself, from 1 up to the number of records, so
        // its value can be compared with a record number directly.
        EXPECT_EQ(slider.maxValue(), double(records));
        EXPECT_EQ(slider.doubleValue(), 1.0);
        EXPECT_TRUE(slider.isEnabled());

        // The knob's centre travels between the slider's two insets.
        auto at = [&](double share) {
            // A share of 0 falls 7 points in from the left end and a share of 1 falls 7 points in
            // from the right. On a slider 114 points wide, 0.5 gives 7 + 0.5 * 100 = 57, its
            // middle.
            const double x = 7 + share * (slider.bounds().size.width - 14);
            // A null view as the target of the conversion means the window's own coordinates,
            // which is what mouse events carry.
            return slider.convertPointToView({ x, slider.bounds().size.height / 2 }, nullptr);
        };
        const NSInteger number = slider.window()->windowNumber();
        std::vector<int64_t> held;
        // The handler takes the place of the one that was set, so it has to call the toolbar's
        // action itself. It then notes the cursor, which gives one entry for each event the slider
        // handles.
        toolbar.navigationView()->setSliderHandler([&] {
            toolbar.navigationSliderAction();
            held.push_back(window.GetCursor());
        });
        app.mouseDown(*slider.window(), at(0.25));
        app.inject(NSEvent::mouseEvent(NSEventTypeLeftMouseDragged, at(0.5), 0, 0, number, 1));
        app.mouseUp(*slider.window(), at(1));
        // The wait ends when the press, the drag and the release have each been handled, or after
        // the time allowed, in which case the expectation fails.
        EXPECT_TRUE(app.runUntil([&] { return held.size() == 3; }, 5));
        // The press at a quarter and the drag to the middle leave the cursor at 0. The release at
        // the right end moves it to the last record, which is records - 1 because the cursor
        // counts from 0.
        EXPECT_EQ(held, (std::vector<int64_t> { 0, 0, records - 1 })) << "the window moves only when let go";
        EXPECT_EQ(toolbar.navigationField()->stringValue(), std::to_string(records));
        EXPECT_FALSE(Cocoa(window).isTargetRecordBeingTracked());
        EXPECT_EQ(slider.doubleValue(), double(records));
        EXPECT_FALSE(toolbar.navigationSegmentedControl()->isEnabledForSegment(1)) << "at the last record";

        // Let go where it was pressed: the window stays.
        held.clear();
        app.mouseDown(*slider.window(), at(1));
        app.mouseUp(*slider.window(), at(1));
        // Two entries are enough here, since a press and a release at the same place have no drag
        // between them.
        EXPECT_TRUE(app.runUntil([&] { return held.size() == 2; }, 5));
        EXPECT_EQ(window.GetCursor(), records - 1);

        // Another record moves the knob.
        ASSERT_FALSE(window.GotoRecord(4));
        window.GetStatusModel()->NavigationPropertiesChanged();
        // Cursor 4 is the fifth record, hence 5.0. The knob follows the navigation notice sent
        // just before.
        EXPECT_EQ(slider.doubleValue(), 5.0);
    });
}

// Checks that each action opens a menu by watching the queue of answers, since nobody is there to
// see the menu itself.
TEST(StatusAreaTest, MenuButtonsPopUpTheirMenus)
{
    WithBrowseWindow(1, [](HeadlessApp& app, TNDocWindow& window) {
        TNDocWindowStatusController& controller = *Chrome(window).statusController();
        NSView* sender = Chrome(window).browseToolbar()->navigationView();
        // A pop-up shown takes the next scripted answer (tag 0 chooses
        // nothing); one that cannot show leaves it.
        struct Case {
            const char* action;
            bool shows;
        } cases[] = { { "import:", true }, { "displaySavedFindsMenu:", true }, { "displayFindMenu:", true },
            { "manage:", true }, { "displayLayoutsMenu:", true }, { "onOperatorInsert:", true } };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.action);
            // Each round starts with an empty queue and exactly one answer, so the count
            // afterwards says whether a menu took it: 0 if one was shown, 1 if not.
            NSModalAnswers::clear();
            NSModalAnswers::push({ 0, 0, nullptr });
            // The counter is read before the action because it keeps growing over the rounds; each
            // round may add just one to it.
            const int killed = controller.tooltipsKilled();
            ASSERT_TRUE(controller.performSelector(SEL(c.action), sender));
            EXPECT_EQ(NSModalAnswers::count(), c.shows ? 0u : 1u);
            EXPECT_EQ(controller.tooltipsKilled(), killed + 1) << "tooltips go first";
        }
        NSModalAnswers::clear();
        // The import menu holds what File > Import Records does; choosing
        // an item runs its command.
        XMenu* import = XMenu::Create(155);
        ASSERT_NE(import, nullptr);
        std::vector<unsigned> commands;
        for (int i = 0; i < import->GetItemCount(); ++i)
            commands.push_back(import->GetCommand(i));
        // The whole list is compared, so both a command too many and a changed order are noticed.
        // The manage menu is checked in the same way.
        EXPECT_EQ(commands, (std::vector<unsigned> { 50170, 50218, 50219, 50220 }));
        // The manage menu holds the managers built here.
        XMenu* manage = XMenu::Create(157);
        ASSERT_NE(manage, nullptr);
        commands.clear();
        for (int i = 0; i < manage->GetItemCount(); ++i)
            commands.push_back(manage->GetCommand(i));
        EXPECT_EQ(commands, (std::vector<unsigned> { 51187, 51222 }));
        manage->Destroy();

        // A click on the find toolbar's Saved Finds button opens its menu.
        ASSERT_FALSE(window.SetUserMode(View::kFindMode));
        // After the change of mode an idle pass is needed before the button can be clicked,
        // because it must have been placed in a window to receive the mouse.
        window.OnIdle(false);
        NSView* button = nullptr;
        for (const auto& shown : Shown(window).items())
            if (shown->itemIdentifier() == "SavedFindToolbarItemIdentifier")
                button = shown->view();
        ASSERT_NE(button, nullptr);
        ASSERT_NE(button->window(), nullptr) << "the button is placed on the toolbar";
        NSModalAnswers::push({ 0, 0, nullptr });
        const CGRect b = button->bounds();
        // The middle of the button is converted to window coordinates, so that the click finds the
        // button by its place, as a real one would.
        const CGPoint middle = button->convertPointToView({ b.size.width / 2, b.size.height / 2 }, nullptr);
        NSWindow& native = *button->window();
        app.mouseDown(native, middle);
        app.mouseUp(native, middle);
        // Showing the menu takes the one answer in the queue, so an empty queue is the sign that
        // the click arrived. What is left after a failure is cleared before it can answer another
        // menu.
        EXPECT_TRUE(app.runUntil([] { return NSModalAnswers::count() == 0; }, 0.1)) << "the menu was shown";
        NSModalAnswers::clear();
        ASSERT_FALSE(window.SetUserMode(View::kBrowseMode));
    });
}

// Asking for the last page makes preview lay out the pages up to it, which the Escape key may
// interrupt. The test runs it once with Escape waiting and once without.
TEST(StatusAreaTest, PaginatingAllOfPreviewStopsAtTheCancelKey)
{
    WithBrowseWindow(0.3, [](HeadlessApp& app, TNDocWindow& window) {
        DocWindowStatusModel& status = *window.GetStatusModel();
        ASSERT_FALSE(window.SetUserMode(View::kPreviewMode));
        ASSERT_FALSE(status.GetMaxNavIndexValid()) << "only the first page is laid out";
        // Escape waiting in the queue: the run to the last page stops at
        // once, on a page that exists, with the count still open.
        app.keyDown("\x1b", 53);
        // With true as its argument the call lays out pages to find the true maximum; the tests
        // that pass false ask for the number in browse mode, where no pages are needed. The
        // returned figure is provisional when the run was stopped, which GetMaxNavIndexValid then
        // tells.
        const int64_t stopped = status.GetMaxNavIndex(true);
        EXPECT_FALSE(status.GetMaxNavIndexValid());
        EXPECT_LE(stopped, 4);
        EXPECT_GE(status.GetCurrentNavIndex(), 1);
        // The current page must exist and lie below the figure returned, so a user who interrupts
        // the run can still go on to a further page.
        EXPECT_LT(status.GetCurrentNavIndex(), stopped);
        // Without it every page is laid out.
        const int64_t pages = status.GetMaxNavIndex(true);
        // The first run used up the Escape, so this one goes through to the end. The maximum is
        // then valid and equals the number of rows in the row set.
        EXPECT_TRUE(status.GetMaxNavIndexValid());
        EXPECT_EQ(pages, int64_t(window.GetRowSet()->GetRowCount()));
        ASSERT_FALSE(window.SetUserMode(View::kBrowseMode));
    });
}

// Follows a changed set of items into the user defaults and back, and shows what becomes of names
// that the toolbar does not know.
TEST(StatusAreaTest, ACustomisedToolbarComesBackAndUnknownItemsAreLeftOut)
{
    WithBrowseWindow(0.3, [](HeadlessApp&, TNDocWindow& window) {
        NSUserDefaults& defaults = NSUserDefaults::standardUserDefaults();
        NSToolbar& browse = Shown(window);
        const std::string key = browse.configurationKey();
        // The unknown name in the middle is left out and the two known ones close up in the order
        // given, which differs from the default order. That makes a restored set easy to tell from
        // the default one.
        browse.setItemIdentifiers({ "SortToolbarItemIdentifier", "NoSuchItem", "RecordNavigationToolbarItemIdentifier" });
        EXPECT_EQ(browse.visibleItemIdentifiers(),
            (Ids { "SortToolbarItemIdentifier", "RecordNavigationToolbarItemIdentifier" }));
        // A new toolbar of the mode (after a mode switch, or in a new window) reads it back.
        ASSERT_FALSE(window.SetUserMode(View::kFindMode));
        // Asking for the find toolbar makes the window really change toolbars. The browse toolbar
        // is then built anew and must take its items from the stored configuration.
        Shown(window);
        ASSERT_FALSE(window.SetUserMode(View::kBrowseMode));
        EXPECT_EQ(Shown(window).visibleItemIdentifiers(),
            (Ids { "SortToolbarItemIdentifier", "RecordNavigationToolbarItemIdentifier" }));

        // A stored configuration naming items this edition lacks loads the known ones.
        defaults.setStringForKey("Removed\nShowAllToolbarItemIdentifier\nAlsoGone\n", key);
        // The configuration is kept as one string with a line for each identifier. Of the three
        // lines written here one is known, so the toolbar comes back with that single item.
        ASSERT_FALSE(window.SetUserMode(View::kFindMode));
        Shown(window);
        ASSERT_FALSE(window.SetUserMode(View::kBrowseMode));
        EXPECT_EQ(Shown(window).visibleItemIdentifiers(), (Ids { "ShowAllToolbarItemIdentifier" }));
        // The user defaults are shared by the whole process. A configuration left there would give
        // later tests this set in place of the default one.
        defaults.removeObjectForKey(key);

        // No customising while the status area is locked and hidden.
        window.SetStateFlag(Vireo::TNWindowModel::kStateStatusLocked, true);
        // Customising is refused only when both conditions hold, locked and hidden. The test sets
        // them one after the other and then takes them back, so each is also seen without the
        // other or with neither.
        EXPECT_TRUE(Shown(window).allowsUserCustomization()) << "locked but shown";
        window.SetFlag(Vireo::TNWindowModel::kFlagStatusArea, false);
        EXPECT_FALSE(Shown(window).allowsUserCustomization());
        window.SetFlag(Vireo::TNWindowModel::kFlagStatusArea, true);
        window.SetStateFlag(Vireo::TNWindowModel::kStateStatusLocked, false);
        EXPECT_TRUE(Shown(window).allowsUserCustomization());
    });
}

// Repeats the check across a closed file, where no toolbar or window is left over and the stored
// configuration is the only way for the items to return.
TEST(StatusAreaTest, ACustomisedToolbarComesBackAfterTheFileIsClosedAndOpenedAgain)
{
    // The steps below are scheduled first and run inside app.Main, which does not return until the
    // application ends. horizonReached must be false at the end: the menu command of the last step
    // ended the run, not the time limit given here.
    HeadlessApp headless(60);
    ProgramShellApp app;
    tn::test::TempDir dir;
    BRWS_Install(false);
    const Ids customised { "SortToolbarItemIdentifier", kFlexible, "RecordNavigationToolbarItemIdentifier" };
    // Kept outside the step so that it can be looked at after the run. If the step never ran, or
    // failed before reading it, the key is empty and the last check reports it.
    std::string key;
    headless.at(0.2, [&] {
        TNDocWindow* window = OpenPraxis(dir);
        ASSERT_NE(window, nullptr);
        NSToolbar& browse = Shown(*window);
        // The key is read while the toolbar still exists, since it is needed for cleaning up after
        // the window has been closed.
        key = browse.configurationKey();
        browse.setItemIdentifiers(customised);
        CTNNovaApp::CloseWindow(*window);
        // The file must really be gone before it is opened again; with the window still there, the
        // toolbar that holds the changed items could simply turn up again.
        ASSERT_EQ(CTNNovaApp::TopDocumentWindow(false, true), nullptr) << "the file is closed";
        Vireo::DBError error;
        // The cast gives null both when nothing was opened and when the window is of another kind,
        // and the error code is then printed with the failure.
        auto* again = dynamic_cast<TNDocWindow*>(
            CTNNovaApp::OpenDatabaseWindow(dir / "Praxis.tnp12", error, u"Admin", u"", false, false));
        ASSERT_NE(again, nullptr) << error.Code();
        EXPECT_EQ(Shown(*again).visibleItemIdentifiers(), customised);
        NSUserDefaults::standardUserDefaults().removeObjectForKey(key);
    });
    headless.at(0.3, [&] { ChooseMenuItem(57665); });
    app.Main(0, nullptr);
    EXPECT_FALSE(headless.horizonReached());
    EXPECT_FALSE(key.empty());
}

// Customise Status Toolbar runs the toolbar's palette: an item added there
// shows on the toolbar and comes back after the file is opened again; the
// palette refuses what the toolbar does not allow or holds already, and
// Cancel keeps the toolbar as it was.
TEST(StatusAreaTest, CustomiseStatusToolbarAddsAnItemThatStaysAfterReopening)
{
    HeadlessApp headless(60);
    ProgramShellApp app;
    tn::test::TempDir dir;
    BRWS_Install(false);
    constexpr unsigned int kCustomise = 49322;
    const std::string kDuplicate = "DuplicateRecordToolbarItemIdentifier";
    std::string key;
    // Set on the last line of the step. A failed ASSERT leaves the step early and not the test, so
    // this mark shows after the run whether everything in it was reached.
    bool ran = false;
    headless.at(0.2, [&] {
        TNDocWindow* window = OpenPraxis(dir);
        ASSERT_NE(window, nullptr);
        NSToolbar& browse = Shown(*window);
        key = browse.configurationKey();
        // A copy of the items as they were, against which both the cancelled and the completed run
        // of the palette are measured.
        const Ids before = browse.visibleItemIdentifiers();
        ASSERT_TRUE(AppCommandEnabled(nullptr, kCustomise, Scripted::No));

        bool sawRunning = false;
        // The callback plays the user while the palette is open, and its result closes it: false
        // cancels, true keeps the changes. It has to be queued before the command that opens the
        // palette.
        NSToolbarCustomizationPalette::pushAnswer([&](NSToolbarCustomizationPalette& palette) {
            sawRunning = palette.toolbar().customizationPaletteIsRunning();
            EXPECT_EQ(palette.itemIdentifiers(), before);
            EXPECT_EQ(palette.labelOf(kDuplicate), "Duplicate");
            // The edits run in sequence on the palette's own list: an unknown item and a second
            // Sort are refused, a space goes in at 0 and out again, an index equal to the length
            // is refused as past the end, and Duplicate goes in at 1 and moves to 0. The result
            // differs from the start, so the cancel that follows has something to undo.
            EXPECT_FALSE(palette.insertItem("NoSuchItem", 0));
            EXPECT_FALSE(palette.insertItem("SortToolbarItemIdentifier", 0)) << "on the toolbar already";
            EXPECT_TRUE(palette.insertItem(kSpace, 0)) << "spaces repeat";
            EXPECT_TRUE(palette.removeItem(0));
            EXPECT_FALSE(palette.removeItem(palette.itemIdentifiers().size()));
            EXPECT_TRUE(palette.insertItem(kDuplicate, 1));
            EXPECT_TRUE(palette.moveItem(1, 0));
            return false;
        });
        ASSERT_TRUE(AppExecuteCommand(nullptr, kCustomise, Scripted::No, Confirm::Yes));
        EXPECT_TRUE(sawRunning);
        EXPECT_FALSE(Shown(*window).customizationPaletteIsRunning());
        EXPECT_EQ(Shown(*window).visibleItemIdentifiers(), before) << "cancelled";

        NSToolbarCustomizationPalette::pushAnswer([&](NSToolbarCustomizationPalette& palette) {
            // A successful insertion returns true, which at the same time serves as the answer
            // that keeps the change.
            return palette.insertItem(kDuplicate, 0);
        });
        ASSERT_TRUE(AppExecuteCommand(nullptr, kCustomise, Scripted::No, Confirm::Yes));
        Ids added = before;
        added.insert(added.begin(), kDuplicate);
        EXPECT_EQ(Shown(*window).visibleItemIdentifiers(), added);
        // The toolbar's row shows it at once.
        NSToolbarView* row = Chrome(*window).GetToolbarView();
        ASSERT_NE(row, nullptr);
        ASSERT_EQ(row->toolbar(), &Shown(*window));
        // An item that is in the list but not laid out would have no width, so a width above 0
        // shows that the row has made room for the new one.
        EXPECT_GT(row->rectOfItem(*Shown(*window).items().front()).size.width, 0);

        CTNNovaApp::CloseWindow(*window);
        Vireo::DBError error;
        auto* again = dynamic_cast<TNDocWindow*>(
            CTNNovaApp::OpenDatabaseWindow(dir / "Praxis.tnp12", error, u"Admin", u"", false, false));
        ASSERT_NE(again, nullptr) << error.Code();
        // The window opened again has a toolbar of its own, so Duplicate can have come back only
        // through the stored configuration.
        EXPECT_EQ(Shown(*again).visibleItemIdentifiers(), added);

        // Not in layout mode, which shows no status toolbar.
        ASSERT_FALSE(again->SetUserMode(View::kLayoutMode));
        // Asked while a window is open in layout mode, so the refusal comes from the mode and not
        // from the lack of a window. The same command was enabled at the start of this step in
        // browse mode.
        EXPECT_FALSE(AppCommandEnabled(nullptr, kCustomise, Scripted::No));
        NSUserDefaults::standardUserDefaults().removeObjectForKey(key);
        ran = true;
    });
    headless.at(0.3, [&] { ChooseMenuItem(57665); });
    app.Main(0, nullptr);
    EXPECT_FALSE(headless.horizonReached());
    EXPECT_TRUE(ran);
}

// The palette worked with the mouse as it is drawn: Sort dragged out of the
// row and Print dragged in stay after the file is opened again; Default Set
// brings the first set back. The command is enabled as the toolbar allows
// customising: also while the toolbar is hidden, not while it is hidden and locked.
TEST(StatusAreaTest, ThePaletteTakesSortOutPutsPrintInAndTheDefaultSetComesBack)
{
    HeadlessApp headless(60);
    ProgramShellApp app;
    tn::test::TempDir dir;
    BRWS_Install(false);
    constexpr unsigned int kCustomise = 49322;
    const std::string kSort = "SortToolbarItemIdentifier";
    const std::string kPrint = "PrintToolbarItemIdentifier";
    std::string key;
    bool ran = false;
    // Runs the palette through the command, working its view with the mouse.
    auto customise = [&](const std::function<void(NSToolbarPaletteView&)>& work) {
        // The callback holds references to locals of this call. They stay good because the command
        // runs the palette to its end before it returns.
        NSToolbarCustomizationPalette::pushAnswer([&](NSToolbarCustomizationPalette& palette) {
            auto view = NSMake<NSToolbarPaletteView>(palette);
            work(*view);
            const CGRect done = view->doneButtonRect();
            const CGPoint middle { done.origin.x + done.size.width / 2, done.origin.y + done.size.height / 2 };
            view->mouseDown(*NSEvent::mouseEvent(NSEventTypeLeftMouseDown, middle, 0, 0, 0, 1));
            view->mouseUp(*NSEvent::mouseEvent(NSEventTypeLeftMouseUp, middle, 0, 0, 0, 1));
            // The result is what the click on the Done button left in the view. If that click did
            // not finish the palette there is no value, and false counts as a cancel.
            return view->finished().value_or(false);
        });
        return AppExecuteCommand(nullptr, kCustomise, Scripted::No, Confirm::Yes);
    };
    // Presses in the middle of one rectangle and lets go at a point, in the view's own
    // coordinates. Given the middle of the same rectangle as its goal, it amounts to a click, and
    // the display modes are chosen that way below.
    auto drag = [](NSToolbarPaletteView& view, CGRect from, CGPoint to) {
        const CGPoint start { from.origin.x + from.size.width / 2, from.origin.y + from.size.height / 2 };
        view.mouseDown(*NSEvent::mouseEvent(NSEventTypeLeftMouseDown, start, 0, 0, 0, 1));
        view.mouseDragged(*NSEvent::mouseEvent(NSEventTypeLeftMouseDragged, to, 0, 0, 0, 1));
        view.mouseUp(*NSEvent::mouseEvent(NSEventTypeLeftMouseUp, to, 0, 0, 0, 1));
    };
    headless.at(0.2, [&] {
        TNDocWindow* window = OpenPraxis(dir);
        ASSERT_NE(window, nullptr);
        NSToolbar& browse = Shown(*window);
        key = browse.configurationKey();
        const Ids first = browse.visibleItemIdentifiers();
        // Sort must be there and Print must not, or taking the one out and putting the other in
        // would change nothing that could be checked.
        ASSERT_NE(std::find(first.begin(), first.end(), kSort), first.end());
        ASSERT_EQ(std::find(first.begin(), first.end(), kPrint), first.end());

        ASSERT_TRUE(customise([&](NSToolbarPaletteView& view) {
            const auto& items = view.palette().itemIdentifiers();
            // The palette works with places, so the place of Sort is looked up in its present
            // list. Dropping it at (5, 5), away from the row, takes it out.
            const size_t sort = size_t(std::find(items.begin(), items.end(), kSort) - items.begin());
            drag(view, view.rectOfShownItem(sort), { 5, 5 });
            // The first item's rectangle is asked for after Sort has gone, because rectangles
            // belong to places and may shift with each change. Letting go 2 points inside its left
            // edge puts Print before it, at place 0.
            const CGRect front = view.rectOfShownItem(0);
            drag(view, view.rectOfAllowedItem(kPrint), { front.origin.x + 2, front.origin.y + front.size.height / 2 });
            const CGRect textOnly = view.rectOfDisplayMode(NSToolbar::kDisplayModeLabelOnly);
            drag(view, textOnly, { textOnly.origin.x + textOnly.size.width / 2, textOnly.origin.y + textOnly.size.height / 2 });
        }));
        EXPECT_EQ(Shown(*window).displayMode(), NSUInteger(NSToolbar::kDisplayModeLabelOnly));
        // The expected set is worked out from the first one with the same two changes, Sort taken
        // away and Print put in front, so it does not depend on the other items.
        Ids customised = first;
        customised.erase(std::find(customised.begin(), customised.end(), kSort));
        customised.insert(customised.begin(), kPrint);
        EXPECT_EQ(Shown(*window).visibleItemIdentifiers(), customised);

        CTNNovaApp::CloseWindow(*window);
        Vireo::DBError error;
        auto* again = dynamic_cast<TNDocWindow*>(
            CTNNovaApp::OpenDatabaseWindow(dir / "Praxis.tnp12", error, u"Admin", u"", false, false));
        ASSERT_NE(again, nullptr) << error.Code();
        EXPECT_EQ(Shown(*again).visibleItemIdentifiers(), customised);
        EXPECT_EQ(Shown(*again).displayMode(), NSUInteger(NSToolbar::kDisplayModeLabelOnly)) << "the mode is kept too";

        // The display mode is set back by hand in the same run, separately from the click on
        // Default Set. Both the items and the mode are then as they were at first.
        ASSERT_TRUE(customise([&](NSToolbarPaletteView& view) {
            const CGRect both = view.rectOfDisplayMode(NSToolbar::kDisplayModeIconAndLabel);
            drag(view, both, { both.origin.x + both.size.width / 2, both.origin.y + both.size.height / 2 });
            const CGRect r = view.defaultSetButtonRect();
            const CGPoint middle { r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2 };
            view.mouseDown(*NSEvent::mouseEvent(NSEventTypeLeftMouseDown, middle, 0, 0, 0, 1));
            view.mouseUp(*NSEvent::mouseEvent(NSEventTypeLeftMouseUp, middle, 0, 0, 0, 1));
        }));
        EXPECT_EQ(Shown(*again).visibleItemIdentifiers(), first);
        EXPECT_EQ(Shown(*again).displayMode(), NSUInteger(NSToolbar::kDisplayModeIconAndLabel));

        // Hidden, the toolbar may still be customised; hidden and locked, not.
        again->SetStatusAreaVisible(false);
        again->UpdateStatusAreaAsNeeded();
        EXPECT_TRUE(AppCommandEnabled(nullptr, kCustomise, Scripted::No)) << "hidden";
        // The work given is empty, so the palette is opened and closed again with Done at once.
        // That is enough to bring the hidden status area back.
        ASSERT_TRUE(customise([](NSToolbarPaletteView&) {}));
        EXPECT_TRUE(again->IsStatusAreaVisible()) << "shown for customising";
        EXPECT_TRUE(Shown(*again).isVisible());
        again->SetStatusAreaVisible(false);
        again->UpdateStatusAreaAsNeeded();
        // Set only after the area has been hidden again, since locking alone does not take the
        // command away. It is undone in the reverse order, lock first and then visibility.
        again->SetStateFlag(Vireo::TNWindowModel::kStateStatusLocked, true);
        EXPECT_FALSE(AppCommandEnabled(nullptr, kCustomise, Scripted::No)) << "hidden and locked";
        again->SetStateFlag(Vireo::TNWindowModel::kStateStatusLocked, false);
        again->SetStatusAreaVisible(true);
        NSUserDefaults::standardUserDefaults().removeObjectForKey(key);
        // The display mode is stored under a key of its own, made from the toolbar's identifier,
        // so removing the items' configuration does not remove it.
        NSUserDefaults::standardUserDefaults().removeObjectForKey(NSToolbar::DisplayModeKey(Shown(*again).identifier()));
        ran = true;
    });
    headless.at(0.3, [&] { ChooseMenuItem(57665); });
    app.Main(0, nullptr);
    EXPECT_FALSE(headless.horizonReached());
    EXPECT_TRUE(ran);
}

// The toolbar row's own menu: a display mode lays the window out again, and
// Customise reaches the window's palette as the command does.
TEST(StatusAreaTest, TheToolbarsOwnMenuSetsTheDisplayModeAndCustomises)
{
    WithBrowseWindow(0.3, [](HeadlessApp&, TNDocWindow& window) {
        NSToolbar& browse = Shown(window);
        NSToolbarView& row = *Chrome(window).GetToolbarView();
        NSView* navigation = Chrome(window).browseToolbar()->navigationView();
        // The navigation view serves as a marker for the rest of the test: with icons it sits in
        // the row, and in the text-only mode it is taken out.
        ASSERT_EQ(navigation->superview(), &row);
        const CGRect b = row.bounds();
        const CGPoint middle = row.convertPointToView({ b.size.width / 2, b.size.height / 2 }, nullptr);
        auto rightClick = [&](NSInteger tag) {
            // The answer is made in place with only its response filled in, and the other members
            // keep their defaults. The response is the tag of the item to be chosen from the menu
            // that the right click opens.
            NSModalAnswers::push([&] {
                NSModalAnswer answer;
                answer.response = NSModalResponse(tag);
                return answer;
            }());
            row.rightMouseDown(*NSEvent::mouseEvent(NSEventTypeRightMouseDown, middle, 0, 0, row.window()->windowNumber(), 1));
        };
        rightClick(NSToolbar::kDisplayModeLabelOnly);
        EXPECT_EQ(browse.displayMode(), NSUInteger(NSToolbar::kDisplayModeLabelOnly));
        EXPECT_EQ(navigation->superview(), nullptr) << "the window's views were laid out again";
        rightClick(NSToolbar::kDisplayModeIconAndLabel);
        EXPECT_EQ(navigation->superview(), &row);

        bool sawRunning = false;
        NSToolbarCustomizationPalette::pushAnswer([&](NSToolbarCustomizationPalette& palette) {
            // Beyond running at all, the palette must belong to this very toolbar, which the
            // comparison of addresses settles. Returning false leaves the items as they are.
            sawRunning = palette.toolbar().customizationPaletteIsRunning() && &palette.toolbar() == &browse;
            return false;
        });
        // The menu item finds its way through the window to its controller, so both ends of that
        // way are checked first: the window knows this controller, and the controller responds to
        // the action.
        ASSERT_EQ(row.window()->windowController(), static_cast<NSWindowController*>(&Chrome(window)));
        ASSERT_TRUE(Chrome(window).respondsToSelector(SEL("runToolbarCustomizationPalette:"))) << "through the window";
        rightClick(NSToolbarView::kCustomiseTag);
        EXPECT_TRUE(sawRunning);
        // Nothing may be left in either queue. A palette answer still waiting would mean that the
        // palette never opened and would be taken by the next one that does.
        EXPECT_FALSE(NSToolbarCustomizationPalette::popAnswer().has_value());
        EXPECT_EQ(NSModalAnswers::count(), 0u);
        NSUserDefaults::standardUserDefaults().removeObjectForKey(NSToolbar::DisplayModeKey(browse.identifier()));
    });
}

// Shows the toolbar as text only, where each item is replaced by its menu form, and checks that
// the text does the work of the button it replaces.
TEST(StatusAreaTest, TheTextOnlyToolbarShowsMenuFormsAndLaysTheWindowOutAgain)
{
    WithBrowseWindow(0.3, [](HeadlessApp& app, TNDocWindow& window) {
        // The cast to a reference throws if the window shows another kind of toolbar, so the test
        // cannot go on with the wrong one.
        auto& browse = dynamic_cast<TNToolbar&>(Shown(window));
        const auto& items = browse.items();
        TNDocWindowStatusController* controller = Chrome(window).statusController();
        // An image item's form does what its button does; the quick find's only names it.
        NSMenuItem* newRecord = items[3]->menuFormRepresentation();
        ASSERT_NE(newRecord, nullptr);
        EXPECT_EQ(newRecord->title(), items[3]->label());
        EXPECT_EQ(newRecord->action(), SEL("newRecord:"));
        // The form has the same target and action as the button, so a click on the text and a
        // click on the picture take one path. The quick find's form has an empty action and does
        // nothing when chosen.
        EXPECT_EQ(newRecord->target(), controller);
        NSMenuItem* quickFind = items[9]->menuFormRepresentation();
        ASSERT_NE(quickFind, nullptr);
        EXPECT_EQ(quickFind->title(), Res(779));
        EXPECT_EQ(quickFind->action(), SEL());

        NSToolbarView& strip = *Chrome(window).GetToolbarView();
        NSView* navigation = Chrome(window).browseToolbar()->navigationView();
        ASSERT_EQ(navigation->superview(), &strip);
        browse.setDisplayMode(NSToolbar::kDisplayModeLabelOnly);
        EXPECT_EQ(navigation->superview(), nullptr) << "the window's views were laid out again";
        EXPECT_FALSE(window.HasFlag(TNDocWindow::kTransitionFlag)) << "the layout flag is let go";
        // A click on the text of New Record adds a record.
        const int64_t records = Cocoa(window).countOfAllRecords();
        // Measured after the change of display mode, because the text is laid out differently from
        // the icon. A width of 0 would mean that the item has no place to be clicked.
        const CGRect rect = strip.rectOfItem(*items[3]);
        ASSERT_GT(rect.size.width, 0);
        const CGPoint middle = strip.convertPointToView(
            { rect.origin.x + rect.size.width / 2, rect.origin.y + rect.size.height / 2 }, nullptr);
        app.mouseDown(*strip.window(), middle);
        app.mouseUp(*strip.window(), middle);
        // The click is sent through the application, which needs a moment to handle it before the
        // records are counted.
        app.runFor(0.01);
        EXPECT_EQ(Cocoa(window).countOfAllRecords(), records + 1);
        browse.setDisplayMode(NSToolbar::kDisplayModeDefault);
        EXPECT_EQ(navigation->superview(), &strip);
    });
}

// Collects what the controller does on its own account: it passes on the inspector's notices,
// repeats two keys on a timer, validates items for an open palette and puts off a command until
// later.
TEST(StatusAreaTest, TheControllersOwnKeysTimersAndDeferredCommand)
{
    WithBrowseWindow(2, [](HeadlessApp& app, TNDocWindow& window) {
        TNDocWindowStatusController& controller = *Chrome(window).statusController();
        // Two lists, because the keys repeated by the timer would otherwise mix with those that
        // come from the inspector and spoil the exact comparisons.
        std::vector<std::string> heard, polled;
        std::vector<int> tokens;
        for (const char* key : { "textFormattingToolbarActive", "objectInfoPalletteActive" })
            tokens.push_back(controller.addObserverForKeyPath(key, [&](const std::string& k) { heard.push_back(k); }));
        for (const char* key : { "allowRevertLayout", "allowSaveLayout" })
            tokens.push_back(controller.addObserverForKeyPath(key, [&](const std::string& k) { polled.push_back(k); }));

        // The inspector's notices reach the controller's own display keys.
        InspectorUI& inspector = InspectorUI::GetInstance();
        inspector.FirstSubject().Notify();
        EXPECT_EQ(heard, (Ids { "textFormattingToolbarActive" }));
        // Despite its name the action switches between the two states: the first call shows the
        // inspector and the second hides it.
        EXPECT_TRUE(controller.performSelector(SEL("setObjectInfoPalletteActive:")));
        EXPECT_TRUE(controller.objectInfoPalletteActive()) << "the toggle shows the inspector";
        EXPECT_TRUE(inspector.IsEnabled());
        EXPECT_TRUE(controller.performSelector(SEL("setObjectInfoPalletteActive:")));
        EXPECT_FALSE(controller.objectInfoPalletteActive()) << "and hides it again";
        const size_t registered = inspector.SecondSubject().RegistrationCount();
        {
            // A second status model registers with the inspector when it is made and must take its
            // registration back when the block ends. Otherwise the inspector would keep notifying
            // an object that no longer exists.
            DocWindowStatusModel another(window);
            EXPECT_EQ(inspector.SecondSubject().RegistrationCount(), registered + 1);
        }
        EXPECT_EQ(inspector.SecondSubject().RegistrationCount(), registered) << "no observer is left behind";

        // The layout watcher re-announces save and revert every 0.1 s until stopped.
        polled.clear();
        controller.startLayoutWatcher();
        app.runFor(0.25);
        // In 0.25 seconds the watcher fires at 0.1 and 0.2, and each time it announces both keys,
        // which makes four entries in a fixed order.
        EXPECT_EQ(polled, (Ids { "allowRevertLayout", "allowSaveLayout", "allowRevertLayout", "allowSaveLayout" }));
        ASSERT_FALSE(window.SetUserMode(View::kFindMode));
        Shown(window);
        EXPECT_FALSE(controller.isLayoutWatcherRunning()) << "a new toolbar stops it";
        ASSERT_FALSE(window.SetUserMode(View::kBrowseMode));

        // Any item validates while the palette is open.
        auto palette = NSMake<NSToolbar>("palette");
        // The same unknown item is validated twice, and the flag set in between is the only
        // difference. It is refused on a plain toolbar and accepted while its toolbar is being
        // customised.
        palette->insertItemWithItemIdentifier("UnknownToolbarItemIdentifier");
        NSToolbarItem& unknown = *palette->items()[0];
        EXPECT_FALSE(controller.validateToolbarItem(unknown));
        palette->setCustomizationPaletteIsRunning(true);
        EXPECT_TRUE(controller.validateToolbarItem(unknown));

        // The new-layout command waits for the event to be over.
        NSOperationQueue& queue = NSOperationQueue::mainQueue();
        ASSERT_EQ(queue.operationCount(), 0u);
        EXPECT_TRUE(controller.performSelector(SEL("newLayoutAnyMode:")));
        // Performing the action leaves one operation in the queue and does not run the command
        // yet. It runs when the application next gets its turn, which empties the queue.
        EXPECT_EQ(queue.operationCount(), 1u);
        app.runFor(0.01);
        EXPECT_EQ(queue.operationCount(), 0u);
        // The observers write into local lists, so each is removed before the callback returns.
        for (int token : tokens)
            controller.removeObserver(token);
    });
}

// The record number field takes the keys only when it is asked to, so the test tries each way of
// asking, the toolbar's method, the command and a click, and then types into it.
TEST(StatusAreaTest, TheNumberFieldTakesTheKeysThroughTheWindowsCommand)
{
    WithBrowseWindow(0.3, [](HeadlessApp& app, TNDocWindow& window) {
        Shown(window);
        window.OnIdle(false);
        TNXManagedFocusTextField& field = *Chrome(window).browseToolbar()->navigationField();
        ASSERT_NE(field.window(), nullptr);
        EXPECT_EQ(field.stringValue(), "1");
        // The window's command hands the field the keys once.
        Chrome(window).browseToolbar()->focusNavigationControl();
        ASSERT_EQ(field.window()->firstResponder(), &field);
        // The keys are taken away between the attempts. Otherwise a field that still had them from
        // before would look like one that had just received them.
        field.window()->makeFirstResponder(nullptr);
        Chrome(window).browseToolbar()->focusNavigationControl();
        EXPECT_EQ(field.window()->firstResponder(), &field);
        field.window()->makeFirstResponder(nullptr);
        EXPECT_TRUE(AppCommandEnabled(&window, 49323, Scripted::No));
        window.SetStatusAreaVisible(false);
        EXPECT_FALSE(AppCommandEnabled(&window, 49323, Scripted::No)) << "no toolbar shown to move to";
        window.SetStatusAreaVisible(true);
        EXPECT_TRUE(AppCommandEnabled(&window, 49323, Scripted::No));
        EXPECT_TRUE(Chrome(window).statusController()->performCommand(49323));
        EXPECT_EQ(field.window()->firstResponder(), &field) << "through the command";
        field.window()->makeFirstResponder(nullptr);
        // A click asks the window for it.
        const CGPoint middle = field.convertPointToView({ 10, field.bounds().size.height / 2 }, nullptr);
        // The event goes straight to the field, with its place given in window coordinates and the
        // number of the window it is in.
        field.mouseDown(*NSEvent::mouseEvent(NSEventTypeLeftMouseDown, middle, 0, 0, field.window()->windowNumber(), 1));
        ASSERT_EQ(field.window()->firstResponder(), &field);
        // Return goes to the typed record and the browse field keeps the keys.
        ASSERT_TRUE(field.insertText(u"3"));
        app.keyDown("\r", 36);
        app.runFor(0.01);
        // The typed 3 is the third record, so the cursor is 2. The field shows 3 and keeps the
        // keys, so another number could be typed at once.
        EXPECT_EQ(window.GetCursor(), 2);
        EXPECT_EQ(field.stringValue(), "3");
        EXPECT_EQ(field.window()->firstResponder(), &field);
        // Escape puts the shown number back.
        ASSERT_TRUE(field.insertText(u"9"));
        app.keyDown("\x1b", 53);
        app.runFor(0.01);
        // The 9 was typed but never confirmed, so Escape drops it: the field goes back to the
        // current record and the cursor has not moved.
        EXPECT_EQ(field.stringValue(), "3");
        EXPECT_EQ(window.GetCursor(), 2);
    });
}

// A flag on the layout decides whether the quick find control is enabled. The former flags are
// kept and written back whole, so the layout's other settings are the same after the test.
TEST(StatusAreaTest, ALayoutCanTakeQuickFindAway)
{
    WithBrowseWindow(0.3, [](HeadlessApp&, TNDocWindow& window) {
        DocWindowStatusModel& status = *window.GetStatusModel();
        const auto& layout = window.GetLayout();
        ASSERT_TRUE(layout);
        EXPECT_TRUE(status.IsQuickFindControlEnabled());
        const uint32_t flags = layout->GetEffectiveLayoutFlags();
        // The flag is added to those already in force and not written alone, which would clear the
        // rest.
        layout->SetLayoutFlags(flags | Vireo::TNLayout::kQuickFindDisabled, false);
        EXPECT_FALSE(status.IsQuickFindControlEnabled());
        layout->SetLayoutFlags(flags, false);
        EXPECT_TRUE(status.IsQuickFindControlEnabled());
    });
}

TEST(StatusAreaTest, QuickFindFromTheToolbarWithItsHistory)
{
    WithBrowseWindow(0.3, [](HeadlessApp&, TNDocWindow& window) {
        Shown(window);
        TNBrowseToolbar& toolbar = *Chrome(window).browseToolbar();
        DocWindowStatusModel& status = *window.GetStatusModel();
        // The history may hold finds from before, so it is emptied and the menu built again. What
        // remains is one item with the text for an empty history.
        status.ClearQuickFindHistory();
        toolbar.rebuildQuickFindHistoryMenu();
        NSMenu* menu = toolbar.searchField()->searchMenu();
        ASSERT_EQ(menu->numberOfItems(), 1);
        EXPECT_EQ(menu->itemAtIndex(0)->title(), Res(562));

        // Puts the text in the field and runs the action that the field itself would send, so the
        // find and its entry in the history both go the toolbar's way.
        auto find = [&](const std::string& text) {
            toolbar.searchField()->setStringValue(text);
            toolbar.quickFindControlAction();
        };
        find("Becker");
        EXPECT_EQ(window.GetRowSet()->GetRowCount(), 1);
        find("Hoffmann");
        find("Schulz");
        window.GetStatusModel()->QuickFindPropertiesChanged();
        // The menu is fetched again after the notice, because the one taken before belongs to the
        // empty history.
        menu = toolbar.searchField()->searchMenu();
        std::vector<std::string> titles;
        for (NSInteger i = 0; i < menu->numberOfItems(); ++i)
            titles.push_back(menu->itemAtIndex(i)->title());
        // The finds stand between a heading and a closing item, and the empty title is the
        // separator before the latter. Place 3 is therefore Becker, the oldest of the three.
        EXPECT_EQ(titles, (Ids { Res(563), "Schulz", "Hoffmann", "Becker", "", Res(564) })) << "newest first";

        // A history item finds its text, whatever the field shows.
        toolbar.searchField()->setStringValue("Wagner");
        NSMenuItem* becker = menu->itemAtIndex(3);
        ASSERT_TRUE(becker->target()->performSelector(becker->action(), becker));
        EXPECT_EQ(window.GetRowSet()->GetRowCount(), 1);
        EXPECT_EQ(status.GetQuickFindControlText(), u"Becker");

        // Spaces find nothing; Escape clears the field.
        const Vireo::RefCountedObjPtr<Vireo::TNRowSet> before = window.GetRowSet();
        find("   ");
        // The row set must be the same object, not just one with equal contents. Holding a
        // reference to the old one keeps it alive, so a new set cannot happen to get its address.
        EXPECT_EQ(window.GetRowSet().get(), before.get());
        toolbar.searchField()->setStringValue("Becker");
        toolbar.searchField()->doCommandBySelector(SEL("cancelOperation:"));
        EXPECT_EQ(toolbar.searchField()->stringValue(), "");
        EXPECT_TRUE(status.GetQuickFindControlText().empty());

        // Eleven different finds keep the last ten; each finds nothing and is given up.
        for (int i = 0; i < 11; ++i) {
            // None of these names exists, so each find puts up an alert. The answer clicks the
            // button with tag 2 in it and gives the find up.
            NSModalAnswers::push({ NSModalResponseStop, 0, [](NSWindow* w) {
                                      CocoaPerformClick(w->contentView()->viewWithTag(2));
                                  } });
            find("Name" + std::to_string(i));
        }
        EXPECT_EQ(NSModalAnswers::count(), 0u) << "each asked";
        EXPECT_EQ(status.GetCountOfQuickFindHistory(), 10);
        // The history counts from the oldest, the other way round from the menu. After Name0 to
        // Name10 the first has been pushed out, so place 0 holds Name1 and place 9 holds Name10.
        EXPECT_EQ(status.GetQuickFindHistoryAt(9), u"Name10");
        EXPECT_EQ(status.GetQuickFindHistoryAt(0), u"Name1");
    });
}

// The field as a person uses it: a click into it, keys, and Return, all
// through the window's events.
TEST(StatusAreaTest, TextTypedIntoTheQuickFindFieldIsFoundOnReturn)
{
    WithBrowseWindow(0.3, [](HeadlessApp&, TNDocWindow& window) {
        Shown(window);
        TNBrowseToolbar& toolbar = *Chrome(window).browseToolbar();
        TNXManagedFocusSearchField& field = *toolbar.searchField();
        DocWindowStatusModel& status = *window.GetStatusModel();
        NSWindow* native = field.window();
        ASSERT_NE(native, nullptr);
        // What the same text finds when the field is filled in directly.
        field.setStringValue("Ber");
        toolbar.quickFindControlAction();
        const int64_t found = status.GetCountOfFoundSet();
        // The text must find some records but not all of them. The check after Return could not
        // otherwise tell a find that ran from one that did not.
        ASSERT_GT(found, 0);
        ASSERT_LT(found, status.GetCountOfAllRecords());
        // The found set and the text are cleared again, so that whatever is found further down
        // comes from the typing and not from this first find.
        ASSERT_FALSE(window.GetDataEntryModel().ShowAllRecords());
        field.setStringValue("");
        ASSERT_FALSE(status.GetHasFoundSet());

        const CGRect b = field.bounds();
        const CGPoint at = field.convertPointToView({ b.size.width / 2, b.size.height / 2 }, nullptr);
        // The events go to NSApp, which hands them to the window and on to the view under the
        // pointer. That puts the field's own handling of the mouse to the test.
        for (NSEventType type : { NSEventTypeLeftMouseDown, NSEventTypeLeftMouseUp })
            NSApp->sendEvent(*NSEvent::mouseEvent(type, at, 0, 0, native->windowNumber(), 1));
        EXPECT_EQ(native->firstResponder(), &field) << "the click gives the field the keys";
        EXPECT_FALSE(status.GetHasFoundSet()) << "a click finds nothing";
        auto key = [&](const std::string& characters, unsigned short code) {
            // The characters are given twice, as typed and as they would be without modifier keys;
            // the false says that the key is not repeating.
            NSApp->sendEvent(*NSEvent::keyEvent(NSEventTypeKeyDown, {}, 0, 0, native->windowNumber(), characters,
                characters, false, code));
        };
        key("B", 11);
        key("e", 14);
        key("r", 15);
        EXPECT_EQ(field.stringValue(), "Ber");
        EXPECT_FALSE(status.GetHasFoundSet()) << "typing alone finds nothing";
        key("\r", 36);
        EXPECT_TRUE(status.GetHasFoundSet());
        // Compared with the count from the direct find, so the test does not need to know how many
        // records match.
        EXPECT_EQ(status.GetCountOfFoundSet(), found);
        EXPECT_EQ(status.GetQuickFindControlText(), u"Ber");
    });
}

TEST(StatusAreaTest, TheWheelOverTheNavigationChangesRecordsInFormViewOnly)
{
    WithBrowseWindow(0.3, [](HeadlessApp&, TNDocWindow& window) {
        Shown(window);
        TNBrowseToolbar& toolbar = *Chrome(window).browseToolbar();
        ASSERT_FALSE(window.GotoRecord(0));
        auto scroll = [&](double dy) {
            // Only the vertical movement is given. A negative one goes to the next record and a
            // positive one back, and the view's handler is called directly, so the pointer's place
            // plays no part.
            auto event = NSEvent::scrollEvent({ 10, 10 }, 0, 0, 0, 0, dy);
            toolbar.navigationView()->scrollWheel(*event);
        };
        scroll(-1);
        EXPECT_EQ(window.GetCursor(), 1);
        scroll(1);
        EXPECT_EQ(window.GetCursor(), 0);
        ASSERT_FALSE(window.SetViewStyle(View::kListView));
        scroll(-1);
        EXPECT_EQ(window.GetCursor(), 0) << "a list scrolls; it does not change records";
        ASSERT_FALSE(window.SetViewStyle(View::kFormView));
    });
}


// The dialog gets the size by reference but may write to it only when a valid number is confirmed.
// The test answers it twice, once with a number too large and once with a good one.
TEST(StatusAreaTest, ACustomFontSizeOutOfRangeKeepsTheDialogOpenAndTheCallersSize)
{
    WithBrowseWindow(0.3, [](HeadlessApp&, TNDocWindow&) {
        int size = 12;
        std::u16string message;
        bool stillOpen = false;
        // Does what the user would do in the open dialog: checks the number shown, types another
        // and presses OK. The expected "12" holds in both runs only because the refused first run
        // leaves the caller's size alone.
        auto typeAndOK = [](NSWindow* w, const char* text) {
            auto* controller = NSDynamicCast<TNCustomFontSizeControllerMac>(w->windowController());
            EXPECT_NE(controller, nullptr);
            EXPECT_EQ(controller->sizeField()->stringValue(), "12") << "the caller's size";
            controller->sizeField()->setStringValue(text);
            controller->performSelector(SEL("OnOK:"), nullptr);
            return controller;
        };
        // Two answers are queued in the order they are needed. The first is for the dialog, and
        // while its callback presses OK the range alert opens and takes the second.
        NSModalAnswers::push({ 2, 0, [&](NSWindow* w) {
                                 TNCustomFontSizeControllerMac* controller = typeAndOK(w, "2000");
                                 message = controller->lastMessage();
                                 // Looked at after OK has been refused, while the dialog's own run
                                 // is still going on. Once DoModal has returned, the window would
                                 // no longer tell.
                                 stillOpen = w->isVisible();
                             } });
        NSModalAnswers::push({ NSAlertFirstButtonReturn, 0, nullptr }); // the range alert
        EXPECT_NE(CustomFontSizeUI::Create(size)->DoModal(), 1);
        EXPECT_TRUE(stillOpen);
        EXPECT_EQ(Vireo::unistring(message).ToUTF8(), "Please enter a value between 1 and 1638.");
        EXPECT_EQ(size, 12);
        EXPECT_EQ(NSModalAnswers::count(), 0u) << "the alert was shown";

        // 24 lies within 1 to 1638, so no alert comes up and one answer is enough. DoModal returns
        // 1 and the caller's size changes from 12 to 24.
        NSModalAnswers::push({ 1, 0, [&](NSWindow* w) { typeAndOK(w, "24"); } });
        EXPECT_EQ(CustomFontSizeUI::Create(size)->DoModal(), 1);
        EXPECT_EQ(size, 24);
        NSModalAnswers::clear();
    });
}

// The layout toolbar is built from a table of tools, and the test reads the same table, so a tool
// added there is covered here without a change. The second half follows the current tool to the
// button that is down.
TEST(StatusAreaTest, TheLayoutToolbarFollowsTheToolCommandsAndShowsTheCurrentTool)
{
    WithBrowseWindow(0.3, [](HeadlessApp&, TNDocWindow& window) {
        ASSERT_FALSE(window.SetUserMode(View::kLayoutMode));
        NSToolbar& layout = Shown(window);
        EXPECT_EQ(layout.identifier(), "layoutToolbar");
        Ids tools;
        for (const TNLayoutToolbar::Tool& tool : TNLayoutToolbar::kTools)
            tools.push_back(tool.identifier);
        EXPECT_EQ(layout.visibleItemIdentifiers(), tools);

        // Each button is enabled exactly as its tool command.
        window.GetStatusController()->CommandEnablingChanged();
        // The return type is written out because the two returns differ, an item pointer and
        // nullptr, and the compiler could not settle on one type by itself.
        auto button = [&layout](const std::string& identifier) -> NSToolbarItem* {
            for (const auto& item : layout.items())
                if (item->itemIdentifier() == identifier)
                    return item.get();
            return nullptr;
        };
        for (const TNLayoutToolbar::Tool& tool : TNLayoutToolbar::kTools) {
            SCOPED_TRACE(tool.identifier);
            NSToolbarItem* item = button(tool.identifier);
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item->isEnabled(), AppCommandEnabled(&window, tool.command, Scripted::No));
            EXPECT_EQ(item->label(), Res(tool.label));
        }
        EXPECT_TRUE(button("PointerToolToolbarItemIdentifier")->isEnabled());
        EXPECT_FALSE(button("ChartToolToolbarItemIdentifier")->isEnabled()) << "no chart tool yet";

        // The current tool's button is down; choosing another moves it.
        auto down = [&button](const char* identifier) {
            // Each tool is a segmented control, and down means that its segment 0 is selected. An
            // item whose view is some other control counts as not down.
            auto* control = NSDynamicCast<NSSegmentedControl>(button(identifier)->view());
            return control && control->selectedSegment() == 0;
        };
        EXPECT_TRUE(down("PointerToolToolbarItemIdentifier"));
        EXPECT_FALSE(down("FieldToolToolbarItemIdentifier"));
        NSToolbarItem* field = button("FieldToolToolbarItemIdentifier");
        ASSERT_NE(field->target(), nullptr);
        EXPECT_TRUE(field->target()->performSelector(field->action()));
        // The expected tool is worked out from the command, and the status model must report the
        // same one as the control manager, so the two cannot drift apart.
        EXPECT_EQ(window.GetControlMgr().GetCurrentTool(), ControlMgr::ToolOfCommand(51247));
        EXPECT_EQ(window.GetStatusModel()->GetCurrentTool(), window.GetControlMgr().GetCurrentTool());
        EXPECT_TRUE(down("FieldToolToolbarItemIdentifier"));
        EXPECT_FALSE(down("PointerToolToolbarItemIdentifier"));
        // A click on the button that is down keeps it down.
        auto* control = NSDynamicCast<NSSegmentedControl>(field->view());
        ASSERT_NE(control, nullptr);
        control->setSelectedSegment(0);
        // A click on a button that is already down could release it and leave no tool shown. The
        // action must keep the segment selected.
        ASSERT_TRUE(control->sendAction(control->action(), control->target()));
        EXPECT_TRUE(down("FieldToolToolbarItemIdentifier"));
        // Escape-like changes from elsewhere show too.
        window.GetControlMgr().SetCurrentTool(ControlMgr::kPointerTool);
        EXPECT_TRUE(down("PointerToolToolbarItemIdentifier"));
        EXPECT_FALSE(down("FieldToolToolbarItemIdentifier"));

        ASSERT_FALSE(window.SetUserMode(View::kBrowseMode));
        EXPECT_EQ(Shown(window).identifier(), "mainToolbar");
        // The layout toolbar belongs to layout mode. After the return to browse mode the accessor
        // gives null, so its result should be used only in that mode.
        EXPECT_EQ(Chrome(window).layoutToolbar(), nullptr);
    });
}

TEST(StatusAreaTest, TheDeviceGuideMenuMarksTheShownGuidesAndItsCommandsSwitchThem)
{
    WithBrowseWindow(0.3, [](HeadlessApp&, TNDocWindow& window) {
        XRegistry registry;
        // Writes the three preferences that the guides are read from. A width and height of -1
        // stand for no custom size. Since the values are stored and not held by the window, the
        // test writes them back to 0 and -1 at the end.
        auto write = [&registry](uint32_t state, int32_t width, int32_t height) {
            ASSERT_TRUE(registry.Write(u"Preferences", u"DGGuideState", state));
            ASSERT_TRUE(registry.Write(u"Preferences", u"DGCustomWidth", width));
            ASSERT_TRUE(registry.Write(u"Preferences", u"DGCustomHeight", height));
        };
        // Collects the checked commands in the order of the menu, not of their numbers, which is
        // why 51404 comes before 51392 in the expected list.
        auto marked = [](XMenu& menu) {
            std::vector<unsigned> ids;
            for (int i = 0; i < menu.GetItemCount(); ++i)
                if (menu.GetMark(short(i)) == kMarkCheck)
                    ids.push_back(menu.GetCommand(i));
            return ids;
        };
        DocWindowStatusController& controller = *window.GetStatusController();

        // Without a custom size the menu has no custom item.
        write(0x80000000 | 0x40000000, -1, -1);
        XMenu* menu = controller.CreateDeviceGuideMenu();
        ASSERT_NE(menu, nullptr);
        // The list of commands answers -1 for a command it does not hold, so this says that the
        // custom item is absent and not merely unchecked.
        EXPECT_EQ(menu->GetCommandList().Find(51401), -1);
        EXPECT_EQ(marked(*menu), (std::vector<unsigned> { 51404, 51392 }));
        menu->Destroy();

        // A custom size is appended as its own item, marked by its bit.
        write(0x00000001 | 0x00400000, 1024, 700);
        menu = controller.CreateDeviceGuideMenu();
        ASSERT_NE(menu, nullptr);
        const int custom = menu->GetCommandList().Find(51401);
        // The custom item is added after all the others, so its place is the item count less 1.
        // Its title is made from the stored width and height.
        ASSERT_EQ(custom, menu->GetItemCount() - 1);
        Vireo::unistring text;
        ASSERT_TRUE(menu->GetItemString(custom, text));
        EXPECT_EQ(text.ToUTF8(), "1024 x 700");
        EXPECT_EQ(marked(*menu), (std::vector<unsigned> { 51422, 51401 })) << "guides off: none shown, bits kept";
        menu->Destroy();

        // In layout mode the commands switch guides over the layout.
        write(0, -1, -1);
        // Layout mode is entered with the state at 0, so the layer starts without guides and the
        // steps below count from nothing.
        ASSERT_FALSE(window.SetUserMode(View::kLayoutMode));
        window.OnIdle(false);
        SelectionViewManager* selection = window.GetSelectionViewManager();
        ASSERT_NE(selection, nullptr);
        IView* layer = selection->GetDeviceGuideLayer();
        ASSERT_NE(layer, nullptr);
        ASSERT_NE(layer->GetParent(), nullptr) << "the layer lies over the layout";
        EXPECT_FALSE(AppCommandEnabled(&window, 51401, Scripted::No)) << "no custom size stored";
        struct Step {
            unsigned command;
            size_t guides;
        } steps[] = { { 51393, 0 }, { 51404, 1 }, { 51422, 2 }, { 51393, 1 }, { 51404, 0 } };
        // The steps build on one another, because each command changes the stored state that the
        // next one starts from. Rearranging them would change the expected counts.
        for (const Step& step : steps) {
            SCOPED_TRACE(step.command);
            ASSERT_TRUE(AppCommandEnabled(&window, step.command, Scripted::No));
            ASSERT_TRUE(AppExecuteCommand(&window, step.command, Scripted::No, Confirm::Yes));
            EXPECT_EQ(layer->GetChildren().size(), step.guides);
        }
        EXPECT_FALSE(DeviceGuideManager::ShowDeviceGuides());
        // The overall switch and the mark of a single guide are stored apart. A guide can keep its
        // mark while nothing is drawn, so both must be asked before one is taken to be visible.
        EXPECT_TRUE(DeviceGuideManager::ShowDeviceGuide(51422)) << "the bit stays while guides are off";

        // Chosen from the pop-up under the status area's button.
        NSModalAnswers::clear();
        NSModalAnswers::push({ NSModalResponse(51404), 0, nullptr });
        TNDocWindowStatusController& cocoa = *Chrome(window).statusController();
        // The response queued above is the command number of the item to choose, so the pop-up
        // both takes the answer and runs that command. That switches the guides on again.
        ASSERT_TRUE(cocoa.performSelector(SEL("displayDeviceGuideMenu:"), Chrome(window).layoutToolbar()->navigationView()));
        EXPECT_EQ(NSModalAnswers::count(), 0u);
        EXPECT_TRUE(DeviceGuideManager::ShowDeviceGuides());
        EXPECT_EQ(layer->GetChildren().size(), 1u);
        NSModalAnswers::clear();
        write(0, -1, -1);
        ASSERT_FALSE(window.SetUserMode(View::kBrowseMode));
        EXPECT_FALSE(AppCommandEnabled(&window, 51404, Scripted::No)) << "only in layout mode";
    });
}

// Drags from the field button into the layout three times: back onto the button, into the layout
// with the dialog cancelled, and into the layout with a field chosen. Only the last may add an
// object and an undo step.
TEST(StatusAreaTest, TheLayoutStatusAreasFieldButtonPlacesAFieldWhereThePointerIsLetGo)
{
    WithBrowseWindow(3, [](HeadlessApp& app, TNDocWindow& window) {
        ASSERT_FALSE(window.SetUserMode(View::kLayoutMode));
        // The idle pass puts the strip of layout mode in the window. Without it the button would
        // have no window to take the mouse in.
        window.OnIdle(false);
        window.GetStatusController()->CommandEnablingChanged();
        TNStatusViewBaseCocoa* strip = Chrome(window).GetOuterStatusView()->currentStatusView();
        ASSERT_NE(strip, nullptr);
        auto* button = NSDynamicCast<NSButton>(strip->outlet(TNStatusViewBaseCocoa::kInsertButtonTag));
        ASSERT_NE(button, nullptr);
        ASSERT_NE(button->window(), nullptr);
        EXPECT_TRUE(button->isEnabled());
        NSWindow& native = *button->window();
        const CGRect b = button->bounds();
        const CGPoint onButton = button->convertPointToView({ b.size.width / 2, b.size.height / 2 }, nullptr);
        TNDocWindowTopLevelView& root = *Chrome(window).getTopLevelCocoaView();
        // A point a third of the way across and half way down the top-level view, in window
        // coordinates. The test takes it to lie over the layout, and the final comparison of
        // places depends on that.
        const CGPoint inLayout = root.convertPointToView({ root.bounds().size.width / 3, root.bounds().size.height / 2 }, nullptr);
        auto count = [&window] { return window.GetLayout()->GetObjectStore().Count(); };
        const size_t objects = count();
        const size_t steps = window.GetCommandManager().UndoCount();
        // The press and the release go to the window, with a drag half way between them so that
        // the movement is seen as one. The short run at the end gives the application time to
        // handle them, including the dialog that the release may open.
        auto drag = [&](CGPoint to) {
            app.mouseDown(native, onButton);
            const CGPoint middle { (onButton.x + to.x) / 2, (onButton.y + to.y) / 2 };
            app.inject(NSEvent::mouseEvent(NSEventTypeLeftMouseDragged, middle, 0, 0, native.windowNumber(), 1));
            app.mouseUp(native, to);
            app.runFor(0.1);
        };

        // Let go over the button: nothing, no undo step.
        NSModalAnswers::clear();
        // The release is on the button itself, so no dialog is expected and no answer is queued.
        // The object count and the undo count must both stay as they were.
        drag(onButton);
        EXPECT_EQ(count(), objects);
        EXPECT_EQ(window.GetCommandManager().UndoCount(), steps);
        // Over the layout with Specify Field cancelled: nothing stays.
        NSModalAnswers::push({ NSModalResponseCancel, 0, {} });
        drag(inLayout);
        EXPECT_EQ(NSModalAnswers::count(), 0u) << "Specify Field ran";
        EXPECT_EQ(count(), objects);
        // The field is first put down and then asked about, so a cancel has to take it back
        // without leaving an undo step that would do nothing.
        EXPECT_EQ(window.GetCommandManager().UndoCount(), steps);

        // A field chosen: it lies where the pointer was let go, one undo step.
        std::set<Vireo::LayoutObject::Key> before;
        // The keys of the objects already there are noted, so that the new one can be recognised
        // by its key wherever the store has put it.
        for (size_t i = 0; i < count(); ++i)
            before.insert(window.GetLayout()->GetObjectStore().GetObjectAt(i).GetKey());
        // The callback chooses the row "Phone" in the dialog's list and then clicks its control 1,
        // so the field is picked in the way a user would pick it.
        NSModalAnswers::push({ NSModalResponseStop, 0, [](NSWindow* w) {
                                  ASSERT_NE(w, nullptr);
                                  tn::test::DialogPickRow(*w, CSpecifyFieldDialog::kFieldList, "Phone");
                                  CocoaPerformClick(tn::test::DialogControl(*w, 1));
                              } });
        drag(inLayout);
        EXPECT_EQ(NSModalAnswers::count(), 0u);
        EXPECT_EQ(window.GetCommandManager().UndoCount(), steps + 1);
        const Vireo::FieldLayoutObject* field = nullptr;
        const Vireo::LayoutObjectStore& store = window.GetLayout()->GetObjectStore();
        // Looks for an object whose key was not there before and which is a field. If nothing
        // fits, the pointer stays null and the next check ends the test.
        for (size_t i = 0; i < store.Count(); ++i)
            if (!before.count(store.GetObjectAt(i).GetKey()))
                if (auto* added = dynamic_cast<const Vireo::FieldLayoutObject*>(&store.GetObjectAt(i)))
                    field = added;
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->GetFieldName(), Vireo::unistring(u"Patients::Phone"));
        IView* layoutView = window.GetLayoutViewController()->GetView();
        // The point of release is in window coordinates and the field's bounds are in those of the
        // layout. It is converted by way of the top-level view into the layout view before the two
        // are compared.
        const Vireo::CoordPoint at = layoutView->ConvertPointFromView(root.backEnd()->LocationInView(inLayout), root.backEnd());
        const Vireo::XRect& r = field->GetBounds();
        // The edges count as inside, so a field whose corner lies exactly at the pointer passes.
        // The numbers are printed on failure because they show how far off the place was.
        EXPECT_TRUE(r.left <= at.x && at.x <= r.right && r.top <= at.y && at.y <= r.bottom)
            << r.left << "," << r.top << " " << r.right << "," << r.bottom << " at " << at.x << "," << at.y;
        NSModalAnswers::clear();
        ASSERT_FALSE(window.SetUserMode(View::kBrowseMode));
    });
}

}
