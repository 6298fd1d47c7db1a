/*
 * Drives the classic calculation dialogs headlessly, through their real controls. Run queues a
 * step as the answer to the next modal session and then opens the dialog; the step finds controls
 * by tag, clicks lists and buttons, and ends by clicking 1 for OK or 2 for Cancel. What a test
 * needs afterwards is copied out of the window during the step or asked of the dialog object once
 * it has closed. The alert state and the queue of modal answers are global, so the fixture resets
 * them around each test. ParameterEditCtl is tested at the end without a dialog.
 */
#include "HeadlessApp.h"
#include "DialogControls.h"
#include "TempDir.h"

#include "calc/ParameterEditCtl.h"
#include "calc/SpecifyCalculationDlog.h"
#include "dialogs/CTNAlert.h"
#include "dialogs/CTNDialog.h"
#include "framework/CMacRuntimeClass.h"
#include "framework/CocoaBridge.h"
#include "framework/ShellGlobals.h"

#include "AppKit/NSApplication.h"
#include "AppKit/NSButton.h"
#include "AppKit/NSModalAnswers.h"
#include "AppKit/NSPopUpButton.h"
#include "AppKit/NSTableView.h"
#include "AppKit/NSTextField.h"
#include "AppKit/NSTextView.h"
#include "AppKit/NSWindow.h"

#include "Stratum/DBCalcFormula.h"
#include "Stratum/DBFunction.h"
#include "Stratum/DBTableAliasCatalog.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

using tn::test::DialogControl;
using tn::test::DialogListRows;
using Vireo::unistring;
using D = CCalculationDlog;

namespace {

// The dialog on a copy of the primary file, context Patients.
class ClassicCalcDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gSuppressAlerts = true;
        // The tests ask sAlert whether an alert was raised, so a request remembered from an
        // earlier test has to go first.
        sAlert.ClearLastRequest();
        // An answer that an earlier test queued but never used would otherwise be given to this
        // test's first dialog.
        NSModalAnswers::clear();
        const auto copy = m_dir / "Praxis.tnp12";
        // The tests open a copy because they may change it, for instance by creating a custom
        // function.
        std::filesystem::copy_file(TN_PRIMARY_FILE, copy);
        ASSERT_FALSE(m_session.OpenFileUser(m_user, { copy }));
        m_patients = Vireo::DBTableAliasCatalog(*m_user).GetKeyByName(u"Patients");
        // GetKeyByName is taken to answer 0 for an unknown name, and 0 given to a dialog means no
        // context at all, so the tests must not go on with it.
        ASSERT_NE(m_patients, 0u);
    }
    void TearDown() override
    {
        NSModalAnswers::clear();
        gSuppressAlerts = false;
    }

    // Runs the dialog; the step sees its window while it is modal.
    bool Run(SpecifyCalculationDlog& dialog, std::function<void(NSWindow&)> step)
    {
        // The answer must be queued before CallDoModal, which doesn't return until the modal
        // session is over. An ASSERT that fails inside the step leaves only the step, and the test
        // goes on after Run.
        NSModalAnswers::push({ NSModalResponseStop, 0, [step](NSWindow* w) {
                                  ASSERT_NE(w, nullptr);
                                  step(*w);
                              } });
        return dialog.CallDoModal();
    }

    // Returns a reference and so relies on the window having a text view under the formula's tag.
    static NSTextView& Formula(NSWindow& w) { return *NSDynamicCast<NSTextView>(DialogControl(w, D::kFormula)); }
    static std::string Selected(NSWindow& w)
    {
        // The range is used directly as an offset into the string, which holds for the ASCII
        // formulas of these tests.
        const NSRange r = Formula(w).selectedRange();
        return Formula(w).string().substr(r.location, r.length);
    }
    static void DoubleClick(NSWindow& w, NSInteger list, const std::string& row)
    {
        const auto rows = DialogListRows(w, list);
        // The row must match in full and the first match is taken. The last argument of the click
        // is the click count, 2 for a double click.
        const auto it = std::find(rows.begin(), rows.end(), row);
        ASSERT_NE(it, rows.end()) << row;
        NSDynamicCast<NSTableView>(DialogControl(w, list))->clickRowColumn(NSInteger(it - rows.begin()), 0, 2);
    }
    static bool Enabled(NSWindow& w, NSInteger tag) { return NSDynamicCast<NSControl>(DialogControl(w, tag))->isEnabled(); }

    // Members are destroyed in reverse order, so the user goes before its session, and both go
    // before the directory that holds the open copy.
    tn::test::HeadlessApp m_app;
    tn::test::TempDir m_dir;
    Vireo::TNSession m_session;
    Vireo::DBFileUserPtr m_user;
    uint64_t m_patients = 0;
};

TEST_F(ClassicCalcDialogTest, ListsAndButtonsBuildAFormulaThatOKParsesAndKeeps)
{
    // The test follows one formula from an empty text to OK. Each insertion depends on the
    // selection the one before it left.
    SpecifyCalculationDlog dialog(*m_user, Vireo::DBDataType::kText, u"", m_patients, nullptr, false, 0);
    const bool ok = Run(dialog, [&](NSWindow& w) {
        const auto fields = DialogListRows(w, D::kFieldList);
        EXPECT_NE(std::find(fields.begin(), fields.end(), "LastName"), fields.end());
        const auto operators = DialogListRows(w, D::kOperatorList);
        ASSERT_EQ(operators.size(), 11u);
        EXPECT_EQ(operators.front(), "=");
        EXPECT_TRUE(DialogControl(w, D::kContextPopup)->isHidden()) << "the free-standing formula keeps its context";
        EXPECT_FALSE(DialogControl(w, SpecifyCalculationDlog::kTypeLabel)->isHidden());

        // A function leaves its parameters selected; a field replaces them.
        DoubleClick(w, D::kFunctionList, "Length ( field )");
        EXPECT_EQ(Formula(w).string(), "Length ( field )");
        EXPECT_EQ(Selected(w), "field");
        // "field" is selected at offset 9 with 5 characters. The eight characters of LastName take
        // its place, so the caret comes to 9 + 8 = 17.
        DoubleClick(w, D::kFieldList, "LastName");
        EXPECT_EQ(Formula(w).string(), "Length ( LastName )");
        EXPECT_EQ(Formula(w).selectedRange().location, 17u) << "the caret follows a text without a parenthesis";
        // An operator comes with a blank each side; the quotes button leaves the caret inside.
        DoubleClick(w, D::kOperatorList, "=");
        EXPECT_EQ(Formula(w).string(), "Length ( LastName =  )");
        // The pair of quotes goes in at 20 and the caret stays between them, at 21.
        CocoaPerformClick(DialogControl(w, D::kQuotesButton));
        EXPECT_EQ(Formula(w).string(), "Length ( LastName = \"\" )");
        EXPECT_EQ(Formula(w).selectedRange().location, 21u);
        EXPECT_EQ(Formula(w).selectedRange().length, 0u);
        CocoaPerformClick(DialogControl(w, 1));
    });
    EXPECT_TRUE(ok);
    unistring formula;
    uint64_t context = 0;
    dialog.GetCalculation(formula, context);
    EXPECT_EQ(formula.ToUTF8(), "Length ( LastName = \"\" )");
    EXPECT_EQ(context, m_patients);
    // OK has parsed the text and kept the result, which is still available after the window has
    // closed.
    ASSERT_NE(dialog.GetFormula(), nullptr);
    EXPECT_TRUE(dialog.GetFormula()->IsParsed());
    EXPECT_FALSE(sAlert.GetLastRequest().has_value());
}

TEST_F(ClassicCalcDialogTest, AFormulaThatDoesNotParseKeepsTheDialogOpenWithTheErrorSelected)
{
    // The name "Lenth" is misspelt on purpose: the parser doesn't know it, and it is the part that
    // must end up selected.
    SpecifyCalculationDlog dialog(*m_user, Vireo::DBDataType::kNumber, u"Lenth ( LastName )", m_patients, nullptr,
        false, 0);
    bool stayedOpen = false;
    std::string selected;
    const bool ok = Run(dialog, [&](NSWindow& w) {
        CocoaPerformClick(DialogControl(w, 1));
        // After a refused OK the same window must still be the modal one. This and the selection
        // are read before Cancel, which ends the session.
        stayedOpen = NSApplication::sharedApplication().modalWindow() == &w;
        selected = Selected(w);
        CocoaPerformClick(DialogControl(w, 2));
    });
    EXPECT_FALSE(ok);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(selected, "Lenth");
    EXPECT_TRUE(sAlert.GetLastRequest().has_value()) << "the engine's error is shown";
    // Cancel leaves no parsed formula behind.
    EXPECT_EQ(dialog.GetFormula(), nullptr);
}

TEST_F(ClassicCalcDialogTest, AnInsertionThatWouldPassTheLimitInsertsNothing)
{
    struct Case {
        size_t length;
        bool inserted;
    };
    // The parentheses button inserts three characters.
    const Case cases[] = { { 32756, true }, { 32757, false } };
    for (const Case& c : cases) {
        SpecifyCalculationDlog dialog(*m_user, Vireo::DBDataType::kText, u"", m_patients, nullptr, false, 0);
        std::string after;
        Run(dialog, [&](NSWindow& w) {
            Formula(w).setString(std::string(c.length, 'a'));
            Formula(w).setSelectedRange({ c.length, 0 });
            // With the caret at the end and nothing selected, all that the button adds is its own
            // three characters.
            CocoaPerformClick(DialogControl(w, D::kLastButton));
            after = Formula(w).string();
            CocoaPerformClick(DialogControl(w, 2));
        });
        EXPECT_EQ(after.size(), c.inserted ? c.length + 3 : c.length) << c.length;
    }
    // What is typed or pasted keeps to the edit's own limit.
    SpecifyCalculationDlog dialog(*m_user, Vireo::DBDataType::kText, u"", m_patients, nullptr, false, 0);
    size_t typed = 0;
    Run(dialog, [&](NSWindow& w) {
        // The first text alone is longer than the limit and the second is exactly as long as it.
        // Whether the edit cuts or refuses what is too long, the text must end at the limit.
        Formula(w).insertText(std::u16string(size_t(D::kTextLimit) + 10000, u'a'));
        Formula(w).insertText(std::u16string(size_t(D::kTextLimit), u'a'));
        typed = Formula(w).string().size();
        CocoaPerformClick(DialogControl(w, 2));
    });
    EXPECT_EQ(typed, size_t(D::kTextLimit));
}

TEST_F(ClassicCalcDialogTest, TheCategoryMenuFiltersTheFunctionList)
{
    Vireo::HBAbstractKey function;
    // The function is created before the dialog so that its lists can pick it up. Its lower-case
    // name also tests the sorting, as plain byte order would put it behind every capitalised name.
    ASSERT_FALSE(Vireo::DBFunction::Create(m_user->GetFile(), u"dosage", { u"weight" }, u"weight * 2", function));
    const std::string custom = "dosage ( weight )";
    SpecifyCalculationDlog dialog(*m_user, Vireo::DBDataType::kText, u"", m_patients, nullptr, false, 0);
    Run(dialog, [&](NSWindow& w) {
        auto* popup = NSDynamicCast<NSPopUpButton>(DialogControl(w, D::kFunctionPopup));
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->indexOfSelectedItem(), 0) << "all functions by name first";
        const auto all = DialogListRows(w, D::kFunctionList);
        // The comparison takes its strings by value because it turns them to lower case before
        // comparing, and the rows must stay as they are.
        EXPECT_TRUE(std::is_sorted(all.begin(), all.end(), [](std::string a, std::string b) {
            for (auto* s : { &a, &b })
                std::transform(s->begin(), s->end(), s->begin(), ::tolower);
            return a < b;
        }));
        EXPECT_NE(std::find(all.begin(), all.end(), custom), all.end()) << "custom functions merged in their place";

        // Item 0 lists all functions by name and item 1 groups them under headers. Further down, 3
        // is the text category and 19 the custom functions.
        tn::test::DialogChoose(w, D::kFunctionPopup, 1);
        const auto byType = DialogListRows(w, D::kFunctionList);
        // Every category has its header, also without rows, then the plug-in part.
        for (const char* header : { "Text functions", "Financial functions", "Get functions", "Custom functions",
                 "External functions" })
            EXPECT_NE(std::find(byType.begin(), byType.end(), header), byType.end()) << header;
        const auto text = std::find(byType.begin(), byType.end(), "Text functions");
        const auto number = std::find(byType.begin(), byType.end(), "Number functions");
        // Also catches a missing text header, because find would then answer the end, which isn't
        // before anything. The search that follows is limited to the rows between the two headers
        // and so proves that Left stands under its own.
        ASSERT_LT(text, number);
        EXPECT_NE(std::find(text, number, "Left ( text ; numberOfCharacters )"), number);
        const auto customHeader = std::find(byType.begin(), byType.end(), "Custom functions");
        ASSERT_NE(customHeader, byType.end());
        // The row after the header is read only if there is one; otherwise the empty string makes
        // the comparison fail.
        EXPECT_EQ(customHeader + 1 < byType.end() ? customHeader[1] : "", custom);
        // The position in the copied rows is also the row number in the table, so it can be
        // clicked directly.
        const NSInteger header = NSInteger(text - byType.begin());
        auto* table = NSDynamicCast<NSTableView>(DialogControl(w, D::kFunctionList));
        table->clickRowColumn(header, 0, 2);
        EXPECT_EQ(Formula(w).string(), "") << "a header inserts nothing";

        tn::test::DialogChoose(w, D::kFunctionPopup, 3);
        const auto textOnly = DialogListRows(w, D::kFunctionList);
        EXPECT_NE(std::find(textOnly.begin(), textOnly.end(), "Left ( text ; numberOfCharacters )"), textOnly.end());
        EXPECT_EQ(std::find(textOnly.begin(), textOnly.end(), "Abs ( number )"), textOnly.end());

        tn::test::DialogChoose(w, D::kFunctionPopup, 19);
        // A single category is listed without its header, so the one custom function is the only
        // row.
        EXPECT_EQ(DialogListRows(w, D::kFunctionList), std::vector<std::string> { custom });
        CocoaPerformClick(DialogControl(w, 2));
    });
}

TEST_F(ClassicCalcDialogTest, AFixedContextDisablesTheFieldChoiceAndCountsFollowTheDialog)
{
    // NestedCount follows the dialog objects and ModalCount the running sessions. Constructing the
    // dialog gives a nested count of 1 before it is shown; the modal count is 1 only while Run is
    // active. The inner block destroys the dialog, so the last line can expect 0 again.
    EXPECT_EQ(CCalculationDlog::NestedCount(), 0);
    {
        SpecifyCalculationDlog dialog(*m_user, Vireo::DBDataType::kText, u"1", m_patients, nullptr, false, 0);
        // The fixed context is set before the dialog runs, so the field list and table pop-up are
        // already disabled when the step looks.
        dialog.SetFixedContext(true);
        EXPECT_EQ(CCalculationDlog::NestedCount(), 1);
        int modal = 0;
        Run(dialog, [&](NSWindow& w) {
            modal = CCalculationDlog::ModalCount();
            EXPECT_FALSE(Enabled(w, D::kFieldList));
            EXPECT_FALSE(Enabled(w, D::kTablePopup));
            EXPECT_TRUE(DialogControl(w, D::kContextPopup)->isHidden());
            CocoaPerformClick(DialogControl(w, 1));
        });
        EXPECT_EQ(modal, 1);
        EXPECT_EQ(CCalculationDlog::ModalCount(), 0);
        ASSERT_NE(dialog.GetFormula(), nullptr);
        // The context can't be changed in the dialog, yet OK still parses the formula with it.
        EXPECT_EQ(dialog.GetFormula()->GetContext(), m_patients);
    }
    EXPECT_EQ(CCalculationDlog::NestedCount(), 0);
}

TEST_F(ClassicCalcDialogTest, AnUnfocusedFormulaTakesTheInsertionAtItsSelection)
{
    SpecifyCalculationDlog dialog(*m_user, Vireo::DBDataType::kText, u"1 2", m_patients, nullptr, false, 0);
    Run(dialog, [&](NSWindow& w) {
        // The caret goes between "1" and the blank. The operator brings a blank on each side and
        // the old one stays, which gives two blanks before the 2.
        Formula(w).setSelectedRange({ 1, 0 });
        w.makeFirstResponder(DialogControl(w, D::kOperatorList));
        // Makes sure that the focus really has left the formula, as the test would prove nothing
        // otherwise.
        ASSERT_NE(w.firstResponder(), DialogControl(w, D::kFormula));
        DoubleClick(w, D::kOperatorList, "=");
        EXPECT_EQ(Formula(w).string(), "1 =  2") << "the caret stays where it was";
        EXPECT_EQ(w.firstResponder(), DialogControl(w, D::kFormula)) << "the formula takes the focus";
        CocoaPerformClick(DialogControl(w, 2));
    });
}

TEST_F(ClassicCalcDialogTest, NestedDialogsShareTheCategoryMenu)
{
    SpecifyCalculationDlog outer(*m_user, Vireo::DBDataType::kText, u"", m_patients, nullptr, false, 0);
    NSInteger outerItems = 0, innerItems = 0, afterInner = 0;
    int nested = 0;
    Run(outer, [&](NSWindow& w) {
        outerItems = NSDynamicCast<NSPopUpButton>(DialogControl(w, D::kFunctionPopup))->numberOfItems();
        {
            // The inner dialog is created, run and destroyed while the outer one is still modal.
            // The block ends its life before the outer menu is used again.
            SpecifyCalculationDlog inner(*m_user, Vireo::DBDataType::kText, u"", m_patients, nullptr, false, 0);
            Run(inner, [&](NSWindow& v) {
                nested = CCalculationDlog::NestedCount();
                innerItems = NSDynamicCast<NSPopUpButton>(DialogControl(v, D::kFunctionPopup))->numberOfItems();
                CocoaPerformClick(DialogControl(v, 2));
            });
        }
        // The outer dialog still chooses categories from the shared menu.
        tn::test::DialogChoose(w, D::kFunctionPopup, 3);
        // If the inner dialog had taken the shared menu down with it, this count would differ from
        // the first one.
        afterInner = NSDynamicCast<NSPopUpButton>(DialogControl(w, D::kFunctionPopup))->numberOfItems();
        const auto rows = DialogListRows(w, D::kFunctionList);
        EXPECT_NE(std::find(rows.begin(), rows.end(), "Left ( text ; numberOfCharacters )"), rows.end());
        CocoaPerformClick(DialogControl(w, 2));
    });
    // The count was taken inside the inner step, when both dialog objects existed.
    EXPECT_EQ(nested, 2);
    EXPECT_GT(outerItems, 20);
    EXPECT_EQ(innerItems, outerItems);
    EXPECT_EQ(afterInner, outerItems);
}

// Whether two visible controls of the window overlap; their tags when they do.
std::string Overlaps(NSWindow& w)
{
    // Hidden controls are left out, since variants may place different controls in the same spot
    // and show only one of them.
    std::vector<NSView*> shown;
    for (const auto& view : w.contentView()->subviews())
        if (!view->isHidden())
            shown.push_back(view.get());
    // Starting j behind i compares each pair once and no control with itself.
    for (size_t i = 0; i < shown.size(); ++i)
        for (size_t j = i + 1; j < shown.size(); ++j) {
            const CGRect a = shown[i]->frame(), b = shown[j]->frame();
            // The comparisons are strict, so frames that only touch don't overlap: one from 0 to
            // 10 and one from 10 to 20 pass. The first overlapping pair ends the search, and an
            // empty string means there is none.
            if (a.origin.x < b.origin.x + b.size.width && b.origin.x < a.origin.x + a.size.width
                && a.origin.y < b.origin.y + b.size.height && b.origin.y < a.origin.y + a.size.height)
                return std::to_string(shown[i]->tag()) + " and " + std::to_string(shown[j]->tag());
        }
    return "";
}

TEST_F(ClassicCalcDialogTest, EachVariantShowsItsControlsWithoutOverlapAndItsTextsWhole)
{
    // The context is only a switch here: 0 opens the dialog without a context, anything else with
    // Patients.
    struct Case {
        uint64_t context;
        int32_t prompt;
        const char* fixedNote;
    };
    // The prompt is the text of a stored index of the same list.
    const Case cases[] = { { 0, 0, "(no table occurrence)" }, { 1, 2347, "Patients" } };
    for (const Case& c : cases) {
        SpecifyCalculationDlog dialog(*m_user, Vireo::DBDataType::kContainer, u"", c.context ? m_patients : 0,
            nullptr, false, c.prompt);
        Run(dialog, [&](NSWindow& w) {
            EXPECT_EQ(Overlaps(w), "");
            // A prompt index of 0 means no prompt, and its control is then hidden.
            EXPECT_EQ(DialogControl(w, SpecifyCalculationDlog::kPrompt)->isHidden(), c.prompt == 0);
            // The note belongs to the container type, which both cases ask for.
            EXPECT_FALSE(DialogControl(w, SpecifyCalculationDlog::kContainerNote)->isHidden());
            EXPECT_EQ(NSDynamicCast<NSTextField>(DialogControl(w, SpecifyCalculationDlog::kTypeLabel))->stringValue(),
                "Container");
            EXPECT_EQ(NSDynamicCast<NSTextField>(DialogControl(w, SpecifyCalculationDlog::kFixedNote))->stringValue(),
                c.fixedNote);
            // Only visible labels are measured, as a hidden one may have no text to fit.
            for (NSInteger tag : { 109, 110, 121, 122, 136 })
                if (!DialogControl(w, tag)->isHidden())
                    EXPECT_TRUE(tn::test::LabelFitsFrame(w, tag)) << tag;
            CocoaPerformClick(DialogControl(w, 2));
        });
    }
}

TEST_F(ClassicCalcDialogTest, TheBaseDialogHandsBackTheEditedFormulaAndItsContextOnOKOnly)
{
    Vireo::DBTableAliasCatalog catalog(*m_user);
    // Cancel comes first, then OK, each on a new dialog that starts from "1". After Cancel,
    // GetCalculation must still answer "1" although the edit had been changed; after OK it answers
    // the new text.
    for (const bool ok : { false, true }) {
        CCalculationDlog dialog(catalog, false, u"1", m_patients, nullptr, false);
        // Run takes a SpecifyCalculationDlog, so the answer is queued by hand for the base class.
        NSModalAnswers::push({ NSModalResponseStop, 0, [&](NSWindow* w) {
                                  ASSERT_NE(w, nullptr);
                                  // The base dialog lets the user choose the context, unlike the
                                  // derived one, which hides this pop-up.
                                  EXPECT_FALSE(DialogControl(*w, D::kContextPopup)->isHidden());
                                  Formula(*w).setString("LastName & \"!\"");
                                  CocoaPerformClick(DialogControl(*w, ok ? 1 : 2));
                              } });
        EXPECT_EQ(dialog.CallDoModal(), ok);
        unistring formula;
        uint64_t context = 0;
        dialog.GetCalculation(formula, context);
        EXPECT_EQ(formula.ToUTF8(), ok ? "LastName & \"!\"" : "1");
        EXPECT_EQ(context, m_patients);
    }
}

class ReturnCounter : public ParameterEditCtl::ReturnListener {
public:
    void OnReturnKey() override { ++count; }
    int count = 0;
};

TEST(ParameterEditCtl, ReturnGoesToItsListenerAndEveryOtherCharacterIsTaken)
{
    // The control is found and created by its class name, so this also checks that the class is
    // registered and derived from CTNEditCtl.
    CMacRuntimeClass* record = MacStrToClass("ParameterEditCtl");
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->IsDerivedFrom(MAC_RUNTIME_CLASS(CTNEditCtl)));
    // CreateObject hands over a new object that the caller has to delete; edit is just a typed
    // view of it.
    std::unique_ptr<CMacObject> object(record->CreateObject());
    auto* edit = dynamic_cast<ParameterEditCtl*>(object.get());
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->GetReturnListener(), nullptr);

    ReturnCounter listener;
    struct Case {
        char16_t c;
        bool listening;
        bool accepted;
        int returns;
    };
    // Return is an ordinary character while nobody listens. With a listener it is passed on and
    // not accepted into the text. A line feed isn't Return: it is accepted and the listener hears
    // nothing.
    const Case cases[] = {
        { u'\r', false, true, 0 }, { u'\r', true, false, 1 }, { u'a', true, true, 0 }, { u'7', true, true, 0 },
        { u'-', true, true, 0 }, { u'.', true, true, 0 }, { u';', true, true, 0 }, { u'\n', true, true, 0 },
    };
    for (const Case& c : cases) {
        // All cases use the same control and listener, so the count is reset and the listener set
        // or removed each time.
        listener.count = 0;
        edit->SetReturnListener(c.listening ? &listener : nullptr);
        EXPECT_EQ(edit->FilterChar(c.c), c.accepted) << int(c.c);
        EXPECT_EQ(listener.count, c.returns) << int(c.c);
    }

    // A class can be found by name and know its base and still not be creatable this way, so
    // callers of CreateObject must be ready for null.
    CMacRuntimeClass* dialog = MacStrToClass("CDefineFunctionDlog");
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->IsDerivedFrom(MAC_RUNTIME_CLASS(CTNDialog)));
    EXPECT_EQ(dialog->CreateObject(), nullptr) << "the dialog's record has no factory";
}

}
