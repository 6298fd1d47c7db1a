// The peak memory of reading and of importing a comma-separated file of
// 1,000 rows and of 1,000,000 rows (10,000 in quick mode), each in a
// process of its own, so the figures are those of the work alone. The
// reading must not grow with the file: the goal is a peak at 1M rows of
// at most twice that at 1k plus 64 MiB.

#include "Stratum/DBSchema.h"
#include "Stratum/DBSession.h"
#include "Trellis/TNImportManager.h"
#include "Trellis/TNImportTextTranslator.h"
#include "Trellis/TNTranslationData.h"

#include "Quick.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

using namespace Vireo;

namespace {

const std::filesystem::path kDir = IMPORTMEMORY_BENCH_DIR;

std::filesystem::path Source(int64_t rows)
{
    std::filesystem::path p = kDir / ("rows-" + std::to_string(rows) + ".csv");
    if (std::filesystem::exists(p))
        return p;
    std::filesystem::create_directories(kDir);
    std::ofstream out(p, std::ios::binary);
    for (int64_t i = 0; i < rows; ++i)
        out << i << ',' << (i * 7) % 1000 << ",\"Name " << (i * 31) % 50000 << "\",Zo\xC3\xA9 " << i % 500
            << ",\"Note,\r\n" << i << "\"\r\n";
    return p;
}

// Reads every record; false unless all rows are read.
bool ReadAll(const std::filesystem::path& source, int64_t rows)
{
    TNImportTextTranslator t(TNTranslationData::FTCommaSep);
    if (t.Open(source))
        return false;
    std::vector<unistring> values;
    bool end = false;
    int64_t count = 0;
    while (!t.NextRecord(values, end) && !end)
        count += values.size() == 5;
    return end && count == rows && t.GetColumnCount() == 5;
}

bool ImportAll(const std::filesystem::path& source, int64_t rows)
{
    const std::filesystem::path path = kDir / ("import-" + std::to_string(rows) + ".tnp12");
    std::filesystem::remove(path);
    DBSession session;
    DBFileUserPtr user;
    if (session.CreateFileUser(user, path, DBAuthenticationInfo(u"Admin", u"secret")))
        return false;
    DBSchema& schema = user->GetSchema();
    uint64_t table = 0, alias = 0;
    schema.CreateTable(u"Rows", table, &alias);
    for (int i = 0; i < 5; ++i) {
        DBFieldDefinition def;
        def.dataType = i < 2 ? DBDataType::kNumber : DBDataType::kText;
        uint64_t f = 0;
        schema.CreateField(table, unistring::FromUTF8("c" + std::to_string(i + 1)), def, f);
    }
    bool ok = false;
    {
        TNImportManager manager(*user);
        manager.GetImportOptions().table = alias;
        ok = !manager.PerformImport(source, TNTranslationData::FTCommaSep) && manager.GetAddedCount() == rows;
    }
    session.CloseFileUser(user);
    std::filesystem::remove(path);
    return ok;
}

// The peak resident size in KiB of a child process doing the work; -1
// when it failed.
long PeakOf(bool (*work)(const std::filesystem::path&, int64_t), const std::filesystem::path& source, int64_t rows)
{
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0)
        _exit(work(source, rows) ? 0 : 1);
    int status = 0;
    rusage usage {};
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return usage.ru_maxrss;
}

}

int main()
{
    const int64_t small = 1'000, large = tn::bench::Size(1'000'000, 10'000);
    const std::filesystem::path smallSource = Source(small), largeSource = Source(large);
    bool failed = false;
    struct {
        const char* name;
        bool (*work)(const std::filesystem::path&, int64_t);
    } const cases[] = { { "read", ReadAll }, { "import", ImportAll } };
    for (const auto& c : cases) {
        const long a = PeakOf(c.work, smallSource, small), b = PeakOf(c.work, largeSource, large);
        if (a < 0 || b < 0) {
            std::printf("%s: failed\n", c.name);
            failed = true;
            continue;
        }
        const bool within = b <= 2 * a + 64 * 1024;
        std::printf("%s peak memory: %ld MiB at %lld rows, %ld MiB at %lld rows (goal <= 2 x + 64 MiB: %s)\n", c.name,
            a / 1024, (long long)small, b / 1024, (long long)large, within ? "met" : "missed");
    }
    return failed ? 1 : 0;
}
