/*
 * Opens a copy of the primary file in a session and checks that the window made for it, and a
 * second window modelled on the first, are both TNDocWindow objects. The session asks its UI for
 * windows, so the scripted UI, which also holds the login, is set before the file is opened.
 */
#include "SessionTestUI.h"
#include "TempDir.h"
#include "app/TNAppSession.h"
#include "docwindow/TNDocWindow.h"

#include <gtest/gtest.h>

namespace {

// The document-window layer's answer: real document windows.
class DocWindowUI : public tn::test::ScriptedSessionUI {
public:
    Vireo::RefCountedObjPtr<Vireo::TNWindowModel> CreateDocWindow(const Vireo::TNFileUser& fu, uint32_t layout,
        const Vireo::unistring* name, const Vireo::XRect* frame, int flags) override
    {
        return Vireo::MakeRefCounted<TNDocWindow>(fu, layout, name, frame, flags);
    }
    Vireo::RefCountedObjPtr<Vireo::TNWindowModel> CreateDocWindowLike(const Vireo::TNWindowModel& source,
        uint32_t layout, const Vireo::unistring* name, const Vireo::XRect* frame, int flags) override
    {
        auto* doc = dynamic_cast<const TNDocWindow*>(&source);
        // The copying constructor takes a TNDocWindow, so a source of another class is answered
        // with null instead of a window.
        if (!doc)
            return nullptr;
        return Vireo::MakeRefCounted<TNDocWindow>(*doc, layout, name, frame, flags);
    }
};

TEST(SessionDocWindowTest, TheSessionsWindowsAreDocumentWindowsAndNewWindowsCopyThem)
{
    tn::test::TempDir dir;
    auto path = dir / "Praxis.tnp12";
    std::filesystem::copy_file(TN_PRIMARY_FILE, path);
    TNAppSession session;
    auto ui = std::make_unique<DocWindowUI>();
    ui->logins = { { u"Admin", u"" } };
    session.SetUI(std::move(ui));
    Vireo::DBFileUserPtr user;
    // The session's calls hand back an error that tests true on failure, so ASSERT_FALSE demands
    // success here and below.
    ASSERT_FALSE(session.OpenFileUser(user, { path }));
    auto* fileUser = dynamic_cast<Vireo::TNFileUser*>(user.get());
    Vireo::TNWindowModel* first = session.OpenWindow(*fileUser, false, true);
    ASSERT_NE(dynamic_cast<TNDocWindow*>(first), nullptr);
    Vireo::TNWindowModel* second = nullptr;
    ASSERT_FALSE(session.OpenWindowLike(*first, 0, nullptr, nullptr, 0, &second));
    EXPECT_NE(dynamic_cast<TNDocWindow*>(second), nullptr);
    EXPECT_EQ(session.GetWindowCount(), 2u);
    session.CloseFileUser(user);
}

}
