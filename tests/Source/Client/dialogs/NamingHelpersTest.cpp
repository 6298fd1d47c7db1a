#include "DialogControls.h"
#include "HeadlessApp.h"
#include "app/GenPrefsType.h"
#include "dialogs/CRequestNewNameDlog.h"
#include "dialogs/CTNAlert.h"
#include "dialogs/NamingHelpers.h"
#include "framework/CocoaBridge.h"

#include "AppKit/NSModalAnswers.h"
#include "AppKit/NSTextField.h"
#include "AppKit/NSWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Vireo::unistring;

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
        NSModalAnswers::clear();
        std::string shown = "(not asked)";
        if (c.typed && *c.typed)
            NSModalAnswers::push({ NSModalResponseStop, 0, [&](NSWindow* w) {
                                      ASSERT_NE(w, nullptr);
                                      auto* field = NSDynamicCast<NSTextField>(tn::test::DialogControl(*w, CRequestNewNameDlog::kNameEdit));
                                      shown = field->stringValue();
                                      field->setStringValue(c.typed);
                                      CocoaPerformClick(tn::test::DialogControl(*w, 1));
                                  } });
        const std::string made = MakeDupName(unistring(c.name), c.limit, nullptr, Vireo::KUnknown).ToUTF8();
        EXPECT_EQ(made, c.result);
        EXPECT_LE(made.size(), size_t(c.limit));
        if (c.typed && *c.typed)
            EXPECT_EQ(shown, "Invoices Copy") << "the name that did not fit is offered";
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
    NSModalAnswers::push({ NSModalResponseStop, 0, [&](NSWindow* w) {
                              ASSERT_NE(w, nullptr);
                              auto* field = NSDynamicCast<NSTextField>(tn::test::DialogControl(*w, CRequestNewNameDlog::kNameEdit));
                              for (const char* typed : { "   ", "12345678901234567890123456789012" }) {
                                  sAlert.ClearLastRequest();
                                  field->setStringValue(typed);
                                  CocoaPerformClick(tn::test::DialogControl(*w, 1));
                                  refusals.push_back(sAlert.GetLastRequest() ? sAlert.GetLastRequest()->params[0].ToUTF8() : "none");
                              }
                              stillOpen = w->isVisible();
                              field->setStringValue("  Short  ");
                              CocoaPerformClick(tn::test::DialogControl(*w, 1));
                          } });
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
    uint64_t a = KeyGeneratorSingleton::Instance().GetNextKey();
    uint64_t b = KeyGeneratorSingleton::Instance().GetNextKey();
    EXPECT_GT(a, 1000000u);
    EXPECT_EQ(b, a + 1);
}

TEST(NamingHelpers, ThumbnailSides)
{
    NovaImageConstraint c;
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
    prefs.options = 0x0008;
    EXPECT_EQ(GetPreferenceUserName(&prefs).ToUTF8(), "Front Desk");
    prefs.options = 0;
    // Otherwise the account's name, which is the same with or without preferences.
    EXPECT_EQ(GetPreferenceUserName(&prefs), GetPreferenceUserName(nullptr));
}
