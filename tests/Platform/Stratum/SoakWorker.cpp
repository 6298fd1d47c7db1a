// Changes records of a file without end, for the crash soak: each change
// is one transaction, announced in the log before its commit ("B op rid
// version") and confirmed after it ("C"). Every record's name is made from
// its id and version, so a half-committed change shows.
//   StratumSoakWorker FILE LOG SEED ALIAS NAME_FIELD VERSION_FIELD
#include "Stratum/DBAuthenticationInfo.h"
#include "Stratum/DBData.h"
#include "Stratum/DBFileUser.h"
#include "Stratum/DBRowSet.h"
#include "Stratum/DBSession.h"
#include "Stratum/DBSortSpec.h"
#include "Stratum/DBTableProxy.h"
#include "Stratum/DBTransaction.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

using namespace Vireo;

namespace {

int gLog = -1;

void Log(const std::string& line)
{
    std::string l = line + "\n";
    if (::write(gLog, l.data(), l.size()) != ssize_t(l.size()))
        std::_Exit(3);
}

}

int main(int argc, char** argv)
{
    if (argc != 7)
        return 2;
    gLog = ::open(argv[2], O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    std::mt19937_64 rng(std::strtoull(argv[3], nullptr, 10));
    uint64_t alias = std::strtoull(argv[4], nullptr, 10);
    uint64_t nameField = std::strtoull(argv[5], nullptr, 10);
    uint64_t versionField = std::strtoull(argv[6], nullptr, 10);
    DBSession session;
    DBFileUserPtr user;
    if (gLog < 0 || session.OpenFileUser(user, { argv[1] }, nullptr, DBAuthenticationInfo(u"Admin", u"secret")))
        return 4;
    DBTableProxy proxy(*user, alias);
    Log("R");
    for (;;) {
        DBRowSetPtr all;
        if (DBRowSet::All(proxy, all))
            return 5;
        int64_t count = all->GetRowCount();
        int op = int(rng() % 10);
        DBRowKey pick;
        bool havePick = count > 0 && all->GetRowAt(int64_t(rng() % uint64_t(count)), pick);
        DBTransaction t(*user);
        if (t.Begin())
            return 6;
        if (op < 4 || !havePick) {
            DBRowKey rid;
            if (proxy.NewRecord(rid))
                return 7;
            std::string name = "rec-" + std::to_string(rid.Value()) + "-v1";
            if (proxy.SetField(rid.Value(), nameField, 1, DBData::Text(unistring::FromUTF8(name)))
                || proxy.SetField(rid.Value(), versionField, 1, DBData::Number(1)))
                return 8;
            Log("B new " + std::to_string(rid.Value()) + " 1");
        } else if (op < 8 || count < 20) {
            DBData v;
            proxy.GetField(pick.Value(), versionField, 1, v);
            int64_t version = int64_t(v.AsNumber()) + 1;
            std::string name = "rec-" + std::to_string(pick.Value()) + "-v" + std::to_string(version);
            // The version is written first and the name last, so a change
            // cut in between would leave them disagreeing.
            if (proxy.SetField(pick.Value(), versionField, 1, DBData::Number(double(version)))
                || proxy.SetField(pick.Value(), nameField, 1, DBData::Text(unistring::FromUTF8(name))))
                return 9;
            Log("B edit " + std::to_string(pick.Value()) + " " + std::to_string(version));
        } else {
            if (proxy.DeleteRecord(pick.Value()))
                return 10;
            Log("B delete " + std::to_string(pick.Value()) + " 0");
        }
        if (t.Commit())
            return 11;
        Log("C");
        if (op == 9) {
            DBSortSpec spec;
            spec.AddEntry({ nameField, DBSortSpec::kDescending });
            if (all->Sort(spec))
                return 12;
        }
    }
}
