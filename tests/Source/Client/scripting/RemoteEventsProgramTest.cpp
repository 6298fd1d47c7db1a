// Events from another process reach the program's document through its
// socket: reading needs no consent, a change only the user's.

#include "../app/ProgramShellFixture.h"

#include "Carbon/AERemoteListener.h"
#include "SqliteCli.h"
#include "AppKit/NSAlert.h"
#include "AppKit/NSModalAnswers.h"
#include "Stratum/DBSchema.h"
#include "Stratum/DBTableProxy.h"
#include "app/TNAppSession.h"
#include "scripting/OMApplication.h"
#include "scripting/RemoteEventGate.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The sender run as another process, while the main thread takes the
// listener's work; its output once it ended.
std::string SendFromOtherProcess(const std::string& socket, const std::string& event, std::deque<std::function<void()>>& work,
    std::mutex& lock)
{
    // Index 0 is the read end kept by this process, index 1 the write end that becomes the
    // sender's standard output.
    int ends[2];
    if (pipe(ends) != 0)
        return "no pipe";
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(ends[1], 1);
        close(ends[0]);
        execl(TN_AESEND, TN_AESEND, "--socket", socket.c_str(), event.c_str(), static_cast<char*>(nullptr));
        // Reached only when execl fails. _exit ends the child without running the exit handlers or
        // flushing the stdio buffers it inherited from the test process.
        _exit(127);
    }
    // The parent's copy of the write end has to go, because a pipe reports end of file only after
    // its last writer closed; otherwise the read loop at the end would wait forever.
    close(ends[1]);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    int status = 0;
    // WNOHANG returns at once while the sender still runs, so the loop can alternate between
    // looking for its end and running queued work. A blocking wait would hang both sides: the
    // sender waits for a reply that this thread has to produce.
    while (waitpid(pid, &status, WNOHANG) != pid) {
        if (std::chrono::steady_clock::now() > until) {
            // After 60 seconds the sender is killed and then waited for, so no zombie stays
            // behind; whatever it wrote until then is still returned.
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            break;
        }
        // The work is moved out under the lock but called after the lock is released, so the
        // listener can queue more while it runs.
        std::function<void()> next;
        {
            std::lock_guard hold(lock);
            if (!work.empty()) {
                next = std::move(work.front());
                work.pop_front();
            }
        }
        if (next)
            next();
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::string output;
    char buffer[4096];
    for (ssize_t n; (n = read(ends[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, size_t(n));
    close(ends[0]);
    return output;
}

// The table Patients of document 1 of the application, in the sender's text form; the specifiers
// below nest it as their container.
const std::string kPatients = "'obj '{want:'type'(cTBL), form:name, seld:'utxt'(\"Patients\"), "
                              "from:'obj '{want:'type'(docu), form:indx, seld:1, from:'null'()}}";

}

// Another process counts the records of Patients and reads a field; it
// sets a field only once the user allowed it (sqlite3 finds the value in
// the file), and refused, the set fails with -1743 and the file is as it
// was. Allowed, it has the program open a file it names.
TEST(RemoteEventsProgram, AnotherProcessReadsFreelyAndChangesOnlyWithConsent)
{
    WithBrowseWindow(0.5, [](tn::test::HeadlessApp&, TNDocWindow& window) {
        InitOM(*gCMacApp->GetSession());
        tn::test::TempDir dir;
        // Mode 0700 leaves the directory that holds the socket to its owner.
        ASSERT_EQ(chmod(dir.path().c_str(), 0700), 0);
        const std::string socket = (dir / "events").string();
        std::mutex lock;
        std::deque<std::function<void()>> work;
        // Declared after the mutex and the queue its callback refers to, so it is destroyed before
        // them.
        AERemoteListener listener;
        std::string why;
        // The first callback only queues; SendFromOtherProcess later runs the queue on the test's
        // own thread.
        ASSERT_TRUE(listener.Start(socket,
            [&](std::function<void()> w) {
                std::lock_guard hold(lock);
                work.push_back(std::move(w));
            },
            RemoteEventGate::Dispatch, 60, &why))
            << why;
        // Consent is kept under the sender's path, so the path is made canonical, without links or
        // relative parts.
        const std::string sender = std::filesystem::canonical(TN_AESEND).string();
        RemoteEventGate::SetConsent(sender, RemoteEventGate::Consent::kNotAsked);

        Vireo::DBSchema& schema = window.GetFileUser().GetSchema();
        const uint64_t table = schema.FindTable(u"Patients");
        ASSERT_NE(table, 0u);
        const auto count = Vireo::DBTableProxy(window.GetFileUser(), schema.FindTableAlias(u"Patients")).GetRowCount();
        // No alert answer is queued yet, and consent stands at not asked: the count has to come
        // back without a question.
        EXPECT_EQ(SendFromOtherProcess(socket, "core\\cnte{kocl:'type'(crow), '----':" + kPatients + "}", work, lock),
            "'aevt'\\'ansr'{'----':" + std::to_string(count) + "}\n");
        const std::string cell = "'obj '{want:'type'(ccel), form:name, seld:'utxt'(\"LastName\"), from:'obj '{want:'type'(crow), "
                                 "form:indx, seld:1, from:" + kPatients + "}}";
        const std::string read = SendFromOtherProcess(socket, "core\\getd{'----':" + cell + "}", work, lock);
        EXPECT_EQ(read.find("errn"), std::string::npos) << read;

        const std::string sql = "SELECT count(*) FROM " + Vireo::DBSchema::TableName(table) + " WHERE "
            + Vireo::DBSchema::ColumnName(schema.FindField(table, u"LastName")) + " = 'Zed';";
        const std::string set = "core\\setd{'----':" + cell + ", data:'utxt'(\"Zed\")}";
        NSModalAnswers::push({ NSAlertSecondButtonReturn, 0, nullptr });
        // The error must be the first entry of the reply, at position 14, right after the opening
        // brace.
        EXPECT_EQ(SendFromOtherProcess(socket, set, work, lock).find("'errn':-1743"), std::string("'aevt'\\'ansr'{").size());
        EXPECT_EQ(tn::test::Cli(window.GetFileUser().GetFile().GetPath(), sql, true), "0") << "refused: unchanged";

        // Forgets the refusal, so the same event asks again.
        RemoteEventGate::SetConsent(sender, RemoteEventGate::Consent::kNotAsked);
        NSModalAnswers::push({ NSAlertFirstButtonReturn, 0, nullptr });
        const std::string allowed = SendFromOtherProcess(socket, set, work, lock);
        EXPECT_EQ(allowed.find("errn"), std::string::npos) << allowed;
        // Zero answers left shows that the question was really put.
        EXPECT_EQ(NSModalAnswers::count(), 0u);
        EXPECT_EQ(tn::test::Cli(window.GetFileUser().GetFile().GetPath(), sql, true), "1");

        // Allowed, the program opens a file another process names.
        std::filesystem::copy_file(TN_PRIMARY_FILE, dir / "Other file.tnp12");
        TNAppSession& session = *dynamic_cast<CTNNovaApp*>(gCMacApp)->GetSession();
        const size_t files = session.GetFileUserCount();
        // A file URL is data of its own type: written as its bytes.
        std::string url;
        // Each byte becomes two hex digits, 'f' giving 66. The unsigned type matters: a signed
        // 0xC3 would print as FFFFFFC3 and be cut to FF.
        for (unsigned char c : "file://" + dir.path().string() + "/Other%20file.tnp12") {
            char hex[3];
            std::snprintf(hex, sizeof hex, "%02X", c);
            url += hex;
        }
        const std::string opened = SendFromOtherProcess(socket,
            "aevt\\odoc{'----':['furl'($" + url + "$)], pACT:[\"Admin\"], pPAS:[\"\"]}", work, lock);
        EXPECT_EQ(opened, "'aevt'\\'ansr'{}\n");
        EXPECT_EQ(session.GetFileUserCount(), files + 1);
        RemoteEventGate::SetConsent(sender, RemoteEventGate::Consent::kNotAsked);
        listener.Stop();
    });
}
