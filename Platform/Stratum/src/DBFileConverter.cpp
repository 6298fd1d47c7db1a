#include "Stratum/DBFileConverter.h"

#include "Stratum/HBFile.h"

namespace Vireo {

DBFileConverter::DBFileConverter(std::filesystem::path source, std::filesystem::path dest, AppInterface* app)
    : m_source(std::move(source)), m_dest(std::move(dest)), m_app(app)
{
}

// Older files of this engine differ from the current format only in their
// version mark: the copy gets the current one.
DBError DBFileConverter::Convert()
{
    int16_t version = 0;
    DBError e = HBFile::ReadVersion(m_source, version);
    unistring src = unistring::FromUTF8(m_source.string());
    if (e.Code() == DBErr::kDamaged)
        return DBFileError::Make(805, DBFileError(805, src));
    if (e)
        return DBFileError::HandleNonConvertibleFile(src, u"not a file of this engine");
    if (version > HBFile::kLastOldVersion)
        return DBFileError::HandleNonConvertibleFile(src, u"already in the current format");
    if (m_app && !m_app->Progress(0))
        return DBError(DBErr::kCancelled);
    std::error_code ec;
    if (std::filesystem::exists(m_dest, ec) || !std::filesystem::copy_file(m_source, m_dest, ec))
        return DBFileError::Make(807, DBFileError(807, unistring::FromUTF8(m_dest.string())));
    HBFile out(m_dest);
    // Open checks the file; an old version opens for writing its mark.
    e = out.Open(HBFile::kReadWrite);
    if (!e)
        e = out.SetVersion(HBFile::kCurrentVersion);
    out.Close();
    if (e) {
        std::filesystem::remove(m_dest, ec);
        return DBFileError::Make(807, DBFileError(807, unistring::FromUTF8(m_dest.string())));
    }
    if (m_app)
        m_app->Progress(100);
    return {};
}

}
