// A file's references to other databases as a damaged or foreign-written
// file holds them: the bytes become the member data of one reference (its
// kind, path list, DSN, login and table filter), which is read as the
// dialogs read it and written back.
#include "FuzzSupport.h"

#include "Plinth/PasswordKeychain.h"
#include "Stratum/DBAuthenticationInfo.h"
#include "Stratum/DBFileReference.h"
#include "Stratum/DBFileUser.h"
#include "Stratum/DBSession.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace {

struct File {
    Vireo::DBSession session;
    Vireo::DBFileUserPtr user;
    std::unique_ptr<Vireo::DBFileRefCatalog> references;
    Vireo::HBAbstractKey member;

    File()
    {
        Vireo::PasswordKeychain::SetBackend(Vireo::PasswordKeychain::MakeMemoryBackend());
        TN_FUZZ_CHECK(!session.CreateFileUser(user, tn::fuzz::ScratchFolder() / "References.tnp12",
            Vireo::DBAuthenticationInfo(u"Admin", u"secret")));
        references = std::make_unique<Vireo::DBFileRefCatalog>(user->GetFile());
        TN_FUZZ_CHECK(!references->CreateMember(u"Source", member));
    }
};

// The data split at 0xFF bytes, one run of bytes a data key in turn.
std::vector<std::vector<uint8_t>> Runs(const uint8_t* data, size_t size)
{
    std::vector<std::vector<uint8_t>> out(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0xFF && out.size() < 5) {
            out.emplace_back();
            continue;
        }
        out.back().push_back(data[i]);
    }
    return out;
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using Ref = Vireo::DBFileReference;
    if (size > 64 * 1024)
        return 0;
    static File file;
    const std::vector<std::vector<uint8_t>> runs = Runs(data, size);
    for (uint8_t k = Ref::kKindData; k <= Ref::kFilterData; ++k) {
        const size_t index = size_t(k - Ref::kKindData);
        const std::vector<uint8_t> bytes = index < runs.size() ? runs[index] : std::vector<uint8_t>();
        TN_FUZZ_CHECK(!file.references->SetMemberData(file.member, Vireo::HBAbstractKey::Byte(k), bytes));
    }
    Ref ref(*file.references, file.member);
    const Ref::Kind kind = ref.GetKind();
    if (kind > Ref::kOdbc || (ref.IsLocal() && ref.IsHosted()) || (ref.IsForeignReference() && ref.IsLocal()))
        __builtin_trap();
    (void)ref.GetDsn();
    TN_FUZZ_CHECK(!ref.Open());
    // A path list that is taken writes back to the same text.
    const Vireo::unistring paths = ref.GetUniversalPathListAsString(Vireo::unistring(u"\r"));
    if (!ref.SetUniversalPathListFromString(paths, Vireo::unistring(u"\r"))
        && ref.GetUniversalPathListAsString(Vireo::unistring(u"\r")) != paths)
        __builtin_trap();
    Ref::OdbcAuth auth;
    if (!ref.GetOdbcAuthProperties(auth)) {
        bool inUser = false;
        TN_FUZZ_CHECK(!ref.SetOdbcAuthProperties(auth, inUser));
        Ref::OdbcAuth again;
        if (ref.GetOdbcAuthProperties(again) || again.user != auth.user || again.spn != auth.spn
            || again.prompt != auth.prompt || again.singleSignOn != auth.singleSignOn)
            __builtin_trap();
    }
    Ref::OdbcFilter filter;
    if (!ref.GetOdbcFilterProperties(filter)) {
        TN_FUZZ_CHECK(!ref.SetOdbcFilterProperties(filter));
        Ref::OdbcFilter again;
        if (ref.GetOdbcFilterProperties(again) || !(again == filter))
            __builtin_trap();
    }
    ref.Abort();
    return 0;
}
