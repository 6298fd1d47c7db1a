// Manage Value Lists and Edit Value List over a copy of the primary file:
// what the buttons do, that OK stores every change and Cancel none, and the
// value-list pop-up that opens the dialog.
#include "AdminSession.h"
#include "DialogControls.h"
#include "HeadlessApp.h"
#include "TempDir.h"

#include "schema/ValueListDefinePopup.h"
#include "framework/CocoaBridge.h"
#include "framework/XDialog.h"
#include "framework/XMenu.h"
#include "dialogs/CRequestNewNameDlog.h"
#include "schema/CManageDataSourcesDlog.h"
#include "schema/DefineValueListDlog.h"
#include "schema/EditValueListDlog.h"
#include "schema/SpecifyFieldBasedValueList.h"
#include "schema/TNValueListListData.h"

#include "AppKit/NSButton.h"
#include "AppKit/NSEvent.h"
#include "AppKit/NSModalAnswers.h"
#include "AppKit/NSPopUpButton.h"
#include "AppKit/NSTableView.h"
#include "AppKit/NSTextField.h"
#include "Stratum/DBFileReference.h"
#include "Stratum/DBSchema.h"
#include "Stratum/DBTableAliasCatalog.h"
#include "Stratum/DBValueList.h"
#include "Trellis/DBValueListIter.h"
#include "Trellis/TNFileUser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using tn::test::DialogControl;
using tn::test::DialogListRows;
using tn::test::DialogPickRow;
using D = DefineValueListDlog;
using E = EditValueListDlog;
using Lists = std::map<std::string, std::string>;

// Each test works on its own copy of the primary file in a temporary directory and drives the
// dialogs through answers queued in NSModalAnswers. An answer must be queued before the click or
// DoModal call that starts the modal run it serves; one for a nested dialog or alert is queued
// inside the outer dialog's action. Results are mostly judged by comparing a map of list names to
// values with the one taken at the start.
class ValueListDialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The queue is shared by the whole process, so an answer left by an earlier test would be
        // taken by this test's first modal run.
        NSModalAnswers::clear();
        std::filesystem::copy_file(TN_PRIMARY_FILE, Path());
        Open();
        // Read after Open because Stored goes through the open file. Tests copy this map and
        // change the copy into what they expect to find.
        before = Stored();
    }
    void TearDown() override
    {
        // Counted before the queue is cleared. An answer still there means that a dialog or alert
        // the test expected did not appear.
        EXPECT_EQ(NSModalAnswers::count(), 0u) << "every scripted answer was taken";
        NSModalAnswers::clear();
        Close();
    }
    std::filesystem::path Path() const { return dir / "Praxis.tnp12"; }
    // A failed ASSERT here returns from Open alone, not from the test or SetUp that called it.
    void Open() { ASSERT_FALSE(session.OpenFileUser(file, { Path() })); }
    void Close()
    {
        // The check lets Close run when no file is open, and the pointer is reset so that TearDown
        // does not close the same file user twice.
        if (file)
            session.CloseFileUser(file);
        file = nullptr;
    }
    Vireo::DBSchema& Schema() { return file->GetSchema(); }
    Vireo::DBValueListCatalog& Catalog() { return Schema().GetValueListCatalog(); }
    // Looked up afresh at each call, so it can be used again after the file was closed and
    // reopened.
    Vireo::HBAbstractKey Key(const char16_t* name) { return Catalog().FindByName(name); }
    // Every value list of the file with its values, as the file holds them.
    Lists Stored()
    {
        Lists lists;
        // The order of iteration does not matter for the result, as the map sorts by name.
        auto it = Catalog().MakeIterator(Vireo::DBCatalog::kByCreation);
        Vireo::HBAbstractKey key;
        while (it->Next(key)) {
            Vireo::DBValueList list(Schema(), key);
            Vireo::unistring text;
            EXPECT_FALSE(list.GetCustomListData(text));
            // The name is the map key, so two lists of one name would leave a single entry. Row
            // counts compared with before.size() therefore rely on unique names. Values within a
            // list are separated by a carriage return.
            lists[list.GetName().ToUTF8()] = text.ToUTF8();
        }
        return lists;
    }
    Lists StoredAfterReopening()
    {
        // Reading through a newly opened file user shows what was stored, not just what the
        // earlier one held in its schema.
        Close();
        Open();
        return Stored();
    }

    // The next modal run is worked by the action.
    static void Answer(std::function<void(NSWindow&)> action)
    {
        // The action is copied into the queued answer because it runs later, after Answer has
        // returned. Anything it captures by reference must still be alive at that modal run.
        NSModalAnswers::push({ NSModalResponseStop, 0, [action](NSWindow* w) {
                                  if (w)
                                      action(*w);
                              } });
    }
    // The button is the response the alert's modal run returns; no action is needed, since nothing
    // in the alert is worked first.
    static void AnswerAlert(NSModalResponse button) { NSModalAnswers::push({ button, 0, {} }); }
    // A click that opens a dialog returns once that modal run has ended, so the next statement
    // already sees its effects. In these dialogs tag 1 is OK and tag 2 is Cancel.
    static void Click(NSWindow& w, NSInteger tag) { CocoaPerformClick(DialogControl(w, tag)); }
    // The tag must belong to an NSControl of the window, as the result of the cast is used
    // unchecked. Text, Type and IsDefault ask the same for their own control types.
    static bool Enabled(NSWindow& w, NSInteger tag) { return NSDynamicCast<NSControl>(DialogControl(w, tag))->isEnabled(); }
    static bool IsDefault(NSWindow& w, NSInteger tag)
    {
        // AppKit draws and treats the button whose key equivalent is Return as the default one.
        return NSDynamicCast<NSButton>(DialogControl(w, tag))->keyEquivalent() == "\r";
    }
    static std::string Text(NSWindow& w, NSInteger tag)
    {
        return NSDynamicCast<NSTextField>(DialogControl(w, tag))->stringValue();
    }
    static void Type(NSWindow& w, NSInteger tag, const std::string& text)
    {
        NSDynamicCast<NSTextField>(DialogControl(w, tag))->setStringValue(text);
    }
    // Works on the Manage Value Lists window only, because the tag of its list is fixed here.
    static NSTableView& Table(NSWindow& w) { return *NSDynamicCast<NSTableView>(DialogControl(w, D::kList)); }
    // Selects the rows of the names, in addition to each other.
    static void SelectRows(NSWindow& w, const std::vector<std::string>& names)
    {
        // An empty index set that does not extend the selection clears it, so an empty vector of
        // names ends with nothing selected.
        Table(w).selectRowIndexes(NSIndexSet(), false);
        for (const std::string& name : names) {
            const std::vector<std::string> rows = DialogListRows(w, D::kList);
            const auto it = std::find(rows.begin(), rows.end(), name);
            ASSERT_NE(it, rows.end()) << name;
            // Passing true adds the row to those already selected; false would leave only the last
            // name selected.
            Table(w).selectRowIndexes(NSIndexSet { NSInteger(it - rows.begin()) }, true);
        }
    }
    // The Edit Value List dialog of the next modal run: the name it shows,
    // then the name and values typed before the button.
    static void AnswerEdit(std::string* shown, const std::string& name, const std::string& values,
        NSInteger button = 1)
    {
        // Captured by value because the arguments are gone when the dialog runs. Only the pointer
        // shown is copied, so the string it points to must outlive the modal run.
        Answer([=](NSWindow& w) {
            if (shown)
                *shown = Text(w, E::kNameEdit);
            // An empty name leaves the one the dialog proposes or already shows. The values have
            // no such exception: an empty string clears them.
            if (!name.empty())
                Type(w, E::kNameEdit, name);
            Type(w, E::kValuesEdit, values);
            Click(w, button);
        });
    }
    // Runs Manage Value Lists; its answer works the window and ends with
    // the button.
    long RunManage(const std::function<void(NSWindow&)>& work, NSInteger button,
        Vireo::HBAbstractKey preselect = Vireo::KNull, Vireo::HBAbstractKey* result = nullptr)
    {
        // Capturing by reference is enough here, as DoModal below takes this answer before
        // RunManage returns. The button is clicked after the work, so an alert that this click
        // raises must be queued as the last step of the work.
        Answer([&](NSWindow& w) {
            work(w);
            Click(w, button);
        });
        D dialog(Catalog(), nullptr, preselect);
        // The value returned tells how the dialog ended: the tests expect 1 after OK and 2 after
        // Cancel.
        const long answer = dialog.DoModal();
        // Read while the dialog object still exists, and after Cancel as well as after OK.
        if (result)
            *result = dialog.GetSelectionResult();
        return answer;
    }

    // Members are destroyed in reverse order: the file pointer goes before the session, the
    // session before the directory that holds the files, and the application last.
    tn::test::HeadlessApp app;
    tn::test::TempDir dir;
    tn::test::AdminSession session;
    Vireo::DBFileUserPtr file;
    Lists before;
};

TEST_F(ValueListDialogsTest, ListsMadeEditedCopiedAndDeletedAreStoredByOK)
{
    // The steps below edit Methods and delete Carriers, so both must be in the primary file for
    // the expected map to mean anything.
    ASSERT_EQ(before.count("Methods"), 1u);
    ASSERT_EQ(before.count("Carriers"), 1u);
    std::string shown;
    ASSERT_EQ(RunManage(
                  [&](NSWindow& w) {
                      EXPECT_EQ(DialogListRows(w, D::kList).size(), before.size());
                      EXPECT_EQ(Text(w, D::kCount), std::to_string(before.size()) + " value lists");
                      // The blanks around the name are there to be trimmed: the row is picked and
                      // the list is stored as "Session Types".
                      AnswerEdit(&shown, "  Session Types ", "Assessment\rTreatment\rFollow-up");
                      Click(w, D::kNew);
                      DialogPickRow(w, D::kList, "Session Types");
                      // No answer is queued, since "Session Types Copy" fits the length limit and
                      // the copy is made without asking.
                      Click(w, D::kDuplicate);
                      DialogPickRow(w, D::kList, "Methods");
                      AnswerEdit(nullptr, "", "Individual\rGroup");
                      Click(w, D::kEdit);
                      DialogPickRow(w, D::kList, "Carriers");
                      Click(w, D::kDelete);
                      // One list made, one copied and one deleted give a net gain of one. With six
                      // lists at the start the text reads "7 value lists", and this is before OK
                      // has stored anything.
                      EXPECT_EQ(Text(w, D::kCount), std::to_string(before.size() + 1) + " value lists");
                  },
                  1),
        1);
    EXPECT_EQ(shown, "New Value List");
    Lists expected = before;
    expected["Session Types"] = "Assessment\rTreatment\rFollow-up";
    // The copy takes over the values as well as the name with " Copy" added.
    expected["Session Types Copy"] = expected["Session Types"];
    expected["Methods"] = "Individual\rGroup";
    expected.erase("Carriers");
    EXPECT_EQ(StoredAfterReopening(), expected);
}

// A list whose name is at the length limit has no room for " Copy": the
// user is asked for the copy's name, offered the name that does not fit,
// and the copy is stored under the name typed.
TEST_F(ValueListDialogsTest, ACopyOfAListNamedAtTheLimitTakesTheNameTyped)
{
    // With the five characters of " Copy" the proposed name would have 105, so Duplicate has to
    // ask.
    const std::string longest(100, 'M');
    std::string offered;
    ASSERT_EQ(RunManage(
                  [&](NSWindow& w) {
                      AnswerEdit(nullptr, longest, "One\rTwo");
                      Click(w, D::kNew);
                      DialogPickRow(w, D::kList, longest);
                      // Queued after the answer for New was taken and before Duplicate is clicked,
                      // so it goes to the name request.
                      Answer([&](NSWindow& n) {
                          offered = Text(n, CRequestNewNameDlog::kNameEdit);
                          Type(n, CRequestNewNameDlog::kNameEdit, "Short Copy");
                          Click(n, 1);
                      });
                      Click(w, D::kDuplicate);
                  },
                  1),
        1);
    // The whole name that does not fit is offered, not a shortened one.
    EXPECT_EQ(offered, longest + " Copy");
    Lists expected = before;
    expected[longest] = "One\rTwo";
    expected["Short Copy"] = "One\rTwo";
    EXPECT_EQ(StoredAfterReopening(), expected);
}

TEST_F(ValueListDialogsTest, CancelKeepsTheFileAsItWasUnlessTheUserKeepsTheDialogOpen)
{
    ASSERT_EQ(RunManage(
                  [&](NSWindow& w) {
                      // One list is added and one deleted, so that Cancel has both kinds of change
                      // to undo.
                      AnswerEdit(nullptr, "Rooms", "Room 1\rRoom 2");
                      Click(w, D::kNew);
                      DialogPickRow(w, D::kList, "Methods");
                      Click(w, D::kDelete);
                      // The first Cancel is taken back at the question.
                      AnswerAlert(NSAlertSecondButtonReturn);
                      // The second alert button keeps the dialog open, so this click returns with
                      // the window still in its modal run and the changes still listed.
                      Click(w, 2);
                      EXPECT_TRUE(w.isVisible()) << "still open";
                      const std::vector<std::string> rows = DialogListRows(w, D::kList);
                      EXPECT_NE(std::find(rows.begin(), rows.end(), "Rooms"), rows.end());
                      // Meant for the Cancel that RunManage clicks after this action. The first
                      // button confirms it and the changes are dropped.
                      AnswerAlert(NSAlertFirstButtonReturn);
                  },
                  2),
        2);
    // Checked twice: the catalog in memory must be back to its old state, and so must the file
    // when read again.
    EXPECT_EQ(Stored(), before);
    EXPECT_EQ(StoredAfterReopening(), before);
    // Without a change Cancel asks nothing.
    EXPECT_EQ(RunManage([](NSWindow&) {}, 2), 2);
}

TEST_F(ValueListDialogsTest, TheEditDialogRefusesABadNameAndItsCancelLeavesNoNewList)
{
    // An empty typed name means that the proposed one is left as it is. The name only labels the
    // case, except that "cancelled" is also compared below.
    struct Case {
        const char* name;
        std::string typed;
        bool refused; // an alert, the dialog stays open and is cancelled
        const char* stored; // the name of the new list, null: none
    } cases[] = {
        { "the proposed name", "", false, "New Value List" },
        { "a taken name", "Methods", true, nullptr },
        { "no name", " ", true, nullptr },
        { "cancelled", "Kept", true, nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken anew for each case, because the first one leaves "New Value List" in the file for
        // those that follow.
        const Lists start = Stored();
        ASSERT_EQ(RunManage(
                      [&](NSWindow& w) {
                          Answer([&](NSWindow& e) {
                              if (!c.typed.empty())
                                  Type(e, E::kNameEdit, c.typed);
                              // The "cancelled" case shares the refused flag but raises no alert.
                              // An answer queued for it would stay in the queue and fail TearDown.
                              if (c.refused && std::string(c.name) != "cancelled") {
                                  AnswerAlert(NSAlertFirstButtonReturn);
                                  Click(e, 1);
                                  EXPECT_TRUE(e.isVisible());
                              }
                              // After a refusal the dialog is still running, so it takes a second
                              // click, on Cancel, to end it.
                              Click(e, c.refused ? 2 : 1);
                          });
                          // Manage Value Lists is then closed with OK in each case, so a new list
                          // wrongly kept after the inner Cancel would be stored and show up in the
                          // comparison.
                          Click(w, D::kNew);
                      },
                      1),
            1);
        Lists expected = start;
        if (c.stored)
            expected[c.stored] = "";
        EXPECT_EQ(Stored(), expected);
    }
    // The next new list is numbered past the taken names.
    ASSERT_FALSE(Catalog().Open());
    // The first case stored "New Value List" and number 2 is made here directly in the catalog,
    // between Open and Commit. The first free proposal is then "New Value List 3".
    Vireo::HBAbstractKey taken;
    ASSERT_FALSE(Catalog().CreateMember(u"New Value List 2", taken));
    ASSERT_FALSE(Catalog().Commit());
    std::string shown;
    RunManage(
        [&](NSWindow& w) {
            AnswerEdit(&shown, "", "");
            Click(w, D::kNew);
        },
        1);
    EXPECT_EQ(shown, "New Value List 3");
}

TEST_F(ValueListDialogsTest, TheButtonsFollowTheSelection)
{
    RunManage(
        [&](NSWindow& w) {
            struct Case {
                const char* name;
                std::vector<std::string> rows;
                // The flag remove stands for Delete and Duplicate together, which both need at
                // least one row, while Edit needs exactly one.
                bool edit, remove;
                // Return goes to New with nothing selected, to Edit with one row and to OK with
                // two.
                int defaultButton;
            } cases[] = {
                { "none", {}, false, false, D::kNew },
                { "one", { "Methods" }, true, true, D::kEdit },
                { "two", { "Methods", "Carriers" }, false, true, 1 },
            };
            for (const Case& c : cases) {
                SCOPED_TRACE(c.name);
                // SelectRows clears the selection first, so a case does not depend on the one
                // before it.
                SelectRows(w, c.rows);
                EXPECT_EQ(Enabled(w, D::kEdit), c.edit);
                EXPECT_EQ(Enabled(w, D::kDelete), c.remove);
                EXPECT_EQ(Enabled(w, D::kDuplicate), c.remove);
                EXPECT_TRUE(IsDefault(w, c.defaultButton));
            }
        },
        2);
}

TEST_F(ValueListDialogsTest, TheSelectionIsHandedBackOnOKAndOnCancel)
{
    const Vireo::HBAbstractKey methods = Key(u"Methods"), carriers = Key(u"Carriers");
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        NSInteger button;
        Vireo::HBAbstractKey result;
    } cases[] = {
        { "the preselected list", {}, 1, methods },
        { "another on Cancel", { "Carriers" }, 2, carriers },
        { "two", { "Carriers", "Methods" }, 1, Vireo::KNull },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts as a value that no case expects, so a result that was never written cannot pass
        // for KNull.
        Vireo::HBAbstractKey result = Vireo::KUnknown;
        RunManage(
            [&](NSWindow& w) {
                // Calling SelectRows with no names would clear the preselected row, which the
                // first case needs.
                if (!c.rows.empty())
                    SelectRows(w, c.rows);
            },
            c.button, methods, &result);
        EXPECT_EQ(result, c.result);
    }
}

// Chooses the pop-up's item of that title.
void ChooseTitle(NSWindow& w, NSInteger tag, const std::string& title)
{
    auto* popup = NSDynamicCast<NSPopUpButton>(DialogControl(w, tag));
    ASSERT_NE(popup, nullptr);
    // The title only has to begin with the text given, and the first such item is taken.
    // "Therapists" therefore also matches an item that has more text after that name.
    for (NSInteger i = 0; i < popup->numberOfItems(); ++i)
        if (popup->itemAtIndex(i)->title.rfind(title, 0) == 0) {
            popup->selectItemAtIndex(i);
            // Selecting an item in code does not send the pop-up's action; the click does, and the
            // dialog reacts to it.
            popup->performClick(popup);
            return;
        }
    ADD_FAILURE() << title;
}

// Methods made a list of the therapists' ids shown with their names: the
// field dialog opens from the field source, its check boxes keep sorting
// and showing consistent, a field that has no index is refused, Cancel
// keeps the custom values, and browse mode reads the values it names.
TEST_F(ValueListDialogsTest, AListOfFieldValuesIsSetUpInTheFieldDialog)
{
    using F = SpecifyFieldBasedValueList;
    Vireo::DBTableAliasCatalog aliases(*file);
    const auto checked = [](NSWindow& w, NSInteger tag) { return NSDynamicCast<NSButton>(DialogControl(w, tag))->state() != 0; };
    // Runs Edit Value List on Methods and ends it with OK after the work, even where only the
    // inner field dialog was cancelled.
    const auto edit = [&](const std::function<void(NSWindow&)>& work) {
        Answer([&](NSWindow& w) {
            work(w);
            Click(w, 1);
        });
        Vireo::DBValueList list(Schema(), Key(u"Methods"));
        E dialog(list, &aliases);
        dialog.DoModal();
        // The dialog may leave the catalog open for changes; they are committed only in that case.
        if (Catalog().IsOpen()) {
            ASSERT_FALSE(Catalog().Commit());
        }
    };
    // Cancelled: the list keeps its custom values.
    edit([&](NSWindow& w) {
        // Choosing the field source opens the field dialog at once, so its answer has to be queued
        // before the radio button is clicked.
        Answer([&](NSWindow& f) { Click(f, 2); });
        Click(w, E::kFieldRadio);
        // With the inner dialog cancelled the choice falls back to custom values and their text
        // can be edited again.
        EXPECT_TRUE(checked(w, E::kCustomRadio));
        EXPECT_TRUE(Enabled(w, E::kValuesEdit));
    });
    EXPECT_EQ(Vireo::DBValueList(Schema(), Key(u"Methods")).GetType(), Vireo::DBValueList::kCustomValues);

    edit([&](NSWindow& w) {
        EXPECT_TRUE(Enabled(w, E::kExternalRadio)) << "lists of other files are offered";
        Answer([&](NSWindow& f) {
            EXPECT_FALSE(Enabled(f, 1)) << "no field yet";
            ChooseTitle(f, F::kFirstTable, "Appointments");
            DialogPickRow(f, F::kFirstList, "TotalUnits");
            // The summary field can be picked, and it is OK that refuses it. The alert's answer
            // must therefore be waiting before that click.
            AnswerAlert(NSAlertFirstButtonReturn);
            Click(f, 1);
            EXPECT_TRUE(f.isVisible()) << "a summary has no index";
            ChooseTitle(f, F::kFirstTable, "Therapists");
            DialogPickRow(f, F::kFirstList, "Id");
            Click(f, F::kUseSecond);
            DialogPickRow(f, F::kSecondList, "Name");
            // Showing only the second field also moves the sorting to it. Turning the second field
            // off then has to undo both, which the two checks after the next click confirm.
            Click(f, F::kOnlySecond);
            EXPECT_TRUE(checked(f, F::kSortBySecond)) << "sorted by what is shown";
            Click(f, F::kUseSecond);
            EXPECT_TRUE(checked(f, F::kSortByFirst));
            EXPECT_FALSE(checked(f, F::kOnlySecond));
            // The second field is turned on again and picked anew, but "only second" stays off.
            // That is why the label read at the end holds both fields.
            Click(f, F::kUseSecond);
            DialogPickRow(f, F::kSecondList, "Name");
            Click(f, F::kResort);
            Click(f, 1);
        });
        Click(w, E::kFieldRadio);
        EXPECT_TRUE(checked(w, E::kFieldRadio));
        EXPECT_FALSE(Enabled(w, E::kValuesEdit));
        EXPECT_EQ(Text(w, E::kFieldsText), "Values from “Therapists::Id”, shown with “Therapists::Name”");
    });
    // Reopened so that type, fields and sorting are read from the file and not from the list the
    // dialog changed.
    Close();
    Open();
    const Vireo::DBValueList methods(Schema(), Key(u"Methods"));
    EXPECT_EQ(methods.GetType(), Vireo::DBValueList::kFieldValues);
    EXPECT_EQ(methods.GetPrimaryField().GetName(Schema()).ToUTF8(), "Therapists::Id");
    EXPECT_EQ(methods.GetSecondaryField().GetName(Schema()).ToUTF8(), "Therapists::Name");
    // No option remains set, although several boxes were ticked and cleared on the way.
    EXPECT_EQ(methods.GetOptions(), 0);
    EXPECT_EQ(methods.GetSortSpec().size(), 1u);
    // The alias catalog at the top was made for the file user that is now closed, so the reopened
    // one gets its own.
    Vireo::DBTableAliasCatalog reopened(*file);
    const TNValueListListData rows(Catalog(), &reopened, nullptr);
    EXPECT_EQ(rows.GetTypeText(Key(u"Methods")).ToUTF8(), "From field");
    EXPECT_EQ(rows.GetOptionsText(Key(u"Methods")).ToUTF8(), "Values of “Therapists::Id”, shown with “Therapists::Name”");
    std::unique_ptr<Vireo::DBValueListIter> iter;
    ASSERT_FALSE(Vireo::DBValueListIter::FromValueList(*file, u"Methods", 0, 0, iter));
    ASSERT_EQ(iter->GetCount(), 4u);
    // The item is the value of the first field alone, and the label joins both: "1" from Id and
    // "Petra Lange" from Name give "1 Petra Lange".
    EXPECT_EQ(iter->GetItem(0).ToUTF8(), "1");
    EXPECT_EQ(iter->GetLabel(0).ToUTF8(), "1 Petra Lange");
    EXPECT_FALSE(iter->IsEditable()) << "field values are not edited from a field";
}

// The pop-up 1020 of the number dialog as a value-list pop-up.
class PopupDialog : public XDialog {
public:
    // The class for control 1020 is registered in the constructor, so it is known before
    // CreateDialog builds the controls.
    PopupDialog() : XDialog(1498, nullptr, nullptr) { AddCtlDynamic(1020, MAC_RUNTIME_CLASS(ValueListDefinePopup)); }
    ValueListDefinePopup* PopUp() { return MAC_DYNAMIC_DOWNCAST(ValueListDefinePopup, GetDlgItem(1020)); }
};

TEST_F(ValueListDialogsTest, ThePopUpsDefineItemOpensManageValueLists)
{
    PopupDialog dialog;
    ASSERT_EQ(dialog.CreateDialog(), 1);
    ValueListDefinePopup* popup = dialog.PopUp();
    ASSERT_NE(popup, nullptr);
    popup->SetCatalog(&Catalog(), true);
    XMenu& menu = *popup->GetMenu();
    const int count = menu.GetItemCount();
    Vireo::unistring text;
    // GetItemString counts from zero. With six lists the menu has eight items: the lists at 0 to
    // 5, the separator at 6 and the manage item at 7.
    ASSERT_TRUE(menu.GetItemString(count - 1, text));
    EXPECT_EQ(text.ToUTF8(), "Manage Value Lists…");
    ASSERT_TRUE(menu.GetItemString(count - 2, text));
    EXPECT_EQ(text.ToUTF8(), "-");
    EXPECT_EQ(count - 2, int(before.size()));

    const Vireo::HBAbstractKey methods = Key(u"Methods");
    struct Case {
        const char* name;
        NSInteger button;
        const char* selected;
    } cases[] = {
        { "OK selects the chosen list", 1, "Carriers" },
        { "Cancel selects the list before", 2, "Methods" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Selected again for each case, as the first one leaves Carriers selected.
        popup->SetSelectByKey(methods);
        // Menu selections count from one, unlike GetItemString, so the item count itself is the
        // last item.
        popup->SetMenuSelection(short(menu.GetItemCount()));
        ASSERT_TRUE(popup->IsDefineSelected());
        Answer([&](NSWindow& w) {
            ASSERT_GE(Table(w).selectedRow(), 0);
            EXPECT_EQ(DialogListRows(w, D::kList)[size_t(Table(w).selectedRow())], "Methods") << "preselected";
            DialogPickRow(w, D::kList, "Carriers");
            Click(w, c.button);
        });
        // The key passed is the selection from before the manage item was chosen. After Cancel the
        // pop-up goes back to it, although Carriers was picked in the dialog.
        popup->OnMenuChanged(methods);
        Vireo::HBAbstractKey key;
        ASSERT_TRUE(popup->GetSelectedKey(key));
        EXPECT_EQ(key, Key(Vireo::unistring::FromUTF8(c.selected).c_str()));
    }
    dialog.DestroyWindow();
}

}

namespace {

TEST_F(ValueListDialogsTest, DeletingSelectsTheNextRowAndDuplicatesFollowTheLastSelectedInCustomOrder)
{
    RunManage(
        [&](NSWindow& w) {
            const auto rows = [&w] { return DialogListRows(w, D::kList); };
            // Gives the text of the selected row, or an empty string when no row is selected.
            const auto selected = [&w, &rows] {
                const NSInteger row = Table(w).selectedRow();
                return row < 0 ? std::string() : rows()[size_t(row)];
            };
            // Creation order: Carriers, Methods, Transfer Status, Paid, Service Codes, Therapists.
            std::vector<std::string> start = rows();
            // Two rows are deleted and two more are needed to duplicate. With exactly four, the
            // second deletion removes row 1 and start[2] moves up into its place.
            ASSERT_GE(start.size(), 4u);
            DialogPickRow(w, D::kList, start.back());
            Click(w, D::kDelete);
            EXPECT_EQ(selected(), start[start.size() - 2]) << "the new last row";
            DialogPickRow(w, D::kList, start[1]);
            Click(w, D::kDelete);
            EXPECT_EQ(selected(), start[2]) << "the row that took its place";

            // Shown in the custom order, the copies of the first two rows
            // come right after the second, before the third.
            auto* viewBy = NSDynamicCast<NSPopUpButton>(DialogControl(w, D::kViewBy));
            // Item 3 is the custom order. The click after it is needed because selecting the item
            // in code does not reorder the list.
            viewBy->selectItemAtIndex(3);
            CocoaPerformClick(viewBy);
            const std::vector<std::string> shown = rows();
            ASSERT_EQ(shown.size(), start.size() - 2);
            SelectRows(w, { shown[0], shown[1] });
            Click(w, D::kDuplicate);
            std::vector<std::string> expected = shown;
            // Rows a, b, c, d become a, b, a Copy, b Copy, c, d. Both copies follow the last
            // selected row, in the order of their originals, rather than each following its own.
            expected.insert(expected.begin() + 2, { shown[0] + " Copy", shown[1] + " Copy" });
            EXPECT_EQ(rows(), expected);
            EXPECT_EQ(Table(w).selectedRowIndexes(), (NSIndexSet { 2, 3 })) << "the copies are selected";

            // A double click edits a row only while Edit is enabled.
            SelectRows(w, { shown[0], shown[1] });
            // Two rows are selected here, so Edit is disabled, and no answer is queued because no
            // dialog is expected.
            Table(w).clickRowColumn(0, 0, 2);
            EXPECT_EQ(NSModalAnswers::count(), 0u);
            // The empty name keeps the list's own, so only its values change to "Cash".
            AnswerEdit(nullptr, "", "Cash");
            Table(w).clickRowColumn(0, 0, 2);
            EXPECT_EQ(NSModalAnswers::count(), 0u) << "the double click opened Edit Value List";
        },
        1);
    const Lists stored = StoredAfterReopening();
    // Two lists deleted and two copied leave the number as it was.
    EXPECT_EQ(stored.size(), before.size());
    EXPECT_EQ(stored.count("Carriers Copy"), 1u);
    EXPECT_EQ(stored.at("Carriers"), "Cash") << "edited by the double click";
}

}

namespace {

// A second copy of the primary file that the test's file references as
// "Praxis B"; B references the test's file as "Praxis A".
class ExternalValueListTest : public ValueListDialogsTest {
protected:
    void SetUp() override
    {
        // The base comes first: it creates this test's file in the directory and opens it, which
        // the first reference needs.
        ValueListDialogsTest::SetUp();
        std::filesystem::copy_file(TN_PRIMARY_FILE, BPath());
        m_toB = AddReference(file->GetFile(), u"Praxis B", u"file:Praxis B.tnp12");
        Vireo::DBFileUserPtr b = OpenB();
        ASSERT_NE(b, nullptr);
        m_toA = AddReference(b->GetFile(), u"Praxis A", u"file:Praxis.tnp12");
        // B is closed again so that each test starts without it and can tell whether a dialog
        // opened it.
        session.CloseFileUser(b);
    }
    std::filesystem::path BPath() const { return dir / "Praxis B.tnp12"; }
    static uint64_t AddReference(Vireo::DBFile& in, const char16_t* name, const char16_t* path)
    {
        Vireo::DBFileRefCatalog refs(in);
        Vireo::DBFileReference ref(refs);
        EXPECT_FALSE(ref.Create(name));
        EXPECT_FALSE(ref.SetUniversalPathListFromString(path, u"\r"));
        EXPECT_FALSE(ref.Commit());
        // This is the number by which a list names the other file. It is valid only in the catalog
        // of the file that the reference was added to.
        return ref.GetKey().GetSerialKeyValue();
    }
    Vireo::DBFileUserPtr OpenB()
    {
        Vireo::DBFileUserPtr b;
        EXPECT_FALSE(session.OpenFileUser(b, { BPath() }));
        return b;
    }
    Vireo::DBFileUserPtr FindB() const
    {
        Vireo::DBFileUserPtr b;
        // Only asks the session for a file user that is already open. An error means there is none
        // and gives null, so the check itself does not open B.
        return session.FindFileUser(b, u"Praxis B.tnp12") ? nullptr : b;
    }
    static std::vector<std::string> Values(Vireo::DBFileUser& user, const char16_t* list)
    {
        // Reads the values as a user of the list gets them, so a list of another file is followed
        // there. An empty result with no failure recorded means that the read succeeded and found
        // nothing.
        std::vector<Vireo::DBValueList::Item> items;
        EXPECT_FALSE(Vireo::DBValueList(user.GetSchema(), user.GetSchema().GetValueListCatalog().FindByName(list))
                         .ReadItems(user, 0, 0, items));
        std::vector<std::string> values;
        for (const auto& item : items)
            values.push_back(item.label.ToUTF8());
        return values;
    }
    static std::vector<std::string> Titles(NSWindow& w, NSInteger tag)
    {
        std::vector<std::string> titles;
        auto* popup = NSDynamicCast<NSPopUpButton>(DialogControl(w, tag));
        // Separators are included with their empty titles, so a position in the vector is also the
        // item's index in the pop-up.
        for (NSInteger i = 0; i < popup->numberOfItems(); ++i)
            titles.push_back(popup->itemAtIndex(i)->title);
        return titles;
    }
    static void ChooseTitled(NSWindow& w, NSInteger tag, const std::string& title)
    {
        const std::vector<std::string> titles = Titles(w, tag);
        // The whole title must match here, unlike in ChooseTitle, which accepts a beginning.
        const auto it = std::find(titles.begin(), titles.end(), title);
        ASSERT_NE(it, titles.end()) << title;
        tn::test::DialogChoose(w, tag, NSInteger(it - titles.begin()));
    }
    // A new list of the test's file, edited in the dialog; the answer
    // given by the action. The list's key.
    Vireo::HBAbstractKey EditNew(const char16_t* name, const std::function<void(NSWindow&)>& action, long& result)
    {
        // The catalog has to be open for changes before a member can be created, and it stays open
        // while the dialog runs.
        EXPECT_FALSE(Catalog().Open());
        Vireo::HBAbstractKey key;
        EXPECT_FALSE(Catalog().CreateMember(name, key));
        {
            Vireo::DBValueList list(Schema(), key);
            Answer(action);
            E dialog(list, nullptr);
            result = dialog.DoModal();
        }
        // Committed whatever the dialog returned, so the new list exists even after Cancel. The
        // block above ends the lives of dialog and list first.
        EXPECT_FALSE(Catalog().Commit());
        return key;
    }

    // The first is B's reference in the test's file, the second the test file's reference in B.
    // They belong to different catalogs and cannot be exchanged.
    uint64_t m_toB = 0, m_toA = 0;
};

// The third source: B's file reference chosen opens B, its lists are
// offered and "Therapists" of B is kept; the list then gives B's
// therapists while B is open and nothing once it is closed. Showing the
// list again opens nothing.
TEST_F(ExternalValueListTest, AListOfAnotherFileTakesItsValuesWhileThatFileIsOpen)
{
    std::vector<std::string> offered;
    // Both flags start with the value that would fail, so an action that never ran cannot pass.
    bool okBeforeAList = true, okAfter = false;
    long result = 0;
    EditNew(u"Their Therapists", [&](NSWindow& w) {
        EXPECT_TRUE(Enabled(w, E::kExternalRadio));
        Click(w, E::kExternalRadio);
        EXPECT_TRUE(Enabled(w, E::kFileReference));
        EXPECT_FALSE(Enabled(w, E::kExternalList)) << "no file chosen yet";
        EXPECT_EQ(FindB(), nullptr) << "B is opened only when chosen";
        ChooseTitled(w, E::kFileReference, "Praxis B");
        offered = Titles(w, E::kExternalList);
        okBeforeAList = Enabled(w, 1);
        ChooseTitled(w, E::kExternalList, "Therapists");
        okAfter = Enabled(w, 1);
        Click(w, 1);
    }, result);
    EXPECT_EQ(result, 1);
    EXPECT_FALSE(okBeforeAList) << "OK waits for a list of the other file";
    EXPECT_TRUE(okAfter);
    EXPECT_NE(std::find(offered.begin(), offered.end(), "Therapists"), offered.end());
    Vireo::DBFileUserPtr b = FindB();
    ASSERT_NE(b, nullptr) << "choosing B opened it";
    // Read from B itself, to compare with what the test's file gives through its own list.
    const std::vector<std::string> therapists = Values(*b, u"Therapists");
    ASSERT_FALSE(therapists.empty());

    // Only the test's file is reopened. B stays open, because the values below depend on it.
    Close();
    Open();
    const Vireo::DBValueList stored(Schema(), Key(u"Their Therapists"));
    EXPECT_EQ(stored.GetType(), Vireo::DBValueList::kExternal);
    EXPECT_EQ(stored.GetExternalFileReference(), m_toB);
    EXPECT_EQ(Values(*file, u"Their Therapists"), therapists) << "B's values while B is open";
    Vireo::unistring listName, fileName;
    ASSERT_TRUE(GetExternalValueListNames(stored, listName, fileName));
    EXPECT_EQ(listName.ToUTF8(), "Therapists");
    EXPECT_EQ(fileName.ToUTF8(), "Praxis B.tnp12");
    EXPECT_EQ(TNValueListListData(Catalog(), nullptr, nullptr).GetOptionsText(Key(u"Their Therapists")).ToUTF8(),
        "List “Therapists” of “Praxis B.tnp12”");

    // The test's file is not touched here, so the empty result below shows that B's values were
    // not copied into it.
    session.CloseFileUser(b);
    b = nullptr;
    EXPECT_TRUE(Values(*file, u"Their Therapists").empty()) << "nothing once B is closed";
    EXPECT_FALSE(GetExternalValueListNames(stored, listName, fileName));
    EXPECT_EQ(TNValueListListData(Catalog(), nullptr, nullptr).GetOptionsText(Key(u"Their Therapists")).ToUTF8(),
        "List “<unknown>” of “<unknown>”");
    // Shown again, the list finds B closed and leaves it so; OK waits.
    bool shownOk = true;
    Answer([&](NSWindow& w) {
        EXPECT_FALSE(Enabled(w, E::kExternalList));
        shownOk = Enabled(w, 1);
        Click(w, 2);
    });
    // Opened as in EditNew, because the dialog edits a list of an open catalog. Abort below gives
    // the catalog up again after the Cancel.
    ASSERT_FALSE(Catalog().Open());
    {
        Vireo::DBValueList list(Schema(), Key(u"Their Therapists"));
        E dialog(list, nullptr);
        EXPECT_EQ(dialog.DoModal(), 2);
    }
    Catalog().Abort();
    EXPECT_FALSE(shownOk);
    EXPECT_EQ(FindB(), nullptr) << "showing the list opened nothing";
}

// The file pop-up's last item manages the data sources: OK chooses the
// reference left selected there (opening its file for its lists), Cancel
// keeps the choice before.
TEST_F(ExternalValueListTest, ManageDataSourcesFromTheFilePopUpChoosesAReference)
{
    // Each round closes B if it was opened, so both start with it closed.
    for (const NSInteger button : { 2, 1 }) {
        SCOPED_TRACE(button == 1 ? "OK" : "Cancel");
        std::vector<std::string> files, listed;
        bool listsEnabled = false;
        long result = 0;
        // Each round makes a list in the same file, so the two need different names.
        EditNew(button == 1 ? u"Chosen" : u"Kept", [&](NSWindow& w) {
            Click(w, E::kExternalRadio);
            files = Titles(w, E::kFileReference);
            // Queued before the pop-up's last item is chosen, as that choice opens the data source
            // dialog at once.
            Answer([&](NSWindow& m) {
                DialogPickRow(m, CManageDataSourcesDlog::kList, "Praxis B");
                Click(m, button);
            });
            ChooseTitled(w, E::kFileReference, "Manage Data Sources…");
            auto* popup = NSDynamicCast<NSPopUpButton>(DialogControl(w, E::kFileReference));
            // An index below zero means that no item is selected. That is the state before the
            // choice, to which Cancel returns.
            listed.push_back(popup->indexOfSelectedItem() >= 0 ? popup->itemAtIndex(popup->indexOfSelectedItem())->title
                                                               : "(none)");
            listsEnabled = Enabled(w, E::kExternalList);
            // The edit dialog itself is cancelled in both rounds; only the state of its pop-ups,
            // read before this, is tested.
            Click(w, 2);
        }, result);
        EXPECT_EQ(files,
            (std::vector<std::string> { "Praxis B", "", "New File Reference…", "New ODBC Data Source…",
                "Manage Data Sources…" }));
        EXPECT_EQ(listed, (std::vector<std::string> { button == 1 ? "Praxis B" : "(none)" }));
        EXPECT_EQ(listsEnabled, button == 1) << "the chosen file's lists are offered";
        EXPECT_EQ(FindB() != nullptr, button == 1);
        if (Vireo::DBFileUserPtr b = FindB())
            session.CloseFileUser(b);
    }
}

// A list of A taking a list of B that takes that same list of A back is
// refused when chosen, and by the engine's check that OK runs.
TEST_F(ExternalValueListTest, ListsOfTwoFilesThatLeadBackToEachOtherAreRefused)
{
    ASSERT_FALSE(Catalog().Open());
    Vireo::HBAbstractKey loop;
    // Committed before B is touched, because B's list will refer to this one by its key.
    ASSERT_FALSE(Catalog().CreateMember(u"Loop", loop));
    ASSERT_FALSE(Catalog().Commit());
    Vireo::DBFileUserPtr b = OpenB();
    ASSERT_NE(b, nullptr);
    {
        Vireo::DBValueListCatalog& lists = b->GetSchema().GetValueListCatalog();
        ASSERT_FALSE(lists.Open());
        Vireo::HBAbstractKey back;
        ASSERT_FALSE(lists.CreateMember(u"Back", back));
        Vireo::DBValueList list(b->GetSchema(), back);
        ASSERT_FALSE(list.Open());
        // One half of the loop: Back, in B, takes Loop through B's reference to the test's file.
        // This leads nowhere yet, as Loop still has custom values.
        ASSERT_FALSE(list.SetExternal(m_toA, loop.GetSerialKeyValue()));
        ASSERT_FALSE(list.Commit());
        ASSERT_FALSE(lists.Commit());
    }
    bool okAfterChoice = true;
    Answer([&](NSWindow& w) {
        Click(w, E::kExternalRadio);
        ChooseTitled(w, E::kFileReference, "Praxis B");
        // The alert comes with the choice of the list and not with OK, so the answer is queued
        // between the two choices.
        AnswerAlert(NSAlertFirstButtonReturn);
        ChooseTitled(w, E::kExternalList, "Back");
        okAfterChoice = Enabled(w, 1);
        Click(w, 2);
    });
    ASSERT_FALSE(Catalog().Open());
    {
        Vireo::DBValueList list(Schema(), loop);
        E dialog(list, nullptr);
        EXPECT_EQ(dialog.DoModal(), 2);
        // An empty queue means that the alert's answer was taken.
        EXPECT_EQ(NSModalAnswers::count(), 0u) << "the cycle was shown";
    }
    EXPECT_FALSE(okAfterChoice);
    EXPECT_EQ(Vireo::DBValueList(Schema(), loop).GetType(), Vireo::DBValueList::kCustomValues) << "Cancel kept it";
    {
        Vireo::DBValueList list(Schema(), loop);
        ASSERT_FALSE(list.Open());
        // Sets the other half directly on the list, without the dialog that refused it. Loop now
        // leads to Back and Back to Loop.
        ASSERT_FALSE(list.SetExternal(m_toB, Vireo::DBValueList(b->GetSchema(),
            b->GetSchema().GetValueListCatalog().FindByName(u"Back")).GetListKey()));
        EXPECT_EQ(list.CycleCheck(*file).Code(), Vireo::DBErr::kValueListCycle);
        // Read all the same (a file of an older build may hold such lists),
        // it gives nothing and ends.
        std::vector<Vireo::DBValueList::Item> items;
        // Reading reports no error even for a loop, so the check above is what detects one.
        EXPECT_FALSE(list.ReadItems(*file, 0, 0, items));
        EXPECT_TRUE(items.empty());
        // The list is given up before its catalog, so the loop never reaches the test's file.
        list.Abort();
    }
    Catalog().Abort();
    session.CloseFileUser(b);
}

}
