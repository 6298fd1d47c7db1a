/*
 * Imports a folder as though it were a table, with one record for each accepted file. Open settles
 * on the folder, ScanDirectory and Walk collect the files in m_files and their kinds in m_kinds,
 * and RestartFile goes back to the first. NextRecordData then advances m_next and has
 * TranslateOneField build the columns from entry m_next - 1 of both vectors, which must therefore
 * grow and be cleared together. Skipped files and shortened texts are noted on the way and
 * reported by CloseTranslator.
 */
#include "importexport/TNImportBatch.h"

#include "docwindow/ContainerData.h"
#include "dialogs/TNError.h"
#include "dialogs/TNTaskHandler.h"
#include "framework/XResString.h"
#include "importexport/CBatchFileImportOptionsDialog.h"
#include "importexport/IMP.h"

#include "Plinth/Task.h"
#include "Plinth/UniversalPath.h"
#include "Stratum/DBBinaryData.h"
#include "Stratum/DBFile.h"
#include "Stratum/DBFileUser.h"
#include "Trellis/TNTextCharset.h"
#include "Trellis/TNTranslationData.h"

#include <algorithm>
#include <cctype>
#include <fstream>

namespace fs = std::filesystem;
using Vireo::DBData;
using Vireo::Error;
using Vireo::QuadChar;
using Vireo::unistring;

namespace {

constexpr int32_t kScanTask = 2402;
constexpr int16_t kCancelled = 1, kNoMemory = 2, kFolderMissing = 100, kNotAPicture = 734;
constexpr int16_t kContentName = 2418, kTextContentName = 2429, kFileNameName = 2419, kFilePathName = 2420,
                  kThumbnailName = 2421, kContentShown = 2422, kThumbnailShown = 2423, kTextShown = 2430;

// Gives the extension in lower case without its dot, so Photo.JPG yields jpg and a name without
// one yields an empty string. The lambda takes unsigned char because tolower is undefined for
// negative values.
std::string Extension(const fs::path& path)
{
    std::string e = path.extension().string();
    if (!e.empty())
        e.erase(0, 1);
    std::transform(e.begin(), e.end(), e.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return e;
}

// Whether path lies in root (both made absolute and free of links).
bool IsInside(const fs::path& path, const fs::path& root)
{
    // Compares whole path components, not characters, so /a/bc does not count as inside /a/b. The
    // root itself does.
    return std::mismatch(root.begin(), root.end(), path.begin(), path.end()).first == root.end();
}

}

TNImportBatch::TNImportBatch(Vireo::TNBatchFileProfile profile) : m_profile(std::move(profile)) {}

QuadChar TNImportBatch::GetFileType() const { return Vireo::TNTranslationData::FTBatchFile; }

Error TNImportBatch::EditOptions(std::vector<Vireo::UniversalPath>& paths, const Vireo::DBFileUser& file)
{
    CBatchFileImportOptionsDialog dialog(m_profile, paths, file.GetFile().GetPath().string());
    return dialog.DoModal() == 1 ? Error() : Error(kCancelled);
}

Error TNImportBatch::Open(const fs::path& path)
{
    m_errorDetail = {};
    // An empty path keeps the folder that the profile already has.
    if (!path.empty())
        m_profile.SetFolderLocation(path);
    if (!IsExecutionMode() && CBatchFileImportOptionsDialog(m_profile).DoModal() != 1)
        return Error(kCancelled);
    fs::path folder;
    if (!m_profile.GetFolderLocation(folder)) {
        const unistring name = m_profile.folder.empty() ? unistring() : m_profile.GetFolderName();
        m_errorDetail = name;
        // A script's import leaves the error to the script.
        if (IsExecutionMode())
            return Error(kFolderMissing);
        // Outside a script the user is told of the missing folder and may choose another, which
        // goes into the profile.
        TNError::ErrorParamText(name);
        TNError::HandleError(TNError(kFolderMissing));
        if (!IMP_ChooseFolder(folder, nullptr))
            return Error(kCancelled);
        m_profile.SetFolderLocation(folder);
        // The import goes on with the new folder, so the detail of the settled error must not
        // remain.
        m_errorDetail = {};
    }
    if (Error e = ScanDirectory(folder))
        return e;
    if (m_files.empty()) {
        m_errorDetail = m_profile.GetFolderName();
        return Error(kNoFiles);
    }
    return RestartFile();
}

Error TNImportBatch::ScanDirectory(const fs::path& folder)
{
    m_files.clear();
    m_kinds.clear();
    m_skipped = 0;
    m_cancelled = false;
    std::error_code ec;
    // Walk compares link targets with this path, which works only if it is absolute and free of
    // links too.
    m_root = fs::canonical(folder, ec);
    if (ec)
        return Error(kFolderMissing);
    Vireo::Task task(&TNTaskHandler::GetDefaultHandler(), kScanTask, true);
    const unistring name = m_profile.GetFolderName();
    task.Begin(&name);
    m_task = &task;
    try {
        Walk(m_root, m_profile.includeEnclosedFolders ? kWithEnclosed : kFolderOnly);
    } catch (const std::bad_alloc&) {
        // m_task points to a local object, so it is cleared both here and on the normal way out.
        // The half-built lists are dropped as well.
        m_task = nullptr;
        task.End();
        m_files.clear();
        m_kinds.clear();
        return Error(kNoMemory);
    }
    m_task = nullptr;
    task.End();
    return m_cancelled ? Error(kCancelled) : Error();
}

// Entries in name order, each enclosed folder where its name falls.
void TNImportBatch::Walk(const fs::path& folder, int depth)
{
    std::error_code ec;
    std::vector<fs::directory_entry> entries;
    // Errors go to ec and are not thrown, so a folder that cannot be opened simply yields no
    // entries.
    for (fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end; !ec && it != end;
         it.increment(ec))
        entries.push_back(*it);
    // directory_iterator promises no order; sorting makes the records come in the same order each
    // time.
    std::sort(entries.begin(), entries.end(),
        [](const fs::directory_entry& a, const fs::directory_entry& b) { return a.path().filename() < b.path().filename(); });
    for (const fs::directory_entry& entry : entries) {
        if (m_task && !m_task->Continue()) {
            m_cancelled = true;
            return;
        }
        fs::path file = entry.path();
        // Links are tested first, because is_directory and is_regular_file follow them and would
        // take a link for its target.
        if (entry.is_symlink(ec)) {
            // A link counts as its file only while that lies inside the folder.
            fs::path target = fs::canonical(file, ec);
            // A link to a folder fails the last test, so the walk cannot go round in circles
            // through links.
            if (ec || !IsInside(target, m_root) || !fs::is_regular_file(target, ec)) {
                ++m_skipped;
                continue;
            }
            // From here on the target stands for the link, and its name and extension are the ones
            // that count.
            file = target;
        } else if (entry.is_directory(ec)) {
            // depth counts the levels still to be read, this one included: at 1 enclosed folders
            // are passed over, at 2 their files are read but no folders within them.
            if (depth > 1)
                Walk(file, depth - 1);
            // A cancel inside the enclosed folder has ended only that call, so each level has to
            // stop as well.
            if (m_cancelled)
                return;
            continue;
        } else if (!entry.is_regular_file(ec)) {
            // Entries that are neither files, folders nor links are not counted in m_skipped.
            continue;
        }
        BatchFileKind kind;
        if (!IsValidFile(file, kind)) {
            ++m_skipped;
            continue;
        }
        m_files.push_back(file);
        m_kinds.push_back(kind);
    }
}

bool TNImportBatch::IsValidFile(const fs::path& path, BatchFileKind& kind) const
{
    const std::string extension = Extension(path);
    const QuadChar type = QuadChar::GetTypeFromFileExtension(extension, true);
    if (!m_profile.picturesAndMovies) {
        // A text import goes by the extension alone and takes nothing but txt.
        if (extension != "txt")
            return false;
        kind = kText;
        return true;
    }
    if (type == QuadChar::kType_PDF || extension == "pdf") {
        kind = kPDF;
        return true;
    }
    // When the extension yields only the general kType_FILE, GetFileFormat is asked about the file
    // itself; otherwise the type from the extension is used.
    const QuadChar format = type == QuadChar::kType_FILE ? ContainerData::GetFileFormat(path.string()) : type;
    if (format != QuadChar::kType_PDF && (QuadChar::IsNativelySupportedImageOrPDF(format) || format == QuadChar::kType_EPSF
                                             || ContainerData::IsFormatSupported(format, false))) {
        kind = kPicture;
        return true;
    }
    // Tested after the pictures, so a file that would pass both tests is imported as a picture.
    if (QuadChar::IsAudioType(type) || QuadChar::IsVideoType(type)) {
        kind = kAudioVideo;
        return true;
    }
    return false;
}

Error TNImportBatch::RestartFile()
{
    m_next = 0;
    m_line = 0;
    m_truncated = false;
    m_columnCount = ColumnCount();
    // The columns are named; no record holds names.
    m_firstRowNames = true;
    // The order has to agree with GetColumnTypes and with the cases of TranslateOneField. A text
    // import has three columns; the thumbnail comes fourth and only for pictures and movies.
    m_columnNames = { XGetResString(329, m_profile.picturesAndMovies ? kContentName : kTextContentName),
        XGetResString(329, kFileNameName), XGetResString(329, kFilePathName) };
    if (m_profile.picturesAndMovies)
        m_columnNames.push_back(XGetResString(329, kThumbnailName));
    return {};
}

std::vector<Vireo::DBDataType> TNImportBatch::GetColumnTypes() const
{
    using Vireo::DBDataType;
    if (!m_profile.picturesAndMovies)
        return { DBDataType::kText, DBDataType::kText, DBDataType::kText };
    return { DBDataType::kContainer, DBDataType::kText, DBDataType::kText, DBDataType::kContainer };
}

Error TNImportBatch::NextRecord(std::vector<unistring>& values, bool& end)
{
    std::vector<DBData> data;
    Error e = NextRecordData(data, end);
    values.clear();
    // A container has no text form here and becomes an empty string, which keeps the later values
    // in their columns.
    for (const DBData& d : data)
        values.push_back(d.GetKind() == DBData::Kind::kContainer ? unistring() : d.GetAsText());
    return e;
}

Error TNImportBatch::NextRecordData(std::vector<DBData>& values, bool& end)
{
    values.clear();
    end = m_next >= m_files.size();
    if (end)
        return {};
    // Moved on before the columns are built, so after an error the next call continues with the
    // following file. m_line thus counts from 1.
    ++m_next;
    m_line = int64_t(m_next);
    values.resize(ColumnCount());
    for (size_t column = 0; column < values.size(); ++column)
        if (Error e = TranslateOneField(values[column], column))
            return e;
    return {};
}

// Needs m_next to be at least 1, as NextRecordData leaves it, since the current file is the one
// before m_next.
Error TNImportBatch::TranslateOneField(DBData& data, size_t column)
{
    const fs::path& path = m_files[m_next - 1];
    const BatchFileKind kind = m_kinds[m_next - 1];
    switch (column) {
    case kContent:
        // Choosing the mapping reads no file.
        if (IsDisplayMode()) {
            data = DBData::Text(XGetResString(329, kind == kText ? kTextShown : kContentShown));
            return {};
        }
        if (kind == kText)
            return TranslateTextFile(data, path);
        if (kind == kPicture || kind == kPDF)
            return TranslatePictureFile(data, path, kind == kPDF);
        return TranslateMovieFile(data, path);
    case kFileName:
        data = DBData::Text(unistring::FromUTF8(path.filename().string()));
        return {};
    case kFilePath:
        data = DBData::Text(TranslateFilePath(path));
        return {};
    case kThumbnail:
        if (IsDisplayMode())
            data = DBData::Text(XGetResString(329, kThumbnailShown));
        else
            TranslateThumbnail(data, path);
        return {};
    }
    return {};
}

Error TNImportBatch::TranslatePictureFile(DBData& data, const fs::path& path, bool pdf)
{
    // By reference, only the path is stored, as text, and the file is not opened.
    if (m_profile.importByReference) {
        data = DBData::Text(Vireo::UniversalPathListToUnistring({ Vireo::UniversalPath(Vireo::UniversalPath::kType_Image,
            path.string()) }));
        return {};
    }
    Vireo::DBBinaryData binary;
    Error e = ContainerData::LoadFileIntoBinaryData(binary, path.string(),
        pdf ? ContainerData::kInsertAsPDF : ContainerData::kInsertAsPicture, false, false, nullptr);
    // A file that is no picture of its kind leaves the field empty.
    if (e == kNotAPicture)
        return {};
    if (e)
        return Fail(e.Code(), path, 0, "the file cannot be read");
    data = DBData::Container(std::move(binary));
    return {};
}

// Audio and video are stored by reference whatever importByReference says.
Error TNImportBatch::TranslateMovieFile(DBData& data, const fs::path& path)
{
    ContainerData(data, nullptr).LoadFileByReference(nullptr, path.string(), ContainerData::kInsertAsMovie);
    return {};
}

Error TNImportBatch::TranslateTextFile(DBData& data, const fs::path& path)
{
    std::error_code ec;
    const uintmax_t size = fs::file_size(path, ec);
    std::ifstream in(path, std::ios::binary);
    if (ec || !in)
        return Fail(kFolderMissing, path, 0, "the file cannot be read");
    const int16_t set = GetCharacterSet();
    const bool wide = set == Vireo::TNTextCharset::kUTF16BE || set == Vireo::TNTextCharset::kUTF16LE;
    // UTF-16 takes two bytes for each code unit, so the byte limit is about doubled: an
    // m_textLimit of 1000 gives 2001, unless kWideTextLimit is lower.
    const size_t limit = wide ? std::min(kWideTextLimit, m_textLimit * 2 + 1) : m_textLimit;
    const bool cut = size > limit;
    std::string bytes(cut ? limit : size_t(size), '\0');
    in.read(bytes.data(), std::streamsize(bytes.size()));
    // Fewer bytes than the size promised means that the read failed or the file shrank; the import
    // reports this and does not store part of the text as if it were whole.
    if (size_t(in.gcount()) != bytes.size())
        return Fail(kFolderMissing, path, 0, "the file cannot be read");
    unistring text;
    // The decoder is told of the cut, because a limit counted in bytes can fall in the middle of a
    // character.
    if (!Vireo::TNTextCharset::DecodeFileText(bytes, set, cut, text))
        return Fail(kBadSource, path, 0, "the text holds bytes that are not valid in its character set");
    // Once set, the flag stays until RestartFile, so one notice at the end covers all shortened
    // files.
    m_truncated = m_truncated || cut;
    data = DBData::Text(std::move(text));
    return {};
}

unistring TNImportBatch::TranslateFilePath(const fs::path& path)
{
    std::u16string text = Vireo::UniversalPath(Vireo::UniversalPath::kType_File, path.string()).GetUserEntryText().str();
    const size_t slash = text.find(u'/');
    if (slash != std::u16string::npos && slash != 0 && (slash + 1 >= text.size() || text[slash + 1] != u'/'))
        text.insert(slash + 1, 1, u'/');
    return unistring(text);
}

// A missing thumbnail is no error: for audio, video and text, or when loading or scaling fails,
// the field stays empty and the import goes on.
void TNImportBatch::TranslateThumbnail(DBData& data, const fs::path& path)
{
    const BatchFileKind kind = m_kinds[m_next - 1];
    if (kind != kPicture && kind != kPDF)
        return;
    Vireo::DBBinaryData picture, thumbnail;
    if (ContainerData::LoadFileIntoBinaryData(picture, path.string(), ContainerData::kInsertAsPicture, false, false, nullptr))
        return;
    if (picture.GetExactThumbnailData(thumbnail, kThumbnailSide, kThumbnailSide))
        return;
    thumbnail.GenerateFNAM(path.string(), Vireo::UniversalPath::kType_Image);
    data = DBData::Container(std::move(thumbnail));
}

void TNImportBatch::CloseTranslator()
{
    // Reports only once the last file has been reached, so an import that stopped early or found
    // no files gives no notice.
    if (m_next != m_files.size() || m_files.empty())
        return;
    if (m_skipped > 0) {
        TNError::ErrorParamText(unistring::FromUTF8(std::to_string(m_skipped)), m_profile.GetFolderName());
        TNError::HandleError(TNError(kSkippedFiles));
    }
    if (m_truncated)
        TNError::HandleError(TNError(kTextCut));
}
