#pragma once

#include "Stratum/DBSchema.h"
#include "Stratum/DBSession.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <ostream>

namespace Vireo {
// Readable test output for texts.
inline void PrintTo(const unistring& s, std::ostream* os) { *os << '"' << s.ToUTF8() << '"'; }
}

// A session with one new file open as its full-access account.
class StratumFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = dir / "Test.tnp12";
        ASSERT_FALSE(session.CreateFileUser(user, path, Vireo::DBAuthenticationInfo(u"Admin", u"secret")));
    }
    Vireo::DBFile& file() { return user->GetFile(); }
    Vireo::DBSchema& schema() { return user->GetSchema(); }
    void Reopen()
    {
        ASSERT_FALSE(session.CloseFileUser(user));
        ASSERT_FALSE(session.OpenFileUser(user, { path }, nullptr, Vireo::DBAuthenticationInfo(u"Admin", u"secret")));
    }

    tn::test::TempDir dir;
    std::filesystem::path path;
    Vireo::DBSession session;
    Vireo::DBFileUserPtr user;
};
