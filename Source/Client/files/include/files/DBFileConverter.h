#pragma once

#include "Stratum/DBError.h"
#include "Stratum/RecoverInfo.h"

#include <cstdint>
#include <filesystem>
#include <memory>

namespace Vireo {

class DBFileUser;
class DBPrivilegeExtensions;
class DBPrivilegeExtensionsCatalog;
class HBAbstractKey;
class HBFile;
class HBPosition;
class Task;
class TaskHandler;

// The re-authentication privilege of that name, made or emptied of its
// privilege sets, open for the sets to add.
DBError PrepareReauthenticateExtPrivilege(const unistring& name, DBPrivilegeExtensionsCatalog& catalog,
    std::unique_ptr<DBPrivilegeExtensions>& member);

// Brings a file of an older format (versions 7 to 1207) to the current one,
// written as a new file; the source is never changed. The copy takes every
// committed page of the source, the write-ahead journal's too; then the
// version steps run from the source's version on, each writing the version
// it reaches. Results: 0, 1 (cancelled), 805 (the source is damaged), 806
// (not convertible, with a DBFileError text), 807 (the new file cannot be
// written), or the engine's error. A failed conversion leaves no new file.
class DBFileConverter {
public:
    // The converter's link to the application: the conversion log (inside
    // the recovery information) and the handler its tasks report to.
    class AppInterface {
    public:
        AppInterface(std::filesystem::path logPath, bool loggerFlag, TaskHandler* handler = nullptr)
            : m_recover(std::move(logPath), loggerFlag), m_handler(handler)
        {
        }
        virtual ~AppInterface() = default;
        RecoverInfo& GetRecoverInfo() { return m_recover; }
        DBLogger& GetLogger() { return m_recover.GetLogger(); }
        TaskHandler* GetTaskHandler() const { return m_handler; }

    private:
        RecoverInfo m_recover;
        TaskHandler* m_handler;
    };

    static constexpr int16_t kFirstConvertible = 7;
    static constexpr int32_t kConversionTask = 150;

    DBFileConverter(std::filesystem::path source, std::filesystem::path dest, AppInterface* app = nullptr);
    virtual ~DBFileConverter() = default;

    // 0 when the source can be converted, else why not; the source is
    // examined once.
    DBError CanConvert();
    DBError Convert();

    // The flag words of the scripts' and layouts' entries before 1203 as
    // member flags (KMemberFlags, KPrivateMemberFlags), on each entry and
    // its index entry; layout definitions lose their leading word.
    static DBError FixupScriptFlags1203(HBFile& dest);
    static DBError FixupLayoutFlags1203(HBFile& dest);
    // The member flags of a catalogue entry in the keyed tree (0 for none):
    // entries that are no member, members kept out of their menu, and
    // separators.
    static uint64_t GetMemberFlags(const HBPosition& entry);
    static constexpr uint64_t kNotAMember = 0x1 | 0x2, kNotInMenu = 0x8, kSeparatorEntry = 0x10;

    int16_t GetStoredVersion() const { return m_version; }
    const unistring& GetVersionDescription() const { return m_description; }

protected:
    // Settings of the program above the engine, run after the engine's steps
    // on the open destination.
    virtual DBError ConvertAppNodes(HBFile& dest)
    {
        (void)dest;
        return {};
    }

private:
    DBError Examine();
    DBError CreateDestFile();
    DBError RunSteps(DBFileUser& dest, Task& task);
    // The work of the step that reaches the version; source is the old
    // file, opened when a step reads it.
    DBError RunStep(int16_t reaches, DBFileUser& dest, HBFile& source);
    void Log(int16_t index, int32_t code = 0, std::initializer_list<unistring> params = {});

    std::filesystem::path m_source;
    std::filesystem::path m_dest;
    AppInterface* m_app;
    bool m_examined = false;
    DBError m_examination;
    int16_t m_version = 0;
    unistring m_description = u"?.??";
};

}
