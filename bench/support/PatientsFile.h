#pragma once

#include "Trellis/TNSession.h"

#include <cstdint>
#include <filesystem>

namespace tn::bench {

// A session that logs in as the primary file's full-access account.
class AdminSession : public Vireo::TNSession {
public:
    Vireo::DBError Authenticate(const Vireo::DBError& error, LoginFlags, const std::filesystem::path&,
        Vireo::DBAuthenticationInfo& info, Vireo::unistring*&, int) override;
};

[[noreturn]] void Fail(const char* what);

// The primary file with the given number of patients, made once with
// prepared inserts in one transaction and kept in the build's bench folder.
std::filesystem::path PatientsFile(int64_t records);

}
