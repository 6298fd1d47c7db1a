// Named styles and themes in layout mode: the style menu, applying,
// redefining and deleting a named style (by object type, a bar's segments
// and shared tab panels along, parts and the background), and saving,
// reverting and duplicating the layout's theme.
#include "LayoutModeFixture.h"
#include "SurfacePixels.h"

#include "app/GenPrefsType.h"
#include "dialogs/CTNDialog.h"
#include "docwindow/DocViewController.h"
#include "browse/ActiveObject.h"
#include "browse/BRWS.h"
#include "framework/CMacCmdTarget.h"
#include "framework/XMenu.h"
#include "layoutmode/LAY_ContextMenu.h"
#include "layoutmode/LayoutCommands.h"
#include "layoutmode/PropGroupProxy.h"
#include "layoutmode/PropProxy.h"
#include "layoutmode/IContextualHUD.h"
#include "layoutmode/LAY_TextObject.h"
#include "layoutmode/SelectionPropMgr.h"
#include "layoutmode/SelectionViewManager.h"

#include "AppKit/NSMenu.h"
#include "DesignSurface/LayoutBackgroundView.h"
#include "DesignSurface/LayoutView.h"
#include "Lattice/IImage.h"
#include "Plinth/QuadChar.h"
#include "text/XInteractiveText.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/LayoutPart.h"
#include "Trellis/TextLayoutObject.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNThemeCatalog.h"
#include "Trellis/ThemeDef.h"

#include <algorithm>
#include <cairo.h>
#include <memory>
#include <string>
#include <tuple>

namespace {

using tn::test::kFirstName;
using tn::test::kLastName;
using LO = Vireo::LayoutObject;
using S = Vireo::TNStyle;

// Enabled and LAY_HandleCommand are driven by these raw numbers, so a number that drifts from the
// layout code's own would have a test probe a different command or none at all.
constexpr uint32_t kCreateStyle = 51412, kRenameStyle = 51413, kDeleteStyle = 51414, kSaveTheme = 51415,
                   kSaveNewTheme = 51416, kRenameTheme = 51417, kRevertTheme = 51418, kRedefineStyle = 51419;
// Named styles get consecutive commands from this base, in the order of the style map for the
// selected type. With Accent and Bold defined, Accent is base + 0 and Bold is base + 1, so
// defining another style can shift the numbers of those that sort after it.
constexpr uint32_t kFirstNamedStyle = SelectionPropMgr::kNamedStyleCommandBase;

// Builds a style holding a single value: the background color of the object itself in its normal
// state. The red level is what tells one fill from another in the comparisons below; Fill(128),
// for example, stores 128 / 255, about 0.502, with green and blue at 0.
S Fill(int red)
{
    S s;
    s.Set(S::kSelf, S::kNormal, S::kBackgroundColor, S::Color { red / 255.f, 0, 0, 1, false });
    return s;
}

// Each test starts on a modern-theme layout with a button bar of two segments, and with Accent and
// Bold as local styles for fields, bars, parts and the background. Alternate body rows, segments
// and text get no definition here, and some tests depend on that, so adding a type to the set-up
// can change what they prove.
class NamedStylesTest : public tn::test::LayoutModeTest {
protected:
    void SetUp() override
    {
        tn::test::LayoutModeTest::SetUp();
        // The preference is a global that outlives a single test. It is cleared here and again in
        // TearDown, because a save with the box ticked leaves it at 1, and a later test's save
        // would then go unasked and leave its queued alert answer unused.
        gGenPrefs.noConfirmSaveTheme = 0;
        // The call returns an error value that tests false when there is none, so ASSERT_FALSE
        // means that it succeeded. The same holds for the other ASSERT_FALSE calls on layouts,
        // themes and the object store in these tests.
        ASSERT_FALSE(m_w->OpenLayout(true));
        // The classic theme is not saved into, so the save tests need the layout moved to the
        // modern one first.
        ASSERT_FALSE(Layout().OnThemeChange(Vireo::TNTheme::kModernName));
        AddButtonBar(m_bar, m_segments);
        Vireo::ThemeDef local;
        // The casts give the object types and the style-only types one common type, which a braced
        // list in a range-for needs in order to be deduced.
        for (uint8_t type : { uint8_t(LO::kField), uint8_t(LO::kSegmentedBar), uint8_t(S::kPart),
                 uint8_t(S::kLayoutBackground) }) {
            local.SetCustomStyle("Accent", type, Fill(128));
            local.SetCustomStyle("Bold", type, Fill(255));
        }
        Layout().SetLocalStyles(local);
        // The bar and the styles were put into the layout directly and not through a command, so
        // the view is marked and updated before a test looks at it.
        m_w->MarkLayoutViewForRebuild();
        m_w->UpdateWindow();
    }
    void TearDown() override
    {
        gGenPrefs.noConfirmSaveTheme = 0;
        tn::test::LayoutModeTest::TearDown();
    }
    Vireo::TNLayout& Layout() { return *m_w->GetLayout(); }
    // The reference points into the object's live style, so each call sees the name as it is at
    // that moment, including after an undo. Don't hold it across code that might remove the
    // object.
    const std::string& NameOf(LO::Key key) { return Object(key).GetStyle().styleName; }
    // The menu's command for a style of the selection's type; 0 when absent.
    uint32_t MenuCommand(const std::string& name)
    {
        // The menu is built afresh from the current selection on each call, so a number obtained
        // here belongs to that selection and that set of styles. Look it up again after changing
        // either.
        for (const auto& [item, command] : LayoutCommands::BuildStyleMenu(*m_w))
            if (item == name)
                return command;
        return 0;
    }
    // Goes the way a user would: finds the style in the menu, checks that its command is enabled,
    // then runs it. A failing ASSERT here leaves only this helper, and the calling test carries
    // on, so later failures may merely follow from the first one.
    void Apply(const std::string& name)
    {
        const uint32_t command = MenuCommand(name);
        ASSERT_NE(command, 0u) << name;
        ASSERT_TRUE(Enabled(command));
        LAY_HandleCommand(*m_w, command);
    }
    // Returns a new member for the Enlightened theme, which is where saving the fixture's
    // modern-theme layout ends up. Built-in themes are added only when the name is not found, so
    // calling this again does not add them twice.
    Vireo::TNThemeMember ThemeMember()
    {
        Vireo::TNThemeCatalog& themes = m_fu->GetThemeCatalog();
        if (themes.FindByName(u"Enlightened") == Vireo::KUnknown) {
            // EXPECT is used because the ASSERT macros return without a value and so cannot stand
            // in a function that returns one.
            EXPECT_FALSE(themes.AddBuiltInThemes());
        }
        return Vireo::TNThemeMember(themes, themes.FindByName(u"Enlightened"));
    }
    // Queues the reply to an alert that has yet to appear. It has to be called before the command,
    // since the command runs the alert to its end before it returns. The tick stands for the
    // alert's suppression checkbox and is independent of the button chosen.
    static void AnswerAlert(NSModalResponse response, bool tick)
    {
        NSModalAnswer a;
        a.response = response;
        a.suppression = tick;
        NSModalAnswers::push(a);
    }

    LO::Key m_bar = LO::kNoObjectKey;
    LO::Key m_segments[2] = {};
};

TEST_F(NamedStylesTest, TheMenuOffersTheSelectedTypesStylesAndApplyingReachesWhatGoesWithIt)
{
    Select({ kLastName });
    const auto items = LayoutCommands::BuildStyleMenu(*m_w);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0], std::make_pair(std::string("Accent"), kFirstNamedStyle));
    EXPECT_EQ(items[1], std::make_pair(std::string("Bold"), kFirstNamedStyle + 1));
    // 51420 is the command of the Default Style row. It lies outside the named styles' numbering,
    // so it yields no name.
    EXPECT_TRUE(m_w->GetSelectionPropMgr().GetStyleNameForCommand(51420).empty());
    // A field and a bar both define Accent and Bold, yet the menu is empty: definitions belong to
    // a type, and the shared names do not make them one style.
    Select({ kLastName, m_bar });
    EXPECT_TRUE(LayoutCommands::BuildStyleMenu(*m_w).empty()) << "mixed types offer no styles";

    struct Case {
        const char* what;
        std::vector<LO::Key> selected;
        std::vector<LO::Key> named;
    };
    const Case cases[] = {
        { "a field", { kLastName }, { kLastName } },
        { "a bar takes its segments", { m_bar }, { m_bar, m_segments[0], m_segments[1] } },
        { "a segment stands for its bar", { m_segments[1] }, { m_bar, m_segments[0], m_segments[1] } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Select(c.selected);
        // The first key in the expected list gets values of its own, and not the selected one. In
        // the third case a segment is selected but the bar holds the fill, which shows that
        // applying through a segment also clears the bar's own values.
        Object(c.named.front()).GetStyle().local = Fill(25);
        OneUndoStep([&] { Apply("Bold"); }, [&] {
            for (LO::Key key : c.named)
                EXPECT_EQ(NameOf(key), "Bold") << key;
            EXPECT_TRUE(Object(c.named.front()).GetStyle().local.IsEmpty()) << "its own values go";
            EXPECT_TRUE(NameOf(kFirstName).empty());
        });
        // Puts the names back to empty for the next case. The second and third cases style the
        // same bar and segments, so without this the third would find Bold already there and prove
        // nothing.
        m_w->GetCommandManager().Undo();
    }

    Select({});
    Apply("Accent");
    EXPECT_EQ(Layout().GetBackgroundStyle().styleName, "Accent") << "nothing selected: the background";

    // A name the layout's definitions delete for a type skips that type.
    Select({ kLastName });
    // The command is fetched while Bold still exists for fields. Once the name is marked deleted
    // the menu leaves it out and MenuCommand would return 0, so the stale number is passed
    // straight to ApplyStyleToSelection, past the checks in Apply.
    const uint32_t bold = MenuCommand("Bold");
    Vireo::ThemeDef local = Layout().GetLocalStyles();
    local.DeleteStyle("Bold", LO::kField);
    Layout().SetLocalStyles(local);
    LayoutCommands::ApplyStyleToSelection(*m_w, bold);
    EXPECT_TRUE(NameOf(kLastName).empty());
}

TEST_F(NamedStylesTest, PartsTakeTheStyleAndTheBodysAlternateRowsOnlyWhenDefinedForThem)
{
    const Vireo::LayoutPartList& parts = Layout().GetPartList();
    // -1 stands for not found, and the assertion after the loop must come before the index is
    // used: cast to size_t, -1 would become a huge index.
    int16_t body = -1;
    for (size_t i = 0; i < parts.Count(); ++i)
        if (parts.GetPart(i).GetType() == Vireo::LayoutPart::kBody)
            body = int16_t(i);
    ASSERT_GE(body, 0);
    Select({});
    m_w->SetSelectedPartIndex(body);
    // Fetched again through the non-const list, because the reference above is const and the test
    // writes to the part's alternate style.
    Vireo::LayoutPart& part = Layout().GetPartList().GetPart(size_t(body));
    // The alternate style starts with both a name and a fill. Were it empty, the check that
    // applying Accent resets it could not be told from its never being touched.
    part.GetAlternateStyle() = { "Old", Fill(51) };
    Vireo::ThemeDef local = Layout().GetLocalStyles();
    // Only Bold is defined for alternate rows, while parts have both names from SetUp. Accent
    // therefore covers the missing case and Bold the matching one.
    local.SetCustomStyle("Bold", S::kBodyPartAlt, Fill(255));
    Layout().SetLocalStyles(local);
    Apply("Accent");
    EXPECT_EQ(part.GetStyle().styleName, "Accent");
    EXPECT_EQ(part.GetAlternateStyle(), Vireo::ObjectStyle {}) << "no alternate Accent: back to the default";
    Apply("Bold");
    EXPECT_EQ(part.GetAlternateStyle().styleName, "Bold");

    // Deleting a part style deletes it for alternate rows too and clears it everywhere.
    ASSERT_TRUE(Enabled(kDeleteStyle));
    LAY_HandleCommand(*m_w, kDeleteStyle);
    EXPECT_TRUE(Layout().GetLocalStyles().IsDeleted("Bold", S::kPart));
    EXPECT_TRUE(Layout().GetLocalStyles().IsDeleted("Bold", S::kBodyPartAlt));
    EXPECT_TRUE(part.GetStyle().styleName.empty());
    EXPECT_TRUE(part.GetAlternateStyle().styleName.empty());
    m_w->SetSelectedPartIndex(-1);
}

TEST_F(NamedStylesTest, DeleteClearsTheNameFromItsUsersOrElseFromTheBackground)
{
    // Names are written straight into the styles, so these assignments add no undo step of their
    // own. The second field is left unselected to show that deletion goes by use of the name and
    // not by selection.
    Object(kLastName).GetStyle().styleName = "Accent";
    Object(kFirstName).GetStyle().styleName = "Accent";
    Layout().BackgroundStyle().styleName = "Accent";
    Select({ kLastName });
    ASSERT_TRUE(Enabled(kDeleteStyle));
    OneUndoStep([&] { LAY_HandleCommand(*m_w, kDeleteStyle); }, [&] {
        EXPECT_TRUE(Layout().GetLocalStyles().IsDeleted("Accent", LO::kField));
        EXPECT_TRUE(NameOf(kLastName).empty());
        EXPECT_TRUE(NameOf(kFirstName).empty()) << "every user, selected or not";
        EXPECT_EQ(Layout().GetBackgroundStyle().styleName, "Accent") << "objects used it";
    });
    EXPECT_FALSE(Enabled(kDeleteStyle)) << "the selection names no style now";

    // Nothing uses Bold at this point, so this shows that deleting an unused style succeeds. It is
    // for bars only and leaves the field definition for the deletion below.
    ASSERT_FALSE(LayoutCommands::DeleteStyle(*m_w, "Bold", LO::kSegmentedBar));
    // The counterpart to the case above: no object bears the name, so the deletion clears it from
    // the background, even though the type passed is the field type and not the background's.
    Layout().BackgroundStyle().styleName = "Bold";
    ASSERT_FALSE(LayoutCommands::DeleteStyle(*m_w, "Bold", LO::kField));
    EXPECT_TRUE(Layout().GetBackgroundStyle().styleName.empty()) << "no object used it";
}

TEST_F(NamedStylesTest, RedefineMovesTheObjectsOwnValuesIntoItsNamedStyle)
{
    // Accent is Fill(128) in the layout's definitions, and the field lays Fill(230) over it. After
    // redefining, Accent itself is Fill(230) and the field has no values of its own, so the
    // field's fill is the same as before.
    Object(kLastName).GetStyle() = { "Accent", Fill(230) };
    Select({ kLastName, kFirstName });
    EXPECT_FALSE(Enabled(kRedefineStyle)) << "several objects";
    Select({ kFirstName });
    EXPECT_FALSE(Enabled(kRedefineStyle)) << "nothing of its own";
    Select({ kLastName });
    ASSERT_TRUE(Enabled(kRedefineStyle));
    OneUndoStep([&] { LAY_HandleCommand(*m_w, kRedefineStyle); }, [&] {
        EXPECT_TRUE(Object(kLastName).GetStyle().local.IsEmpty());
        EXPECT_EQ(*Layout().GetLocalStyles().GetCustomStyle("Accent", LO::kField), Fill(230));
    });
}

TEST_F(NamedStylesTest, CommandsThatDoNothingStayDisabled)
{
    // The field has both a named style and values of its own, the state in which redefining is
    // enabled. The four commands below are therefore not disabled merely for lack of a style to
    // work on.
    Object(kLastName).GetStyle() = { "Accent", Fill(230) };
    Select({ kLastName });
    for (uint32_t id : { kCreateStyle, kRenameStyle, kSaveNewTheme, kRenameTheme })
        EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_TRUE(Enabled(kSaveTheme));
    EXPECT_TRUE(Enabled(kRevertTheme));
    ASSERT_FALSE(Layout().OnThemeChange(Vireo::TNTheme::kClassicName));
    // A local change is put in after the switch to the classic theme, so that there is something
    // to save. Otherwise the disabled save could be put down to a lack of changes.
    Vireo::ThemeDef local;
    local.SetCustomStyle("Accent", LO::kField, Fill(128));
    Layout().SetLocalStyles(local);
    EXPECT_FALSE(Enabled(kSaveTheme)) << "the classic theme is not saved into";
    EXPECT_TRUE(Enabled(kRevertTheme));
}

TEST_F(NamedStylesTest, SaveThemeAsksOnceMovesTheChangesIntoTheThemeWithAPicture)
{
    ThemeMember();
    // The file's layout from the catalog, as distinct from the one the window edits. It is given
    // the same theme, so that the end of the test can check that a save reaches layouts other than
    // the one being edited.
    const auto fileLayout = m_fu->GetLayoutCatalog().GetLayout(m_w->GetLayoutKey());
    ASSERT_TRUE(fileLayout);
    ASSERT_FALSE(fileLayout->OnThemeChange(Vireo::TNTheme::kModernName));
    // Copied before the default text style is redefined and before the save empties the local
    // styles. That is why the fields are compared with this copy later, while the text style is
    // checked by itself.
    const Vireo::ThemeDef changes = Layout().GetLocalStyles();
    Select({ kLastName });
    // An empty style name stands for the type's default style. The save has to carry it too, and
    // it is found again under the empty name in the stored theme.
    ASSERT_FALSE(Layout().RedefineStyle({ "", Fill(77) }, LO::kText));
    // The second button cancels. The box is ticked all the same, to show that the tick counts only
    // when the save is confirmed.
    AnswerAlert(NSAlertSecondButtonReturn, true);
    LAY_HandleCommand(*m_w, kSaveTheme);
    EXPECT_TRUE(Layout().HasLocalStyles()) << "cancelled";
    EXPECT_EQ(gGenPrefs.noConfirmSaveTheme, 0) << "a cancel does not tick the preference";

    AnswerAlert(NSAlertFirstButtonReturn, true);
    LAY_HandleCommand(*m_w, kSaveTheme);
    EXPECT_FALSE(Layout().HasLocalStyles());
    EXPECT_EQ(gGenPrefs.noConfirmSaveTheme, 1);
    EXPECT_EQ(m_w->GetCommandManager().UndoCount(), 0u);
    EXPECT_TRUE(Layout().GetTheme().GetStyles().HasCustomStyle("Accent", LO::kField)) << "the layout sees them still";
    EXPECT_TRUE(Store().GetSelectedCount() == 0) << "the picture is taken without a selection";

    // A new member is made after the save, so the checks read what the catalog now holds and not a
    // member created earlier.
    Vireo::TNThemeMember theme = ThemeMember();
    EXPECT_TRUE(theme.IsCustom());
    Vireo::ThemeDef stored;
    EXPECT_EQ(theme.GetStyles(stored), 0u);
    EXPECT_EQ(stored.GetCustomStylesForType(LO::kField), changes.GetCustomStylesForType(LO::kField));
    EXPECT_TRUE(stored.HasCustomStyle("", LO::kText));
    std::vector<uint8_t> png;
    uint32_t type = 0;
    ASSERT_TRUE(theme.GetPreviewPicture(png, type));
    EXPECT_EQ(type, Vireo::QuadChar::kType_PNG.Value());
    auto image = IImage::CreateFromEncodedRawBits(png.data(), png.size());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetPixelWidth(), 368);
    EXPECT_EQ(image->GetPixelHeight(), 306);
    cairo_surface_t* surface = image->GetSurface();
    // The corner pixel serves as the reference for an empty picture. In a picture of one uniform
    // color no pixel differs from it and the count is 0, so a single differing pixel is enough to
    // show that something was drawn.
    const uint32_t corner = tn::test::Pixel(surface, 0, 0);
    const bool drawn = tn::test::CountPixels(surface, { 0, 0, 368, 306 }, [&](uint32_t p) { return p != corner; }) > 0;
    EXPECT_TRUE(drawn) << "the picture shows the layout";

    EXPECT_TRUE(fileLayout->GetThemeStyles().HasCustomStyle("Accent", LO::kField)) << "the file's layouts see the theme";

    // Ticked once: the next save goes unasked.
    Vireo::ThemeDef more;
    more.SetCustomStyle("Quiet", LO::kField, Fill(0));
    // This replaces the local styles with Quiet alone. That Accent is still in the stored theme
    // afterwards shows that a save merges into the theme's styles and does not overwrite them.
    Layout().SetLocalStyles(more);
    LAY_HandleCommand(*m_w, kSaveTheme);
    EXPECT_FALSE(Layout().HasLocalStyles());
    theme.GetStyles(stored);
    EXPECT_TRUE(stored.HasCustomStyle("Quiet", LO::kField));
    EXPECT_TRUE(stored.HasCustomStyle("Accent", LO::kField));
}

TEST_F(NamedStylesTest, AThemeThatCannotBeWrittenKeepsTheChangesWithTheLayout)
{
    // With the preference set, the save asks nothing, so no alert answer has to be queued.
    gGenPrefs.noConfirmSaveTheme = 1;
    Vireo::TNThemeMember other = ThemeMember();
    // Holding the theme open through another member is what makes the save fail. It has to stay
    // open across SaveTheme and is aborted before the theme is read again, so the empty result
    // shows that nothing was written part way.
    ASSERT_FALSE(other.Open());
    const Vireo::ThemeDef changes = Layout().GetLocalStyles();
    LayoutCommands::SaveTheme(*m_w);
    EXPECT_EQ(Layout().GetLocalStyles(), changes);
    other.Abort();
    Vireo::ThemeDef stored;
    ThemeMember().GetStyles(stored);
    EXPECT_TRUE(stored.IsEmpty());
}

TEST_F(NamedStylesTest, RevertThemeDropsTheChangesAsOneStep)
{
    Object(kLastName).GetStyle().styleName = "Accent";
    ASSERT_TRUE(Enabled(kRevertTheme));
    OneUndoStep([&] { LAY_HandleCommand(*m_w, kRevertTheme); }, [&] {
        EXPECT_FALSE(Layout().HasLocalStyles());
        EXPECT_FALSE(Layout().GetTheme().GetStyles().HasCustomStyle("Accent", LO::kField));
    });
}

TEST_F(NamedStylesTest, DuplicateThemeMakesACustomCopyOrNothing)
{
    Vireo::TNThemeMember source = ThemeMember();
    // Styles are written between Open and Commit. The duplicate is then made from the committed
    // theme, whose styles equal the layout's local ones, and this is why the copy can be compared
    // with the layout at the end.
    ASSERT_FALSE(source.Open());
    ASSERT_FALSE(source.SetStyles(Layout().GetLocalStyles()));
    ASSERT_FALSE(source.Commit());
    Vireo::HBAbstractKey key;
    LayoutCommands::DuplicateTheme(source, key);
    ASSERT_NE(key, Vireo::KUnknown);
    Vireo::TNThemeMember copy(m_fu->GetThemeCatalog(), key);
    EXPECT_TRUE(copy.IsCustom());
    EXPECT_EQ(copy.GetBaseName(), source.GetBaseName());
    Vireo::ThemeDef copied;
    copy.GetStyles(copied);
    EXPECT_EQ(copied, Layout().GetLocalStyles());

    Vireo::TNThemeMember missing(m_fu->GetThemeCatalog(), Vireo::HBAbstractKey::Byte(200));
    // Starts as a valid key on purpose. If it started unknown, the check below could not tell a
    // key that the failed duplicate reset from one it left alone.
    Vireo::HBAbstractKey none = key;
    const size_t themes = m_fu->GetThemeCatalog().GetDisplayNames().size();
    LayoutCommands::DuplicateTheme(missing, none);
    EXPECT_EQ(none, Vireo::KUnknown);
    EXPECT_EQ(m_fu->GetThemeCatalog().GetDisplayNames().size(), themes);
}

}

namespace {

TEST_F(NamedStylesTest, TheContextMenuListsTheNamedStylesWithTheUsedOneMarked)
{
    Object(kLastName).GetStyle().styleName = "Bold";
    Select({ kLastName });
    XMenu* menu = LAY_BuildContextMenu(*m_w, kLastName);
    ASSERT_NE(menu, nullptr);
    std::vector<std::pair<std::string, bool>> items; // title, marked
    NSMenu* native = menu->GetNativeMenu();
    // The same index is used on the XMenu and on its native menu, so the two have to run item for
    // item. Titles and states are copied out as values, because the menu is destroyed before they
    // are compared.
    for (int i = 0; i < menu->GetItemCount(); ++i) {
        Vireo::unistring title;
        menu->GetItemText(short(i), title);
        NSMenu* styles = native->itemAtIndex(i)->submenu();
        if (!styles || title.ToUTF8() != "Object Styles")
            continue;
        for (NSInteger j = 0; j < styles->numberOfItems(); ++j)
            items.emplace_back(styles->itemAtIndex(j)->title(), styles->itemAtIndex(j)->state() != 0);
    }
    menu->Destroy();
    const std::vector<std::pair<std::string, bool>> expected
        = { { "Default Style", false }, { "Accent", false }, { "Bold", true } };
    EXPECT_EQ(items, expected);
    // The base command gives Accent, although the submenu's first row is Default Style: that row
    // is not part of the named styles' numbering.
    LAY_HandleCommand(*m_w, kFirstNamedStyle);
    EXPECT_EQ(NameOf(kLastName), "Accent") << "the menu's first style";
}

}

namespace {

constexpr uint32_t kCopyStyle = 51407, kPasteStyle = 51408;

TEST_F(NamedStylesTest, CopyAndPasteReachTheSelectedPartAndTheBackground)
{
    S fieldStyle = Fill(77);
    // The source has one value that a background can take and one, the text size, that it cannot.
    // The background ends up with exactly Fill(77), while the part further down takes the whole
    // style along with the name Bold.
    fieldStyle.Set(S::kText, S::kNormal, S::kFontSize, S::Length { 30, S::Length::kPoints });
    Object(kLastName).GetStyle() = { "Bold", fieldStyle };
    Select({ kLastName });
    LAY_HandleCommand(*m_w, kCopyStyle);

    // Nothing selected: the background takes the fill, not the font.
    Select({});
    ASSERT_TRUE(Enabled(kPasteStyle));
    OneUndoStep([&] { LAY_HandleCommand(*m_w, kPasteStyle); }, [&] {
        EXPECT_EQ(Layout().GetBackgroundStyle().local, Fill(77));
    });
    // The view is compared with the layout only after an update, so that it has had the chance to
    // take on the pasted style.
    m_w->UpdateWindow();
    const LayoutView* view = m_w->GetDocViewController()->GetLayoutView();
    ASSERT_TRUE(view && view->GetBackgroundView());
    EXPECT_EQ(view->GetBackgroundView()->BackgroundStyle(), Layout().GetBackgroundStyle()) << "the view draws it";

    m_w->SetSelectedPartIndex(0);
    ASSERT_TRUE(Enabled(kPasteStyle));
    LAY_HandleCommand(*m_w, kPasteStyle);
    EXPECT_EQ(Layout().GetPartList().GetPart(0).GetStyle(), Object(kLastName).GetStyle());

    // A part's style is copied into objects.
    Layout().GetPartList().GetPart(0).GetStyle() = { "", Fill(51) };
    ASSERT_TRUE(Enabled(kCopyStyle));
    LAY_HandleCommand(*m_w, kCopyStyle);
    // The part is deselected before a field is chosen, so that the paste has the field as its one
    // target.
    m_w->SetSelectedPartIndex(-1);
    Select({ kFirstName });
    LAY_HandleCommand(*m_w, kPasteStyle);
    EXPECT_EQ(Object(kFirstName).GetStyle(), (Vireo::ObjectStyle { "", Fill(51) }));
}

}

namespace {

using Entries = std::vector<CustomStylePropModel>;

// Display name, command, selected, modified of each entry.
std::vector<std::tuple<std::string, uint32_t, bool, bool>> Summary(const Entries& entries)
{
    std::vector<std::tuple<std::string, uint32_t, bool, bool>> out;
    for (const CustomStylePropModel& e : entries)
        out.emplace_back(e.displayName.ToUTF8(), e.commandID, e.isSelected, e.isModified);
    return out;
}

TEST_F(NamedStylesTest, TheStyleListGroupsTheSelectedTypesStylesByDisplayNameAndMarksTheOneInUse)
{
    // "apple" sorts between the two for the list while its command follows
    // the style map's order.
    Vireo::ThemeDef local = Layout().GetLocalStyles();
    local.SetCustomStyle("apple", LO::kField, Fill(9));
    // Defined and then marked deleted. Such a name must take neither a row in the list nor a
    // command number, which is also why base + 3 gives no name near the end of the test.
    local.SetCustomStyle("Gone", LO::kField, Fill(9));
    local.DeleteStyle("Gone", LO::kField);
    Layout().SetLocalStyles(local);
    // In the map's order capitals come before small letters, so apple is third and gets base + 2.
    // The displayed list ignores case and gives Accent, apple, Bold, so a row's position cannot be
    // used to work out its command.
    const uint32_t accent = kFirstNamedStyle, bold = kFirstNamedStyle + 1, apple = kFirstNamedStyle + 2;
    using Row = std::tuple<std::string, uint32_t, bool, bool>;
    struct Case {
        const char* what;
        std::vector<LO::Key> selected;
        Vireo::ObjectStyle lastName;
        std::vector<Row> list;
        // Row index of the style in use, with 0 meaning none. That is unambiguous because row 0 is
        // the type's heading and cannot be the marked row.
        uint32_t marked;
    };
    const Case cases[] = {
        { "a named style with changes", { kLastName }, { "Bold", Fill(3) },
            { Row { "Field", 0, false, false }, Row { "Default Style", 51420, false, false },
                Row { "Accent", accent, false, false }, Row { "apple", apple, false, false }, Row { "Bold", bold, true, true } },
            4 },
        { "the default style", { kLastName }, { "", Fill(3) },
            { Row { "Field", 0, false, false }, Row { "Default Style", 51420, true, true },
                Row { "Accent", accent, false, false }, Row { "apple", apple, false, false }, Row { "Bold", bold, false, false } },
            1 },
        { "two fields of one style: its changes are not one object's", { kLastName, kFirstName }, { "Bold", Fill(3) },
            { Row { "Field", 0, false, false }, Row { "Default Style", 51420, false, false },
                Row { "Accent", accent, false, false }, Row { "apple", apple, false, false }, Row { "Bold", bold, true, false } },
            4 },
        { "two fields of two styles", { kLastName, kFirstName }, { "Accent", {} },
            { Row { "Field", 0, false, false }, Row { "Default Style", 51420, false, false },
                Row { "Accent", accent, false, false }, Row { "apple", apple, false, false }, Row { "Bold", bold, false, false } },
            0 },
        { "mixed types list nothing", { kLastName, m_bar }, { "Bold", {} }, {}, 0 },
    };
    SelectionPropMgr& manager = m_w->GetSelectionPropMgr();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both styles are set before Select, so that what the manager gathers for the selection
        // already includes them. The first name always has Bold; the cases vary the last name,
        // which makes the pair agree or differ.
        Object(kLastName).GetStyle() = c.lastName;
        Object(kFirstName).GetStyle() = { "Bold", {} };
        Select(c.selected);
        const Entries& entries = manager.GetStyleEntries();
        EXPECT_EQ(Summary(entries), c.list);
        const Prop& published = *manager.GetPropGroup().GetProp(PropBase::kCustomStyleCommandMap);
        if (entries.empty()) {
            // An empty list is published as a mixed value, so a reader of the property has to test
            // for that before asking for the entries.
            EXPECT_TRUE(published.GetMixed());
        } else {
            EXPECT_EQ(published.GetValueCustomStyleVector(), entries);
        }
        uint32_t index = 99;
        const bool marked = manager.BuildSelectedCustomStylesList(
            manager.GetStyleFacts().type, Vireo::unistring::FromUTF8(manager.GetStyleFacts().current), index);
        EXPECT_EQ(marked, c.marked != 0);
        if (marked) {
            EXPECT_EQ(index, c.marked);
        }
    }
    Select({ kLastName });
    // The rows are the heading at 0, Default Style at 1, Accent at 2, apple at 3 and Bold at 4.
    // Index 3 thus gives apple's command, and 5 is the first index past the end.
    EXPECT_EQ(manager.GetStyleCommandForIndex(3), apple);
    EXPECT_EQ(manager.GetStyleCommandForIndex(5), 0xFFFFFFFFu) << "past the end";
    // Choosing a row of the list gives the selection that style as one
    // step; a row past the end changes nothing.
    {
        Object(kFirstName).GetStyle() = { "Bold", {} };
        Select({ kLastName, kFirstName });
        const size_t steps = m_w->GetCommandManager().UndoCount();
        PropProxy& row = *PropGroupProxy::GetSelectionPropsProxy().GetProxy(PropBase::kCustomStyleSelectedIndex);
        row.SetValueUInt(3);
        EXPECT_EQ(Object(kLastName).GetStyle().styleName, "apple");
        EXPECT_EQ(Object(kFirstName).GetStyle().styleName, "apple");
        EXPECT_EQ(m_w->GetCommandManager().UndoCount(), steps + 1);
        row.SetValueUInt(9);
        // The count is still steps + 1, so the row past the end added no empty step. The single
        // Undo that follows therefore takes back the choice of apple for both fields.
        EXPECT_EQ(m_w->GetCommandManager().UndoCount(), steps + 1);
        m_w->GetCommandManager().Undo();
        EXPECT_EQ(Object(kFirstName).GetStyle().styleName, "Bold");
        Select({ kLastName });
    }
    EXPECT_EQ(manager.GetStyleNameForCommand(apple).ToUTF8(), "apple");
    EXPECT_TRUE(manager.GetStyleNameForCommand(kFirstNamedStyle + 3).empty());
    std::vector<std::string> menu;
    for (const auto& item : LayoutCommands::BuildStyleMenu(*m_w))
        menu.push_back(item.first);
    EXPECT_EQ(menu, (std::vector<std::string> { "Accent", "Bold", "apple" })) << "the menu keeps the commands' order";
}

TEST_F(NamedStylesTest, ShowingAllStylesListsEveryTypeWithCommandsForTheSelectedOneOnly)
{
    Object(kLastName).GetStyle() = { "Bold", {} };
    SelectionPropMgr& manager = m_w->GetSelectionPropMgr();
    manager.SetShowAllStyles(true);
    Select({ kLastName });
    // The flag matters while Select builds the entries. Switching it back leaves them as they are,
    // so the loop below still sees all the types.
    manager.SetShowAllStyles(false);
    std::vector<int32_t> groups;
    std::vector<std::pair<int32_t, std::string>> marked;
    size_t commands = 0;
    for (const CustomStylePropModel& e : manager.GetStyleEntries()) {
        if (e.isGroup)
            groups.push_back(e.objectType);
        if (e.isSelected)
            marked.emplace_back(e.objectType, e.displayName.ToUTF8());
        if (e.commandID >= kFirstNamedStyle) {
            ++commands;
            EXPECT_EQ(e.objectType, LO::kField) << e.displayName.ToUTF8();
        }
        if (e.isDefault) {
            // A default row has the command 51420 only under the selected type. Under the others
            // it has 0, since choosing there could not apply to the selection.
            EXPECT_EQ(e.commandID, e.objectType == LO::kField ? 51420u : 0u);
        }
    }
    EXPECT_TRUE(std::is_sorted(groups.begin(), groups.end()));
    for (int32_t type : { int32_t(LO::kField), int32_t(LO::kSegmentedBar), int32_t(S::kPart), int32_t(S::kLayoutBackground) })
        EXPECT_NE(std::find(groups.begin(), groups.end(), type), groups.end()) << type;
    EXPECT_EQ(marked, (std::vector<std::pair<int32_t, std::string>> { { LO::kField, "Bold" } }));
    // Accent and Bold under the field type. The other types list the same names but get no
    // commands, so a name alone does not identify a row here.
    EXPECT_EQ(commands, 2u);
    EXPECT_EQ(manager.GetStyleNameForCommand(kFirstNamedStyle + 1).ToUTF8(), "Bold");
}

// Menu updates reach the layout's commands as the menu bar's would.
class LayoutUpdateTarget : public CMacCmdTarget {
public:
    explicit LayoutUpdateTarget(TNDocWindow& window) : m_window(window) {}
    // Takes only update requests: code -1, an extra argument and no handler info. The cast is
    // valid only for those, because extra then carries the command UI object. Anything else is
    // reported as not handled.
    bool OnCmdMsg(unsigned int, int code, void* extra, MAC_CMDHANDLERINFO* info) override
    {
        if (code != -1 || !extra || info)
            return false;
        LAY_UpdateCommand(&m_window, static_cast<CMacCmdUI*>(extra));
        return true;
    }

private:
    // Held by reference, so the window has to outlive the target; in the test below the target is
    // a local.
    TNDocWindow& m_window;
};

TEST_F(NamedStylesTest, MenuUpdatesCheckTheNamedStylesTheSelectionUses)
{
    Object(kLastName).GetStyle().styleName = "Bold";
    Select({ kLastName });
    XMenu* menu = LAY_BuildContextMenu(*m_w, kLastName);
    ASSERT_NE(menu, nullptr);
    CMacMenu* styles = nullptr;
    for (int i = 0; i < menu->GetItemCount() && !styles; ++i) {
        Vireo::unistring title;
        menu->GetItemText(short(i), title);
        if (title.ToUTF8() == "Object Styles")
            styles = menu->GetSubMenu(i);
    }
    ASSERT_NE(styles, nullptr);
    auto checked = [&] {
        std::vector<std::string> on;
        for (int i = 0; i < styles->GetItemCount(); ++i)
            if (styles->GetMark(short(i)) == kMarkCheck) {
                Vireo::unistring title;
                styles->GetItemText(short(i), title);
                on.push_back(title.ToUTF8());
            }
        return on;
    };
    EXPECT_EQ(checked(), std::vector<std::string> { "Bold" });
    Object(kFirstName).GetStyle().styleName = "Accent";
    Select({ kLastName, kFirstName });
    LayoutUpdateTarget target(*m_w);
    // The menu was built while only the last name was selected. The update has to mark it anew for
    // the two fields, which use different styles, so both get a check.
    styles->DoUpdateMenus(&target);
    EXPECT_EQ(checked(), (std::vector<std::string> { "Accent", "Bold" }));
    Object(kLastName).GetStyle().styleName.clear();
    Object(kFirstName).GetStyle().styleName.clear();
    Select({ kLastName });
    styles->DoUpdateMenus(&target);
    EXPECT_TRUE(checked().empty());
    // Item 1 is the first named style, just below Default Style. It must stay enabled when it
    // loses its check, or no style could be chosen for an object that has none.
    EXPECT_TRUE(styles->GetNativeMenu()->itemAtIndex(1)->isEnabled()) << "the styles stay choosable";
    // Comes last because styles points to a submenu of this menu.
    menu->Destroy();
}

constexpr uint32_t kCopyState = 51405, kPasteState = 51406;

S::Color Red(int red) { return S::Color { red / 255.f, 0, 0, 1, false }; }

TEST_F(NamedStylesTest, CopyAndPasteStateCarryTheEditedStatesValuesAlone)
{
    SelectionViewManager* selection = m_w->GetSelectionViewManager();
    ASSERT_NE(selection, nullptr);
    S source = Fill(200);
    source.Set(S::kSelf, S::kHover, S::kBackgroundColor, Red(10));
    source.Set(S::kText, S::kHover, S::kTextColor, Red(11));
    Object(kLastName).GetStyle() = { "Bold", source };
    S target = Fill(20);
    // This border color belongs to the pressed state, the one pasted into. It is absent from the
    // expected style, which shows that the paste replaces the state's values as a whole and does
    // not add to them.
    target.Set(S::kSelf, S::kPressed, S::kBorderColor, Red(90));
    Object(kFirstName).GetStyle() = { "Accent", target };

    Select({ kLastName });
    selection->SetState(S::kHover);
    ASSERT_TRUE(Enabled(kCopyState));
    LAY_HandleCommand(*m_w, kCopyState);
    Select({ kFirstName });
    selection->SetState(S::kPressed);
    ASSERT_TRUE(Enabled(kPasteState));
    OneUndoStep([&] { LAY_HandleCommand(*m_w, kPasteState); }, [&] {
        S expected = Fill(20);
        // The copied hover values, 10 for the background and 11 for the text, arrive under
        // pressed. A copied state is thus not tied to the state it came from; the state being
        // edited at the time of the paste decides.
        expected.Set(S::kSelf, S::kPressed, S::kBackgroundColor, Red(10));
        expected.Set(S::kText, S::kPressed, S::kTextColor, Red(11));
        EXPECT_EQ(Object(kFirstName).GetStyle(), (Vireo::ObjectStyle { "Accent", expected }))
            << "the other states and the named style stay";
    });

    // A whole-style paste after a state copy takes the whole style.
    LAY_HandleCommand(*m_w, kPasteStyle);
    // Copying a state keeps the whole source style as well: the same copy now yields the name Bold
    // and the values of all its states.
    EXPECT_EQ(Object(kFirstName).GetStyle(), (Vireo::ObjectStyle { "Bold", source }));
    selection->SetState(S::kNormal);
}

TEST_F(NamedStylesTest, TheCheckedStateReachesOnlyObjectsThatHaveOne)
{
    SelectionViewManager* selection = m_w->GetSelectionViewManager();
    ASSERT_NE(selection, nullptr);
    // These two objects never enter the layout. The smart pointers have to live until the loop is
    // done, because the cases hold plain pointers to them.
    auto checkboxes = std::make_unique<Vireo::FieldLayoutObject>();
    checkboxes->SetDisplayType(Vireo::FieldLayoutObject::kCheckBoxSet);
    auto control = LO::Create(LO::kSlideControl);
    struct Case {
        const char* what;
        const LO* object;
        S::State state;
        S::Component component;
        S::State expected;
    };
    // The state asked for is given back if the object has it, and normal otherwise: an edit box
    // can be hovered but not checked. For a slide control the component matters too, as the
    // control itself answers normal while its text part answers checked. With no object the chosen
    // state comes back as it is.
    const Case cases[] = {
        { "an edit box", &Object(kLastName), S::kChecked, S::kSelf, S::kNormal },
        { "a checkbox set", checkboxes.get(), S::kChecked, S::kSelf, S::kChecked },
        { "a segment", &Object(m_segments[0]), S::kChecked, S::kSelf, S::kChecked },
        { "a slide control itself", control.get(), S::kHover, S::kSelf, S::kNormal },
        { "a slide control's part", control.get(), S::kChecked, S::kText, S::kChecked },
        { "no object", nullptr, S::kChecked, S::kSelf, S::kChecked },
        { "an edit box hovered", &Object(kLastName), S::kHover, S::kSelf, S::kHover },
    };
    for (const Case& c : cases) {
        selection->SetState(c.state);
        selection->SetComponent(c.component);
        EXPECT_EQ(selection->GetState(c.object), c.expected) << c.what;
    }
    // The last case left the hover state set, so the normal state read after this call is the work
    // of the clearing.
    selection->ClearSelection();
    EXPECT_EQ(selection->GetState(nullptr), S::kNormal) << "a cleared selection edits the normal state";
    EXPECT_EQ(selection->GetComponent(), S::kSelf);
}

TEST_F(NamedStylesTest, WhileTextIsEditedItsSelectionsStyleIsCopiedAndPastedInto)
{
    ASSERT_FALSE(m_w->OpenLayout(true));
    auto words = std::make_unique<Vireo::TextLayoutObject>();
    words->SetText(u"Hello there");
    words->SetBounds({ 300, 20, 320, 200 });
    LO::Key text = LO::kNoObjectKey;
    // The store takes over the object, leaving words empty, and hands back its key through the
    // last argument. The key is the way to reach the text from here on.
    ASSERT_FALSE(Store().AddObject(std::move(words), LO::kNoObjectKey, &text));
    m_w->MarkLayoutViewForRebuild();
    m_w->UpdateWindow();

    S styled;
    styled.Set(S::kSelf, S::kNormal, S::kFontSize, S::Length { 30, S::Length::kPoints });
    styled.Set(S::kSelf, S::kNormal, S::kFontWeight, std::string("bold"));
    styled.Set(S::kSelf, S::kNormal, S::kFontStyle, std::string("italic"));
    styled.Set(S::kSelf, S::kNormal, S::kTextColor, Red(255));
    styled.Set(S::kSelf, S::kNormal, S::kTextAlign, std::string("center"));
    Object(kLastName).GetStyle() = { "", styled };
    Select({ kLastName });
    LAY_HandleCommand(*m_w, kCopyStyle);

    Select({});
    ASSERT_FALSE(LAY_EnterLayoutText(*m_w, text, false, false));
    ActiveObject* active = BRWS_GetActive(*m_w);
    ASSERT_TRUE(active && active->GetText());
    XInteractiveText& edited = *active->GetText();
    // Characters 0 to 5 of "Hello there" are "Hello", and 6 to 11 are "there". The paste is made
    // into the first word, and the second is then read to show that its size did not change.
    edited.SetSelection(0, 5);
    Vireo::CharacterStyle before;
    edited.GetStyleSelection(before);
    ASSERT_TRUE(Enabled(kCopyStyle));
    ASSERT_TRUE(Enabled(kPasteStyle));
    LAY_HandleCommand(*m_w, kPasteStyle);
    Vireo::CharacterStyle pasted;
    // Size, face and color belong to characters, but alignment belongs to the paragraph, so the
    // pasted style has to be read back in two parts.
    Vireo::ParagraphStyle para;
    edited.GetStyleSelection(pasted);
    edited.GetStyleSelection(para);
    EXPECT_EQ(pasted.size, 30);
    EXPECT_TRUE(pasted.face & Vireo::BaseCharacterStyle::kBold);
    EXPECT_TRUE(pasted.face & Vireo::BaseCharacterStyle::kItalic);
    EXPECT_EQ(pasted.color, 0xFF0000FFu);
    EXPECT_EQ(para.justification, Vireo::ParagraphStyle::kCenter);
    edited.SetSelection(6, 11);
    Vireo::CharacterStyle rest;
    edited.GetStyleSelection(rest);
    EXPECT_EQ(rest.size, before.size) << "only the selection";

    // The text's style goes to an object, also through the state command.
    edited.SetSelection(0, 5);
    LAY_HandleCommand(*m_w, kCopyState);
    // Editing has to end before a field is selected. While the text is active, copy and paste work
    // on its selection and not on layout objects.
    m_w->GetDataEntryModel().ExitObject(true);
    Object(kFirstName).GetStyle() = { "Accent", Fill(20) };
    Select({ kFirstName });
    LAY_HandleCommand(*m_w, kPasteStyle);
    const S& taken = Object(kFirstName).GetStyle().local;
    // Get returns null when the value is absent, and a value can hold one of several types. Both
    // are checked before std::get, which would throw on the wrong type.
    const S::Value* size = taken.Get(S::kSelf, S::kNormal, S::kFontSize);
    ASSERT_TRUE(size && std::holds_alternative<S::Length>(*size));
    EXPECT_EQ(std::get<S::Length>(*size).value, 30);
    const S::Value* weight = taken.Get(S::kSelf, S::kNormal, S::kFontWeight);
    ASSERT_TRUE(weight && std::holds_alternative<std::string>(*weight));
    EXPECT_EQ(std::get<std::string>(*weight), "bold");
    const S::Value* slant = taken.Get(S::kSelf, S::kNormal, S::kFontStyle);
    ASSERT_TRUE(slant && std::holds_alternative<std::string>(*slant));
    EXPECT_EQ(std::get<std::string>(*slant), "italic");
    EXPECT_EQ(taken.Get(S::kSelf, S::kNormal, S::kBackgroundColor), nullptr) << "the whole style is the text's";
}

}

namespace {

// Notes each call in order in a single list, so that one comparison at the end can show which
// notifications came, in what sequence, and that none came in excess.
struct RecordingHUD : IContextualHUD {
    std::vector<std::string> calls;
    void SelectionChanged() override { calls.push_back("selection"); }
    void ContextMayHaveChanged() override { calls.push_back("context"); }
    void Close() override { calls.push_back("close"); }
};

TEST_F(NamedStylesTest, TheSelectionFollowsTheSegmentSubObjectAndTellsItsPanel)
{
    SelectionViewManager* selection = m_w->GetSelectionViewManager();
    ASSERT_NE(selection, nullptr);
    PropGroup& props = m_w->GetSelectionPropMgr().GetPropGroup();
    // The inspector's list stands as given until the next analysis, and
    // choosing in it applies nothing.
    props.StopObservingAllChanges(&m_w->GetSelectionPropMgr());
    Prop& chosen = *props.GetProp(PropBase::kObjectSubTypeSelectedIndex);
    auto choose = [&](int32_t index) {
        // Each entry pairs a key with a title. The index counts entries, while IsSubObjectSelected
        // asks for the key, so choosing index 1 selects sub-object 40.
        props.GetProp(PropBase::kObjectSubTypeStrings)->SetValueUnistringKeyVector({ { 0, u"Bar" }, { 40, u"Segment" } });
        // Past the list first, so that the choice notifies.
        chosen.SetValueInt(5);
        chosen.SetValueInt(index);
    };
    using Keys = std::set<LO::Key>;
    selection->SetSelection({ m_bar });
    choose(0);
    EXPECT_EQ(selection->GetSelectedKeys(), Keys { m_bar });
    EXPECT_FALSE(selection->IsSubObjectSelected(40));
    choose(1);
    EXPECT_TRUE(selection->IsSubObjectSelected(40));
    EXPECT_EQ(selection->GetSelectedKeys(), (Keys { m_bar, m_segments[0] })) << "the bar's first segment joins it";
    selection->SetSelection({ m_bar, m_segments[1] });
    choose(1);
    EXPECT_EQ(selection->GetSelectedKeys(), (Keys { m_bar, m_segments[1] })) << "a bar with a chosen segment keeps it";
    chosen.SetValueInt(5);
    EXPECT_FALSE(selection->IsSubObjectSelected(40)) << "an index past the list";

    RecordingHUD hud;
    selection->SetContextualHUD(&hud);
    Prop& changed = *props.GetProp(PropBase::kSelectionChanged);
    // The value is flipped and not set to a fixed one, since what it held before is not known here
    // and setting the same value would be no change.
    changed.SetValueBool(!changed.GetValueBool());
    Prop& context = *props.GetProp(PropBase::kHUDContextMayHaveChanged);
    context.SetValueBool(!context.GetValueBool());
    // A modal run closes the panel first, and only while it is set.
    CTNDialog::CloseFloatingWindowsBeforeModal();
    // The panel is a local, so the manager's pointer to it is cleared before it goes out of scope.
    // The two calls that follow must add nothing to its list.
    selection->SetContextualHUD(nullptr);
    changed.SetValueBool(!changed.GetValueBool());
    CTNDialog::CloseFloatingWindowsBeforeModal();
    EXPECT_EQ(hud.calls, (std::vector<std::string> { "selection", "context", "close" }));
    props.ObserveAllChanges(&m_w->GetSelectionPropMgr());
}

}
