/*
 * Exercises the helpers that trim, copy and shorten names, hand out keys, limit thumbnail sizes
 * and pick a screen, mostly through tables of inputs and expected results. Helpers that may open a
 * dialog are driven by answers queued in NSModalAnswers before the call: the helper blocks in its
 * modal dialog, the queued action types into the name field and clicks control 1, and the helper
 * then returns the accepted name. The answer queue, the last alert request and the screen list
 * outlive a single call, so the tests that use them clear or restore them.
 */
#include "DialogControls.h"
#include "HeadlessApp.h"
#include "TempDir.h"
#include "app/GenPrefsType.h"
#include "app/PreferenceUserName.h"
#include "dialogs/CRequestNewNameDlog.h"
#include "dialogs/CTNAlert.h"
#include "dialogs/NamingHelpers.h"
#include "framework/CocoaBridge.h"
#include "text/XBasicFontMetric.h"
#include "text/XGraphicsTextStyle.h"

#include "AppKit/NSScreen.h"
#include "Lattice/igColor.h"
#include "Plinth/DupFileName.h"

#include "AppKit/NSModalAnswers.h"
#include "AppKit/NSTextField.h"
#include "AppKit/NSWindow.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

using Vireo::unistring;

// CleanName edits its argument in place and returns whether it changed anything, so a second call
// on a trimmed name gives false. A name of spaces alone also returns true but ends up empty, so
// true does not mean a usable name is left.
TEST(NamingHelpers, CleanNameKeepsInnerSpaces)
{
    unistring name(u"  Patient List  ");
    EXPECT_TRUE(CleanName(name));
    EXPECT_EQ(name.ToUTF8(), "Patient List");
    EXPECT_FALSE(CleanName(name));
    unistring spaces(u"   ");
    EXPECT_TRUE(CleanName(spaces));
    EXPECT_TRUE(spaces.empty());
}

// Only the first match is replaced, which is why the second ^1 survives in the first row. The lone
// ^ is shorter than the placeholder it begins, and such a partial match has to stay as it is.
TEST(NamingHelpers, SetParamTextReplacesTheFirstPlaceholder)
{
    struct Case { const char16_t* text; const char16_t* placeholder; const char* result; };
    const Case cases[] = {
        { u"Copy of ^1 (^1)", u"^1", "Copy of Invoices (^1)" },
        { u"no marker", u"^1", "no marker" },
        { u"^", u"^1", "^" },
    };
    for (const Case& c : cases) {
        unistring text(c.text);
        SetParamText(text, unistring(u"Invoices"), unistring(c.placeholder));
        EXPECT_EQ(text.ToUTF8(), c.result);
    }
}

// A copy's name never passes the length limit and never starts with a
// space: where " Copy" does not fit behind the name the user is asked for
// one, and without an answer the name is cut to fit.
TEST(NamingHelpers, ACopyNameFitsItsLimitOrIsAskedFor)
{
    tn::test::HeadlessApp app(60);
    struct Case {
        const char16_t* name;
        int16_t limit;
        const char* typed; // null: nobody answers; "": not asked
        const char* result;
    };
    // " Copy" takes five characters. At limit 10 that leaves five for the stem, giving "Invoi
    // Copy"; at limit 8 it leaves "Ab ", whose trailing space goes too, giving "Ab Copy". At limit
    // 5 no stem would remain, so the name itself is cut to "Invoi". An empty name yields "Copy"
    // without the leading space, and limit 0 yields an empty result.
    const Case cases[] = {
        { u"Invoices", 100, "", "Invoices Copy" },
        { u"  Invoices", 100, "", "Invoices Copy" },
        { u"", 20, "", "Copy" },
        { u"Invoices", 0, "", "" },
        { u"Invoices", 10, "Bills", "Bills" },
        { u"Invoices", 10, "  Old Bills  ", "Old Bills" },
        { u"Invoices", 3, "Inv", "Inv" },
        { u"Invoices", 10, nullptr, "Invoi Copy" },
        { u"Ab cd", 8, nullptr, "Ab Copy" },
        { u"Invoices", 5, nullptr, "Invoi" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.limit) + " " + (c.typed ? c.typed : "(no answer)"));
        // An answer left over from an earlier row would be given to this row's dialog.
        NSModalAnswers::clear();
        std::string shown = "(not asked)";
        if (c.typed && *c.typed)
            NSModalAnswers::push({ NSModalResponseStop, 0, [&](NSWindow* w) {
                                      // A fatal assertion inside a lambda leaves only the lambda;
                                      // the test itself runs on.
                                      ASSERT_NE(w, nullptr);
                                      auto* field = NSDynamicCast<NSTextField>(tn::test::DialogControl(*w, CRequestNewNameDlog::kNameEdit));
                                      // Read before the field is overwritten, since this is the
                                      // proposed name that the check after the call compares.
                                      shown = field->stringValue();
                                      field->setStringValue(c.typed);
                                      CocoaPerformClick(tn::test::DialogControl(*w, 1));
                                  } });
        const std::string made = MakeDupName(unistring(c.name), c.limit, nullptr, Vireo::KUnknown).ToUTF8();
        EXPECT_EQ(made, c.result);
        // size() counts UTF-8 bytes while the limit is in characters; the two agree here because
        // every row is plain ASCII.
        EXPECT_LE(made.size(), size_t(c.limit));
        if (c.typed && *c.typed)
            EXPECT_EQ(shown, "Invoices Copy") << "the name that did not fit is offered";
        // An empty queue shows that a row with a typed name really opened the dialog and used its
        // answer.
        EXPECT_EQ(NSModalAnswers::count(), 0u);
    }
}

// The new-name dialog refuses an empty name (error 11) and one longer
// than the limit (error 3951, naming the limit), stays open, and cannot be
// cancelled; a name it takes is stored without the spaces around it.
TEST(NamingHelpers, TheNewNameDialogTakesOnlyANameThatFits)
{
    tn::test::HeadlessApp app(60);
    NSModalAnswers::clear();
    std::vector<std::string> refusals;
    bool stillOpen = false;
    // One answer covers the whole session: the dialog stays up through both refusals, so the same
    // action can go on to type the name that is accepted.
    NSModalAnswers::push({ NSModalResponseStop, 0, [&](NSWindow* w) {
                              ASSERT_NE(w, nullptr);
                              auto* field = NSDynamicCast<NSTextField>(tn::test::DialogControl(*w, CRequestNewNameDlog::kNameEdit));
                              // The first text is empty once trimmed; the second has 32
                              // characters, one more than the limit of 31.
                              for (const char* typed : { "   ", "12345678901234567890123456789012" }) {
                                  // Without this, a refusal that raised no alert would record the
                                  // previous message instead of "none".
                                  sAlert.ClearLastRequest();
                                  field->setStringValue(typed);
                                  CocoaPerformClick(tn::test::DialogControl(*w, 1));
                                  refusals.push_back(sAlert.GetLastRequest() ? sAlert.GetLastRequest()->params[0].ToUTF8() : "none");
                              }
                              // Has to be read before the accepting click below, which ends the
                              // dialog.
                              stillOpen = w->isVisible();
                              field->setStringValue("  Short  ");
                              CocoaPerformClick(tn::test::DialogControl(*w, 1));
                          } });
    // The same string supplies the dialog's name and receives the result, so it must outlive the
    // dialog.
    unistring name(u"A name far too long to fit");
    CRequestNewNameDlog dialog(31, name);
    EXPECT_EQ(dialog.DoModal(), 1);
    EXPECT_EQ(refusals, (std::vector<std::string> {
                            "This name is not valid. Enter a name that is not empty and uses allowed characters.",
                            "Text in this field is limited to 31 characters." }));
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(name.ToUTF8(), "Short");
}

TEST(NamingHelpers, KeysCountOnFromTheLast)
{
    // The generator is shared by the whole process, so the first key depends on what ran before
    // and only its lower bound is checked. The second must follow directly, with no other caller
    // in between.
    uint64_t a = KeyGeneratorSingleton::Instance().GetNextKey();
    uint64_t b = KeyGeneratorSingleton::Instance().GetNextKey();
    EXPECT_GT(a, 1000000u);
    EXPECT_EQ(b, a + 1);
}

TEST(NamingHelpers, ThumbnailSides)
{
    NovaImageConstraint c;
    // Starts as true so that the first call has to write false itself. In the second call the
    // longer side goes from 10000 to 8192, a factor of 0.8192, and 5000 becomes 4096, keeping the
    // proportions.
    bool constrained = true;
    EXPECT_EQ(c.ConstrainThumbnailDimensions({ 8000, 5000 }, 0, constrained), (Vireo::CoordSize { 8000, 5000 }));
    EXPECT_FALSE(constrained);
    EXPECT_EQ(c.ConstrainThumbnailDimensions({ 10000, 5000 }, 0, constrained), (Vireo::CoordSize { 8192, 4096 }));
    EXPECT_TRUE(constrained);
    EXPECT_EQ(c.MaximumThumbnailDimensions(0), (Vireo::CoordSize { 8192, 8192 }));
}

TEST(NamingHelpers, PreferenceUserName)
{
    GenPrefsType prefs;
    prefs.userName = unistring(u"Front Desk");
    // This bit makes the stored name count. With options at 0 the name is ignored although it is
    // still filled in.
    prefs.options = 0x0008;
    EXPECT_EQ(GetPreferenceUserName(&prefs).ToUTF8(), "Front Desk");
    prefs.options = 0;
    // Otherwise the account's name, which is the same with or without preferences.
    EXPECT_EQ(GetPreferenceUserName(&prefs), GetPreferenceUserName(nullptr));
}

// A copy among display names takes the first free " Copy" name; where none
// fits the user is asked, and a name already shown is asked for again.
TEST(NamingHelpers, ADisplayNameCopyIsFreeAmongTheNamesShown)
{
    tn::test::HeadlessApp app(60);
    struct Case {
        const char16_t* name;
        int16_t limit;
        std::vector<const char*> typed;
        const char* result;
    };
    const std::set<unistring> shown { unistring(u"Visits"), unistring(u"Visits Copy"), unistring(u"Visits Copy 2"),
        unistring(u"Old") };
    // The VISITS row shows that taken names are matched without regard to case while the copy
    // keeps its own spelling. At limit 12, "Visits Copy" fits with 11 characters but is taken, and
    // "Visits Copy 2" needs 13, so the user is asked; "Old" is taken as well, which brings the
    // second question.
    const Case cases[] = {
        { u"Visits", 40, {}, "Visits Copy 3" },
        { u"Notes", 40, {}, "Notes Copy" },
        { u"VISITS", 40, {}, "VISITS Copy 3" },
        { u"Visits", 12, { "Old", "Recent" }, "Recent" },
        { u"Visits", 3, { "Vis" }, "Vis" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.limit));
        NSModalAnswers::clear();
        // Answers are used in the order pushed. Each action captures its text by value because it
        // runs only after this loop has ended.
        for (const char* typed : c.typed)
            NSModalAnswers::push({ NSModalResponseStop, 0, [typed](NSWindow* w) {
                                      ASSERT_NE(w, nullptr);
                                      auto* field = NSDynamicCast<NSTextField>(tn::test::DialogControl(*w, CRequestNewNameDlog::kNameEdit));
                                      field->setStringValue(typed);
                                      CocoaPerformClick(tn::test::DialogControl(*w, 1));
                                  } });
        const std::string made = MakeDupDisplayName(unistring(c.name), c.limit, shown).ToUTF8();
        EXPECT_EQ(made, c.result);
        EXPECT_EQ(NSModalAnswers::count(), 0u) << "every answer was asked for";
    }
}

// Copy paths of conversion, recovery, save a copy and import: the string's
// pattern around the stem, the extension kept, numbered while taken.
TEST(NamingHelpers, ACopyFileNameIsFreeInItsFolder)
{
    tn::test::HeadlessApp app(60);
    tn::test::TempDir dir;
    for (const char* name : { "Praxis.tnp12", "Praxis Copy.tnp12", "Praxis Damaged.tnp12", "Praxis Damaged 2.tnp12" })
        std::ofstream(dir / name) << "x";
    struct Case {
        int16_t index;
        const char* result;
    };
    // The index selects the pattern. Both "Praxis Damaged" and "Praxis Damaged 2" exist in the
    // folder, so 471 goes on to 3, while 464, 468 and 470 find their first name free.
    const Case cases[] = {
        { 466, "Praxis Copy 2.tnp12" },
        { 464, "Praxis Compressed.tnp12" },
        { 468, "Praxis Recovered.tnp12" },
        { 470, "Praxis Converted.tnp12" },
        { 471, "Praxis Damaged 3.tnp12" },
    };
    for (const Case& c : cases) {
        // The path is both source and result, so each row starts again from the original file.
        std::filesystem::path path = dir / "Praxis.tnp12";
        MakeDupFileName(path, 329, c.index);
        EXPECT_EQ(path, dir / c.result) << c.index;
    }
    // A name the caller counts as used (a side file of it exists) is passed over.
    std::filesystem::path path = dir / "Praxis.tnp12";
    // No file of that name exists on disk; the predicate alone makes it count as taken and moves
    // the result on to 2.
    MakeDupFileName(path, 329, 468, [&](const std::filesystem::path& p) { return p.filename() == "Praxis Recovered.tnp12"; });
    EXPECT_EQ(path, dir / "Praxis Recovered 2.tnp12");
    // A pattern or stem never leads out of the folder.
    for (const char16_t* pattern : { u"../\u007F0", u"..", u"a/b\u007F0" }) {
        // Only the parent folder is compared, so the file name such a pattern produces is left
        // open.
        std::filesystem::path p = dir / "Praxis.tnp12";
        Vireo::MakeDupFileName(p, unistring(pattern));
        EXPECT_EQ(p.parent_path(), dir.path()) << p;
    }
}

// Cut to the width at the end, never inside a character, with the
// ellipsis when asked; the ellipsis alone when nothing more fits.
TEST(NamingHelpers, TruncUniStringCutsToTheWidth)
{
    XBasicFontMetric& metric = XBasicFontMetric::GetXDefaultBasicFontMetric();
    XGraphicsTextStyle style(0, 12, 0, igColor::kBlack, false);
    // Widths are measured with the same metric and style the function receives, so no row depends
    // on the size of a particular font.
    const auto width = [&](const std::u16string& s) { return metric.GraphemeWidth(style, s.data(), 0, uint32_t(s.size())); };
    const std::u16string ellipsis = u"\u2026";
    struct Case {
        std::u16string text;
        std::u16string kept; // the part the width is made for
        // Slack added to the width of kept; where kept is empty, this is the entire width.
        float extra;
        bool ellipsis;
        std::u16string result;
    };
    const std::u16string combining = u"Cafe\u0301e\u0301e\u0301e\u0301e\u0301e\u0301";
    const std::u16string surrogates = u"ab\U0001F600\U0001F600\U0001F600\U0001F600";
    const Case cases[] = {
        { u"Appointments", u"Appointments", 0, true, u"Appointments" },
        { u"Appointments", u"Appointme" + ellipsis, 0.5f, true, u"Appointme" + ellipsis },
        { u"Appointments", u"Appoint", 0.5f, false, u"Appoint" },
        { u"Appointments", u"", 1, true, ellipsis },
        { u"", u"", 100, true, u"" },
        // Never between a letter and its accent, nor inside a surrogate pair.
        { combining, u"Cafe\u0301e\u0301" + ellipsis, 0.5f, true, u"Cafe\u0301e\u0301" + ellipsis },
        { surrogates, u"ab\U0001F600" + ellipsis, 0.5f, true, u"ab\U0001F600" + ellipsis },
    };
    for (const Case& c : cases) {
        unistring text(c.text);
        const float w = c.kept.empty() ? c.extra : width(c.kept) + c.extra;
        TruncUniString(text, metric, style, w, c.ellipsis);
        EXPECT_EQ(text.ToUTF8(), unistring(c.result).ToUTF8()) << unistring(c.text).ToUTF8() << " in " << w;
        // A lone ellipsis is returned even where it is wider than the space given, so results of
        // one unit or none are not measured.
        if (text.size() > 1)
            EXPECT_LE(width(text.str()), w);
    }
    unistring unchanged(u"Appointments");
    // Zero means no limit, unlike the width of 1 in the table, which leaves just the ellipsis.
    TruncUniString(unchanged, metric, style, 0, true);
    EXPECT_EQ(unchanged.ToUTF8(), "Appointments") << "no width, no change";
}

// The whole bounds of the screen holding most of the rectangle; the main
// screen for one outside them all.
TEST(NamingHelpers, CalcScreenRectGivesTheScreenHoldingTheRectangle)
{
    // The main screen's visible part is 22 points shorter than its frame, so an expected height of
    // 900 shows that the full frame is used.
    NSScreen::setScreens({ NSMake<NSScreen>(CGRect { { 0, 0 }, { 1440, 900 } }, CGRect { { 0, 0 }, { 1440, 878 } }, 1),
        NSMake<NSScreen>(CGRect { { 1440, 0 }, { 1024, 768 } }, CGRect { { 1440, 0 }, { 1024, 768 } }, 2) });
    struct Case {
        Vireo::XRect rect;
        Vireo::XRect screen;
    };
    // Rectangles are top, left, bottom, right, measured down from the main screen's top, while
    // screen frames count up from the bottom. The second screen, 768 high, therefore has its top
    // at 900 - 768 = 132 and its right edge at 1440 + 1024 = 2464. The second rectangle has 140 of
    // its 600 columns on the main screen and 460 on the other, so the other wins.
    const Case cases[] = {
        { { 100, 100, 400, 500 }, { 0, 0, 900, 1440 } },
        { { 100, 1300, 400, 1900 }, { 132, 1440, 900, 2464 } },
        { { 5000, 5000, 5100, 5100 }, { 0, 0, 900, 1440 } },
    };
    for (const Case& c : cases) {
        const Vireo::XRect s = CalcScreenRect(c.rect);
        EXPECT_EQ(std::tie(s.top, s.left, s.bottom, s.right), std::tie(c.screen.top, c.screen.left, c.screen.bottom, c.screen.right))
            << s.top << " " << s.left << " " << s.bottom << " " << s.right;
    }
    // The screen list is global, and later tests would otherwise still see these two screens.
    NSScreen::resetScreens();
}
