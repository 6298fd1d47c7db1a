/*
 * Checks how formatting travels both ways between the selection and what the user sees of it. In
 * one direction a test puts a value into a property with Read, or edits the last name field, and
 * looks at the texts of the status model, the marks of the menu commands and the controls of the
 * bar. In the other it runs commands, calls the model's setters or clicks controls, and reads the
 * style back from the text or the layout object. Receivers of the model hear of a change only at
 * the window's next pass, so many tests call OnIdle or UpdateStatusAreaAsNeeded before they look.
 * The font family list, the remembered custom size and the queue of dialog answers are static and
 * outlast a single window.
 */
#include "../app/ProgramShellFixture.h"

#include "app/AppCommand.h"
#include "app/AppUpdateCommand.h"
#include "app/CTNNovaApp.h"
#include "app/MenuState.h"
#include "browse/ActiveObject.h"
#include "browse/BRWS.h"
#include "docwindow/DocViewController.h"
#include "docwindow/DocWinControllerMac.h"
#include "docwindow/TNCustomFontSizeControllerMac.h"
#include "docwindow/DocWindowStatusModel.h"
#include "docwindow/FormattingStatusModel.h"
#include "docwindow/FormattingViewControllerMac.h"
#include "docwindow/IFormattingStatusModelReceiver.h"
#include "docwindow/TNDocWindowControllerCocoa.h"
#include "docwindow/TNDocWindowStatusModel.h"
#include "docwindow/TNFormattingStatusModel.h"
#include "docwindow/TNFormattingBarParagraphTransformer.h"
#include "docwindow/TNFormattingView.h"
#include "docwindow/TNFormattingViewControllerCocoa.h"
#include "framework/CMacCmdUI.h"
#include "framework/CocoaBridge.h"
#include "framework/XResString.h"
#include "layoutmode/LMU_ParagraphFormatCommand.h"
#include "layoutmode/SelectionPropMgr.h"
#include "layoutmode/TNPropertyModelMac.h"
#include "text/XInteractiveText.h"
#include "AppKit/NSApplication.h"
#include "AppKit/NSButton.h"
#include "AppKit/NSModalAnswers.h"
#include "AppKit/NSNumber.h"
#include "AppKit/NSString.h"
#include "AppKit/NSTextField.h"
#include "AppKit/NSWindow.h"
#include "CoreGraphics/CGContext.h"
#include "Stratum/DBFontManager.h"
#include "Trellis/LayoutObject.h"
#include "Trellis/LayoutObjectStore.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNFileUser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using tn::test::HeadlessApp;
using View = Vireo::DataEntryView;
using Face = Vireo::BaseCharacterStyle::Face;

// The field the tests edit in browse mode and select in layout mode; the labels with keys 3 and 5
// are its neighbours in key order.
constexpr Vireo::LayoutObject::Key kLastName = 4;

// Expected texts are taken from string list 329 and not spelled out, so the tests don't depend on
// the wording.
std::string Res(int16_t index) { return XGetResString(329, index).ToUTF8(); }

// The key must be one the selection's property group holds. The result is the window's own
// property, so a Read on it changes what the model and the bar show.
Prop& PropOf(TNDocWindow& window, PropBase::Key key)
{
    return *window.GetSelectionPropMgr().GetPropGroup().GetProp(key);
}

// The cast is unchecked and relies on the window's status model handing out a
// FormattingStatusModel.
FormattingStatusModel& Model(TNDocWindow& window)
{
    return static_cast<FormattingStatusModel&>(*window.GetStatusModel()->GetFormattingStatusModel());
}

// Google Test's ASSERT macros work only in functions that return void, so helpers with a result
// use EXPECT.
TNFormattingViewControllerCocoa& Bar(TNDocWindow& window)
{
    TNFormattingViewControllerCocoa* bar = window.GetWindowController()->GetCocoaController()->formattingController();
    EXPECT_NE(bar, nullptr);
    return *bar;
}

// Enters the field and selects all of its text, so that a style command reaches every character.
// The idle pass lets the window take in the new selection before the caller asks for the state of
// a command. Use the returned text only while the field is being edited.
XInteractiveText& EditLastName(TNDocWindow& window)
{
    EXPECT_FALSE(window.GetDataEntryModel().GotoObject(kLastName));
    ActiveObject* active = BRWS_GetActive(window);
    EXPECT_TRUE(active && active->GetText());
    active->GetText()->SelectAllCommand();
    window.OnIdle(false);
    return *active->GetText();
}

// Asks the text itself, past the properties and the model, so a test can hold what they report
// against what the text really has.
Vireo::CharacterStyle SelectionStyle(XInteractiveText& text)
{
    Vireo::CharacterStyle style;
    text.GetStyleSelection(style);
    return style;
}

// Runs the command as a user's choice, not a script's, which matters for commands that treat the
// two differently.
bool Command(unsigned int id) { return AppExecuteCommand(nullptr, id, Scripted::No, Confirm::Yes); }

// Stands in for a menu item and keeps what the update code sets on it. The marks start at -1, so a
// mark never set differs from one set to 0, and an item nobody enables counts as disabled.
class RecordingCmdUI : public CMacCmdUI {
public:
    void Enable(signed char on) override { enabled = on != 0; }
    void SetCheck(int mark) override { check = mark; }
    void SetRadio(signed char on) override { radio = on; }
    void SetText(const Vireo::unistring& t) override { text = t.ToUTF8(); }
    bool enabled = false;
    std::string text;
    int check = -1;
    int radio = -1;
};

// Each query starts from a fresh item, so no mark from an earlier one can show through.
RecordingCmdUI Update(unsigned int id)
{
    RecordingCmdUI ui;
    ui.m_nID = id;
    AppUpdateCommand(nullptr, &ui, Scripted::No);
    return ui;
}

// Both calls write to one log, which lets a test check their order as well as their number.
class RecordingFormattingReceiver : public IFormattingStatusModelReceiver {
public:
    std::vector<std::string> log;
    void UpdateFontProperties(IFormattingStatusModel*) override { log.push_back("font"); }
    void UpdateShapeProperties(IFormattingStatusModel*) override { log.push_back("shape"); }
};

// The first flag of Read says whether the property applies to the selection, the second whether
// the selected things differ in it. The getters give a real value only for true and false, in that
// order; the other combinations tried here give an empty text, false or 0.
TEST(FormattingStatusModelTest, ReadsTheSelectionsPropertiesAsItsTexts)
{
    WithBrowseWindow(0.3, [](HeadlessApp&, TNDocWindow& window) {
        FormattingStatusModel& model = Model(window);
        Prop& width = PropOf(window, PropBase::kLineThickness);
        // Whole widths show as a number with a unit, 0.5 has a text of its own, and 12.5 gets a
        // fixed text without its number. Zero, negative widths and NaN share one text; NaN has its
        // own row because every ordered comparison with it is false, so a plain range check can
        // miss it.
        struct Width {
            double points;
            std::string text;
        } widths[] = { { 0.5, Res(698) }, { 1, "1" + Res(699) }, { 12, "12" + Res(699) }, { 12.5, Res(276) },
            { 0, Res(396) }, { -2, Res(396) }, { std::nan(""), Res(396) } };
        for (const Width& w : widths) {
            SCOPED_TRACE(w.points);
            width.Read(w.points, true, false);
            EXPECT_EQ(model.GetStrokeWidth().ToUTF8(), w.text);
        }
        Prop& style = PropOf(window, PropBase::kLineStyle);
        // The resource index isn't the value plus a constant: 0 gives 244 and 3 gives 247, but 4
        // gives 250, not 248. Values outside the known styles, here 7 and -1, fall back to index
        // 0.
        const std::pair<int, int16_t> styles[] = { { 0, 244 }, { 3, 247 }, { 4, 250 }, { 6, 252 }, { 7, 0 }, { -1, 0 } };
        for (auto [value, index] : styles) {
            style.Read(value, true, false);
            EXPECT_EQ(model.GetStrokeStyleString().ToUTF8(), Res(index)) << value;
        }

        Prop& size = PropOf(window, PropBase::kTextSize);
        size.Read(14, true, false);
        EXPECT_EQ(model.GetCurrentSize().ToUTF8(), "14" + Res(699));
        size.Read(-1, true, false);
        EXPECT_EQ(model.GetCurrentSize().ToUTF8(), "") << "no size";
        size.Read(14, true, true);
        EXPECT_EQ(model.GetCurrentSize().ToUTF8(), "") << "mixed sizes";
        size.Read(14, false, false);
        EXPECT_EQ(model.GetCurrentSize().ToUTF8(), "") << "no text selected";

        Prop& font = PropOf(window, PropBase::kTextFont);
        // The id is looked up through the window's own file at run time, so the test relies on no
        // fixed number.
        const int32_t id = Vireo::DBFontMapper(window.GetFileUser().GetFile()).GetFontID(u"DejaVu Serif Bold");
        font.Read(id, true, false);
        EXPECT_EQ(model.GetCurrentFont().ToUTF8(), "DejaVu Serif Bold") << "family and face";
        font.Read(id, true, true);
        EXPECT_EQ(model.GetCurrentFont().ToUTF8(), "") << "two fonts";
        font.Read(0xFFFF, true, false);
        EXPECT_EQ(model.GetCurrentFont().ToUTF8(), "") << "no font";

        Prop& bold = PropOf(window, PropBase::kTextStyleBold);
        bold.Read(1, true, false);
        EXPECT_TRUE(model.GetStyleBold());
        bold.Read(1, true, true);
        EXPECT_FALSE(model.GetStyleBold()) << "mixed";
        bold.Read(1, false, false);
        EXPECT_FALSE(model.GetStyleBold()) << "not applicable";

        Prop& alignment = PropOf(window, PropBase::kPgfAlignment);
        // Only 1 to 4 are alignments. Both 5 and 0 come out as 0, the same answer a mixed
        // selection gets below.
        for (auto [value, shown] : { std::pair { 2, 2 }, std::pair { 4, 4 }, std::pair { 5, 0 }, std::pair { 0, 0 } }) {
            alignment.Read(value, true, false);
            EXPECT_EQ(model.GetJustification(), shown) << value;
        }
        alignment.Read(3, true, true);
        EXPECT_EQ(model.GetJustification(), 0) << "mixed";
        EXPECT_TRUE(model.GetShapeFormatVisible());
        EXPECT_FALSE(model.GetAllowModifyLineAndEffect());
    });
}

TEST(FormattingStatusModelTest, OneReceiverHearsOfEveryWatchedPropertyAtTheNextPass)
{
    WithBrowseWindow(0.3, [](HeadlessApp&, TNDocWindow& window) {
        FormattingStatusModel& model = Model(window);
        RecordingFormattingReceiver receiver, other;
        // The model has room for one receiver, so one that is already attached would make the
        // Attach below fail.
        if (IFormattingStatusModelReceiver* attached = model.GetReceiver()) {
            ASSERT_TRUE(model.Detach(attached)) << "free the model for the test";
        }
        // Counted after the place was freed, so the difference of one further down is due to the
        // test's own receiver.
        const size_t before = PropOf(window, PropBase::kPenColor).RegistrationCount();
        ASSERT_TRUE(model.Attach(&receiver));
        EXPECT_FALSE(model.Attach(&other)) << "one receiver at a time";
        EXPECT_FALSE(model.Detach(&other));
        EXPECT_EQ(PropOf(window, PropBase::kPenColor).RegistrationCount(), before + 1);

        // Delivers whatever is still pending, so that the log afterwards holds only the effect of
        // the pen colour.
        window.OnIdle(false);
        receiver.log.clear();
        // No getter reads the pen colour, yet its change is a formatting change.
        Vireo::TNStyle::Color red;
        red.red = red.alpha = 1;
        PropOf(window, PropBase::kPenColor).ReadColor(red, true, false);
        EXPECT_TRUE(window.GetStatusFlags() & TNDocWindow::kStatusFontChanged);
        EXPECT_TRUE(receiver.log.empty()) << "the window calls back later";
        // The pass calls the receiver for both groups, font first, though a single property
        // changed, and then clears the flag that asked for it.
        window.UpdateStatusAreaAsNeeded();
        EXPECT_EQ(receiver.log, (std::vector<std::string> { "font", "shape" }));
        EXPECT_FALSE(window.GetStatusFlags() & TNDocWindow::kStatusFontChanged);

        // The receiver lives on the stack of this lambda, so it also has to be off the model
        // before the window closes.
        ASSERT_TRUE(model.Detach(&receiver));
        EXPECT_EQ(PropOf(window, PropBase::kPenColor).RegistrationCount(), before);
        PropOf(window, PropBase::kPenColor).ReadColor(Vireo::TNStyle::Color {}, true, false);
        window.UpdateStatusAreaAsNeeded();
        EXPECT_EQ(receiver.log.size(), 2u) << "a detached receiver hears nothing";
    });
}

TEST(FormattingStatusModelTest, TheObservableModelAnnouncesItsKeysInOrder)
{
    WithBrowseWindow(0.3, [](HeadlessApp&, TNDocWindow& window) {
        TNDocWindowStatusModel* status = window.GetWindowController()->GetCocoaController()->statusModel();
        ASSERT_NE(status, nullptr);
        TNFormattingStatusModel* cocoa = status->formattingStatusModel();
        ASSERT_NE(cocoa, nullptr);
        EXPECT_EQ(cocoa->getModel(), &Model(window));
        // The two lists give the keys in the order of their announcement, all font keys before the
        // shape keys. A key that is added or moved in the model has to follow here.
        const std::vector<std::string> font { "allowModifyFontFormat", "currentFont", "currentSize", "stylePlain",
            "styleHighlight", "styleBold", "styleItalic", "styleUnderline", "justification", "justifyLeft",
            "justifyCenter", "justifyRight", "justifyFull", "textColor" };
        const std::vector<std::string> shape { "shapeFormatVisible", "allowModifyShapeFormat", "allowModifyLineAndEffect",
            "strokeWidth", "strokeColor", "strokePattern", "fillColor", "fillPattern", "drawEffect" };
        std::vector<std::string> log;
        std::vector<int> tokens;
        // Every observer writes to the same log, so the order across the keys shows. The tokens
        // are kept because the observers refer to a local log and are removed before it goes away.
        for (const auto* keys : { &font, &shape })
            for (const std::string& key : *keys)
                tokens.push_back(cocoa->addObserverForKeyPath(key, [&log](const std::string& k) { log.push_back(k); }));
        window.OnIdle(false);
        log.clear();
        // Only the text size changes, yet each of the 23 keys must be announced once: the
        // notification goes by group, not by property.
        PropOf(window, PropBase::kTextSize).Read(33, true, false);
        window.UpdateStatusAreaAsNeeded();
        std::vector<std::string> expected = font;
        expected.insert(expected.end(), shape.begin(), shape.end());
        EXPECT_EQ(log, expected);

        Prop& width = PropOf(window, PropBase::kLineThickness);
        struct Typed {
            const char* text;
            double width;
        } typed[] = { { "3.5", 3.5 }, { "2", 2 }, { "abc", 2 }, { "", 2 }, { "4x", 2 }, { "500", 127 }, { "-4", 0 },
            { "nan", 0 } };
        // The rows build on each other. Text that is no number leaves the width alone, so "abc",
        // the empty string and "4x" all keep the 2 typed before them; "4x" isn't read as 4.
        // Numbers are held between 0 and 127, so "500" gives 127 and "-4" gives 0. For "nan" the
        // result must be 0, which is also what the row before leaves.
        for (const Typed& t : typed) {
            cocoa->setStrokeWidth(t.text);
            EXPECT_EQ(width.GetValueDouble(), t.width) << '"' << t.text << '"';
        }
        PropOf(window, PropBase::kPgfAlignment).Read(2, true, false);
        EXPECT_TRUE(cocoa->justifies(2));
        EXPECT_FALSE(cocoa->justifies(1));
        for (int token : tokens)
            cocoa->removeObserver(token);
    });
}

// The model's setters and the menu commands work on the same edited text, so a change made through
// one has to show in the other as well as in the text's own style.
TEST(FormattingStatusModelTest, StyleAndAlignmentCommandsActOnTheEditedText)
{
    WithBrowseWindow(0.3, [](HeadlessApp&, TNDocWindow& window) {
        EXPECT_FALSE(Update(49198).enabled) << "no text is edited";
        XInteractiveText& text = EditLastName(window);
        FormattingStatusModel& model = Model(window);
        EXPECT_TRUE(Update(49198).enabled);
        EXPECT_EQ(Update(49198).check, 0);
        EXPECT_TRUE(model.GetAllowModifyFontFormat());

        model.SetStyleBold(false);
        EXPECT_TRUE(SelectionStyle(text).face & Face::kBold) << "a toggle, whatever the argument";
        EXPECT_TRUE(model.GetStyleBold());
        EXPECT_EQ(Update(49198).check, 1);
        model.SetStyleBold(true);
        EXPECT_FALSE(SelectionStyle(text).face & Face::kBold);

        struct Toggle {
            unsigned int command;
            uint16_t face;
        } toggles[] = { { 49199, Face::kItalic }, { 49200, Face::kUnderline }, { 49327, Face::kHighlight } };
        // The three faces are left on, so that the check after the loop sees them together.
        for (const Toggle& t : toggles) {
            SCOPED_TRACE(t.command);
            EXPECT_TRUE(Command(t.command));
            EXPECT_TRUE(SelectionStyle(text).face & t.face);
        }
        EXPECT_TRUE(model.GetStyleItalic() && model.GetStyleUnderline() && model.GetStyleHighlight());
        // Plain takes the three faces off again; the table below compares the whole face and needs
        // to start from 0.
        EXPECT_TRUE(Command(49197));

        // The other faces toggle; case and script are each one choice.
        struct FaceCase {
            // The rows run in sequence on one text. 49201 sets word underline, 49202 adds double
            // underline, 49201 again leaves only the double one, and 49202 clears it. Case works
            // by replacement: after 49207 for upper case, 49208 leaves lower case alone, 49209
            // sets both bits, and 49207 goes back to upper case; choosing it once more gives 0.
            // Superscript and subscript replace each other in the same way.
            unsigned int command;
            uint16_t expected;
        } faces[] = {
            { 49201, Face::kWordUnderline }, { 49202, uint16_t(Face::kWordUnderline | Face::kDoubleUnderline) },
            { 49201, Face::kDoubleUnderline }, { 49202, 0 },
            { 49203, Face::kCondense }, { 49204, uint16_t(Face::kCondense | Face::kExtend) }, { 49197, 0 },
            { 49205, Face::kStrikethrough }, { 49206, uint16_t(Face::kStrikethrough | Face::kSmallCaps) }, { 49197, 0 },
            { 49207, Face::kUpperCase }, { 49208, Face::kLowerCase },
            { 49209, uint16_t(Face::kUpperCase | Face::kLowerCase) }, { 49207, Face::kUpperCase }, { 49207, 0 },
            { 49210, Face::kSuperscript }, { 49211, Face::kSubscript }, { 49211, 0 },
        };
        for (const FaceCase& f : faces) {
            SCOPED_TRACE(f.command);
            EXPECT_TRUE(Update(f.command).enabled);
            EXPECT_TRUE(Command(f.command));
            EXPECT_EQ(SelectionStyle(text).face, f.expected);
        }
        // Title case is stored as the upper and lower case bits together, so the marks of those
        // two commands have to tell it from either bit alone.
        EXPECT_TRUE(Command(49209));
        EXPECT_EQ(Update(49209).radio, 1) << "title case";
        EXPECT_EQ(Update(49207).radio, 0);
        EXPECT_EQ(Update(49208).radio, 0);
        EXPECT_TRUE(Command(49210));
        EXPECT_EQ(Update(49210).radio, 1);
        EXPECT_EQ(Update(49205).check, 0);
        EXPECT_TRUE(Command(49197)) << "plain";
        EXPECT_EQ(SelectionStyle(text).face, 0);
        EXPECT_TRUE(model.GetStylePlain());

        // The alignment commands follow the alignment values: 1 belongs to 49212 and 4 to 49215.
        for (int j = 1; j <= 4; ++j) {
            model.SetJustification(j);
            Vireo::ParagraphStyle para;
            text.GetStyleSelection(para);
            EXPECT_EQ(int(para.justification), j);
            EXPECT_EQ(model.GetJustification(), j);
            EXPECT_EQ(Update(49211 + unsigned(j)).check, 1);
        }
        // A value out of range is ignored, so the 4 from the last turn of the loop stays.
        model.SetJustification(7);
        EXPECT_EQ(model.GetJustification(), 4) << "no alignment 7";

        // Single and double spacing set the spacing in lines; the mark follows it.
        for (unsigned int id : { 49220u, 49219u }) {
            SCOPED_TRACE(id);
            EXPECT_TRUE(Update(id).enabled);
            EXPECT_TRUE(Command(id));
            Vireo::ParagraphStyle para;
            text.GetStyleSelection(para);
            // The unit is checked along with the number, since a spacing of 1 means one line only
            // when counted in lines.
            EXPECT_EQ(para.lineSpacingUnits, Vireo::ParagraphStyle::kLines);
            EXPECT_EQ(para.lineSpacing, id == 49219 ? 1.0 : 2.0);
            EXPECT_EQ(Update(id).radio, 1);
            EXPECT_EQ(Update(49221).radio, 0) << "Paragraph marks other spacings";
        }

        Vireo::TNStyle::Color blue;
        // The text packs a colour as red, green, blue and alpha from the highest byte down, so
        // opaque blue becomes 0x0000FFFF.
        blue.blue = blue.alpha = 1;
        model.SetTextColor(blue);
        EXPECT_EQ(SelectionStyle(text).color, 0x0000FFFFu);
        EXPECT_EQ(model.GetTextColor(), blue);
    });
}

TEST(FormattingStatusModelTest, SizeCommandsStepOrPickTheSizeOfTheEditedText)
{
    WithBrowseWindow(0.3, [](HeadlessApp&, TNDocWindow& window) {
        EXPECT_FALSE(Update(49175).enabled) << "no text is edited";
        XInteractiveText& text = EditLastName(window);
        auto sizeOf = [&] { return int(SelectionStyle(text).size); };
        // A standard size needn't be the starting point: 13 goes up to 14 and down to 12. At the
        // ends of the list the command stops, so 9 stays 9 on the way down. From 80 both
        // directions give 72, which means that the command for the next size up makes this text
        // smaller.
        struct Case {
            int from;
            unsigned int command;
            int to;
        } cases[] = {
            { 12, 49175, 13 }, { 499, 49175, 500 }, { 500, 49175, 500 }, // a point larger, at most 500
            { 12, 49176, 11 }, { 2, 49176, 1 }, { 1, 49176, 1 }, // a point smaller, at least 1
            { 13, 49177, 14 }, { 14, 49177, 16 }, { 80, 49177, 72 }, // the next standard size up
            { 13, 49178, 12 }, { 9, 49178, 9 }, { 80, 49178, 72 }, // and down
            { 12, 49190, 36 }, { 36, 49225, 16 }, { 16, 49226, 20 }, // a standard size
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.from) + " " + std::to_string(c.command));
            // SetValueShort applies the size to the edited text, unlike Read, which just tells the
            // property a value. The check after it makes sure the row really starts from its own
            // size.
            PropOf(window, PropBase::kTextSize).SetValueShort(int16_t(c.from));
            ASSERT_EQ(sizeOf(), c.from);
            EXPECT_TRUE(Update(c.command).enabled);
            EXPECT_TRUE(Command(c.command));
            EXPECT_EQ(sizeOf(), c.to);
        }
        // The last row left the text at 20, so exactly that size is marked, and the custom item
        // isn't.
        EXPECT_EQ(Update(49226).radio, 1) << "20 Point";
        EXPECT_EQ(Update(49186).radio, 0);
        EXPECT_EQ(Update(49196).radio, 0) << "20 is a standard size";

        // A size of its own: the custom item names it with the radio mark.
        PropOf(window, PropBase::kTextSize).SetValueShort(13);
        // The update sets the wording of this item as well as its mark, so the text is checked
        // too.
        RecordingCmdUI custom = Update(49196);
        EXPECT_EQ(custom.radio, 1);
        EXPECT_EQ(custom.text, "13" + Res(824));
        // Custom Size asks; Cancel keeps the size, OK takes the typed one.
        NSModalAnswers::push({ 2, 0, nullptr });
        // The dialog runs inside the command, so its answer has to be queued first. An answer of 2
        // cancels and 1 confirms.
        EXPECT_TRUE(Command(49195));
        EXPECT_EQ(sizeOf(), 13);
        // The callback runs while the dialog is up: it types the size into the field and sends the
        // controller the action of its OK button.
        NSModalAnswers::push({ 1, 0, [](NSWindow* w) {
            auto* controller = NSDynamicCast<TNCustomFontSizeControllerMac>(w->windowController());
            ASSERT_NE(controller, nullptr);
            controller->sizeField()->setStringValue("27");
            controller->performSelector(SEL("OnOK:"), nullptr);
        } });
        EXPECT_TRUE(Command(49195));
        EXPECT_EQ(sizeOf(), 27);
        // The size is remembered for the whole application, not for this window or text.
        EXPECT_EQ(CTNNovaApp::sCustomTextSize, 27);
        // The custom item gives the remembered size again.
        PropOf(window, PropBase::kTextSize).SetValueShort(12);
        // No answer is queued here, because this item applies the remembered size without asking.
        EXPECT_TRUE(Command(49196));
        EXPECT_EQ(sizeOf(), 27);
    });
}

TEST(FormattingStatusModelTest, TextRulerCommandShowsAndHidesTheRulerOfTheEditedText)
{
    WithBrowseWindow(0.3, [](HeadlessApp&, TNDocWindow& window) {
        // ShouldShowTextRuler is the window's setting. IsTextRulerEnabled tells whether the ruler
        // is in use, and it is looked at here while the field is being edited.
        ASSERT_FALSE(window.ShouldShowTextRuler());
        EXPECT_TRUE(Update(50200).enabled);
        EXPECT_EQ(Update(50200).check, 0);
        // Editing alone must not bring up the ruler while the setting is off.
        EditLastName(window);
        EXPECT_FALSE(window.IsTextRulerEnabled());
        EXPECT_TRUE(Command(50200));
        EXPECT_TRUE(window.ShouldShowTextRuler());
        EXPECT_TRUE(window.IsTextRulerEnabled()) << "the ruler of the edited text shows";
        EXPECT_EQ(Update(50200).check, 1);
        // A view setting of the window: the next rebuild keeps it.
        ASSERT_FALSE(window.GetDataEntryModel().ExitObject(true));
        // The layout view is rebuilt while no field is edited, so the setting has to survive in
        // the window and not in the view or the text.
        window.GetDocViewController()->RebuildLayoutViewIfNeeded();
        EXPECT_EQ(Update(50200).check, 1);
        // The ruler setting must not leave the window asking for yet another reload.
        EXPECT_FALSE(window.NeedLayoutReload());
        EditLastName(window);
        EXPECT_TRUE(window.IsTextRulerEnabled());
        EXPECT_TRUE(Command(50200));
        EXPECT_FALSE(window.IsTextRulerEnabled());
        EXPECT_EQ(Update(50200).check, 0);
        ASSERT_FALSE(window.SetUserMode(View::kLayoutMode));
        EXPECT_FALSE(Update(50200).enabled) << "browse and find mode only";
    });
}

// The command reports its state through the check mark, 1 for a visible status area, and the
// window's own answer is compared with it at each step.
TEST(FormattingStatusModelTest, StatusToolbarCommandHidesAndShowsTheStatusArea)
{
    WithBrowseWindow(0.3, [](HeadlessApp&, TNDocWindow& window) {
        ASSERT_TRUE(window.IsStatusAreaVisible());
        EXPECT_EQ(Update(49173).check, 1);
        EXPECT_TRUE(Command(49173));
        EXPECT_FALSE(window.IsStatusAreaVisible());
        EXPECT_EQ(Update(49173).check, 0);
        // A locked status area stays as it is for the user, not for a script.
        window.SetStateFlag(Vireo::TNWindowModel::kStateStatusLocked, true);
        EXPECT_FALSE(Update(49173).enabled);
        // The helper asks on behalf of a user, so the script's question needs an item of its own.
        RecordingCmdUI scripted;
        scripted.m_nID = 49173;
        AppUpdateCommand(nullptr, &scripted, Scripted::Yes);
        EXPECT_TRUE(scripted.enabled);
        // The lock has to come off first, since the command is disabled for the user while it is
        // set.
        window.SetStateFlag(Vireo::TNWindowModel::kStateStatusLocked, false);
        EXPECT_TRUE(Command(49173));
        EXPECT_TRUE(window.IsStatusAreaVisible());
    });
}

TEST(FormattingBarTest, ControlsChangeTheEditedTextAndFollowItsSelection)
{
    // The list is set before the window opens, so the font pop-up has known entries whatever fonts
    // are installed, and index 1 is DejaVu Serif.
    TNFormattingViewControllerCocoa::SetFontFamilies({ "DejaVu Sans", "DejaVu Serif" });
    WithBrowseWindow(0.3, [](HeadlessApp&, TNDocWindow& window) {
        EXPECT_TRUE(Update(50204).enabled);
        EXPECT_EQ(Update(50204).check, 0);
        EXPECT_TRUE(Command(50204)) << "View > Formatting Bar";
        EXPECT_TRUE(window.IsFormattingBarVisible());
        EXPECT_EQ(Update(50204).check, 1);
        TNFormattingViewControllerCocoa& bar = Bar(window);
        // The bar has just been shown; the pass brings its controls up to date with a window that
        // edits nothing.
        window.OnIdle(false);
        EXPECT_FALSE(bar.view()->isHidden());
        ASSERT_NE(bar.view(), nullptr);
        EXPECT_EQ(bar.view(), window.GetWindowController()->GetCocoaController()->GetFormattingBarView());
        EXPECT_FALSE(bar.textSizePopup()->isEnabled()) << "nothing to format yet";
        XInteractiveText& text = EditLastName(window);
        TNFormattingView* view = bar.formattingBar();
        ASSERT_TRUE(view->styleBold && view->styleItalic && view->alignCenter);
        EXPECT_TRUE(view->styleBold->isEnabled());

        // No idle pass lies between the click and the checks: a change made from the bar shows on
        // the button at once.
        view->styleItalic->performClick(nullptr);
        EXPECT_TRUE(SelectionStyle(text).face & Face::kItalic);
        EXPECT_EQ(view->styleItalic->state(), NSControlStateValueOn) << "the button shows the new style";
        view->styleBold->performClick(nullptr);
        // Bold joins the italic set before. Comparing the whole face also shows that no other
        // style slipped in.
        EXPECT_EQ(SelectionStyle(text).face, Face::kItalic | Face::kBold);

        view->alignCenter->performClick(nullptr);
        Vireo::ParagraphStyle para;
        text.GetStyleSelection(para);
        EXPECT_EQ(para.justification, Vireo::ParagraphStyle::kCenter);
        EXPECT_EQ(view->alignCenter->state(), NSControlStateValueOn);
        EXPECT_EQ(view->alignLeft->state(), NSControlStateValueOff);

        NSPopUpButton* sizes = bar.textSizePopup();
        // The standard sizes are followed by one extra item, the last, for a size that isn't among
        // them.
        ASSERT_EQ(sizes->numberOfItems(), TNFormattingViewControllerCocoa::kStandardSizeCount + 1);
        // Selecting an item from code sends no action in AppKit, so the click is what applies the
        // size. Index 5 stands for 18 points.
        sizes->selectItemAtIndex(5);
        sizes->performClick(nullptr);
        EXPECT_EQ(SelectionStyle(text).size, 18.0f);
        EXPECT_EQ(sizes->indexOfSelectedItem(), 5);

        NSPopUpButton* fonts = bar.fontFamilyButton();
        ASSERT_GE(fonts->numberOfItems(), 2);
        fonts->selectItemAtIndex(1);
        fonts->performClick(nullptr);
        // The id comes from the window's own file, and the comparison narrows it to 16 bits
        // because the character style keeps its font as that type.
        const int32_t serif = Vireo::DBFontMapper(window.GetFileUser().GetFile()).GetFontID(u"DejaVu Serif");
        EXPECT_EQ(SelectionStyle(text).font, uint16_t(serif));
        EXPECT_EQ(Model(window).GetCurrentFont().ToUTF8(), "DejaVu Serif");

        // A caret in plain text of another size: the bar follows at the next pass.
        text.SetSelection(0, 0, XText::kCaretNone);
        Vireo::CharacterStyle plain;
        plain.size = 15;
        plain.face = 0;
        // The mask limits the change to size and face; font and colour keep their values.
        plain.mask = Vireo::CharacterStyle::kMaskSize | Vireo::CharacterStyle::kMaskFace;
        // An empty selection has no characters to format, so the style is set as the one for
        // typing at the caret.
        text.SetStyleSelection(plain, Vireo::Text::kTypingStyle, false);
        window.OnIdle(false);
        EXPECT_EQ(view->styleItalic->state(), NSControlStateValueOff);
        EXPECT_EQ(sizes->indexOfSelectedItem(), sizes->numberOfItems() - 1) << "15 is no standard size";
        EXPECT_EQ(sizes->itemAtIndex(sizes->numberOfItems() - 1)->title, "15" + Res(699));

        // Once the field is left, the controls must switch off, and the last size item drops the
        // 15 it showed and reads "-".
        window.GetDataEntryModel().ExitObject(true);
        window.OnIdle(false);
        EXPECT_FALSE(view->styleBold->isEnabled()) << "no text is edited";
        EXPECT_EQ(sizes->itemAtIndex(sizes->numberOfItems() - 1)->title, "-");
    });
    // The list is shared by all bars, so the two test fonts must not stay behind for the tests
    // that follow.
    TNFormattingViewControllerCocoa::SetFontFamilies({});
}

// Align Top, Middle and Bottom set the selected objects' text in layout
// mode, one undo step each, and mark the alignment they share.
TEST(FormattingBarTest, TheVerticalAlignmentCommandsSetTheSelectedObjectsText)
{
    WithBrowseWindow(0.3, [](HeadlessApp&, TNDocWindow& window) {
        using S = Vireo::TNStyle;
        using LO = Vireo::LayoutObject;
        EXPECT_FALSE(Update(49217).enabled) << "browse mode";
        ASSERT_FALSE(window.SetUserMode(View::kLayoutMode));
        window.UpdateWindow();
        // The state of the commands comes from the analysed selection, so the analysis and the
        // menu update have to come before each question about a mark.
        window.GetSelectionPropMgr().AnalyzeSelection(true);
        MENU::Update(&window, 0);
        EXPECT_FALSE(Update(49217).enabled) << "nothing selected";
        Vireo::LayoutObjectStore& store = window.GetLayout()->GetObjectStore();
        // Reads the alignment in the object's own style and looks the object up again on each
        // call, so the answer is current after a command or an undo.
        auto align = [&] { return store.GetObject(kLastName)->GetStyle().local.GetTextVerticalAlign(S::kSelf, S::kNormal); };
        // The flag is set straight in the store, so the property manager has to be told that the
        // selection changed before it analyses again. Without that the commands would still answer
        // for an empty selection.
        store.SetFlags(kLastName, store.GetObject(kLastName)->GetFlags() | LO::kSelected);
        window.GetSelectionPropMgr().PropertiesMayHaveChanged(false);
        window.GetSelectionPropMgr().AnalyzeSelection(false);
        MENU::Update(&window, 0);
        EXPECT_TRUE(Update(49216).enabled);
        EXPECT_EQ(Update(49216).radio, 1) << "a field without its own alignment is at the top";
        // The commands follow the values: 49216 is top, 49217 is 1 for middle and 49218 is 2 for
        // bottom. Bottom comes first, so the undo after the loop has to return from middle to
        // bottom and not to the initial state.
        for (unsigned int id : { 49218u, 49217u }) {
            SCOPED_TRACE(id);
            const size_t steps = window.GetCommandManager().UndoCount();
            EXPECT_TRUE(Command(id));
            EXPECT_EQ(align(), int(id - 49216));
            EXPECT_EQ(window.GetCommandManager().UndoCount(), steps + 1);
            EXPECT_EQ(Update(id).radio, 1);
            EXPECT_EQ(Update(49216).radio, 0);
        }
        window.GetCommandManager().Undo();
        EXPECT_EQ(align(), S::kAlignBottom) << "undo";
    });
}

// In layout mode without edited text the alignment and spacing commands
// and the Paragraph dialog format every selected text object, one undo
// step each; a field selected with them is left as it was.
TEST(FormattingBarTest, TheParagraphCommandsFormatTheSelectedTextObjects)
{
    WithBrowseWindow(0.3, [](HeadlessApp&, TNDocWindow& window) {
        using LO = Vireo::LayoutObject;
        using P = Vireo::ParagraphStyle;
        ASSERT_FALSE(window.SetUserMode(View::kLayoutMode));
        window.UpdateWindow();
        // With rulers in points, the 12 and -6 typed into the dialog further down are stored as
        // the same numbers.
        window.SetRulerUnits(2); // points
        MENU::Update(&window, 0);
        EXPECT_FALSE(Update(49214).enabled) << "nothing selected";
        Vireo::LayoutObjectStore& store = window.GetLayout()->GetObjectStore();
        // Two labels are needed to show that a command reaches every selected text object within
        // one undo step; the field between them is selected as well.
        constexpr LO::Key kLabels[] = { 3, 5 };
        for (LO::Key key : { kLabels[0], kLabels[1], kLastName })
            store.SetFlags(key, store.GetObject(key)->GetFlags() | LO::kSelected);
        window.GetSelectionPropMgr().PropertiesMayHaveChanged(false);
        window.GetSelectionPropMgr().AnalyzeSelection(false);
        MENU::Update(&window, 0);
        // Reads the paragraph style from the layout object, not from the menu or a property. It
        // expects a text object, so it is called for the labels and not for the field.
        auto para = [&](LO::Key key) {
            P p;
            EXPECT_TRUE(LMU_ParagraphFormatCommand::GetParagraphStyle(*window.GetLayout(), *store.GetObject(key), p));
            return p;
        };
        // A copy made before the first command, against which the field is compared after all of
        // them.
        const Vireo::ObjectStyle field = store.GetObject(kLastName)->GetStyle();
        EXPECT_EQ(Update(49212).radio, 1) << "a label starts at the left";
        EXPECT_EQ(Update(49219).radio, 1) << "in single lines";

        // The rows build on each other, as alignment and spacing are independent. 49220 doubles
        // the spacing and keeps the full justification of the row before; 49213 then centres and
        // keeps the 2.
        const struct {
            unsigned int id;
            P::Justification alignment;
            double spacing;
        } cases[] = { { 49214, P::kRight, 1 }, { 49215, P::kFull, 1 }, { 49220, P::kFull, 2 }, { 49213, P::kCenter, 2 },
            { 49219, P::kCenter, 1 } };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.id);
            const size_t steps = window.GetCommandManager().UndoCount();
            EXPECT_TRUE(Update(c.id).enabled);
            EXPECT_TRUE(Command(c.id));
            // One step for the whole selection, not one for each object.
            EXPECT_EQ(window.GetCommandManager().UndoCount(), steps + 1);
            for (LO::Key key : kLabels) {
                EXPECT_EQ(para(key).justification, c.alignment) << key;
                EXPECT_EQ(para(key).lineSpacingUnits, P::kLines) << key;
                EXPECT_EQ(para(key).lineSpacing, c.spacing) << key;
            }
            EXPECT_EQ(Update(c.id).radio, 1);
        }
        // A field takes the alignment into its own style, and nothing else.
        Vireo::ObjectStyle aligned = field;
        // Center is the last alignment the table sets. Comparing the complete styles shows that
        // neither the two spacing commands nor the earlier alignments left anything else in the
        // field.
        aligned.local.Set(Vireo::TNStyle::kSelf, Vireo::TNStyle::kNormal, Vireo::TNStyle::kTextAlign, std::string("center"));
        EXPECT_TRUE(store.GetObject(kLastName)->GetStyle() == aligned);
        // This takes back the last row, the return to single spacing. The labels are now centred
        // with double spacing, which is the state the dialog below starts from.
        window.GetCommandManager().Undo();
        EXPECT_EQ(para(kLabels[1]).lineSpacing, 2.0) << "undo";
        EXPECT_EQ(Update(49220).radio, 1);

        // The dialog starts from the first label and gives its indents to both.
        auto type = [](NSWindow* w, NSInteger tag, const char* text) {
            auto* edit = NSDynamicCast<NSTextField>(w->contentView()->viewWithTag(tag));
            ASSERT_NE(edit, nullptr) << tag;
            // The old content is selected first, so that the typed text replaces it and isn't
            // added to it.
            edit->selectText();
            edit->insertText(Vireo::unistring::FromUTF8(text).str());
        };
        // Runs while the Paragraph dialog is open. Tag 107 ends up as the left margin and 109 as
        // the first line's indent; clicking the button with tag 1 confirms.
        NSModalAnswers::push({ 1, 0, [&](NSWindow* w) {
            EXPECT_EQ(NSDynamicCast<NSButton>(w->contentView()->viewWithTag(101))->state(), 1) << "centred";
            type(w, 107, "12");
            type(w, 109, "-6");
            CocoaPerformClick(w->contentView()->viewWithTag(1));
        } });
        const size_t steps = window.GetCommandManager().UndoCount();
        EXPECT_TRUE(Command(49221));
        // An empty queue proves that the dialog really came up and took its answer.
        EXPECT_EQ(NSModalAnswers::count(), 0u);
        EXPECT_EQ(window.GetCommandManager().UndoCount(), steps + 1);
        // The new indents come from the dialog, while centring and double spacing must come
        // through it unchanged.
        for (LO::Key key : kLabels) {
            EXPECT_EQ(para(key).leftMargin, 12) << key;
            EXPECT_EQ(para(key).firstIndent, -6) << key;
            EXPECT_EQ(para(key).justification, P::kCenter) << key;
            EXPECT_EQ(para(key).lineSpacing, 2.0) << key;
        }
        window.GetCommandManager().Undo();
        EXPECT_EQ(para(kLabels[0]).leftMargin, 0) << "undo";
    });
}

// The values go in through Read and the pop-ups are checked directly after it, with no idle pass
// between.
TEST(FormattingBarTest, SizeAndThicknessPopupsShowTheSelectionsValues)
{
    WithBrowseWindow(0.3, [](HeadlessApp&, TNDocWindow& window) {
        TNFormattingViewControllerCocoa& bar = Bar(window);
        NSPopUpButton* sizes = bar.textSizePopup();
        const NSInteger custom = sizes->numberOfItems() - 1;
        // Set here because the value is static and may still hold what another test left in it.
        CTNNovaApp::sCustomTextSize = 30;
        Prop& size = PropOf(window, PropBase::kTextSize);
        // 12 is a standard size, so its own item is selected and the custom item falls back to the
        // remembered 30. With 15 the custom item is selected and shows the selection's size in
        // place of the remembered one.
        size.Read(12, true, false);
        EXPECT_EQ(sizes->itemAtIndex(sizes->indexOfSelectedItem())->title, "12");
        EXPECT_EQ(sizes->itemAtIndex(custom)->title, "30" + Res(699)) << "the remembered custom size";
        size.Read(15, true, false);
        EXPECT_EQ(sizes->indexOfSelectedItem(), custom);
        EXPECT_EQ(sizes->itemAtIndex(custom)->title, "15" + Res(699));
        size.Read(15, true, true);
        EXPECT_EQ(sizes->itemAtIndex(custom)->title, "-") << "mixed sizes";

        NSPopUpButton* thickness = bar.lineThicknessPopup();
        // Entry n is the tag of pop-up item n, so the two must stay the same length and in the
        // same order.
        const std::vector<NSInteger>& tags = bar.lineThicknessTags();
        auto selectedTag = [&] { return tags[size_t(thickness->indexOfSelectedItem())]; };
        Prop& width = PropOf(window, PropBase::kLineThickness);
        // A tag is the width in whole points, with -1 for the hairline and -2 for the custom item.
        // 3.5 counts as 3, the fraction being dropped, while 5 has no item and selects the custom
        // one. A mixed selection does the same even for a width that has an item, such as 2.
        struct Case {
            double points;
            bool mixed;
            NSInteger tag;
            bool customShown;
        } cases[] = { { 3.5, false, 3, false }, { Vireo::LayoutObject::kHairlineWidth, false, -1, false },
            { 12, false, 12, false }, { 5, false, -2, true }, { 2, true, -2, true }, { 1, false, 1, false } };
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.points << (c.mixed ? " mixed" : ""));
            width.Read(c.points, true, c.mixed);
            EXPECT_EQ(selectedTag(), c.tag);
            EXPECT_EQ(bar.shouldHideCustomLineThickness(), !c.customShown);
        }
        // The last row selected tag 1. A width that doesn't apply to the selection must leave it
        // there, although 4 is passed along.
        width.Read(4, false, false);
        EXPECT_EQ(selectedTag(), 1) << "no line selected leaves the pop-up alone";

        // Starts from 1 point, so that the hairline read back afterwards must come from the click.
        width.Read(1, true, false);
        thickness->selectItemAtIndex(0);
        thickness->performClick(nullptr);
        EXPECT_EQ(width.GetValueDouble(), Vireo::LayoutObject::kHairlineWidth) << "the hairline item";
        // Index 3 is the 3 point item.
        thickness->selectItemAtIndex(3);
        thickness->performClick(nullptr);
        EXPECT_EQ(width.GetValueDouble(), 3.0);
    });
}

TEST(FormattingBarTest, NarrowingHidesControlsByGroupAndShapeControlsFollowTheMode)
{
    WithBrowseWindow(0.3, [](HeadlessApp&, TNDocWindow& window) {
        TNFormattingViewControllerCocoa& bar = Bar(window);
        TNFormattingView* view = bar.formattingBar();
        // The test announces the new size itself after changing the frame; the bar chooses what to
        // hide when it is told.
        auto width = [&](double w) {
            CGRect f = view->frame();
            f.size.width = w;
            view->setFrame(f);
            view->sizeChanged();
        };
        // Each column is a group that hides as a whole, and the groups go in turn: at 470 the
        // alignment buttons, at 350 highlight too, at 330 underline together with bold and italic.
        // The last row widens the bar again to show that hiding isn't final.
        struct Case {
            double width;
            bool alignment, highlight, underline, bold;
        } cases[] = { { 760, true, true, true, true }, { 470, false, true, true, true }, { 350, false, false, true, true },
            { 330, false, false, false, false }, { 760, true, true, true, true } };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.width);
            width(c.width);
            for (NSButton* b : { view->alignLeft, view->alignCenter, view->alignRight, view->alignJustify })
                EXPECT_EQ(!b->isHidden(), c.alignment) << b->tag();
            EXPECT_EQ(!view->styleHighlight->isHidden(), c.highlight);
            EXPECT_EQ(!view->styleUnderline->isHidden(), c.underline);
            EXPECT_EQ(!view->styleBold->isHidden(), c.bold) << "bold and italic hide with underline";
            EXPECT_EQ(!view->styleItalic->isHidden(), c.bold);
        }

        // Shape controls are governed by the user mode and not by the width, so they are hidden
        // even though the bar is back at 760.
        EXPECT_TRUE(bar.shouldHideShapeFormatControls()) << "hidden until layout mode";
        EXPECT_TRUE(bar.lineThicknessPopup()->isHidden());
        FormattingViewControllerMac* neutral = window.GetWindowController()->GetFormattingViewController();
        ASSERT_NE(neutral, nullptr);
        ASSERT_FALSE(window.SetUserMode(View::kLayoutMode));
        // The test passes the mode change to the platform-neutral controller itself, and the Cocoa
        // bar has to follow.
        neutral->UserModeHasChangedNotification(View::kLayoutMode);
        EXPECT_FALSE(bar.shouldHideShapeFormatControls());
        EXPECT_FALSE(bar.lineThicknessPopup()->isHidden());
        EXPECT_FALSE(bar.lineThicknessPopup()->isEnabled()) << "no line selected to change";
        // At 300 the bar is narrower than the 330 that hid the style buttons, yet this pop-up has
        // to stay.
        width(300);
        EXPECT_FALSE(bar.lineThicknessPopup()->isHidden()) << "controls held at the right edge stay";
        ASSERT_FALSE(window.SetUserMode(View::kBrowseMode));
        neutral->UserModeHasChangedNotification(View::kBrowseMode);
        EXPECT_TRUE(bar.lineThicknessPopup()->isHidden());
    });
}

// A transformer turns the alignment value into the state of one button, and the click on that
// button back into a value.
TEST(FormattingBarTest, AlignmentTransformersAndMainWindowColours)
{
    struct Case {
        // The state is 1 only if the value equals the transformer's own alignment, so of four
        // buttons at most one is lit. A value of 0 lights none, as the last row shows for justify.
        int transformerAlignment;
        int value;
        int state;
    } cases[] = { { 1, 1, 1 }, { 1, 2, 0 }, { 2, 2, 1 }, { 3, 3, 1 }, { 3, 4, 0 }, { 4, 4, 1 }, { 4, 0, 0 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.transformerAlignment << " of " << c.value);
        NSValueTransformer* t = TNFormattingBarParagraphTransformer::ForAlignment(c.transformerAlignment);
        ASSERT_NE(t, nullptr);
        NSRef<NSObject> state = t->transformedValue(NSNumber::numberWithInt(c.value).get());
        ASSERT_NE(NSDynamicCast<NSNumber>(state.get()), nullptr);
        EXPECT_EQ(NSDynamicCast<NSNumber>(state.get())->intValue(), c.state);
        // The button's state is ignored on the way back: 0 and 1 both give the button's own
        // alignment. A click on a button that is already lit therefore can't write 0.
        for (int button : { 0, 1 }) {
            NSRef<NSObject> back = t->reverseTransformedValue(NSNumber::numberWithInt(button).get());
            ASSERT_NE(NSDynamicCast<NSNumber>(back.get()), nullptr);
            EXPECT_EQ(NSDynamicCast<NSNumber>(back.get())->intValue(), c.transformerAlignment)
                << "a click writes the button's own alignment";
        }
        // A missing value stays missing in both directions and doesn't turn into state 0.
        EXPECT_EQ(t->transformedValue(nullptr).get(), nullptr);
        EXPECT_EQ(t->reverseTransformedValue(nullptr).get(), nullptr);
    }
    // Cocoa bindings find a transformer by its registered name, so these strings have to match the
    // registrations exactly.
    for (const char* name : { "TNFormattingBarParagraphLeftTransformer", "TNFormattingBarParagraphCenterTransformer",
             "TNFormattingBarParagraphRightTransformer", "TNFormattingBarParagraphJustifyTransformer" })
        EXPECT_NE(NSValueTransformer::valueTransformerForName(name), nullptr) << name;

    WithBrowseWindow(0.3, [](HeadlessApp&, TNDocWindow& window) {
        TNFormattingView* view = Bar(window).formattingBar();
        NSWindow* w = view->window();
        ASSERT_NE(w, nullptr);
        // Draws the bar into a bitmap 40 wide and 28 high, as main window or not, and samples one
        // 8-bit channel at two points: row 5 for the fill and row 27, the last one, for the line
        // at the bottom.
        auto pixels = [&](bool main) {
            NSApp->setMainWindow(main ? w : nullptr);
            CGContextRef context = CGContext::CreateImage(40, 28);
            view->drawRect(*context, { { 0, 0 }, { 40, 28 } });
            return std::pair { context->PixelAt(5, 5) & 0xFF, context->PixelAt(5, 27) & 0xFF };
        };
        const auto [mainFill, mainLine] = pixels(true);
        const auto [otherFill, otherLine] = pixels(false);
        // A difference of 1 is allowed because a colour component may round either way when it is
        // turned into a byte.
        EXPECT_NEAR(mainFill, 204, 1);
        EXPECT_NEAR(mainLine, 174, 1) << "the bottom line";
        EXPECT_NEAR(otherFill, 246, 1) << "lighter when the window is not the main window";
        EXPECT_NEAR(otherLine, 204, 1);
    });
}

}
