#pragma once

#include "Trellis/TNSession.h"

namespace tn::test {

// A session that logs in as the primary file's full-access account, and
// gives up when that login is refused.
class AdminSession : public Vireo::TNSession {
public:
    Vireo::DBError Authenticate(const Vireo::DBError& error, LoginFlags, const std::filesystem::path&,
        Vireo::DBAuthenticationInfo& info, Vireo::unistring*&, int) override
    {
        if (error)
            return Vireo::DBError(1);
        info.SetToUserNamePassword(u"Admin", u"");
        return {};
    }
};

}
