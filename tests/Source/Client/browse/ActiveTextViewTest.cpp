// The window's interactive text while a field is edited: the placeholder
// over an empty field, and a concealed field's input and mask.
#include "BrowseWindowFixture.h"

#include "browse/ActiveObjectView.h"
#include "browse/ActiveTextView.h"
#include "DesignSurface/FieldTextView.h"
#include "docwindow/TNTextInputContext.h"
#include "text/XInteractiveText.h"

#include "Trellis/FieldLayoutObject.h"
#include "Trellis/LayoutObjectStore.h"

#include <gtest/gtest.h>

namespace {

using tn::test::kFirstName;
using tn::test::kLastName;

class ActiveTextTest : public tn::test::BrowseWindowTest {
protected:
    ActiveTextView& Text() { return *dynamic_cast<ActiveObjectView&>(*m_w->GetActiveObjectView()).GetActiveTextView(); }
    void Backspace(int times)
    {
        for (int i = 0; i < times; ++i)
            m_app.keyDown("\x7f", 51);
        m_app.runFor(0.05);
    }
};

TEST_F(ActiveTextTest, ThePlaceholderShowsExactlyWhileTheFieldIsEmpty)
{
    Click(kLastName);
    ASSERT_NE(Active(), nullptr);
    IView* placeholder = Text().GetPlaceholderView();
    ASSERT_NE(placeholder, nullptr) << "the last name has a placeholder";
    EXPECT_FALSE(placeholder->IsVisible()) << "Becker is shown";
    Active()->GetText()->SetSelection(6, 6);
    Backspace(6);
    EXPECT_EQ(Active()->GetText()->GetString().ToUTF8(), "");
    EXPECT_TRUE(placeholder->IsVisible()) << "the last character deleted";
    Type("K");
    EXPECT_FALSE(placeholder->IsVisible()) << "the first character typed";

    Click(kFirstName);
    ASSERT_EQ(Active()->GetObjectKey(), kFirstName);
    Active()->GetText()->SetSelection(4, 4);
    Backspace(4);
    EXPECT_FALSE(Text().GetPlaceholderView()->IsVisible()) << "a field without a placeholder shows none";
}

// A find request shows a field's placeholder only when the field asks for it.
class FindPlaceholderTest : public ActiveTextTest, public ::testing::WithParamInterface<bool> {
protected:
    void PrepareLayout(Vireo::TNLayout& form) override
    {
        static_cast<Vireo::FieldLayoutObject&>(*form.GetObjectStore().GetObject(kLastName))
            .SetShowPlaceholderInFindMode(GetParam());
    }
};

TEST_P(FindPlaceholderTest, AFindRequestShowsThePlaceholderOnlyWhereTheFieldAsksForIt)
{
    ASSERT_FALSE(m_w->SetUserMode(Vireo::DataEntryView::kFindMode));
    m_w->UpdateWindow();
    auto* view = dynamic_cast<FieldTextView*>(ViewOf(kLastName));
    ASSERT_NE(view, nullptr);
    bool shown = !GetParam();
    view->GetTextFromProxy(true, &shown);
    EXPECT_EQ(shown, GetParam()) << "drawn";
    Click(kLastName);
    ASSERT_NE(Active(), nullptr);
    IView* placeholder = Text().GetPlaceholderView();
    EXPECT_EQ(placeholder && placeholder->IsVisible(), GetParam()) << "while the request is typed into";
}

INSTANTIATE_TEST_SUITE_P(Switch, FindPlaceholderTest, ::testing::Bool());

class ConcealedFieldTest : public ActiveTextTest {
protected:
    void PrepareLayout(Vireo::TNLayout& form) override
    {
        static_cast<Vireo::FieldLayoutObject&>(*form.GetObjectStore().GetObject(kFirstName))
            .SetDisplayType(Vireo::FieldLayoutObject::kConcealed);
    }
    const std::vector<std::string>& Locales() { return TopLevel().inputContext().allowedInputSourceLocales; }
};

TEST_F(ConcealedFieldTest, TakesRomanInputOnlyAndStaysMasked)
{
    const std::vector<std::string> before = Locales();
    Click(kFirstName);
    ASSERT_NE(Active(), nullptr);
    EXPECT_EQ(Locales(), std::vector<std::string> { TNTextInputContext::kAllRomanInputSourcesLocaleIdentifier });
    EXPECT_TRUE(Text().Automation_IsPassword());
    Active()->GetText()->EnableMaskText(false);
    Type("x");
    EXPECT_TRUE(Active()->GetText()->IsMaskTextEnabled()) << "masked again after the change";

    Click(kLastName);
    EXPECT_EQ(Locales(), before) << "leaving the field gives the input sources back";
    EXPECT_FALSE(Text().Automation_IsPassword());
}

}
