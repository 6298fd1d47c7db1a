// Replace Field Contents over the found set of the primary file's patients:
// the dialog's choices, serial numbers, a calculation, Cancel, a cancelled
// task and a record another session holds.
#include "BrowseWindowFixture.h"

#include "browse/CSpecifyReplaceAllDlog.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/TNLayout.h"
#include "calc/CalcDialogControllerMac.h"
#include "calc/CDFieldsOutlineViewController.h"
#include "AppKit/NSPopUpButton.h"
#include "calc/CalcTextView.h"
#include "framework/CocoaBridge.h"

#include "AppKit/NSButton.h"
#include "AppKit/NSModalAnswers.h"
#include "AppKit/NSTextField.h"
#include "Stratum/DBError.h"
#include "Stratum/DBField.h"
#include "Stratum/DBSchema.h"
#include "Trellis/DataEntryModel.h"
#include "Trellis/TNRowSet.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <string>
#include <vector>

namespace {

using tn::test::kFirstName;
using Dlg = CSpecifyReplaceAllDlog;

// Schedules clicks and edits with m_app.at, then starts a modal dialog that those steps answer
// while it runs. Most tests find the first four patients, enter FirstName on the first record and
// call Replace, then read the names back to see what was written, skipped or rolled back. Steps
// copy what they see into locals of the test, and most expectations follow once the dialog has
// closed. Choices carry over between runs in the ReplaceSettings of the window's data entry model,
// except where a test hands the dialog settings of its own.
class ReplaceFieldContentsTest : public tn::test::BrowseWindowTest {
protected:
    // FirstName of every record of the found set, in its order.
    std::vector<std::string> FirstNames()
    {
        // Rows are read through a table proxy, so the helper calls no GotoRecord and needs no
        // entered field. Positions match the found set: element 2 is the third record's name.
        std::vector<std::string> out;
        Vireo::DBSchema& schema = m_fu->GetSchema();
        const uint64_t alias = schema.FindTableAlias(u"Patients");
        Vireo::DBTableProxy proxy(*m_fu, alias);
        const uint64_t field = schema.FindField(schema.GetAliasTable(alias), u"FirstName");
        for (int64_t i = 0; i < m_w->GetRowSet()->GetRowCount(); ++i) {
            Vireo::DBData value;
            // An Error converts to true when it holds a failure, so EXPECT_FALSE means success. A
            // failed read still appends a value, which keeps later names at their own positions.
            EXPECT_FALSE(proxy.GetField(m_w->GetRowSet()->GetRowAt(i), field, 1, value));
            out.push_back(value.GetAsText().ToUTF8());
        }
        return out;
    }
    // Once the dialog runs: its controls are set by the step, then the button is clicked.
    void AnswerDialog(std::function<void(NSView&)> step, NSInteger button)
    {
        // The step runs later, while the dialog is modal, so AnswerDialog has to be called before
        // Replace or DoModal. Step and button are copied because this call has returned by then;
        // locals that a step holds by reference must outlive the dialog.
        m_app.at(0.1, [this, step, button] {
            NSWindow* window = NSApp->modalWindow();
            ASSERT_NE(window, nullptr);
            NSView& content = *window->contentView();
            // An empty step answers the dialog just as it opened.
            if (step)
                step(content);
            Press(*window, button);
        });
    }
    // Clicks a control found by its tag, with a mouse down and up instead of a direct call of its
    // action. In both dialogs tag 1 confirms and tag 2 cancels; the radio buttons and Specify have
    // Dlg constants.
    void Press(NSWindow& window, NSInteger tag)
    {
        NSView* view = window.contentView()->viewWithTag(tag);
        ASSERT_NE(view, nullptr);
        // A frame is in its superview's coordinates, so the point fits controls placed directly in
        // the content view. With an origin of (20, 12) the click lands at (25, 17), so a control
        // must be larger than five points each way.
        const CGPoint p { view->frame().origin.x + 5, view->frame().origin.y + 5 };
        m_app.mouseDown(window, p);
        m_app.mouseUp(window, p);
    }
    // Puts the text straight into the field without keystrokes. A missing tag or another kind of
    // control gives a null cast, which fails here before it is dereferenced.
    static void SetText(NSView& content, NSInteger tag, const char* text)
    {
        auto* field = NSDynamicCast<NSTextField>(content.viewWithTag(tag));
        ASSERT_NE(field, nullptr);
        field->setStringValue(text);
    }
    // Works on the field entered in the window's model. A cancel comes back as code 1, whether it
    // was pressed in the dialog or returned by the progress function. Without an argument that
    // function is empty.
    Vireo::Error Replace(const Vireo::DataEntryModel::ReplaceProgress& progress = {})
    {
        return m_w->GetDataEntryModel().ReplaceFieldContents(progress);
    }
    void EnterFirstRecord()
    {
        // The order matters: the found set comes first, then its record 0, then the field on that
        // record. The first patient's name is therefore what the dialog offers as the current
        // contents.
        FindFirstPatients(4);
        ASSERT_FALSE(m_w->GotoRecord(0));
        ASSERT_FALSE(m_w->GetDataEntryModel().GotoObject(kFirstName));
    }
};

TEST_F(ReplaceFieldContentsTest, TheCurrentContentsGoIntoEveryRecordFound)
{
    EnterFirstRecord();
    const std::vector<std::string> before = FirstNames();
    // Guards the uses of before[0] and matches the "4 records" expected in the question.
    ASSERT_EQ(before.size(), 4u);
    std::string question, current;
    bool calcEnabled = true, specifyEnabled = true;
    // The texts and states are copied out while the dialog is open and compared after Replace
    // returns. The step changes no control, so button 1 confirms the choice the dialog opened
    // with.
    AnswerDialog(
        [&](NSView& content) {
            question = NSDynamicCast<NSControl>(content.viewWithTag(Dlg::kQuestionText))->stringValue();
            current = NSDynamicCast<NSControl>(content.viewWithTag(Dlg::kCurrentRadio))->stringValue();
            calcEnabled = NSDynamicCast<NSControl>(content.viewWithTag(Dlg::kCalcRadio))->isEnabled();
            specifyEnabled = NSDynamicCast<NSControl>(content.viewWithTag(Dlg::kSpecifyButton))->isEnabled();
        },
        1);
    EXPECT_TRUE(m_w->IsCommandEnabled(50190, true));
    ASSERT_FALSE(Replace());
    EXPECT_NE(question.find("FirstName"), std::string::npos) << question;
    EXPECT_NE(question.find("4 records"), std::string::npos) << question;
    EXPECT_NE(current.find(before[0]), std::string::npos) << current;
    EXPECT_TRUE(calcEnabled);
    EXPECT_TRUE(specifyEnabled);
    // Four copies of the first name: the first record keeps its value and the other three take it
    // over.
    EXPECT_EQ(FirstNames(), std::vector<std::string>(4, before[0]));
    EXPECT_EQ(m_w->GetDataEntryModel().GetReplaceSettings().kind, Vireo::ReplaceSettings::kCurrentContents);
}

// Three dialogs run in turn on the same settings: one cancelled, one confirmed with serial
// numbers, and one that shows what the second left behind.
TEST_F(ReplaceFieldContentsTest, SerialNumbersCountUpByTheIncrementAndCancelChangesNothing)
{
    EnterFirstRecord();
    const std::vector<std::string> before = FirstNames();
    AnswerDialog([](NSView& content) { SetText(content, Dlg::kInitialEdit, "changed"); }, 2);
    EXPECT_EQ(Replace().Code(), 1);
    EXPECT_EQ(FirstNames(), before);
    // The text typed before Cancel must reach neither the records nor the settings.
    EXPECT_EQ(m_w->GetDataEntryModel().GetReplaceSettings().kind, Vireo::ReplaceSettings::kNotChosen)
        << "Cancel leaves the settings as they were";

    // Replace is given no field of its own, so FirstName is entered again before the next run.
    ASSERT_FALSE(m_w->GetDataEntryModel().GotoObject(kFirstName));
    AnswerDialog(
        [this](NSView& content) {
            Press(*content.window(), Dlg::kSerialRadio);
            SetText(content, Dlg::kInitialEdit, "A-098");
            SetText(content, Dlg::kIncrementEdit, "5");
        },
        1);
    ASSERT_FALSE(Replace());
    // The initial value itself goes into the first record. After that the number at the end of the
    // text grows by 5, from 098 to 103, 108 and 113, and the prefix "A-" stays.
    EXPECT_EQ(FirstNames(), (std::vector<std::string> { "A-098", "A-103", "A-108", "A-113" }));

    // A second replace starts from what the first chose.
    ASSERT_FALSE(m_w->GetDataEntryModel().GotoObject(kFirstName));
    // No button state is -1, so the check below fails if the step does not run. A chosen radio
    // button reports 1.
    int radio = -1;
    std::string initial;
    AnswerDialog(
        [&](NSView& content) {
            radio = NSDynamicCast<NSButton>(content.viewWithTag(Dlg::kSerialRadio))->state();
            initial = NSDynamicCast<NSControl>(content.viewWithTag(Dlg::kInitialEdit))->stringValue();
        },
        2);
    EXPECT_EQ(Replace().Code(), 1);
    EXPECT_EQ(radio, 1);
    EXPECT_EQ(initial, "A-098");
}

// The choice is written straight into the settings, so the dialog opens with it and is simply
// confirmed. Accepting one of four last names in capitals keeps the test independent of the order
// of the records.
TEST_F(ReplaceFieldContentsTest, ACalculationIsEvaluatedForEachRecord)
{
    EnterFirstRecord();
    Vireo::ReplaceSettings& settings = m_w->GetDataEntryModel().GetReplaceSettings();
    settings.kind = Vireo::ReplaceSettings::kCalculation;
    settings.SetCalcFormulaText(u"Upper ( LastName )");
    AnswerDialog({}, 1);
    ASSERT_FALSE(Replace());
    const std::vector<std::string> names = FirstNames();
    for (const std::string& n : names)
        EXPECT_TRUE(n == "BECKER" || n == "HOFFMANN" || n == "SCHULZ" || n == "WAGNER") << n;

    ASSERT_FALSE(m_w->GetDataEntryModel().GotoObject(kFirstName));
    // The parenthesis stays open, so this text cannot be parsed. The names written by the first
    // calculation must survive the failed run.
    settings.SetCalcFormulaText(u"Upper ( ");
    AnswerDialog({}, 1);
    EXPECT_TRUE(Replace()) << "a formula that does not parse";
    EXPECT_EQ(FirstNames(), names) << "nothing replaced";
}

// Specify runs the calculation dialog on the settings' formula: Cancel
// changes nothing, OK chooses the calculation, which then fills the field.
TEST_F(ReplaceFieldContentsTest, SpecifyRunsTheCalculationDialog)
{
    EnterFirstRecord();
    Vireo::ReplaceSettings& settings = m_w->GetDataEntryModel().GetReplaceSettings();
    std::string table;
    NSInteger fieldRows = -1;
    // Answers the calculation dialog, which runs on top of the replace dialog and is then the
    // window modalWindow returns. The chosen table and the number of listed fields are noted
    // before the formula is set and the button pressed.
    auto inCalcDialog = [&, this](double at, const char* formula, NSInteger button) {
        // The formula pointer and the button are copied, since the outer lambda has returned when
        // this runs; table and fieldRows are locals of the test and live through Replace. The
        // pointer's text must live as long, which string literals do.
        m_app.at(at, [&, this, formula, button] {
            NSWindow* window = NSApp->modalWindow();
            auto* dialog = window ? NSDynamicCast<CalcDialogControllerMac>(window->windowController()) : nullptr;
            ASSERT_NE(dialog, nullptr) << "the calculation dialog runs";
            NSPopUpButton& tables = *dialog->tablesFieldsPopUpButton();
            // The index is -1 when nothing is selected. The empty title used then fails the
            // comparison with the layout item instead of asking for item -1.
            table = tables.indexOfSelectedItem() >= 0 ? tables.itemAtIndex(tables.indexOfSelectedItem())->title : "";
            fieldRows = NSInteger(dialog->fieldsListController()->rows().size());
            if (formula)
                dialog->calcFormulaEdit()->setString(formula);
            Press(*window, button);
        });
    };
    std::vector<std::string> radios;
    auto radio = [&radios](NSView& content) {
        radios.push_back(std::to_string(NSDynamicCast<NSButton>(content.viewWithTag(Dlg::kCalcRadio))->state()));
    };
    // The times form one sequence: Specify at 0.1, the calculation's Cancel at 0.2, checks at
    // 0.25, Specify again at 0.3, the calculation's OK at 0.4 and the replace's OK at 0.5. Each
    // step expects the window that the ones before it left in front, so the order must be kept.
    m_app.at(0.1, [this] { Press(*NSApp->modalWindow(), Dlg::kSpecifyButton); });
    inCalcDialog(0.2, "Lower ( LastName )", 2);
    const std::string layoutItem = "Current Layout (“" + m_w->GetLayout()->GetName().ToUTF8() + "”)";
    // Runs between the two calculation dialogs, before the step at 0.4 overwrites table and
    // fieldRows.
    m_app.at(0.25, [&] {
        EXPECT_EQ(table, layoutItem) << "the layout is chosen";
        EXPECT_GT(fieldRows, 3) << "its fields are listed";
    });
    // The radio button is read before Specify is pressed again. Its first "1" therefore shows that
    // the calculation stays chosen after the inner Cancel, although the formula is still empty.
    m_app.at(0.3, [this, radio, &settings] {
        EXPECT_TRUE(settings.GetCalcFormulaText().empty()) << "Cancel keeps the formula";
        radio(*NSApp->modalWindow()->contentView());
        Press(*NSApp->modalWindow(), Dlg::kSpecifyButton);
    });
    inCalcDialog(0.4, "Upper ( LastName )", 1);
    m_app.at(0.5, [this, radio] {
        radio(*NSApp->modalWindow()->contentView());
        Press(*NSApp->modalWindow(), 1);
    });
    ASSERT_FALSE(Replace());
    EXPECT_EQ(settings.kind, Vireo::ReplaceSettings::kCalculation);
    // The text is that of the second calculation dialog; "Lower ( LastName )" went with the first
    // one's Cancel.
    EXPECT_EQ(settings.GetCalcFormulaText(), u"Upper ( LastName )");
    for (const std::string& n : FirstNames())
        EXPECT_TRUE(n == "BECKER" || n == "HOFFMANN" || n == "SCHULZ" || n == "WAGNER") << n;
    EXPECT_EQ(radios, (std::vector<std::string> { "1", "1" })) << "Specify chooses the calculation";
}

// In the layout's context the table pop-up starts with the layout, whose
// fields are listed once each, in the collation order of their names; a
// double click on one puts it into the formula. An occurrence chosen
// lists its own fields.
TEST_F(ReplaceFieldContentsTest, TheCalculationListsTheLayoutsFieldsUnderTheLayoutItem)
{
    EnterFirstRecord();
    const Vireo::TNLayout& layout = *m_w->GetLayout();
    std::vector<std::string> expected;
    // The expected list is built from the layout's own objects, so it follows the layout when
    // fields are added or removed. Deleted field objects do not count.
    for (Vireo::LayoutObject* object : layout.GetObjectStore().GetAllObjects())
        if (auto* field = dynamic_cast<Vireo::FieldLayoutObject*>(object); field && !field->IsDeleted()) {
            std::string name = field->GetFieldName().ToUTF8();
            const std::string own = layout.GetTableAliasKey().ToUTF8() + "::";
            // With position 0, rfind can match only at the start. For an occurrence named
            // Patients, "Patients::LastName" becomes "LastName", while a field of another
            // occurrence keeps its prefix.
            if (name.rfind(own, 0) == 0)
                name = name.substr(own.size());
            // Compared after the prefix is gone, so a field placed twice on the layout is expected
            // once.
            if (std::find(expected.begin(), expected.end(), name) == expected.end())
                expected.push_back(name);
        }
    // Letters are compared without regard to case. The cast is needed because tolower is undefined
    // for negative values, which bytes of UTF-8 text can have where char is signed.
    std::sort(expected.begin(), expected.end(), [](const std::string& a, const std::string& b) {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
            [](char x, char y) { return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y)); });
    });
    // Row 1 is double-clicked below and compared with expected[1], so two names are the least the
    // test can work with.
    ASSERT_GT(expected.size(), 1u);
    std::vector<std::string> titles, listed, occurrenceListed;
    NSInteger selected = -1;
    std::string formula;
    m_app.at(0.1, [this] { Press(*NSApp->modalWindow(), Dlg::kSpecifyButton); });
    m_app.at(0.2, [&, this] {
        NSWindow* window = NSApp->modalWindow();
        auto* dialog = window ? NSDynamicCast<CalcDialogControllerMac>(window->windowController()) : nullptr;
        ASSERT_NE(dialog, nullptr);
        NSPopUpButton& tables = *dialog->tablesFieldsPopUpButton();
        for (NSInteger i = 0; i < tables.numberOfItems(); ++i)
            titles.push_back(tables.itemAtIndex(i)->title);
        selected = tables.indexOfSelectedItem();
        CDFieldsOutlineViewController& fields = *dialog->fieldsListController();
        for (const auto* item : fields.rows())
            listed.push_back(item->label());
        // Emptied first, so the string read back holds just what the double click put in.
        dialog->calcFormulaEdit()->setString("");
        fields.doubleClickActionForRow(1);
        formula = dialog->calcFormulaEdit()->string();
        // Another occurrence lists its own fields.
        const auto patients = std::find(titles.begin() + 1, titles.end(), layout.GetTableAliasKey().ToUTF8());
        // The search skipped title 0, the layout item. Without this check a missing occurrence
        // would select an index past the last item.
        ASSERT_NE(patients, titles.end());
        tables.selectItemAtIndex(NSInteger(patients - titles.begin()));
        // Selecting an item from code sends no action in AppKit. The click is what makes the
        // dialog list the occurrence's fields.
        tables.performClick(&tables);
        for (const auto* item : fields.rows())
            occurrenceListed.push_back(item->label());
        Press(*window, 2);
    });
    // Cancels the replace dialog underneath. The result of Replace is ignored because the test is
    // about the lists and not the records.
    m_app.at(0.3, [this] { Press(*NSApp->modalWindow(), 2); });
    (void)Replace();
    ASSERT_FALSE(titles.empty());
    EXPECT_EQ(titles[0], "Current Layout (“" + layout.GetName().ToUTF8() + "”)");
    EXPECT_EQ(selected, 0);
    EXPECT_EQ(listed, expected);
    EXPECT_EQ(formula, expected[1]);
    EXPECT_NE(occurrenceListed, listed) << "the occurrence's fields, not the layout's";
}

// A calculation confirmed in its dialog is dropped with the replace's Cancel.
TEST_F(ReplaceFieldContentsTest, CancelAfterAConfirmedCalculationKeepsTheSettings)
{
    EnterFirstRecord();
    const std::vector<std::string> before = FirstNames();
    m_app.at(0.1, [this] { Press(*NSApp->modalWindow(), Dlg::kSpecifyButton); });
    m_app.at(0.2, [this] {
        NSWindow* window = NSApp->modalWindow();
        auto* dialog = window ? NSDynamicCast<CalcDialogControllerMac>(window->windowController()) : nullptr;
        ASSERT_NE(dialog, nullptr);
        dialog->calcFormulaEdit()->setString("Upper ( LastName )");
        Press(*window, 1);
    });
    // The inner dialog was confirmed with button 1; this cancels the outer one.
    m_app.at(0.3, [this] { Press(*NSApp->modalWindow(), 2); });
    EXPECT_EQ(Replace().Code(), 1);
    // A confirmed formula has to wait in the replace dialog until that dialog's own OK. If it were
    // written at once, the kind, the text, the formula object or the context table would show it
    // here.
    const Vireo::ReplaceSettings& settings = m_w->GetDataEntryModel().GetReplaceSettings();
    EXPECT_EQ(settings.kind, Vireo::ReplaceSettings::kNotChosen);
    EXPECT_TRUE(settings.GetCalcFormulaText().empty());
    EXPECT_EQ(settings.GetCalcFormula(), nullptr);
    EXPECT_TRUE(settings.contextTable == Vireo::KUnknown);
    EXPECT_EQ(FirstNames(), before);
}

// A value the field's validation refuses stops the replace with the
// field's error; the records already done are rolled back.
TEST_F(ReplaceFieldContentsTest, ARefusedValueStopsTheReplaceAndChangesNothing)
{
    Vireo::DBSchema& schema = m_fu->GetSchema();
    const uint64_t alias = schema.FindTableAlias(u"Patients");
    const uint64_t table = schema.GetAliasTable(alias);
    // The rule is in place before the replace starts. It admits "A-98" and "A-99" with four
    // characters and refuses "A-100" with five, so the third record fails.
    ASSERT_FALSE(schema.SetCalculation(table, schema.FindField(table, u"FirstName"),
        Vireo::DBFieldDefinition::kValidation, u"Length ( FirstName ) < 5", alias));
    EnterFirstRecord();
    const std::vector<std::string> before = FirstNames();
    AnswerDialog(
        [this](NSView& content) {
            Press(*content.window(), Dlg::kSerialRadio);
            SetText(content, Dlg::kInitialEdit, "A-98");
            SetText(content, Dlg::kIncrementEdit, "1");
        },
        1);
    int64_t steps = 0;
    // The comma expression counts the call and then returns true, which lets the replace go on.
    const Vireo::Error e = Replace([&](int64_t, int64_t) { return ++steps, true; });
    EXPECT_EQ(e.Code(), Vireo::DBErr::kValidation);
    Vireo::DBFieldError field;
    // The error carries the refused field as a detail, named with its table occurrence.
    ASSERT_TRUE(Vireo::DBFieldError::Retrieve(e, field));
    EXPECT_EQ(field.name.ToUTF8(), "Patients::FirstName");
    // Progress is asked before a record is written, so the call for the third record is counted
    // although its value is then refused.
    EXPECT_EQ(steps, 3) << "A-100 is the first value refused";
    EXPECT_EQ(FirstNames(), before);
}

TEST_F(ReplaceFieldContentsTest, ACancelledTaskLeavesEveryRecordAsItWas)
{
    EnterFirstRecord();
    const std::vector<std::string> before = FirstNames();
    AnswerDialog({}, 1);
    int64_t asked = 0;
    // The first argument is the number of records done, so the calls arrive with 0, 1 and 2. The
    // third returns false, which ends the task with code 1, as Cancel in the dialog does.
    EXPECT_EQ(Replace([&](int64_t done, int64_t) { return ++asked, done < 2; }).Code(), 1);
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(FirstNames(), before) << "the two records done were rolled back";
}

TEST_F(ReplaceFieldContentsTest, ARecordAnotherSessionHoldsIsReportedAndTheOthersReplaced)
{
    tn::test::DocSession other;
    Vireo::DBFileUserPtr otherFile;
    // A second session opens the same file by its path, so its hold on a record counts as another
    // user's.
    ASSERT_FALSE(other.OpenFileUser(otherFile, { m_fu->GetFile().GetPath() }));
    Vireo::TNWindowModel* holder = nullptr;
    ASSERT_FALSE(other.OpenWindow(*dynamic_cast<Vireo::TNFileUser*>(otherFile.get()), 0, nullptr, nullptr, 0, &holder));
    // Records count from 0, so this is the third one. It has to be open before Replace runs and
    // stays held until AbortRecord.
    ASSERT_FALSE(holder->GotoRecord(2));
    ASSERT_FALSE(holder->GetDataEntryModel().OpenRecord());

    EnterFirstRecord();
    const std::vector<std::string> before = FirstNames();
    AnswerDialog({}, 1);
    Vireo::Error e = Replace();
    // Unlike a refused value, a held record does not undo the others. It is skipped and counted,
    // and the error reports the count after the rest were written.
    EXPECT_EQ(e.Code(), Vireo::DataEntryModel::kSkippedRecords);
    Vireo::ErrorCount counts;
    ASSERT_TRUE(Vireo::ErrorCount::Retrieve(e, counts));
    EXPECT_EQ(counts.first, 1) << "held by another user";
    EXPECT_EQ(counts.second, 0);
    const std::vector<std::string> after = FirstNames();
    // Position 2 keeps its own name; the other positions hold the first record's.
    EXPECT_EQ(after, (std::vector<std::string> { before[0], before[0], before[2], before[0] }));
    // The record is let go before its session closes the file.
    holder->GetDataEntryModel().AbortRecord();
    other.CloseFileUser(otherFile);
}

// As a script step's options the serial numbers may come from the field's
// entry options; the dialog shows no count and no record's contents.
TEST_F(ReplaceFieldContentsTest, AStepsOptionsMayTakeTheSerialNumbersFromTheEntryOptions)
{
    EnterFirstRecord();
    Vireo::DBSchema& schema = m_fu->GetSchema();
    const uint64_t table = schema.FindTable(u"Patients");
    const Vireo::DBField id(m_fu->GetFile(), table, Vireo::HBAbstractKey::Serial(schema.FindField(table, u"Id")));
    // The dialog works on this local object, so the settings of the window's model are not
    // involved.
    Vireo::ReplaceSettings settings;
    // The flags start as the opposite of what is expected, so a step that does not run fails the
    // checks.
    struct Seen {
        std::string okTitle, contents, initial;
        bool popupShown = false, popupEnabled = false, editsWithEntryOptions = true, editsWithCustom = false;
    } seen;
    auto enabled = [](NSView& content, NSInteger tag) {
        return NSDynamicCast<NSControl>(content.viewWithTag(tag))->isEnabled();
    };
    AnswerDialog(
        [&](NSView& content) {
            seen.okTitle = NSDynamicCast<NSButton>(content.viewWithTag(1))->title();
            seen.contents = NSDynamicCast<NSButton>(content.viewWithTag(Dlg::kCurrentRadio))->title();
            seen.popupShown = !content.viewWithTag(Dlg::kEntryOptionsPopup)->isHidden();
            // Serial numbers are chosen first; the states of the pop-up and the edit fields are
            // read after that.
            CocoaPerformClick(content.viewWithTag(Dlg::kSerialRadio));
            seen.popupEnabled = enabled(content, Dlg::kEntryOptionsPopup);
            seen.editsWithEntryOptions = enabled(content, Dlg::kInitialEdit);
            seen.initial = NSDynamicCast<NSControl>(content.viewWithTag(Dlg::kInitialEdit))->stringValue();
            auto* popup = NSDynamicCast<NSPopUpButton>(content.viewWithTag(Dlg::kEntryOptionsPopup));
            // Item 0 takes the values from the entry options and item 1 lets them be typed. The
            // click after the selection sends the pop-up's action, which enables the edit fields.
            popup->selectItemAtIndex(1);
            popup->performClick(popup);
            seen.editsWithCustom = enabled(content, Dlg::kInitialEdit);
            SetText(content, Dlg::kInitialEdit, "7");
            SetText(content, Dlg::kIncrementEdit, "3");
        },
        1);
    // The dialog is run directly, without a replace, so it fills in the settings and writes no
    // record. DoModal returns the tag of the pressed button.
    ASSERT_EQ(Dlg(*m_w, settings, id, u"Anna", true).DoModal(), 1);
    EXPECT_EQ(seen.okTitle, "OK");
    EXPECT_NE(seen.contents.find("(container)"), std::string::npos) << "no record's contents: " << seen.contents;
    EXPECT_TRUE(seen.popupShown);
    EXPECT_TRUE(seen.popupEnabled);
    EXPECT_FALSE(seen.editsWithEntryOptions) << "the entry options' values are shown, not edited";
    EXPECT_FALSE(seen.initial.empty()) << "the entry options' next value is shown";
    EXPECT_TRUE(seen.editsWithCustom);
    EXPECT_EQ(settings.kind, Vireo::ReplaceSettings::kSerialNumbers);
    EXPECT_FALSE(settings.useEntryOptions);
    EXPECT_EQ(settings.initialValue, Vireo::unistring(u"7"));
    EXPECT_EQ(settings.increment, 3);

    // Back to the entry options: the typed values wait and the step keeps the choice.
    std::string shown;
    // This run opens with the 7 and 3 confirmed before. Going back to item 0 has to show the entry
    // options' value in place of the 7.
    AnswerDialog(
        [&](NSView& content) {
            auto* popup = NSDynamicCast<NSPopUpButton>(content.viewWithTag(Dlg::kEntryOptionsPopup));
            popup->selectItemAtIndex(0);
            popup->performClick(popup);
            shown = NSDynamicCast<NSControl>(content.viewWithTag(Dlg::kInitialEdit))->stringValue();
        },
        1);
    ASSERT_EQ(Dlg(*m_w, settings, id, u"Anna", true).DoModal(), 1);
    // The same value as in the first run: showing and confirming the dialog uses up no serial
    // number.
    EXPECT_EQ(shown, seen.initial) << "the entry options' next value";
    EXPECT_TRUE(settings.useEntryOptions);
}

TEST_F(ReplaceFieldContentsTest, ShortenedTextsOfTheDialog)
{
    const struct {
        const char16_t* text;
        const char16_t* shown;
    } cases[] = {
        { u"two\rlines", u"two\r" },
        { u"0123456789012345678901234567890123456789", u"012345678901234567890123456789" },
        { u"e\u0301\u0301tude", u"e\u0301\u0301tude" },
    };
    // The first text ends after its first return, which is kept. The second is cut from 40 digits
    // to 30. The third is short enough to come back whole, with both accents still on the e.
    for (const auto& c : cases)
        EXPECT_EQ(Dlg::ShortenContents(c.text), Vireo::unistring(c.shown)) << Vireo::unistring(c.text).ToUTF8();
    Vireo::unistring accents;
    // Sixty letters with a combining accent make 120 code units. The name is cut to 55 whole
    // clusters, or 110 units, so no letter loses its accent.
    for (int i = 0; i < 60; ++i)
        accents += u"a\u0301";
    EXPECT_EQ(Dlg::ShortenName(accents).size(), 110u) << "55 clusters of two code units";
}

}
