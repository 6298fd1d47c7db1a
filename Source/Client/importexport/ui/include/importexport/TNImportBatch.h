#pragma once

#include "Plinth/UniversalPath.h"
#include "Trellis/TNBatchFileProfile.h"
#include "Trellis/TNImportTranslator.h"

#include <cstddef>
#include <filesystem>
#include <vector>

namespace Vireo {
class DBFileUser;
class Task;
}

// The files of a folder (and, when asked, of its enclosed folders) as
// records: the file's contents (a picture, movie, sound or PDF, or the
// text of a text file), its name, its path and, for pictures, a
// thumbnail. Only files inside the folder are read: links that lead out
// of it, and links to folders, are not followed.
class TNImportBatch : public Vireo::TNImportTranslator {
public:
    enum BatchFileKind { kPicture = 0, kAudioVideo = 1, kText = 2, kPDF = 3 };
    enum Column { kContent = 0, kFileName = 1, kFilePath = 2, kThumbnail = 3 };
    // The walk's depth: the folder's own files, or enclosed folders too.
    static constexpr int kFolderOnly = 1, kWithEnclosed = 100;
    static constexpr int kThumbnailSide = 128;
    // Text files longer are cut: 16-bit text, and any other.
    static constexpr size_t kWideTextLimit = 0x7FFFFFFF, kTextLimit = 0x3FFFFFFF;
    // Error values: the folder holds no file of the kind; files were
    // left out; a text was cut (both told after the import).
    static constexpr int16_t kNoFiles = 2032, kSkippedFiles = 2030, kTextCut = 2031;

    explicit TNImportBatch(Vireo::TNBatchFileProfile profile = {});

    Vireo::TNBatchFileProfile& GetProfile() { return m_profile; }
    Vireo::QuadChar GetFileType() const override;
    // Asks for the options (unless in execution mode), checks the folder
    // and scans it: 1 cancelled, 100 the folder is not there, 2032 no file
    // of the chosen kind.
    Vireo::Error Open(const std::filesystem::path& path) override;
    // The options of an import script step over its paths, relative to the
    // file's folder: 1 when cancelled.
    Vireo::Error EditOptions(std::vector<Vireo::UniversalPath>& paths, const Vireo::DBFileUser& file);
    Vireo::Error NextRecord(std::vector<Vireo::unistring>& values, bool& end) override;
    Vireo::Error NextRecordData(std::vector<Vireo::DBData>& values, bool& end) override;
    bool HasDataValues() const override { return true; }
    Vireo::Error RestartFile() override;
    void SetFirstRowIsNames(bool) override {}
    int64_t GetProgress() const override { return int64_t(m_next); }
    int64_t GetProgressEnd() const override { return int64_t(m_files.size()); }
    std::vector<Vireo::DBDataType> GetColumnTypes() const override;
    Vireo::unistring GetDataSourceName() const override { return m_profile.GetFolderName(); }
    // Tells of files left out and texts cut, once every file was read.
    void CloseTranslator() override;

    // The walk: the accepted files in its order, with their kinds.
    Vireo::Error ScanDirectory(const std::filesystem::path& folder);
    bool IsValidFile(const std::filesystem::path& path, BatchFileKind& kind) const;
    const std::vector<std::filesystem::path>& GetFiles() const { return m_files; }
    const std::vector<BatchFileKind>& GetKinds() const { return m_kinds; }
    int32_t GetSkippedCount() const { return m_skipped; }
    bool WasTruncated() const { return m_truncated; }
    // A smaller limit for texts of 8-bit sets (the wide limit halves with it).
    void SetTextLimit(size_t bytes) { m_textLimit = bytes; }

    // The path column's text: a platform path is written as a plain file
    // path, its first "/" doubled when it follows the prefix.
    static Vireo::unistring TranslateFilePath(const std::filesystem::path& path);

private:
    void Walk(const std::filesystem::path& folder, int depth);
    Vireo::Error TranslateOneField(Vireo::DBData& data, size_t column);
    Vireo::Error TranslatePictureFile(Vireo::DBData& data, const std::filesystem::path& path, bool pdf);
    Vireo::Error TranslateMovieFile(Vireo::DBData& data, const std::filesystem::path& path);
    Vireo::Error TranslateTextFile(Vireo::DBData& data, const std::filesystem::path& path);
    void TranslateThumbnail(Vireo::DBData& data, const std::filesystem::path& path);
    size_t ColumnCount() const { return m_profile.picturesAndMovies ? 4 : 3; }

    Vireo::TNBatchFileProfile m_profile;
    std::filesystem::path m_root;
    std::vector<std::filesystem::path> m_files;
    std::vector<BatchFileKind> m_kinds;
    int32_t m_skipped = 0;
    bool m_truncated = false;
    bool m_cancelled = false;
    Vireo::Task* m_task = nullptr;
    size_t m_next = 0;
    size_t m_textLimit = kTextLimit;
};
