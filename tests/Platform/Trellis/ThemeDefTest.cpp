// Named styles by object type: how a layout resolves them through its own
// unsaved definitions and its theme's, and how they are stored, damaged
// entries left out.
#include "Trellis/BaseStyleConverter.h"
#include "Trellis/LayoutObject.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNLayoutXML.h"
#include "Trellis/ThemeDef.h"

#include <gtest/gtest.h>

using namespace Vireo;

namespace {

// Sets a single property, so the red value read back tells which definition won.
TNStyle Fill(int red)
{
    TNStyle s;
    s.Set(TNStyle::kSelf, TNStyle::kNormal, TNStyle::kBackgroundColor, TNStyle::Color { red / 255.f, 0, 0, 1, false });
    return s;
}

// Red is held as a fraction of 255 and may come back slightly under the whole number, so 0.5 is
// added before the cut to int; 63.9999 then gives 64 and not 63.
int ResolvedRed(const TNLayout& layout, const ObjectStyle& style, uint8_t type)
{
    return BaseStyleConverter(style, layout.GetTheme(), type, TNStyle::kSelf, TNStyle::kNormal)
        .GetColor(TNStyle::kBackgroundColor)
        .red * 255 + 0.5f;
}

}

// Every definition has its own red: the theme gives 64 for fields and 128 for text, and the
// layout's own field style gives 192.
TEST(ThemeDefs, LayoutChangesOverTheThemeByTypeAndDeletionsHideThem)
{
    TNLayout layout;
    ThemeDef theme;
    theme.SetCustomStyle("Accent", LayoutObject::kField, Fill(64));
    theme.SetCustomStyle("Accent", LayoutObject::kText, Fill(128));
    layout.SetThemeStyles(theme);
    ObjectStyle accent { "Accent", {} };
    EXPECT_EQ(ResolvedRed(layout, accent, LayoutObject::kField), 64);
    EXPECT_EQ(ResolvedRed(layout, accent, LayoutObject::kText), 128);

    ThemeDef local;
    local.SetCustomStyle("Accent", LayoutObject::kField, Fill(192));
    local.DeleteStyle("Accent", LayoutObject::kText);
    layout.SetLocalStyles(local);
    EXPECT_EQ(ResolvedRed(layout, accent, LayoutObject::kField), 192);
    // GetTheme shows the theme with the layout's changes laid over it, so the deleted text style
    // is gone from this view. The theme's definition itself is untouched, as the last check after
    // the revert shows.
    EXPECT_FALSE(layout.GetTheme().GetStyles().HasCustomStyle("Accent", LayoutObject::kText));

    // Redefining an unnamed style changes its type's own style.
    ObjectStyle plain { "", Fill(255) };
    // The style's own settings become the definition. These calls return something that tests true
    // on failure, so the accent style below, which has no settings of its own, yields an error.
    ASSERT_FALSE(layout.RedefineStyle(plain, LayoutObject::kRectangle));
    EXPECT_EQ(ResolvedRed(layout, ObjectStyle {}, LayoutObject::kRectangle), 255);
    EXPECT_TRUE(layout.RedefineStyle(ObjectStyle { "Accent", {} }, LayoutObject::kField)) << "nothing to redefine";

    EXPECT_EQ(layout.CreateStyle("Accent", LayoutObject::kField, accent).Code(), 13) << "name in use";
    ASSERT_FALSE(layout.CreateStyle("Copy", LayoutObject::kField, accent));
    // The accent style passed in carries no settings, so the 192 can only come from what its name
    // resolved to: a new style takes the resolved look.
    EXPECT_EQ(ResolvedRed(layout, ObjectStyle { "Copy", {} }, LayoutObject::kField), 192);

    layout.RevertThemeChanges();
    EXPECT_FALSE(layout.HasLocalStyles());
    // The deletion was a local change too, so reverting brings the theme's text style back.
    EXPECT_EQ(ResolvedRed(layout, accent, LayoutObject::kText), 128);
}

TEST(ThemeDefs, StoredFormsRoundTripAndLeaveDamagedEntriesOut)
{
    ThemeDef def;
    // Tabs separate the fields of the stored form and a backslash starts an escape, so a name
    // holding both must be escaped to survive. The entry without a name is a type's own style, and
    // deletions are stored as well.
    def.SetCustomStyle("Tab\tand\\slash", LayoutObject::kField, Fill(128));
    def.SetCustomStyle("", TNStyle::kPart, Fill(255));
    def.DeleteStyle("Gone", TNStyle::kBodyPartAlt);
    ThemeDef read;
    EXPECT_EQ(ThemeDef::Decode(def.Encode(), read), 0u);
    EXPECT_EQ(read, def);

    struct Case { const char* what; const char* text; size_t damaged; size_t styles; };
    // Damage is counted once per bad entry. A style with a bad type takes its value line down with
    // it (1 damaged, B stays), while an unknown property costs only that value and A stays. In the
    // last case the X line and the \q escape make 2, and the valid D line is a deletion, which
    // adds no style.
    const Case cases[] = {
        { "type out of range", "S\t300\tA\nV\tself\tnormal\topacity\tlength:1pt\nS\t1\tB\n", 1, 1 },
        { "unknown property", "S\t1\tA\nV\tself\tnormal\tsparkle\tlength:1pt\n", 1, 1 },
        { "value outside a style", "V\tself\tnormal\topacity\tlength:1pt\nS\t1\tA\n", 1, 1 },
        { "unknown line and bad escape", "X\t1\tA\nS\t1\tA\\q\nD\t2\tC\n", 2, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ThemeDef out;
        EXPECT_EQ(ThemeDef::Decode(c.text, out), c.damaged);
        size_t styles = 0;
        for (const auto& [type, byName] : out.GetCustomStylesByType())
            styles += byName.size();
        EXPECT_EQ(styles, c.styles);
    }
}

TEST(ThemeDefs, LayoutXMLKeepsLocalStylesAndLoadsAroundDamagedOnes)
{
    TNLayout layout;
    ThemeDef local;
    local.SetCustomStyle("Accent", LayoutObject::kField, Fill(128));
    local.DeleteStyle("Old", LayoutObject::kText);
    layout.SetLocalStyles(local);
    layout.BackgroundStyle().styleName = "Accent";
    ThemeDef theme;
    theme.SetCustomStyle("Theme", LayoutObject::kField, Fill(255));
    layout.SetThemeStyles(theme);

    const std::string xml = TNLayoutXML::Write(layout);
    TNLayout read;
    std::string message;
    ASSERT_FALSE(TNLayoutXML::Read(xml, read, &message)) << message;
    EXPECT_EQ(read.GetLocalStyles(), local);
    EXPECT_EQ(read.GetBackgroundStyle().styleName, "Accent");
    EXPECT_TRUE(read.GetThemeStyles().IsEmpty()) << "the theme's styles live in the theme";
    EXPECT_TRUE(message.empty());

    std::string damaged = xml;
    const size_t at = damaged.find("<namedstyle");
    ASSERT_NE(at, std::string::npos);
    // Both bad entries go in front of the good ones, so the good ones load only if reading carries
    // on past damage. "Worse" has a usable type and name but an unreadable value, and is left out
    // whole.
    damaged.insert(at, "<namedstyle type=\"999\" name=\"Bad\"/><namedstyle type=\"1\" name=\"Worse\">"
                       "<value component=\"self\" state=\"normal\" property=\"opacity\">garbage</value></namedstyle>");
    TNLayout partly;
    // Read still succeeds here; the message reports what was dropped, so a message alone does not
    // mean failure.
    ASSERT_FALSE(TNLayoutXML::Read(damaged, partly, &message));
    EXPECT_EQ(partly.GetLocalStyles(), local);
    EXPECT_NE(message.find("2 damaged"), std::string::npos) << message;
}
