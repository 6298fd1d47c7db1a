/*
 * Checks the link between a text and the object it notifies. A text has one subject at a time, and
 * the link has to go when either side ends, when another subject is set or when the text is reset.
 * The tests look at both ends: the counter's registration count shows the subject's side, the
 * text's getter shows the other.
 */
#include "TextTestSupport.h"
#include "text/XText.h"

#include <gtest/gtest.h>

namespace {

class Counter : public ITextNotifications {
public:
    void OnDrawNotification(const Vireo::CoordRect*) override { ++draws; }
    void HeightChangeRequest(double, bool) override {}
    void WidthChangeRequest(double, const Vireo::ParagraphStyle::Justification&, bool) override {}
    int draws = 0;
};

class Notification : public ::testing::Test {
protected:
    std::unique_ptr<XText> Make(const char16_t* s)
    {
        auto t = std::make_unique<XText>(*m_fonts.mapper, m_surface.graphics.get());
        t->SetDestinationRectangle({ 0, 0, 200, 60 });
        t->SetViewport({ 0, 0, 200, 60 });
        t->Set(s);
        return t;
    }
    TestFontFile m_fonts;
    TextSurface m_surface;
};

}

TEST_F(Notification, TextWatchesExactlyTheSubjectItIsGiven)
{
    Counter a, b;
    auto t = Make(u"abc");
    t->SetTextNotification(&a);
    // Setting the same subject again must leave one registration, not two.
    t->SetTextNotification(&a);
    EXPECT_EQ(a.RegistrationCount(), 1u);

    t->SetTextNotification(&b);
    EXPECT_EQ(a.RegistrationCount(), 0u);
    EXPECT_EQ(b.RegistrationCount(), 1u);

    // A copy starts without a subject and leaves the original's registration alone.
    XText copy(*t);
    EXPECT_EQ(copy.GetTextNotification(), nullptr);
    EXPECT_EQ(b.RegistrationCount(), 1u);

    t->Insert(1, u"x");
    EXPECT_EQ(b.draws, 1);
    EXPECT_EQ(a.draws, 0);

    // The text ends before the counters do, so its end has to take the registration back from the
    // one still set.
    t.reset();
    EXPECT_EQ(b.RegistrationCount(), 0u);
}

TEST_F(Notification, SubjectThatEndsIsForgotten)
{
    auto t = Make(u"abc");
    {
        Counter gone;
        t->SetTextNotification(&gone);
    }
    EXPECT_EQ(t->GetTextNotification(), nullptr);
    // Edits after the subject's end must not reach it.
    t->Insert(0, u"y");
    EXPECT_EQ(t->GetString().str(), u"yabc");
}

TEST_F(Notification, ResetDetachesTheSubject)
{
    Counter c;
    auto t = Make(u"abc");
    t->SetTextNotification(&c);
    t->Reset();
    EXPECT_EQ(t->GetTextNotification(), nullptr);
    EXPECT_EQ(c.RegistrationCount(), 0u);
}
