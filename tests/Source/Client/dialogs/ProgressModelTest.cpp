/*
 * Checks the progress model without any window: how a minimum, current and maximum become bar
 * values and a count text, when observers are notified, and how names are put into the status
 * lines. The factory test then checks which model an id produces and that an id without one gives
 * null.
 */
#include "dialogs/ProgressFactory.h"
#include "dialogs/ProgressModel.h"
#include "framework/XResString.h"

#include <gtest/gtest.h>

namespace {

using Vireo::unistring;

// Counts notifications and ignores their arguments. Tests unregister it before it goes out of
// scope, since it is declared after the model and is destroyed first.
struct Counter : Vireo::NotificationObserver {
    int count = 0;
    void Update(Vireo::NotificationSubject*, void*) override { ++count; }
};

TEST(ProgressModelTest, SetProgressRangesAndCounts)
{
    struct Case {
        double min, cur, max;
        double shownMin, shownCur, shownMax;
        bool indeterminate;
        const char16_t* count;
    };
    // The bar is shown from 0 to 100 here and the count is the distance left. A range given
    // backwards counts down: for 100, 30, 0 the bar stands at 100 - 30 = 70 and 30 remain. A
    // finished range (0, 100, 100) has an empty count. A range of no width is indeterminate, and
    // 5, 5, 5 still shows its 5 as the count.
    const Case cases[] = {
        {0, 0, 0, 0, 0, 100, true, u""},
        {100, 30, 0, 0, 70, 100, false, u"30"},
        {0, 25, 100, 0, 25, 100, false, u"75"},
        {0, 100, 100, 0, 100, 100, false, u""},
        {5, 5, 5, 0, 0, 100, true, u"5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << "," << c.cur << "," << c.max);
        ProgressModel model(u"t", u"b", ProgressModel::kProgressWithTwoStatus, 2, true);
        model.SetProgress(c.min, c.cur, c.max);
        EXPECT_EQ(model.mMinimum.Get(), c.shownMin);
        EXPECT_EQ(model.mCurrent.Get(), c.shownCur);
        EXPECT_EQ(model.mMaximum.Get(), c.shownMax);
        EXPECT_EQ(model.mIndeterminate.Get(), c.indeterminate);
        EXPECT_EQ(model.GetCountText(), unistring(c.count));
    }
}

TEST(ProgressModelTest, OneLineModelNeverWritesACount)
{
    // With one status line there is no place for a count, so progress of 25 out of 100 leaves the
    // text empty and the status subject silent.
    ProgressModel model(u"t", u"b", ProgressModel::kProgress, 1, true);
    Counter status;
    model.mStatus.Register(&status, true, nullptr);
    model.SetProgress(0, 25, 100);
    EXPECT_TRUE(model.GetCountText().empty());
    EXPECT_EQ(status.count, 0);
    // An indeterminate bar turns determinate once, notifying once.
    Counter indeterminate;
    model.mIndeterminate.Register(&indeterminate, true, nullptr);
    model.SetProgress(0, 0, 0);
    model.SetProgress(0, 0, 0);
    model.SetProgress(0, 1, 10);
    // The first 0, 0, 0 switches the bar to indeterminate, the repeat changes nothing, and 0, 1,
    // 10 switches it back: two changes, two notifications.
    EXPECT_EQ(indeterminate.count, 2);
    model.mStatus.UnRegister(&status);
    model.mIndeterminate.UnRegister(&indeterminate);
}

TEST(ProgressModelTest, StatusLinesReplaceOnlyTheObjectPlaceholder)
{
    ProgressModel model(u"t", u"b", ProgressModel::kProgressWithTwoLines, 2, true);
    model.SetMessage(unistring(u"Importing \u007F0 (%d)"));
    model.SetThirdLineText(unistring(u"Record \u007F0"));
    // The name itself holds a percent sign and another marker. Both must come out literally, so
    // the inserted text is not scanned again, and the "(%d)" in the message stays as it is.
    model.SetNameLine1(unistring(u"100% \u007F1"));
    model.SetNameLine2(u"second");
    EXPECT_EQ(model.Status1(), unistring(u"Importing 100% \u007F1 (%d)"));
    EXPECT_EQ(model.Status3(), unistring(u"Record 100% \u007F1"));
    model.SetThirdLineTakesSecondName(true);
    EXPECT_EQ(model.Status3(), unistring(u"Record second"));
    EXPECT_FALSE(model.IsAbortButtonHidden());
    model.SetAbortAllowed(false);
    EXPECT_TRUE(model.IsAbortButtonHidden());
}

TEST(ProgressFactoryTest, KindsBuildTheirModels)
{
    // Ids without a progress model yield null, so a caller has to test the result before using it.
    for (uint16_t missing : {0, 1279, 1287, 5039}) {
        EXPECT_EQ(ProgressFactory::Create(missing, true), nullptr) << missing;
    }
    // The second argument decides whether the user may abort; false here comes back as
    // IsAbortAllowed() being false.
    auto find = ProgressFactory::Create(1283, false);
    ASSERT_NE(find, nullptr);
    EXPECT_EQ(find->GetDialogType(), ProgressModel::kFindProgress);
    EXPECT_STREQ(ProgressModel::NibName(find->GetDialogType()), "IDD_FIND_PROGRESS");
    EXPECT_EQ(find->GetTitle(), XGetResString(329, 2746));
    EXPECT_FALSE(find->GetTitle().empty());
    EXPECT_EQ(find->GetMessage(), XGetResString(329, 2747));
    EXPECT_FALSE(find->IsAbortAllowed());

    auto process = ProgressFactory::Create(1296, true);
    ASSERT_NE(process, nullptr);
    EXPECT_FALSE(process->ShowsCount());
    EXPECT_TRUE(process->ThirdLineTakesSecondName());
    EXPECT_EQ(process->GetStatusLineCount(), 2u);

    auto tool = ProgressFactory::Create(23023, true);
    ASSERT_NE(tool, nullptr);
    EXPECT_FALSE(tool->ShowsMessage());
    EXPECT_EQ(tool->GetStatusLineCount(), 3u);
    EXPECT_STREQ(ProgressModel::NibName(tool->GetDialogType()), "IDD_TNDEVTOOL_PROGRESS");

    auto exportContents = ProgressFactory::Create(14114, true);
    ASSERT_NE(exportContents, nullptr);
    EXPECT_EQ(exportContents->GetMessage(), XGetResString(129, 929));
    EXPECT_TRUE(ProgressFactory::Create(1286, true)->GetButtonTitle().empty());
    // A type past the last dialog gives an empty string, not null, so the result can be compared
    // directly.
    EXPECT_STREQ(ProgressModel::NibName(10), "");
}

}
