/*
 * Attaches typed details to numeric database errors, although an Error itself carries just a code
 * and a text index. Each Make passes its record to Store, which files it in a shared ring and
 * returns an error whose text index is the slot number; the matching Retrieve goes through Fetch
 * to copy the record out again. The ring belongs to the whole process and is guarded by one mutex.
 * The file name and message helpers at the end build on the same lookup.
 */
#include "Stratum/DBError.h"

#include "Stratum/DBResource.h"

#include <array>
#include <mutex>
#include <variant>

namespace Vireo {

namespace {

using Record = std::variant<std::monostate, DBLockError, DBFieldError, DBFileError, ErrorCount, DBMinPassLengthError, DBScanError,
    DBCertificateError>;

// Extra information lives in a ring; the error's text index names the slot.
// An old slot is overwritten after 4095 newer errors, and Retrieve then
// checks the code it was made for.
struct Slot {
    int16_t code = 0;
    Record record;
};

// Guards both gSlots and gNext.
std::mutex gMutex;
std::array<Slot, 4096> gSlots;
int16_t gNext = 0;

// Slot numbers run from 1 to 4095: after 4094 comes 4095, and 4095 % 4095 + 1 gives 1 again. Slot
// 0 is never handed out, so Fetch can take a text index of 0 as having no record.
DBError Store(int16_t code, Record r)
{
    std::lock_guard lock(gMutex);
    gNext = int16_t(gNext % 4095 + 1);
    gSlots[size_t(gNext)] = Slot { code, std::move(r) };
    return DBError(Error(code, gNext));
}

// The type asked for must be the one stored, so asking for a DBLockError where a DBFileError lies
// gives false. On false, out is left untouched.
template <typename T>
bool Fetch(const Error& e, T& out)
{
    if (e.TextIndex() <= 0 || e.TextIndex() >= int16_t(gSlots.size()))
        return false;
    std::lock_guard lock(gMutex);
    const Slot& s = gSlots[size_t(e.TextIndex())];
    const T* p = std::get_if<T>(&s.record);
    if (!p || s.code != e.Code())
        return false;
    // Copied while the lock is held, because Store may replace the slot as soon as it is released.
    out = *p;
    return true;
}

}

DBError DBLockError::Make(int16_t code, DBLockError info) { return Store(code, std::move(info)); }
bool DBLockError::Retrieve(const Error& e, DBLockError& out) { return Fetch(e, out); }
DBError DBFieldError::Make(int16_t code, DBFieldError info) { return Store(code, std::move(info)); }
bool DBFieldError::Retrieve(const Error& e, DBFieldError& out) { return Fetch(e, out); }
DBError DBFileError::Make(int16_t code, DBFileError info) { return Store(code, std::move(info)); }
bool DBFileError::Retrieve(const Error& e, DBFileError& out) { return Fetch(e, out); }
DBError ErrorCount::Make(int16_t code, ErrorCount info) { return Store(code, std::move(info)); }
bool ErrorCount::Retrieve(const Error& e, ErrorCount& out) { return Fetch(e, out); }
DBError DBMinPassLengthError::Make(int16_t code, DBMinPassLengthError info) { return Store(code, std::move(info)); }
bool DBMinPassLengthError::Retrieve(const Error& e, DBMinPassLengthError& out) { return Fetch(e, out); }
DBError DBScanError::Make(int16_t code, DBScanError info) { return Store(code, std::move(info)); }
bool DBScanError::Retrieve(const Error& e, DBScanError& out) { return Fetch(e, out); }

DBError DBCertificateError::Make(int16_t code, DBCertificateError info) { return Store(code, std::move(info)); }
bool DBCertificateError::Retrieve(const Error& e, DBCertificateError& out) { return Fetch(e, out); }

bool DBError::IsCertificateError(const Error& e)
{
    DBCertificateError info;
    return e.Code() != 0 && DBCertificateError::Retrieve(e, info);
}

DBError DBFileError::HandleNonConvertibleFile(const unistring& path, const unistring& text)
{
    return Make(806, DBFileError(806, path, text));
}

// Gives the last part of the stored path: "a/b.txt" becomes "b.txt", and a path without a slash
// comes back whole. An error with no file record gives an empty string.
unistring DBError::GetFileName(const Error& e)
{
    DBFileError f;
    if (!DBFileError::Retrieve(e, f))
        return {};
    size_t slash = f.path.rfind(u'/');
    return slash == unistring::npos ? f.path : f.path.substr(slash + 1);
}

unistring DBError::GetFileOpenErrorMessage(const Error& e)
{
    return DBResource::SetParamText(GetErrorString(e), GetFileName(e), 0);
}

unistring DBError::GetErrorString(const Error& e)
{
    return DBResource::GetResourceString(228, e.Code());
}

}
