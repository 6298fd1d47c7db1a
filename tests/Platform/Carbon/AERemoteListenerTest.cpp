#include "Carbon/AERemoteListener.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The main thread of the test: work the listener hands it runs when the
// test pumps it.
class MainThread {
public:
    void Post(std::function<void()> work)
    {
        std::lock_guard hold(m_lock);
        m_work.push_back(std::move(work));
        m_ready.notify_all();
    }
    // Runs what arrives until done answers true; false after a generous limit.
    bool PumpUntil(const std::function<bool()>& done)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!done()) {
            if (std::chrono::steady_clock::now() > until)
                return false;
            std::function<void()> work;
            {
                std::unique_lock hold(m_lock);
                // What ends the wait may come from another process: look again often.
                if (!m_ready.wait_for(hold, std::chrono::milliseconds(10), [&] { return !m_work.empty(); }))
                    continue;
                work = std::move(m_work.front());
                m_work.pop_front();
            }
            work();
        }
        return true;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_ready;
    std::deque<std::function<void()>> m_work;
};

// A program run as another process: its output, once it ended.
struct Child {
    pid_t pid = -1;
    FILE* out = nullptr;
};

Child StartSender(const std::string& socket, const std::string& event)
{
    int ends[2];
    EXPECT_EQ(pipe(ends), 0);
    Child child;
    child.pid = fork();
    if (child.pid == 0) {
        dup2(ends[1], 1);
        close(ends[0]);
        execl(TN_AESEND, TN_AESEND, "--socket", socket.c_str(), event.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(ends[1]);
    child.out = fdopen(ends[0], "r");
    return child;
}

// True once the child ended (its output read); the output and exit code.
bool Ended(Child& child, std::string& output, int& code)
{
    int status = 0;
    if (waitpid(child.pid, &status, WNOHANG) != child.pid)
        return false;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, child.out)) > 0;)
        output.append(buffer, n);
    fclose(child.out);
    code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return true;
}

int Connect(const std::string& path)
{
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

class ListenerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(chmod(dir.path().c_str(), 0700), 0);
        path = (dir / "events").string();
        std::string why;
        ASSERT_TRUE(listener.Start(path, [this](std::function<void()> w) { main.Post(std::move(w)); },
            [this](const AppleEvent& event, AppleEvent& reply) { return Handle(event, reply); }, 60, &why))
            << why;
    }
    OSErr Handle(const AppleEvent& event, AppleEvent& reply)
    {
        ++handled;
        int32_t pid = 0;
        AEDesc path;
        AEDesc attr;
        if (AEGetAttributeDesc(&event, AERemoteListener::keySenderPIDAttr, typeSInt32, &attr) == noErr)
            AEGetDescData(&attr, &pid, sizeof pid);
        senderPID = pid;
        senderPath.clear();
        if (AEGetAttributeDesc(&event, AERemoteListener::keySenderPathAttr, typeUTF8Text, &path) == noErr) {
            senderPath.resize(AEGetDescDataSize(&path));
            AEGetDescData(&path, senderPath.data(), senderPath.size());
        }
        AEEventClass c = 0;
        AEEventID id = 0;
        AEGetEventClassAndID(&event, &c, &id);
        if (c != FourCharCode("core") || id != FourCharCode("cnte"))
            return errAEEventNotHandled;
        const int32_t count = 3;
        return AEPutParamPtr(&reply, keyDirectObject, typeSInt32, &count, sizeof count);
    }

    tn::test::TempDir dir;
    std::string path;
    MainThread main;
    AERemoteListener listener;
    int handled = 0;
    int32_t senderPID = 0;
    std::string senderPath;
};

}

// The sender, another process, gets the reply the main thread gave, with
// its process and program in the event; an event no handler takes comes
// back with its error number. The socket is the user's alone.
TEST_F(ListenerTest, TheSenderGetsTheMainThreadsReply)
{
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    const struct {
        const char* event;
        std::string output;
        int code;
    } cases[] = {
        { "core\\cnte{kocl:'type'(crow), '----':'obj '{form:name, seld:\"Patients\", want:'type'(ctbl), from:'null'()}}",
            "'aevt'\\'ansr'{'----':3}\n", 0 },
        { "core\\setd{data:1}", "'aevt'\\'ansr'{'errn':-1708}\n", 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.event);
        Child child = StartSender(path, c.event);
        std::string output;
        int code = -1;
        ASSERT_TRUE(main.PumpUntil([&] { return Ended(child, output, code); }));
        EXPECT_EQ(output, c.output);
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(senderPID, child.pid);
        EXPECT_EQ(senderPath, std::filesystem::canonical(TN_AESEND).string());
    }
}

// A malformed or oversized frame, and a client of another user, close
// only their own connection: the next client is answered.
TEST_F(ListenerTest, ABadClientClosesOnlyItsOwnConnection)
{
    const auto closedWithoutReply = [&](const std::string& bytes) {
        const int fd = Connect(path);
        if (fd < 0)
            return false;
        send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        char c;
        // Closed with the rest unread, the connection may end in a reset.
        const bool closed = recv(fd, &c, 1, 0) <= 0;
        close(fd);
        return closed;
    };
    const std::string oversized = std::string("AEV1") + char(0x7F) + char(0xFF) + char(0xFF) + char(0xFF);
    EXPECT_TRUE(closedWithoutReply("GET / HTTP/1.0\r\n\r\n")) << "not a frame";
    EXPECT_TRUE(closedWithoutReply(oversized)) << "past the cap";
    EXPECT_TRUE(closedWithoutReply(std::string("AEV1\0\0\0\x08" "AEF1zzzz", 16))) << "an unknown type";

    // A client running as nobody gets no answer.
    if (geteuid() == 0) {
        const pid_t nobody = fork();
        if (nobody == 0) {
            if (setgid(65534) != 0 || setuid(65534) != 0)
                _exit(3);
            const int fd = Connect(path);
            if (fd < 0)
                _exit(0);
            char c;
            _exit(recv(fd, &c, 1, 0) <= 0 ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(nobody, &status, 0), nobody);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "refused";
    }

    Child child = StartSender(path, "core\\cnte{}");
    std::string output;
    int code = -1;
    ASSERT_TRUE(main.PumpUntil([&] { return Ended(child, output, code); }));
    EXPECT_EQ(output, "'aevt'\\'ansr'{'----':3}\n");
    EXPECT_EQ(handled, 1) << "only the good event reached the main thread";
}

// A main thread that never takes the event: after the time-out the sender
// gets errAETimeout, and the listener still stops.
TEST(AERemoteListener, AnUnansweredEventTimesOut)
{
    tn::test::TempDir dir;
    ASSERT_EQ(chmod(dir.path().c_str(), 0700), 0);
    const std::string path = (dir / "events").string();
    AERemoteListener listener;
    std::string why;
    ASSERT_TRUE(listener.Start(path, [](std::function<void()>) {},
        [](const AppleEvent&, AppleEvent&) { return OSErr(noErr); }, 1, &why))
        << why;
    Child child = StartSender(path, "core\\cnte{}");
    std::string output;
    int code = -1;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!Ended(child, output, code) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(output, "'aevt'\\'ansr'{'errn':-1712}\n");
    EXPECT_EQ(code, 1);
    listener.Stop();
    EXPECT_FALSE(std::filesystem::exists(path)) << "the socket goes with the listener";
}
