// The options of the primary file's appointment fields through the table
// view's field commands: the options sheet's pages, what they store and
// what the stored options do to new and changed records, Cancel, and type
// changes that ask first.
#include "DocWindowFixture.h"
#include "DialogControls.h"
#include "HeadlessApp.h"

#include "browse/BRWS.h"
#include "browse/TableViewCommands.h"
#include "dialogs/CTNAlert.h"
#include "framework/CMacCmdUI.h"
#include "framework/CocoaBridge.h"
#include "schema/CDefFieldsOptionsSheet.h"
#include "schema/CSummaryDlog.h"
#include "schema/SchemaUpdates.h"
#include "schema/TNDefineFieldsPage.h"

#include "AppKit/NSApplication.h"
#include "AppKit/NSButton.h"
#include "AppKit/NSModalAnswers.h"
#include "AppKit/NSPopUpButton.h"
#include "AppKit/NSTabView.h"
#include "AppKit/NSTableView.h"
#include "AppKit/NSTextField.h"
#include "AppKit/NSWindow.h"
#include "Stratum/DBData.h"
#include "Stratum/DBError.h"
#include "Stratum/DBField.h"
#include "Stratum/DBFile.h"
#include "Stratum/DBSchema.h"
#include "Stratum/DBSummaryDef.h"
#include "Stratum/DBTableProxy.h"
#include "Trellis/DataEntryModel.h"
#include "Trellis/TNFileUser.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using DEV = Vireo::DataEntryView;
using Key = Vireo::LayoutObject::Key;
using Field = Vireo::DBField;

// Columns of the Appointments layout.
constexpr Key kDate = 1, kTime = 2, kPatientId = 3, kQuantity = 6, kDiagnosis = 8;
// A type command is kFieldType plus the item's place in the type menu, so text is 0x80120000 and a
// timestamp 0x80120004. The tests below also use item 7, a calculation, and item 8, a summary;
// item 6 has no type.
constexpr uint32_t kFieldOptions = 50237, kFieldType = 0x80120000;
constexpr int kToText = 0, kToTimestamp = 4;
// The questions about fields show Cancel first.
constexpr NSModalResponse kCancel = NSAlertFirstButtonReturn, kGoAhead = NSAlertSecondButtonReturn;

// Drives the field commands of a real document window in table view. A test queues its scripted
// answers first, runs the command, and then compares the definition read back from the file.
// Answers are used up as dialogs and alerts appear, so their order in the queue must be the order
// in which the program asks.
class FieldOptionsTest : public tn::test::DocWindowTest {
protected:
    void SetUp() override
    {
        NSApplication::sharedApplication();
        BRWS_Install(false);
        tn::test::DocWindowTest::SetUp();
        m_w = Open(u"Appointments");
        ASSERT_NE(m_w, nullptr);
        ASSERT_FALSE(m_w->SetViewStyle(DEV::kTableView));
        m_w->UpdateWindow();
        // The page last used is static and would carry over from one test to the next. Reset to 0,
        // the first sheet of a test opens on page 5001, which the first test checks and the Cancel
        // test relies on when it clicks without choosing a page.
        CDefFieldsOptionsSheet::s_activePanelID = 0;
    }
    void TearDown() override
    {
        // An answer left over means that a dialog or question the test expected never came up. The
        // queue is emptied before the window closes so that a leftover cannot answer something
        // else.
        EXPECT_EQ(NSModalAnswers::count(), 0u) << "every scripted answer was taken";
        NSModalAnswers::clear();
        tn::test::DocWindowTest::TearDown();
    }
    uint64_t Table(const char16_t* occurrence = u"Appointments")
    {
        return m_fu->GetSchema().GetAliasTable(m_fu->GetSchema().FindTableAlias(occurrence));
    }
    // A field is looked up in the table behind the occurrence, not in the occurrence itself, so
    // two occurrences of one table give the same key.
    uint64_t FieldKey(const char16_t* name, const char16_t* occurrence = u"Appointments")
    {
        return m_fu->GetSchema().FindField(Table(occurrence), name);
    }
    // The definition as a second session reads it from the file.
    Vireo::DBFieldDefinition Stored(const char16_t* name, const char16_t* occurrence = u"Appointments")
    {
        // Reading through a session of its own shows what reached the file and not what the
        // window's schema holds in memory. If the file does not open, the expectation fails and
        // the caller gets a default definition.
        tn::test::DocSession other;
        Vireo::DBFileUserPtr file;
        EXPECT_FALSE(other.OpenFileUser(file, { m_fu->GetFile().GetPath() }));
        Vireo::DBFieldDefinition def;
        if (file) {
            EXPECT_FALSE(file->GetSchema().GetFieldDefinition(Table(occurrence), FieldKey(name, occurrence), def));
        }
        other.CloseFileUser(file);
        return def;
    }
    // SelectTableColumn adds to the selection, so the old one has to go first. With two columns
    // selected the field commands are disabled, as the test of the commands shows.
    void Select(Key column)
    {
        m_w->ClearTableColumnSelection();
        m_w->SelectTableColumn(column, true);
    }
    // Asks the table view in the way a menu would, without running the command.
    bool Enabled(uint32_t id)
    {
        CMacTestCmdUI ui;
        ui.m_nID = id;
        return TABLE_IsCommandAvaliable(*m_w, ui);
    }
    // Opens the options of the column's field and works the sheet.
    void Options(Key column, std::function<void(NSWindow&)> action)
    {
        Select(column);
        ASSERT_TRUE(Enabled(kFieldOptions));
        NSModalAnswers::push({ NSModalResponseStop, 0, [action](NSWindow* w) {
                                  if (w)
                                      action(*w);
                              } });
        TABLE_HandleCommand(*m_w, kFieldOptions);
    }
    static void Alert(NSModalResponse r) { NSModalAnswers::push({ r, 0, nullptr }); }

    // Controls of one page of the sheet.
    static NSTabView& Tabs(NSWindow& w)
    {
        for (const auto& view : w.contentView()->subviews())
            if (auto* tabs = NSDynamicCast<NSTabView>(view.get()))
                return *tabs;
        throw std::runtime_error("no tabs");
    }
    static void Page(NSWindow& w, const char* id) { Tabs(w).selectTabViewItemWithIdentifier(id); }
    // Tags repeat from page to page: 101 is the serial number box on page 5001 and the indexing
    // control on page 8422. The lookup therefore goes through the selected page, and a test has to
    // call Page before it uses a tag of another page.
    static NSView* Control(NSWindow& w, NSInteger tag)
    {
        NSTabViewItem* item = Tabs(w).selectedTabViewItem();
        return item ? item->viewWithTag(tag) : nullptr;
    }
    static void Click(NSWindow& w, NSInteger tag) { CocoaPerformClick(Control(w, tag)); }
    static bool Checked(NSWindow& w, NSInteger tag) { return NSDynamicCast<NSButton>(Control(w, tag))->state() != 0; }
    static bool IsEnabled(NSWindow& w, NSInteger tag) { return NSDynamicCast<NSControl>(Control(w, tag))->isEnabled(); }
    static void SetText(NSWindow& w, NSInteger tag, const std::string& text)
    {
        NSDynamicCast<NSTextField>(Control(w, tag))->setStringValue(text);
    }
    // Selecting an item from code does not send the pop-up's action, so the click follows to let
    // the sheet react as it does to a user's choice.
    static void Choose(NSWindow& w, NSInteger tag, NSInteger item)
    {
        auto* popup = NSDynamicCast<NSPopUpButton>(Control(w, tag));
        popup->selectItemAtIndex(item);
        popup->performClick(popup);
    }
    static NSInteger Chosen(NSWindow& w, NSInteger tag)
    {
        return NSDynamicCast<NSPopUpButton>(Control(w, tag))->indexOfSelectedItem();
    }
    // OK and Cancel have tags 1 and 2 outside the tab view, so they are found through the content
    // view whichever page is showing. Cancel also serves for the lookup dialog.
    static void OK(NSWindow& w) { CocoaPerformClick(w.contentView()->viewWithTag(1)); }
    static void Cancel(NSWindow& w) { CocoaPerformClick(w.contentView()->viewWithTag(2)); }

    TNDocWindow* m_w = nullptr;
    std::unique_ptr<Vireo::DBTableProxy> m_proxy;
    Vireo::DBRowKey m_record;
};

TEST_F(FieldOptionsTest, TheSheetStoresEveryPageAndNewRecordsFollowIt)
{
    // Quantity: serial numbers from 100 by 5, kept in three repetitions.
    Options(kQuantity, [](NSWindow& w) {
        EXPECT_EQ(Tabs(w).selectedTabViewItem()->identifier(), "5001");
        EXPECT_FALSE(IsEnabled(w, 113)) << "no serial number yet";
        // Ticking the serial number box is what enables the next value in 113 and the increment in
        // 114, so it comes before the texts are set.
        Click(w, 101);
        EXPECT_TRUE(IsEnabled(w, 113));
        SetText(w, 113, "100");
        SetText(w, 114, "5");
        Page(w, "8422");
        SetText(w, 112, "3");
        EXPECT_FALSE(IsEnabled(w, 101)) << "minimal indexing is for text";
        OK(w);
    });
    const Vireo::DBFieldDefinition quantity = Stored(u"Quantity");
    EXPECT_TRUE(quantity.options & Vireo::DBFieldDefinition::kAutoEnterSerial);
    EXPECT_EQ(quantity.serialIncrement, 5);
    EXPECT_EQ(quantity.repetitions, 3);

    // Diagnosis: at most eight characters, with its own message.
    Options(kDiagnosis, [](NSWindow& w) {
        EXPECT_EQ(Tabs(w).selectedTabViewItem()->identifier(), "8422") << "the page last used";
        Page(w, "5002");
        EXPECT_FALSE(IsEnabled(w, 108)) << "a message needs a rule";
        Click(w, 116);
        SetText(w, 117, "8");
        EXPECT_TRUE(IsEnabled(w, 108));
        Click(w, 108);
        SetText(w, 115, "Eight characters at most");
        // Box 116 is the only rule here, so clearing it also clears the message box, and both must
        // be ticked again before OK. The size and the message text are not typed a second time;
        // that 8 and the text are stored shows that the edits kept them.
        Click(w, 116);
        EXPECT_FALSE(Checked(w, 108)) << "without a rule the message goes off";
        Click(w, 116);
        Click(w, 108);
        OK(w);
    });
    const Vireo::DBFieldDefinition diagnosis = Stored(u"Diagnosis");
    EXPECT_EQ(diagnosis.maxDataLength, 8u);
    EXPECT_EQ(diagnosis.message.ToUTF8(), "Eight characters at most");
    // Masked to the two bits under test, so other validation options of the field do not matter.
    EXPECT_EQ(diagnosis.validationOptions & (Field::kValidMaxSize | Field::kValidMessage),
        uint32_t(Field::kValidMaxSize | Field::kValidMessage));

    // The time: the creation time, whichever item the menu had.
    Options(kTime, [](NSWindow& w) {
        Page(w, "5001");
        auto* popup = NSDynamicCast<NSPopUpButton>(Control(w, 107));
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->numberOfItems(), 5);
        EXPECT_EQ(Chosen(w, 107), 1) << "a time field offers its own kind";
        EXPECT_FALSE(IsEnabled(w, 101)) << "no serial numbers for a time";
        // Only the box is ticked and the pop-up is left alone, so what gets stored is the item the
        // sheet had preselected for a time field.
        Click(w, 100);
        OK(w);
    });

    // The records are made through a table proxy and not through the window, so the options must
    // work from the stored definitions alone. The serial number starts at 100 and goes up by 5:
    // the first record gets 100 and the second 105.
    Vireo::DBTableProxy proxy(*m_fu, m_fu->GetSchema().FindTableAlias(u"Appointments"));
    Vireo::DBRowKey first, second;
    ASSERT_FALSE(proxy.NewRecord(first));
    ASSERT_FALSE(proxy.NewRecord(second));
    Vireo::DBData value;
    ASSERT_FALSE(proxy.GetField(first.Value(), FieldKey(u"Quantity"), 1, value));
    EXPECT_EQ(value.GetNumber(), 100);
    ASSERT_FALSE(proxy.GetField(second.Value(), FieldKey(u"Quantity"), 1, value));
    EXPECT_EQ(value.GetNumber(), 105);
    ASSERT_FALSE(proxy.GetField(first.Value(), FieldKey(u"Time"), 1, value));
    EXPECT_FALSE(value.IsEmpty());
    // Repetition 3 is the last one that the stored count of 3 allows. The calls give back an error
    // that tests false on success, hence the EXPECT_FALSE.
    EXPECT_FALSE(proxy.SetField(first.Value(), FieldKey(u"Quantity"), 3, Vireo::DBData::Number(7)))
        << "the third repetition is stored";

    // The text has 12 characters against a maximum of 8, so the write fails with a validation
    // error that carries the field's own message. "Short" has 5 and is accepted.
    const Vireo::Error refused
        = proxy.SetField(first.Value(), FieldKey(u"Diagnosis"), 1, Vireo::DBData::Text(u"Far too long"));
    EXPECT_EQ(refused.Code(), Vireo::DBErr::kValidation);
    Vireo::DBFieldError info;
    ASSERT_TRUE(Vireo::DBFieldError::Retrieve(refused, info));
    EXPECT_EQ(info.message.ToUTF8(), "Eight characters at most");
    EXPECT_FALSE(proxy.SetField(first.Value(), FieldKey(u"Diagnosis"), 1, Vireo::DBData::Text(u"Short")));
}

TEST_F(FieldOptionsTest, TheValueListMenusDefineItemChoosesTheListPickedInManageValueLists)
{
    // The rule's box and the list of value lists share tag 104 but belong to different windows:
    // the first is on the sheet's page 5002, the second in Manage Value Lists.
    constexpr NSInteger kValueListRule = 104, kValueListMenu = 111, kLists = 104;
    Options(kDiagnosis, [](NSWindow& w) {
        Page(w, "5002");
        EXPECT_FALSE(Checked(w, kValueListRule));
        auto* popup = NSDynamicCast<NSPopUpButton>(Control(w, kValueListMenu));
        ASSERT_NE(popup, nullptr);
        // Queued from inside the sheet's own action, before the pop-up is worked, because choosing
        // the last item opens the second dialog at once and Choose returns only after it has
        // closed.
        NSModalAnswers::push({ NSModalResponseStop, 0, [](NSWindow* manage) {
                                  ASSERT_NE(manage, nullptr);
                                  tn::test::DialogPickRow(*manage, kLists, "Carriers");
                                  CocoaPerformClick(manage->contentView()->viewWithTag(1));
                              } });
        // The define item is the last of the menu, so its place is worked out from the number of
        // items, which changes with the number of value lists in the file.
        Choose(w, kValueListMenu, popup->numberOfItems() - 1);
        EXPECT_EQ(popup->stringValue(), "Carriers");
        EXPECT_TRUE(Checked(w, kValueListRule)) << "choosing a list turns the rule on";
        OK(w);
    });
    EXPECT_EQ(NSModalAnswers::count(), 0u) << "Manage Value Lists was shown";
    const Vireo::DBFieldDefinition diagnosis = Stored(u"Diagnosis");
    EXPECT_NE(diagnosis.validValueList, 0u);
}

TEST_F(FieldOptionsTest, CancelDropsEveryChangeOfTheSheetAndItsDialogs)
{
    // The encoded form covers the whole definition, so one comparison catches a change in any part
    // of it, whichever page it came from.
    const std::vector<uint8_t> before = Stored(u"Diagnosis").Encode();
    Options(kDiagnosis, [](NSWindow& w) {
        Click(w, 103);
        SetText(w, 115, "n/a");
        // A lookup dialog cancelled after ticking its box unticks it.
        NSModalAnswers::push({ NSModalResponseStop, 0, [](NSWindow* lookup) { Cancel(*lookup); } });
        Click(w, 106);
        EXPECT_FALSE(Checked(w, 106));
        Page(w, "5002");
        Click(w, 101);
        Page(w, "8422");
        Click(w, 114);
        // The last page visited is the one the static must name after Cancel. Leaving by another
        // page would change the final expectation.
        Page(w, "5007");
        EXPECT_TRUE(IsEnabled(w, 100)) << "other text fields can give the reading";
        Cancel(w);
    });
    EXPECT_EQ(Stored(u"Diagnosis").Encode(), before);
    EXPECT_EQ(CDefFieldsOptionsSheet::s_activePanelID, CDefFieldsOptionsSheet::kFuriganaPanel)
        << "the next sheet opens on the page left last, also after Cancel";
}

TEST_F(FieldOptionsTest, ATypeChangeThatMayChangeStoredValuesAsksFirst)
{
    struct Case {
        const char* what;
        Key column;
        int index;
        std::vector<NSModalResponse> answers;
        bool changed;
    };
    // The new record makes sure that the table is not empty, because a type change in a table
    // without records asks nothing. The 42 is read back at the end to see that values are
    // converted along with the type.
    m_proxy = std::make_unique<Vireo::DBTableProxy>(*m_fu, m_fu->GetSchema().FindTableAlias(u"Appointments"));
    ASSERT_FALSE(m_proxy->NewRecord(m_record));
    ASSERT_FALSE(m_proxy->SetField(m_record.Value(), FieldKey(u"PatientId"), 1, Vireo::DBData::Number(42)));
    // The order matters: the refused change must leave Quantity a number, so that the last case
    // starts from the same type and differs only in the answer.
    const Case cases[] = {
        { "a number into a timestamp, refused", kQuantity, kToTimestamp, { kCancel }, false },
        { "a number into text asks nothing", kPatientId, kToText, {}, true },
        { "a date into a timestamp asks nothing", kDate, kToTimestamp, {}, true },
        { "a number into a timestamp, confirmed", kQuantity, kToTimestamp, { kGoAhead }, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Select(c.column);
        const uint32_t id = kFieldType + uint32_t(c.index);
        ASSERT_TRUE(Enabled(id));
        for (NSModalResponse r : c.answers)
            Alert(r);
        sAlert.ClearLastRequest();
        TABLE_HandleCommand(*m_w, id);
        // The two checks cover both directions. The count finds an answer that was never asked
        // for, and the last request finds a question in a case that expects none.
        EXPECT_EQ(NSModalAnswers::count(), 0u) << "asked as often as expected";
        EXPECT_EQ(sAlert.GetLastRequest().has_value(), !c.answers.empty());
    }
    EXPECT_EQ(Stored(u"PatientId").dataType, Vireo::DBDataType::kText);
    EXPECT_EQ(Stored(u"Date").dataType, Vireo::DBDataType::kTimestamp);
    EXPECT_EQ(Stored(u"Quantity").dataType, Vireo::DBDataType::kTimestamp);

    // The stored values went with the types.
    Vireo::DBData id;
    ASSERT_FALSE(m_proxy->GetField(m_record.Value(), FieldKey(u"PatientId"), 1, id));
    EXPECT_EQ(id.GetKind(), Vireo::DBData::Kind::kText);
    EXPECT_EQ(id.GetText().ToUTF8(), "42");

    // Choosing the type a field has changes nothing; a calculation's
    // cancelled formula leaves the field as it was.
    Select(kDate);
    Alert(NSModalResponseCancel);
    TABLE_HandleCommand(*m_w, kFieldType + 7);
    EXPECT_EQ(Stored(u"Date").kind, Vireo::DBFieldDefinition::kNormal);
    // Still a timestamp because the loop above made it one; the cancelled formula must not touch
    // the kind or the type.
    EXPECT_EQ(Stored(u"Date").dataType, Vireo::DBDataType::kTimestamp);
}

// The question before a type change counts the records of the field's own
// table, whichever table the window shows.
TEST_F(FieldOptionsTest, TheQuestionBeforeATypeChangeCountsTheFieldsOwnTable)
{
    TNDocWindow* therapists = Open(u"Therapists");
    ASSERT_NE(therapists, nullptr);
    // Empties the table through the window's found set. The row count that follows proves that the
    // found set held the whole table, on which both cases depend.
    ASSERT_FALSE(therapists->GetDataEntryModel().DeleteFoundSet());
    ASSERT_EQ(Vireo::DBTableProxy(*m_fu, m_fu->GetSchema().FindTableAlias(u"Therapists")).GetRowCount(), 0);
    // Each case pairs a window with a field of another table, so counting the window's records
    // instead of the field's would give the wrong answer both times: no question for Phone and a
    // needless one for Qualification.
    struct Case {
        const char* what;
        TNDocWindow* window;
        const char16_t* occurrence;
        const char16_t* field;
        bool asks;
    } cases[] = {
        { "records of its own, the window's table empty", therapists, u"Patients", u"Phone", true },
        { "no records of its own, the window's table full", m_w, u"Therapists", u"Qualification", false },
    };
    const FIELDTYPEINDEX toTimestamp = kToTimestamp;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.asks)
            Alert(kCancel);
        sAlert.ClearLastRequest();
        const Vireo::DBFieldSpec spec { m_fu->GetSchema().FindTableAlias(c.occurrence), FieldKey(c.field, c.occurrence), 1 };
        // Called directly and not as a command, since the field has no column of its own in that
        // window. The result tells whether the change was made, so it is the opposite of asks: the
        // one question is answered with Cancel.
        EXPECT_EQ(ModifyFieldType(*c.window, spec, &toTimestamp), !c.asks);
        EXPECT_EQ(sAlert.GetLastRequest().has_value(), c.asks);
        EXPECT_EQ(Stored(c.field, c.occurrence).dataType, c.asks ? Vireo::DBDataType::kText : Vireo::DBDataType::kTimestamp);
    }
}

// While it lasts, every write past a file's first byte fails as on a full disk.
class FullDisk {
public:
    // Going over the file size limit raises SIGXFSZ, which by default ends the process. Ignoring
    // it first turns the signal into a failed write that the program can report. Only the soft
    // limit is lowered, so the destructor may raise it again.
    FullDisk()
    {
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_saved);
        rlimit full = m_saved;
        full.rlim_cur = 1;
        setrlimit(RLIMIT_FSIZE, &full);
    }
    // Undoes the constructor in reverse: the limit goes back up before the signal gets its old
    // handler, so no write can meet the low limit with the default action in force.
    ~FullDisk()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_signal);
    }
    // A copy would restore the limit a second time, perhaps while another object still needs it
    // low.
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    rlimit m_saved {};
    void (*m_signal)(int) = nullptr;
};

// A type change the file cannot store is shown, reported as failed, and
// changes nothing.
TEST_F(FieldOptionsTest, ATypeChangeTheFileCannotStoreIsShownAndChangesNothing)
{
    const Vireo::DBFieldSpec spec { m_fu->GetSchema().FindTableAlias(u"Appointments"), FieldKey(u"Quantity"), 1 };
    const FIELDTYPEINDEX toText = kToText;
    const size_t commands = m_w->GetCommandManager().UndoCount();
    sAlert.ClearLastRequest();
    // Starts as true so that the false expected below can only come from the call.
    bool changed = true;
    {
        // The limit holds for the whole process, so the block is kept to the one call. The checks
        // after it open the file again and must run under the normal limit.
        FullDisk full;
        changed = ModifyFieldType(*m_w, spec, &toText);
    }
    EXPECT_FALSE(changed);
    EXPECT_TRUE(sAlert.GetLastRequest().has_value()) << "the failure is shown";
    EXPECT_EQ(Stored(u"Quantity").dataType, Vireo::DBDataType::kNumber);
    // The file is checked above and the window's own schema here: a failed change must be taken
    // back in memory too, or the two would disagree.
    Vireo::DBFieldDefinition seen;
    ASSERT_FALSE(m_fu->GetSchema().GetFieldDefinition(Table(), FieldKey(u"Quantity"), seen));
    EXPECT_EQ(seen.dataType, Vireo::DBDataType::kNumber) << "as the program sees it";
    EXPECT_EQ(m_w->GetCommandManager().UndoCount(), commands) << "no layout step for a change not made";
}

// The maximum size stored is the whole number its edit holds, not the
// digits of its text. A number past the edit's range (1 to 4,000,000 for a
// container, to 2^31-1 otherwise) is refused with the range shown, and the
// file keeps what it held.
TEST_F(FieldOptionsTest, TheMaximumSizeIsTheWholeNumberItsEditHolds)
{
    constexpr Key kPhoto = 35;
    // The rows build on each other: a refused number expects the size that the last accepted row
    // stored, so the three refusals after 3.99 expect 3. Fractions are cut off, not rounded, and
    // 12.5 must not become 125. 4294967297 is 2^32 + 1 and would pass as 1 if it were cut to 32
    // bits.
    const struct {
        const char* typed;
        uint32_t stored;
        bool container;
        const char* refusedAbove;
    } cases[] = {
        { "8", 8, false, nullptr },
        { "12.5", 12, false, nullptr },
        { "3.99", 3, false, nullptr },
        { "0", 3, false, "2147483647" },
        { "99999999999", 3, false, "2147483647" },
        { "4294967297", 3, false, "2147483647" },
        { "2147483647", 2147483647u, false, nullptr },
        { "4000000", 4000000, true, nullptr },
        { "4000001", 4000000, true, "4000000" },
        { "0", 4000000, true, "4000000" },
    };
    bool onPhotos = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + (c.container ? " in a container" : ""));
        // Photo is a column of another layout, so the first container row switches the window and
        // the later ones stay on it. Container rows must therefore come last.
        if (c.container && !onPhotos) {
            onPhotos = true;
            m_w = Open(u"Patient Form");
            ASSERT_NE(m_w, nullptr);
            ASSERT_FALSE(m_w->SetViewStyle(DEV::kTableView));
            m_w->UpdateWindow();
        }
        sAlert.ClearLastRequest();
        Options(c.container ? kPhoto : kDiagnosis, [&](NSWindow& w) {
            Page(w, "5002");
            // The box is already ticked once an earlier row has stored the rule, and another click
            // would turn it off.
            if (!Checked(w, 116))
                Click(w, 116);
            SetText(w, 117, c.typed);
            Page(w, "8422");
            OK(w);
        });
        const auto& alert = sAlert.GetLastRequest();
        if (c.refusedAbove) {
            ASSERT_TRUE(alert.has_value()) << "refused";
            // The message names the range.
            EXPECT_NE(alert->params[0].ToUTF8().find(std::string(" 1 and ") + c.refusedAbove + "."), std::string::npos)
                << alert->params[0].ToUTF8();
        } else {
            EXPECT_FALSE(alert.has_value());
        }
        const Vireo::DBFieldDefinition def
            = c.container ? Stored(u"Photo", u"Patients") : Stored(u"Diagnosis");
        EXPECT_EQ(def.maxDataLength, c.stored);
        // Checked only for accepted numbers, since a refused one stores nothing new.
        if (!c.refusedAbove)
            EXPECT_TRUE(def.validationOptions & Field::kValidMaxSize);
    }
}

// The storage page keeps the external-storage settings it does not show.
TEST_F(FieldOptionsTest, TheStoragePageKeepsWhatItDoesNotShow)
{
    constexpr uint32_t kExternal = Field::kOptExternalStorage | Field::kOptOpenStorage;
    {
        // Sets both bits directly on the field and commits them, as the sheet has no control for
        // them. The block ends the edit before the sheet opens the same field.
        Field photo(*m_fu, Table(u"Patients"), Vireo::HBAbstractKey::Serial(FieldKey(u"Photo", u"Patients")));
        ASSERT_FALSE(photo.Open());
        photo.SetOptions(photo.GetOptions() | kExternal);
        ASSERT_FALSE(photo.Commit());
    }
    m_w = Open(u"Patient Form");
    ASSERT_NE(m_w, nullptr);
    ASSERT_FALSE(m_w->SetViewStyle(DEV::kTableView));
    m_w->UpdateWindow();
    constexpr Key kPhoto = 35;
    // The storage page is shown and accepted without a change, so whatever it writes back comes
    // from its controls and must be merged with the bits it does not show.
    Options(kPhoto, [](NSWindow& w) {
        Page(w, "8422");
        OK(w);
    });
    EXPECT_EQ(Stored(u"Photo", u"Patients").editorOptions & kExternal, kExternal);
}

TEST_F(FieldOptionsTest, TheFieldCommandsNeedOneOwnColumn)
{
    m_w->ClearTableColumnSelection();
    EXPECT_FALSE(Enabled(kFieldOptions));
    Select(kDiagnosis);
    EXPECT_TRUE(Enabled(kFieldOptions));
    EXPECT_TRUE(Enabled(kFieldType + 5));
    EXPECT_FALSE(Enabled(kFieldType + 6)) << "no type at that position";
    EXPECT_TRUE(Enabled(kFieldType + 8)) << "a summary";
    // Added without clearing, which leaves Diagnosis and Quantity selected together.
    m_w->SelectTableColumn(kQuantity, true);
    EXPECT_FALSE(Enabled(kFieldOptions)) << "two columns";
}

// The summary dialog of a field made a summary from the type menu, then
// reopened from the field command for each way of setting it up.
TEST_F(FieldOptionsTest, TheSummaryDialogStoresTheDefinitionItsControlsShow)
{
    using S = CSummaryDlog;
    using tn::test::DialogControl;
    using tn::test::DialogPickRow;
    const auto click = [](NSWindow& w, NSInteger tag) { CocoaPerformClick(DialogControl(w, tag)); };
    const auto checked = [](NSWindow& w, NSInteger tag) { return NSDynamicCast<NSButton>(DialogControl(w, tag))->state() != 0; };
    const auto enabled = [](NSWindow& w, NSInteger tag) { return NSDynamicCast<NSControl>(DialogControl(w, tag))->isEnabled(); };
    const auto shown = [](NSWindow& w, NSInteger tag) { return !DialogControl(w, tag)->isHidden(); };

    // A cancelled definition leaves the field as it was; OK makes it a
    // total of the first field that suits, here of Id.
    Select(kDiagnosis);
    // Cancel goes first, so the second pass starts from the same ordinary field and is asked the
    // same question again. In both passes the question about the type change comes before the
    // dialog, and the answers are queued in that order.
    for (bool ok : { false, true }) {
        Alert(kGoAhead);
        NSModalAnswers::push({ NSModalResponseStop, 0, [&, ok](NSWindow* w) {
                                  ASSERT_NE(w, nullptr);
                                  EXPECT_TRUE(checked(*w, S::kTypeFirst)) << "a total";
                                  EXPECT_TRUE(enabled(*w, 1)) << "a field to total is chosen";
                                  EXPECT_FALSE(shown(*w, S::kByList));
                                  click(*w, ok ? 1 : 2);
                              } });
        TABLE_HandleCommand(*m_w, kFieldType + 8);
        EXPECT_EQ(Stored(u"Diagnosis").kind, ok ? Vireo::DBFieldDefinition::kSummary : Vireo::DBFieldDefinition::kNormal);
    }
    EXPECT_EQ(Stored(u"Diagnosis").summaryField, FieldKey(u"Id"));
    EXPECT_EQ(Stored(u"Diagnosis").dataType, Vireo::DBDataType::kNumber);

    const uint64_t own = m_fu->GetSchema().FindTableAlias(u"Appointments");
    // The expected flags can be read by comparing rows. A running total gives 0x04, and the second
    // repetition item adds 0x02 to make 0x06. Restarting by a field adds 0x11 to the 0x04, which
    // makes 0x15. The two rows that lack a by-field must stand before the rows that store one,
    // because the dialog opens with the stored definition.
    struct Case {
        const char* name;
        int type;            // radio index, chosen after the option box was set
        bool option, restart; // check boxes 127 and 108
        int repetitions;     // item of the repetition pop-up
        const char* by;      // by-field picked, or none (none stored before)
        bool ok;             // OK enabled
        uint8_t flags;
        bool stored;         // a by-field is stored
    } cases[] = {
        { "running total", 0, true, false, 0, nullptr, true, 0x04, false },
        { "running total of repetitions apart", 0, true, false, 1, nullptr, true, 0x06, false },
        { "restarting without a by-field", 0, true, true, 0, nullptr, false, 0, false },
        { "weighted without a by-field", 1, true, false, 0, nullptr, false, 0, false },
        { "restarting by patient", 0, true, true, 0, "PatientId", true, 0x15, true },
        { "weighted by quantity", 1, true, false, 0, "Quantity", true, 0x01, true },
        { "minimum keeps the hidden option", 3, true, false, 0, nullptr, true, 0x01, false },
        { "a list ignores it", 7, true, false, 0, nullptr, true, 0, false },
        { "a plain maximum", 4, false, false, 0, nullptr, true, 0, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Vireo::DBFieldDefinition before = Stored(u"Diagnosis");
        Select(kDiagnosis);
        ASSERT_TRUE(Enabled(kFieldOptions));
        NSModalAnswers::push({ NSModalResponseStop, 0, [&](NSWindow* w) {
                                  ASSERT_NE(w, nullptr);
                                  // The option box is hidden for some types, so it is set while
                                  // the first type is chosen and the row's own type is picked
                                  // afterwards. The box opens in its stored state, hence the check
                                  // before the click.
                                  click(*w, S::kTypeFirst);
                                  if (checked(*w, S::kOption) != c.option)
                                      click(*w, S::kOption);
                                  click(*w, S::kTypeFirst + c.type);
                                  EXPECT_EQ(shown(*w, S::kOption), c.type != 3 && c.type != 4 && c.type != 7);
                                  // Clicked without looking at its state, so the stored definition
                                  // must not be restarting yet. That holds for both rows that do
                                  // this: the rows between them are cancelled, and the last one
                                  // stored is 0x06.
                                  if (c.restart)
                                      click(*w, S::kRestart);
                                  auto* popup = NSDynamicCast<NSPopUpButton>(DialogControl(*w, S::kRepetitions));
                                  popup->selectItemAtIndex(c.repetitions);
                                  popup->performClick(popup);
                                  DialogPickRow(*w, S::kOfList, "Quantity");
                                  if (c.by)
                                      DialogPickRow(*w, S::kByList, c.by);
                                  EXPECT_EQ(enabled(*w, 1), c.ok);
                                  click(*w, c.ok ? 1 : 2);
                              } });
        TABLE_HandleCommand(*m_w, kFieldOptions);
        const Vireo::DBFieldDefinition after = Stored(u"Diagnosis");
        if (!c.ok) {
            EXPECT_EQ(after.summaryOp, before.summaryOp) << "cancelled";
            continue;
        }
        // The operation is stored as one word holding the type and the option flags. TypeOfIndex
        // turns the radio button's place into the stored type, which need not be the same number.
        const Vireo::DBSummaryDef def = Vireo::DBSummaryDef::FromWord(after.summaryOp);
        EXPECT_EQ(def.type, S::TypeOfIndex(c.type));
        EXPECT_EQ(def.options, c.flags);
        EXPECT_EQ(after.summaryField, FieldKey(u"Quantity"));
        // Zero also checks that an old by-field is dropped: the minimum row follows one that
        // stored Quantity.
        EXPECT_EQ(after.summaryByField, c.stored ? FieldKey(c.by == std::string("PatientId") ? u"PatientId" : u"Quantity") : 0);
        if (c.stored && c.type == 0) {
            EXPECT_EQ(after.summaryByAlias, own);
        }
    }
}

TEST_F(FieldOptionsTest, WithAllowAllEveryTypeChangeGoesAhead)
{
    // The same change from number to timestamp asks a question when it comes from the type menu.
    // Here no answer is queued, and the result must be no error. Abort then drops the edit, so the
    // file keeps its number field.
    Field field(*m_fu, Table(), Vireo::HBAbstractKey::Serial(FieldKey(u"Quantity")));
    ASSERT_FALSE(field.Open());
    field.SetDataType(Vireo::DBDataType::kTimestamp);
    EXPECT_FALSE(TNDefineFieldsPage::ValidateTypeChange(field, true));
    field.Abort();
}

}
