// Inspector properties: the analysis pass, edits and their notify-only
// marks, the typed classes' special rules, and the two definitions.
#include "layoutmode/PropGroupDefinition.h"
#include "layoutmode/PropTypes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

// Every notification with the mark and the flags the observer read then.
struct Recorder : Vireo::NotificationObserver {
    // The flags are copied during the call, because the property may have changed again by the
    // time a test looks at them.
    struct Seen {
        bool notifyOnly, mixed, applicable;
    };
    std::vector<Seen> seen;
    void Update(Vireo::NotificationSubject* subject, void*) override
    {
        // The cast is unchecked, so a Recorder may be registered with properties only.
        auto* prop = static_cast<Prop*>(subject);
        seen.push_back({ prop->GetNotifyOnly(), prop->GetMixed(), prop->GetApplicable() });
    }
};

TEST(PropTest, AnAnalysisPassTakesTheFirstValueAndMixesOnADifferentOne)
{
    // The first value added is kept, whatever follows: 3, 3, 5 shows 3 and 5, 3, 3 shows 5. A pass
    // without any value falls back to 0 and is not applicable, which is how an empty selection
    // reads.
    const struct {
        std::vector<int32_t> adds;
        int32_t value;
        bool mixed, applicable;
    } cases[] = {
        { { 3, 3, 5 }, 3, true, true },
        { { 5, 3, 3 }, 5, true, true },
        { { 4, 4 }, 4, false, true },
        { {}, 0, false, false },
    };
    for (const auto& c : cases) {
        PropInt prop(PropBase::kLineStyle, nullptr);
        // Adding values makes sense only between PrepareForUpdate and FinalizeAfterUpdate; the
        // first forgets the previous pass and the second settles the result.
        prop.PrepareForUpdate();
        for (int32_t v : c.adds)
            prop.AddValueInt(v);
        prop.FinalizeAfterUpdate();
        SCOPED_TRACE(c.adds.size());
        EXPECT_EQ(prop.GetValueInt(), c.value);
        EXPECT_EQ(prop.GetMixed(), c.mixed);
        EXPECT_EQ(prop.GetApplicable(), c.applicable);
        EXPECT_EQ(prop.GetValueDouble(), 0) << "another type reads neutral";
    }
}

TEST(PropTest, OnePassNotifiesOnceWhenSomethingChangedAndNeverWhenNothingDid)
{
    PropInt prop(PropBase::kLineStyle, nullptr);
    Recorder r;
    prop.Register(&r, true, nullptr);
    auto pass = [&prop](std::vector<int32_t> adds) {
        prop.PrepareForUpdate();
        for (int32_t v : adds)
            prop.AddValueInt(v);
        prop.FinalizeAfterUpdate();
    };
    // The counts are running totals over one property, so the order of the rows matters. From { 2
    // } to { 2, 7 } the value stays 2 and only the mixed flag changes, which is enough for the
    // second notification.
    const struct {
        std::vector<int32_t> adds;
        size_t notifications;
        const char* what;
    } passes[] = {
        { { 2 }, 1, "a first value" },
        { { 2 }, 1, "the same value again" },
        { { 2, 7 }, 2, "now mixed" },
        { { 2, 7 }, 2, "mixed again" },
        { {}, 3, "not applicable any more" },
        { {}, 3, "still not applicable" },
    };
    for (const auto& p : passes) {
        pass(p.adds);
        EXPECT_EQ(r.seen.size(), p.notifications) << p.what;
    }
    for (const auto& s : r.seen)
        EXPECT_TRUE(s.notifyOnly) << "analysis results are never written back";

    // A new limit alone makes the next pass notify.
    prop.SetMaxValue(10);
    EXPECT_EQ(r.seen.size(), 3u) << "limits never notify by themselves";
    // An empty pass follows an empty pass, so neither value nor flags differ; the notification
    // comes from the limit set before it.
    pass({});
    EXPECT_EQ(r.seen.size(), 4u);
    // The recorder is declared after the property and is destroyed first, so it is taken off the
    // list while both still exist.
    prop.UnRegister(&r);
}

TEST(PropTest, AnEditStoresClearsMixedAndNotifiesUnlessNothingChanges)
{
    PropInt prop(PropBase::kLineStyle, nullptr);
    Recorder r;
    prop.Register(&r, true, nullptr);
    // A new property already holds 0, so this edit changes nothing.
    prop.SetValueInt(0);
    EXPECT_TRUE(r.seen.empty()) << "the value it holds";
    prop.SetValueInt(4);
    ASSERT_EQ(r.seen.size(), 1u);
    EXPECT_FALSE(r.seen.back().notifyOnly) << "an edit through the common interface is applied";
    EXPECT_EQ(prop.GetOldValueInt(), 0);

    // Leaves the property mixed with the value 4 showing, the starting point for an edit to that
    // same 4.
    prop.PrepareForUpdate();
    prop.AddValueInt(4);
    prop.AddValueInt(9);
    prop.FinalizeAfterUpdate();
    ASSERT_TRUE(prop.GetMixed());
    // Drops what the edit and the pass recorded, so the count below belongs to the next edit
    // alone.
    r.seen.clear();
    prop.SetValueInt(4);
    ASSERT_EQ(r.seen.size(), 1u) << "the same value on a mixed property gives it to every object";
    EXPECT_FALSE(r.seen.back().mixed);
    EXPECT_FALSE(prop.GetMixed());

    // The second argument marks the notification as notify-only, the mark that analysis results
    // carry too.
    prop.SetValueInt(5, true);
    EXPECT_TRUE(r.seen.back().notifyOnly) << "a value the program only shows";

    // Force never mixed: differing adds read unmixed, and the value it has is no edit.
    PropInt never(PropBase::kObjectStateType, nullptr);
    // Has to be set before the pass. The first value, 1, is still the one kept, so setting 1
    // afterwards is neither a new value nor the clearing of a mix, and stays silent.
    never.SetForceNeverMixed(true);
    never.PrepareForUpdate();
    never.AddValueInt(1);
    never.AddValueInt(2);
    never.FinalizeAfterUpdate();
    EXPECT_FALSE(never.GetMixed());
    Recorder quiet;
    never.Register(&quiet, true, nullptr);
    never.SetValueInt(1);
    EXPECT_TRUE(quiet.seen.empty());
    never.UnRegister(&quiet);
    prop.UnRegister(&r);
}

TEST(PropTest, MixedAndApplicableAreStoredBeforeTheObserversHear)
{
    PropBool prop(PropBase::kAnchorTop, nullptr);
    Recorder r;
    prop.Register(&r, true, nullptr);
    // Outside a pass each setter notifies at once, so the two calls give two records, in this
    // order.
    prop.SetMixed(true);
    prop.SetApplicable(true);
    ASSERT_EQ(r.seen.size(), 2u);
    EXPECT_TRUE(r.seen[0].mixed);
    EXPECT_TRUE(r.seen[1].applicable);
    prop.SetApplicable(true);
    EXPECT_EQ(r.seen.size(), 2u) << "no change, no notification";

    // From here on the pass collects changes, and observers would hear of them only when it is
    // finalized.
    prop.PrepareForUpdate();
    prop.SetApplicable(true);
    EXPECT_EQ(r.seen.size(), 2u) << "inside a pass only the flag is stored";
    prop.UnRegister(&r);
}

TEST(PropTest, TypedClassesKeepTheirOwnRules)
{
    PropFieldRepetitionsMax reps(PropBase::kFieldRepetitionsMax, nullptr);
    reps.PrepareForUpdate();
    // Ends at 5 instead of the first value, and the smallest value is kept beside it. An empty
    // pass puts the smallest back to 32767, the top of int16_t, so that any first value can take
    // its place.
    for (int16_t v : { 1, 2, 5 })
        reps.AddValueShort(v);
    reps.FinalizeAfterUpdate();
    EXPECT_EQ(reps.GetValueShort(), 5);
    EXPECT_TRUE(reps.GetMixed());
    EXPECT_EQ(reps.GetSmallestValue(), 1);
    reps.PrepareForUpdate();
    reps.FinalizeAfterUpdate();
    EXPECT_EQ(reps.GetValueShort(), 0);
    EXPECT_EQ(reps.GetSmallestValue(), 32767);

    // Reading the value combines the stored true with the applicable flag, so the same property
    // answers differently once it applies.
    PropEnablement enabled(PropBase::kFormatNumberEnabled, nullptr, 0, 0, true);
    EXPECT_FALSE(enabled.GetValueBool()) << "true but not applicable";
    enabled.SetApplicable(true);
    EXPECT_TRUE(enabled.GetValueBool());

    PropFloat number(PropBase::kObjectSizeW, nullptr);
    number.PrepareForUpdate();
    // A NaN compares unequal even to itself, so two such values count as different, both within
    // the pass and against the previous value.
    number.AddValueFloat(std::nanf(""));
    number.AddValueFloat(std::nanf(""));
    number.FinalizeAfterUpdate();
    EXPECT_TRUE(number.GetMixed()) << "a NaN equals nothing";
    EXPECT_TRUE(number.ValueChanged());

    PropCoord coord(PropBase::kGridOffset, nullptr);
    PropCoordinate a, b;
    // The numbers agree at 3 and only the unit of the second differs, so the comparison must rest
    // on the numbers.
    a.x.value = b.x.value = 3;
    b.x.unit = Vireo::TNStyle::Length::kPercent;
    coord.PrepareForUpdate();
    coord.AddValueCoord(a);
    coord.AddValueCoord(b);
    EXPECT_FALSE(coord.GetMixed()) << "units are not compared";

    PropImage image(PropBase::kGraphicFillBackgroundImage, nullptr);
    PropImageData first, second;
    first.image.name = "paper";
    second.image.name = "linen";
    image.PrepareForUpdate();
    image.AddValueImage(first);
    image.AddValueImage(second);
    // Departs from the rule that the first value stays: on a difference the image is emptied, so
    // "paper" is not shown for a selection that also holds "linen".
    EXPECT_TRUE(image.GetMixed());
    EXPECT_TRUE(image.GetValueImage().image.name.empty()) << "different images show none";

    PropOldColor pen(PropBase::kPenColor, nullptr);
    Vireo::TNStyle::Color red;
    red.red = red.alpha = 1;
    pen.PrepareForUpdate();
    pen.AddValueColor(red);
    // The alpha of 1 does not show up in the old colour's number; with it in the top byte the
    // result would be 0xFF0000FF.
    EXPECT_EQ(pen.GetValueUInt(), 0xFFu) << "red in the low byte";
}

TEST(PropGroupDefinitionTest, TheTwoDefinitionsListTheirPropertiesOnceInOrder)
{
    const PropGroupDefinition& selection = PropGroupDefinition::GetSelectionPropsGroupDefinition();
    const PropGroupDefinition& window = PropGroupDefinition::GetDocWindowPropsGroupDefinition();
    // Comparing addresses shows that repeated calls hand out one and the same definition.
    EXPECT_EQ(&selection, &PropGroupDefinition::GetSelectionPropsGroupDefinition());
    // ASSERT rather than EXPECT, because front and back below are undefined on an empty list.
    ASSERT_EQ(selection.Entries().size(), 236u);
    ASSERT_EQ(window.Entries().size(), 10u);
    EXPECT_STREQ(selection.Entries().front()->mKey, "SelectionChanged");
    EXPECT_STREQ(selection.Entries().back()->mKey, "ObjectStyleCopied");
    EXPECT_STREQ(window.Entries().front()->mKey, "RulerUnits");
    EXPECT_STREQ(window.Entries().back()->mKey, "HasLayoutAccess");

    // Strings and not the key pointers, so two separate literals with the same text count as a
    // duplicate. One set spans both definitions: 236 and 10 entries must give 246 different keys.
    std::set<std::string> keys;
    for (const auto* definition : { &selection, &window })
        for (const auto& entry : definition->Entries())
            EXPECT_TRUE(keys.insert(entry->mKey).second) << entry->mKey << " twice";
    EXPECT_EQ(keys.size(), 246u);
    const auto& all = PropGroupDefinition::AllKeys();
    EXPECT_EQ(all.size(), 269u);
    size_t unused = 0;
    // Counts the keys that neither definition lists: 269 less 246 leaves 23.
    for (PropBase::Key key : all)
        unused += keys.count(key) == 0;
    EXPECT_EQ(unused, 23u) << "the grid offset and the window view settings";
    EXPECT_EQ(keys.count("GraphicFillBackgroundImage"), 0u);
    EXPECT_EQ(keys.count("GraphicFillTypeBGImage"), 1u);

    // Finds an entry by the text of its key. A miss is reported as a failure and yields the first
    // entry, so that the caller still gets a valid reference.
    auto entry = [&selection](const char* key) -> const SinglePropInfo& {
        for (const auto& e : selection.Entries())
            if (std::strcmp(e->mKey, key) == 0)
                return *e;
        ADD_FAILURE() << key;
        return *selection.Entries().front();
    };
    // Samples with distinct settings. The limits are compared exactly as doubles; the long one is
    // the largest finite float widened to double, so a rounded literal would not match.
    const struct {
        const char* key;
        int32_t type;
        double min, max;
        bool never;
        int32_t def;
    } telling[] = {
        { PropBase::kObjectPositionLeft, 9, 0, 3.4028234663852886e38, false, 0 },
        { PropBase::kTextSize, 5, 1, 500, false, 0 },
        { PropBase::kPgfTabStops, 12, 0.1, 444, false, 0 },
        { PropBase::kGraphicFillGradient, 21, 0, 0, true, 0 },
        { PropBase::kNumFormatTypeCombined, 6, 0, 0, false, 1 },
        { PropBase::kFieldVisualSpellCheckEnable, 1, 0, 0, false, 1 },
        { PropBase::kOuterShadowHOffset, 5, -100, 100, false, 0 },
    };
    for (const auto& t : telling) {
        const SinglePropInfo& e = entry(t.key);
        EXPECT_EQ(e.mType, t.type) << t.key;
        EXPECT_EQ(e.mMinValue, t.min) << t.key;
        EXPECT_EQ(e.mMaxValue, t.max) << t.key;
        EXPECT_EQ(e.mForceNeverMixed, t.never) << t.key;
        EXPECT_EQ(e.mDefaultValue, t.def) << t.key;
    }
    EXPECT_EQ(entry(PropBase::kLockedInLayout).mFormatter, nullptr) << "the manager applies it itself";
}

}
