#pragma once

#include "Plinth/Certificate.h"
#include "Plinth/Error.h"
#include "Plinth/unistring.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Vireo {

// Engine error codes used by the engine itself.
namespace DBErr {
constexpr int16_t kCancelled = 1;
constexpr int16_t kUnsupported = 3;
constexpr int16_t kNotUnique = 13;
constexpr int16_t kFileMissing = 100;
constexpr int16_t kRecordMissing = 101;
constexpr int16_t kFieldMissing = 102;
constexpr int16_t kTableMissing = 106;
constexpr int16_t kNameInvalid = 107;
constexpr int16_t kMemberMissing = 108;
constexpr int16_t kPasswordMustChange = 211;
constexpr int16_t kLoginInvalid = 212;
constexpr int16_t kTooManyLogins = 214;
constexpr int16_t kAccessDenied = 200;
constexpr int16_t kInUse = 301;
constexpr int16_t kNoRecordsMatch = 401;
constexpr int16_t kBadCriterion = 402;
constexpr int16_t kValidation = 500;
constexpr int16_t kNotEngineFile = 802;
constexpr int16_t kNewerVersion = 804;
constexpr int16_t kDamaged = 805;
constexpr int16_t kDiskFull = 809;
constexpr int16_t kNeedsConversion = 816;
constexpr int16_t kAlreadyExists = 817;
constexpr int16_t kDiskIO = 819;
constexpr int16_t kSyntax = 1200;
constexpr int16_t kUnknownName = 1201;
constexpr int16_t kArgCount = 1202;
constexpr int16_t kCalcTooDeep = 1203;
constexpr int16_t kTransaction = 3100;
constexpr int16_t kValueListCycle = 3230;
constexpr int16_t kCertificate = 4801;
constexpr int16_t kLocked = 8003;
constexpr int16_t kNested = 20602;
}

// The engine form of an error: a typed record of extra information may be
// attached; its text index refers to it.
class DBError : public Error {
public:
    DBError() = default;
    DBError(int16_t code) : Error(code) {}
    DBError(const Error& e) : Error(e) {}

    // Name of the file an error concerns (empty when none is attached).
    static unistring GetFileName(const Error& e);
    static unistring GetFileOpenErrorMessage(const Error& e);
    static unistring GetErrorString(const Error& e);
    // True when the error carries a host certificate that failed its checks.
    static bool IsCertificateError(const Error& e);
};

struct DBLockError {
    std::vector<unistring> names; // users holding the lock
    bool flag = false;
    int32_t count = 0;
    // The base table of the record held and its file (DBFile::GetIdentity).
    uint64_t table = 0;
    std::string file;

    static DBError Make(int16_t code, DBLockError info);
    static bool Retrieve(const Error& e, DBLockError& out);
    const std::vector<unistring>& GetConflictNameList() const { return names; }
};

struct DBFieldError {
    uint64_t table = 0;
    uint64_t field = 0;
    int16_t repetition = 1;
    // The field as DBFieldSpec::GetName names it, taken when the error is
    // raised: the error outlives the file it was raised in.
    unistring name;
    // The field's own message for a refused value, when it has one.
    unistring message;

    static DBError Make(int16_t code, DBFieldError info);
    static bool Retrieve(const Error& e, DBFieldError& out);
};

struct DBFileError {
    int16_t nested = 0;
    unistring path;
    unistring text;

    DBFileError() = default;
    DBFileError(int16_t n, unistring p, unistring t = {}) : nested(n), path(std::move(p)), text(std::move(t)) {}
    static DBError Make(int16_t code, DBFileError info);
    static bool Retrieve(const Error& e, DBFileError& out);
    // The converter's message for a file it cannot convert.
    static DBError HandleNonConvertibleFile(const unistring& path, const unistring& text);
};

// A host certificate that did not verify: the verifier's code and text and
// the certificate itself.
struct DBCertificateError {
    int32_t verifyCode = 0;
    unistring text;
    Certificate certificate;

    static DBError Make(int16_t code, DBCertificateError info);
    static bool Retrieve(const Error& e, DBCertificateError& out);
};

struct ErrorCount {
    int32_t first = 0;
    int32_t second = 0;

    static DBError Make(int16_t code, ErrorCount info);
    static bool Retrieve(const Error& e, ErrorCount& out);
};

struct DBMinPassLengthError {
    int32_t length = 0;

    static DBError Make(int16_t code, DBMinPassLengthError info);
    static bool Retrieve(const Error& e, DBMinPassLengthError& out);
};

// The faulty range of a formula, UTF-16 offsets [start, end).
struct DBScanError {
    int32_t start = 0;
    int32_t end = 0;

    static DBError Make(int16_t code, DBScanError info);
    static bool Retrieve(const Error& e, DBScanError& out);
};

}
