#include "files/DBFileConverter.h"

#include "Plinth/Task.h"
#include "Stratum/DBFileCopy.h"
#include "Stratum/HBAbstractKey.h"
#include "Stratum/HBFile.h"
#include "Trellis/LayoutObject.h"
#include "Trellis/PortalLayoutObject.h"
#include "Trellis/TNScript.h"
#include "Trellis/TNSolutionStore.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include <string>
#include <system_error>
#include <variant>

namespace Vireo {

namespace {

constexpr int16_t kLogList = 129;
constexpr int16_t kLogFailed = 965, kLogVersion = 966, kLogStart = 970, kLogCancelled = 971, kLogDone = 972;
constexpr int16_t kLogExtensions = 999, kLogScriptExtensions = 1001;
// The version whose file paths lose the older extensions.
constexpr int16_t kExtensionsVersion = 1206;
// The first version whose layouts keep text alignment and vertical writing
// in the objects' flag words, and the version that moves them to styles.
constexpr int16_t kObjectFlagsVersion = 1205, kObjectStylesVersion = 1208;
// The description the converted file carries.
constexpr char kCurrentDescription[] = "15.0";

// Each step runs on files at or below its version limit and writes the
// version it reaches.
struct Step {
    int16_t runsAtMost;
    int16_t reaches;
};
constexpr Step kSteps[] = {
    { 10, 11 }, { 1199, 1200 }, { 1200, 1201 }, { 1201, 1202 }, { 1202, 1203 },
    { 1203, 1204 }, { 1204, 1205 }, { 1205, 1206 }, { 1206, 1207 }, { 1207, 1208 },
};

bool SameText(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
        return std::tolower(x) == std::tolower(y);
    });
}

// One path of a list with the older extensions replaced by the current ones.
std::string NewExtension(const std::string& path)
{
    const size_t name = path.find_last_of("/:");
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos || (name != std::string::npos && dot < name))
        return path;
    const std::string_view extension = std::string_view(path).substr(dot);
    if (SameText(extension, ".qp7") || SameText(extension, ".tnp"))
        return path.substr(0, dot) + ".tnp12";
    if (SameText(extension, ".qpsl"))
        return path.substr(0, dot) + ".tnpsl";
    return path;
}

// The step's file paths with the current extensions; steps 132 and 139
// name their files themselves. True when the step changed.
bool FixupQP7Extensions(TNScriptStep& step)
{
    if (std::abs(step.id) == 132 || std::abs(step.id) == 139)
        return false;
    const std::string list = step.GetTextData(TNScriptStep::kPathList).ToUTF8();
    if (list.empty())
        return false;
    std::string fixed;
    for (size_t start = 0; start <= list.size();) {
        size_t end = list.find('\r', start);
        if (end == std::string::npos)
            end = list.size();
        fixed += NewExtension(list.substr(start, end - start));
        if (end < list.size())
            fixed += '\r';
        start = end + 1;
    }
    if (fixed == list)
        return false;
    step.SetTextData(TNScriptStep::kPathList, unistring::FromUTF8(fixed));
    return true;
}

// The text settings and alternate rows an object's older flag words hold,
// as its style values. Only bits the object really carries count: a clear
// word leaves whatever alignment or rows its style already holds. True
// when the object changed.
bool ObjectFlagsToStyle(LayoutObject& object)
{
    constexpr uint32_t kMiddle = 0x01000000, kBottom = 0x02000000, kVertical = 0x8;
    using S = TNStyle;
    TNStyle& style = object.GetStyle().local;
    bool changed = false;
    const uint32_t flags = object.GetFlags();
    const uint8_t kind = object.GetKind();
    // Fields and the kinds that keep text flags.
    if (kind == LayoutObject::kField || kind == LayoutObject::kText || kind == LayoutObject::kTabPanel) {
        const int align = (flags & kMiddle) ? S::kAlignMiddle : S::kAlignBottom;
        if ((flags & (kMiddle | kBottom)) && style.GetTextVerticalAlign(S::kSelf, S::kNormal) != align) {
            style.SetTextVerticalAlign(S::kSelf, S::kNormal, align);
            changed = true;
        }
        const auto* vertical = std::get_if<std::string>(style.Get(S::kSelf, S::kNormal, S::kTategaki));
        if ((flags & kVertical) && !(vertical && *vertical == "true")) {
            style.Set(S::kSelf, S::kNormal, S::kTategaki, std::string("true"));
            changed = true;
        }
    }
    if (auto* portal = dynamic_cast<PortalLayoutObject*>(&object)) {
        if (portal->GetPortalFlags() & PortalLayoutObject::kAlternateRows) {
            portal->SetStyleFlag(S::kPortalAltBackground, true);
            changed = true;
        }
    }
    return changed;
}

unistring Name(const std::filesystem::path& p) { return unistring::FromUTF8(p.filename().string()); }

DBError FileError(int16_t code, const std::filesystem::path& path, const unistring& text = {})
{
    return DBFileError::Make(code, DBFileError(code, unistring::FromUTF8(path.string()), text));
}

}

DBFileConverter::DBFileConverter(std::filesystem::path source, std::filesystem::path dest, AppInterface* app)
    : m_source(std::move(source)), m_dest(std::move(dest)), m_app(app)
{
}

void DBFileConverter::Log(int16_t index, int32_t code, std::initializer_list<unistring> params)
{
    if (m_app)
        m_app->GetLogger().Log(kLogList, index, code, params);
}


DBError DBFileConverter::Examine()
{
    if (m_examined)
        return m_examination;
    m_examined = true;
    HBFile file(m_source);
    int16_t version = 0;
    DBError e = file.Open(HBFile::kReadOnly, &version);
    if (e.Code() == DBErr::kNewerVersion)
        e = HBFile::ReadVersion(m_source, version);
    const unistring source = unistring::FromUTF8(m_source.string());
    if (e.Code() == DBErr::kDamaged)
        m_examination = FileError(805, m_source);
    else if (e)
        m_examination = DBFileError::HandleNonConvertibleFile(source, u"not a file of this engine");
    if (m_examination)
        return m_examination;
    m_version = version;
    std::vector<uint8_t> text;
    if (file.IsOpen() && !file.Get(KStatus + KDescription, text) && !text.empty())
        m_description = unistring::FromUTF8(std::string(text.begin(), text.end()));
    else
        m_description = unistring::FromUTF8(std::to_string(version) + ".0");
    return {};
}

DBError DBFileConverter::CanConvert()
{
    if (DBError e = Examine())
        return e;
    if (uint16_t(m_version - kFirstConvertible) > uint16_t(HBFile::kLastOldVersion - kFirstConvertible))
        return DBFileError::HandleNonConvertibleFile(unistring::FromUTF8(m_source.string()),
            m_version > HBFile::kLastOldVersion ? u"already in the current format" : u"too old to convert");
    return {};
}

DBError DBFileConverter::CreateDestFile()
{
    std::error_code ec;
    if (std::filesystem::exists(m_dest, ec) || std::filesystem::equivalent(m_source, m_dest, ec))
        return FileError(807, m_dest);
    if (DBFileCopy::CopyFile(m_source, m_dest))
        return FileError(807, m_dest);
    return {};
}

DBError DBFileConverter::RunSteps(HBFile& dest, Task& task)
{
    for (const Step& step : kSteps) {
        if (m_version > step.runsAtMost)
            continue;
        if (step.reaches == kExtensionsVersion) {
            Log(kLogExtensions);
            Log(kLogScriptExtensions);
            if (DBError e = DBError(TNSolutionStore::ChangeScriptSteps(dest, FixupQP7Extensions)))
                return e;
        }
        if (step.reaches == kObjectStylesVersion && m_version >= kObjectFlagsVersion)
            if (DBError e = DBError(TNSolutionStore::ChangeLayoutObjects(dest, ObjectFlagsToStyle)))
                return e;
        if (DBError e = dest.SetVersion(step.reaches))
            return e;
        const std::string_view description = kCurrentDescription;
        if (DBError e = dest.Put(KStatus + KDescription, std::vector<uint8_t>(description.begin(), description.end())))
            return e;
        if (!task.Step(10 + 8 * int(&step - kSteps)))
            return DBError(DBErr::kCancelled);
    }
    return ConvertAppNodes(dest);
}

DBError DBFileConverter::Convert()
{
    if (m_app)
        m_app->GetLogger().SetCheckedFileName(Name(m_source));
    Log(kLogStart);
    DBError result = CanConvert();
    Log(kLogVersion, 0, { m_description, unistring::FromUTF8(std::to_string(m_version)) });
    if (result) {
        Log(kLogCancelled);
        return result;
    }
    if (m_app)
        m_app->GetLogger().SetCheckedFileName(Name(m_dest));
    bool created = false;
    Task task(m_app ? m_app->GetTaskHandler() : nullptr, kConversionTask, true, 0, 100);
    const unistring base = unistring::FromUTF8(m_source.stem().string());
    task.Begin(&base);
    if (!task.Continue()) {
        result = DBError(DBErr::kCancelled);
    } else if (!(result = CreateDestFile())) {
        created = true;
        HBFile dest(m_dest);
        result = dest.Open(HBFile::kReadWrite);
        if (!result && !task.Step(5))
            result = DBError(DBErr::kCancelled);
        if (!result)
            result = RunSteps(dest, task);
        dest.Close();
    }
    if (!result) {
        Log(kLogDone);
        task.SetCurrentValue(100);
        return {};
    }
    // Half a conversion is no file to open.
    if (created) {
        std::error_code ec;
        for (const char* suffix : { "", "-wal", "-shm", "-journal" })
            std::filesystem::remove(m_dest.string() + suffix, ec);
    }
    if (result.Code() == DBErr::kCancelled)
        Log(kLogCancelled);
    else
        Log(kLogFailed, result.Code(), { unistring::FromUTF8(std::to_string(result.Code())) });
    return result.Code() == -1 ? DBError(805) : result;
}

}
