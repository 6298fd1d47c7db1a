#pragma once

#include "files/DBFileConverter.h"

#include <filesystem>

// The program's converter of older files: the engine's steps, then the
// program's own settings (the spelling options of files up to 1200).
class TNFileConverter : public Vireo::DBFileConverter {
public:
    TNFileConverter(std::filesystem::path source, std::filesystem::path dest, AppInterface& app,
        const std::filesystem::path* batchDestination = nullptr);

    // Where the converted file goes: into the batch's folder during a batch
    // open, beside the old file for a script step without its dialog, else
    // where the user chooses (the session's conversion dialog, which may
    // rename the old file: source follows it). False when the user cancelled.
    static bool GetDestinationPath(std::filesystem::path& source, std::filesystem::path& dest,
        const std::filesystem::path* batchDestination);
    // A path in the folder for the converted file that names no existing
    // file: the old file's own name in another folder, else "<name> Converted".
    static std::filesystem::path ProposeDestination(const std::filesystem::path& source,
        const std::filesystem::path& folder);
    static Vireo::DBError ConvertSpellingOption(Vireo::HBFile& file, Vireo::DBLogger* log);

    // While one lives, conversions ask nothing (a script step performed
    // without its dialog).
    class WithoutDialog {
    public:
        WithoutDialog() { ++sDepth; }
        ~WithoutDialog() { --sDepth; }
        WithoutDialog(const WithoutDialog&) = delete;
        WithoutDialog& operator=(const WithoutDialog&) = delete;
        static bool IsActive() { return sDepth > 0; }

    private:
        static inline int sDepth = 0;
    };

protected:
    Vireo::DBError ConvertAppNodes(Vireo::HBFile& dest) override;

private:
    AppInterface& m_app;
};
