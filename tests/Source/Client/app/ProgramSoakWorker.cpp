// The program's shell on a file, changing patients through its own command
// entry until it is killed: new records, edits, deletions, layout and view
// switches and sorts. Every change is logged before it starts (B) and
// after it was committed (C), each line flushed to disk.
//
//   ProgramSoakWorker FILE LOG SEED
#include "ProgramShellApp.h"

#include "app/AppCommand.h"
#include "browse/ActiveObject.h"
#include "browse/BRWS.h"
#include "docwindow/TNDocWindow.h"

#include "HeadlessApp.h"
#include "Stratum/DBData.h"
#include "Stratum/DBSchema.h"
#include "Stratum/DBSortSpec.h"
#include "Stratum/DBTableProxy.h"
#include "Trellis/DataEntryModel.h"
#include "Trellis/TNFileUser.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>

namespace {

// The key of an object on the form layout, for GotoObject; it is not the field's id, which Run
// looks up as m_field.
constexpr Vireo::LayoutObject::Key kLastName = 4;
constexpr uint32_t kPatientForm = 1, kPatientList = 2;

// Appends to the log, so the lines of earlier workers on the same path stay. If the open fails,
// the first Line ends the process with status 3.
class Log {
public:
    explicit Log(const char* path) : m_fd(open(path, O_WRONLY | O_CREAT | O_APPEND, 0600)) {}
    ~Log() { close(m_fd); }
    // Returns only after the line has been synced, so a "B" is on disk before its change begins. A
    // short or failed write ends the process, because a change without its log line could not be
    // checked.
    void Line(const std::string& text)
    {
        const std::string line = text + "\n";
        if (write(m_fd, line.data(), line.size()) != ssize_t(line.size()) || fdatasync(m_fd) != 0)
            std::_Exit(3);
    }

private:
    int m_fd;
};

bool Command(unsigned id) { return AppExecuteCommand(nullptr, id, Scripted::No, Confirm::Yes); }

// The name carries its own record id and version, so the field alone tells which write it came
// from: Name(12, 3) gives "soak-12-v3".
std::string Name(uint64_t rid, int64_t version)
{
    return "soak-" + std::to_string(rid) + "-v" + std::to_string(version);
}

// Makes random changes and keeps in m_versions what it has committed. Each failed step exits with
// its own status, which the soak test prints when a worker ends by itself.
class Driver {
public:
    Driver(TNDocWindow& window, Log& log, uint64_t seed) : m_window(window), m_log(log), m_rng(seed) {}

    // Does not return: the loop ends only with the process.
    void Run()
    {
        Vireo::DBSchema& schema = m_window.GetFileUser().GetSchema();
        const uint64_t table = schema.GetAliasTable(schema.FindTableAlias(u"Patients"));
        m_field = schema.FindField(table, u"LastName");
        // Logged before the first change, because the test builds its SQL table and column names
        // from these two numbers.
        m_log.Line("T " + std::to_string(table) + " " + std::to_string(m_field));
        // The soak records earlier runs left, by their names.
        Vireo::DBTableProxy proxy(m_window.GetFileUser(), schema.FindTableAlias(u"Patients"));
        // m_versions starts empty in each process, so it is rebuilt from the rows. A row whose
        // field cannot be read is skipped; record 12 named "soak-12-v3" is taken up at version 3.
        for (int64_t i = 0; i < m_window.GetRowSet()->GetRowCount(); ++i) {
            const uint64_t rid = m_window.GetRowSet()->GetRowAt(i);
            Vireo::DBData name;
            if (proxy.GetField(rid, m_field, 1, name))
                continue;
            const std::string text = name.GetAsText().ToUTF8();
            const std::string prefix = "soak-" + std::to_string(rid) + "-v";
            if (text.starts_with(prefix))
                m_versions[rid] = std::atoll(text.c_str() + prefix.size());
        }
        for (;;) {
            EnsureOnForm();
            // Of eight equally likely draws, two make a record, three edit, and one each deletes,
            // sorts and switches the view.
            switch (m_rng() % 8) {
            case 0:
            case 1:
                NewRecord();
                break;
            case 2:
            case 3:
            case 4:
                Edit();
                break;
            case 5:
                Delete();
                break;
            case 6:
                Sort();
                break;
            default:
                SwitchView();
                break;
            }
        }
    }

private:
    // SwitchView may leave the list layout showing, while Write needs the last name object of the
    // form.
    void EnsureOnForm()
    {
        if (m_window.GetLayoutKey() != kPatientForm && m_window.GotoLayout(kPatientForm))
            std::_Exit(4);
    }
    // The record's position in the current found set, or -1 when it is not there; Delete uses this
    // to confirm that the record is gone.
    int64_t IndexOf(uint64_t rid) const
    {
        for (int64_t i = 0; i < m_window.GetRowSet()->GetRowCount(); ++i)
            if (m_window.GetRowSet()->GetRowAt(i) == rid)
                return i;
        return -1;
    }
    // A soak record of the found set made current; false when there is none.
    bool PickSoakRecord(uint64_t& rid, int64_t& version)
    {
        // Positions are collected anew on each call, since sorts, new records and deletions move
        // the rows.
        std::vector<std::pair<int64_t, uint64_t>> candidates;
        for (int64_t i = 0; i < m_window.GetRowSet()->GetRowCount(); ++i)
            if (const uint64_t r = m_window.GetRowSet()->GetRowAt(i); m_versions.count(r))
                candidates.emplace_back(i, r);
        if (candidates.empty())
            return false;
        const auto [index, r] = candidates[m_rng() % candidates.size()];
        // The current record must be the one picked, or the log would name one record while
        // another is changed.
        if (m_window.GetDataEntryModel().SelectRow(index) || m_window.GetCurrentRecordID() != r)
            std::_Exit(5);
        rid = r;
        version = m_versions[r];
        return true;
    }
    // Types the name into the last name field and commits the record.
    void Write(uint64_t rid, int64_t version)
    {
        // GotoObject, InsertData and CommitRecord return an error that is true on failure, while
        // Command returns true on success, hence the mixed tests below.
        Vireo::DataEntryModel& entry = m_window.GetDataEntryModel();
        m_log.Line("B set " + std::to_string(rid) + " " + std::to_string(version));
        if (entry.GotoObject(kLastName) || !Command(57642))
            std::_Exit(6);
        ActiveObject* active = BRWS_GetActive(m_window);
        if (!active || active->InsertData(22, Vireo::DBData::Text(Vireo::unistring::FromUTF8(Name(rid, version))), true))
            std::_Exit(7);
        if (entry.CommitRecord())
            std::_Exit(8);
        // A kill after the commit but before this line leaves the change pending in the log; the
        // test then finds the new version in the file and adds the "C" itself.
        m_log.Line("C");
        // Set only after the commit, so the next edit counts on from a version the file holds.
        m_versions[rid] = version;
    }
    // A full run logs "B new 0 0", "N 57", "B set 57 1", "C". The id is unknown before the
    // command, hence the zeros. A kill before the "N" may leave one nameless record, which the
    // test allows.
    void NewRecord()
    {
        m_log.Line("B new 0 0");
        if (!Command(50157))
            std::_Exit(9);
        const uint64_t rid = m_window.GetCurrentRecordID();
        m_log.Line("N " + std::to_string(rid));
        Write(rid, 1);
    }
    // Does nothing while the found set has no soak record; otherwise version 3 becomes version 4.
    void Edit()
    {
        uint64_t rid = 0;
        int64_t version = 0;
        if (PickSoakRecord(rid, version))
            Write(rid, version + 1);
    }
    // With four known records one may go, leaving three; then no more are deleted until NewRecord
    // adds another.
    void Delete()
    {
        uint64_t rid = 0;
        int64_t version = 0;
        // Keep a few records to edit.
        if (m_versions.size() < 4 || !PickSoakRecord(rid, version))
            return;
        m_log.Line("B delete " + std::to_string(rid) + " 0");
        // Deleted as a script step does, without asking.
        if (!AppExecuteCommand(nullptr, 50235, Scripted::No, Confirm::No) || IndexOf(rid) >= 0)
            std::_Exit(10);
        m_log.Line("C");
        m_versions.erase(rid);
    }
    // Not logged, since it changes no name; it reorders the rows the later picks choose from. One
    // draw in three unsorts instead.
    void Sort()
    {
        Vireo::DataEntryModel& entry = m_window.GetDataEntryModel();
        if (m_rng() % 3 == 0) {
            if (entry.UnsortRecords())
                std::_Exit(11);
            return;
        }
        Vireo::DBSortSpec spec;
        spec.AddEntry({ m_field, m_rng() % 2 ? Vireo::DBSortSpec::kAscending : Vireo::DBSortSpec::kDescending });
        if (entry.SortRecords(spec))
            std::_Exit(12);
    }
    // Half the time the list layout is left showing for EnsureOnForm to undo; otherwise both view
    // commands run in turn.
    void SwitchView()
    {
        if (m_rng() % 2) {
            if (m_window.GotoLayout(kPatientList))
                std::_Exit(13);
            return;
        }
        // List view, then form view again.
        if (!Command(50198) || !Command(50197))
            std::_Exit(14);
    }

    TNDocWindow& m_window;
    Log& m_log;
    // Seeded from the command line, so the same seed gives the same sequence of draws.
    std::mt19937_64 m_rng;
    uint64_t m_field = 0;
    std::map<uint64_t, int64_t> m_versions;
};

}

int main(int argc, char** argv)
{
    if (argc != 4)
        return 2;
    Log log(argv[2]);
    tn::test::HeadlessApp headless(1e9);
    ProgramShellApp app;
    BRWS_Install(false);
    headless.at(0.2, [&] {
        Vireo::DBError error;
        Vireo::TNWindowModel* model = CTNNovaApp::OpenDatabaseWindow(argv[1], error, u"Admin", u"", false, false);
        auto* window = dynamic_cast<TNDocWindow*>(model);
        if (error || !window)
            std::_Exit(15);
        // Logged only once the window is open; the test counts these lines and expects one for
        // each start.
        log.Line("O");
        Driver(*window, log, std::strtoull(argv[3], nullptr, 10)).Run();
    });
    app.Main(0, nullptr);
    // Reached only if the program quits by itself, which the soak test treats as a failure.
    return 1;
}
