/*
 * Starts the PostScript-to-PDF service as a process of its own and talks to it over a Unix socket,
 * through Client for proper messages and RawPeer for hand-built frames. Tests built on
 * PsBridgeTest share one running service, so nothing they send may stop it. Tests that stop the
 * service, open up its socket or set its limits start their own. After a refused or failed
 * request, many tests convert kHello to show that the service still works.
 */
#include "ServiceProcess.h"
#include "TempDir.h"
#include "WireFrame.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <filesystem>
#include <glob.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace psbridge::test;

namespace {

const char* const kHello = "%!PS\n/Helvetica findfont 24 scalefont setfont\n"
                           "72 700 moveto (Hello from PsBridge) show showpage\n";
// Would print up to 200 characters of the file on the page, so if the read were allowed, the
// contents would end up in the PDF.
const char* const kReadsPasswd = "%!PS\n/Helvetica findfont 12 scalefont setfont 72 700 moveto\n"
                                 "(/etc/passwd) (r) file 200 string readstring pop show showpage\n";
// Each round pushes a number and pops it again, so the stack never fills up and only a time limit
// ends the program.
const char* const kEndlessLoop = "%!PS\n{ 1 pop } loop\n";

// Ghostscript's own PostScript programs, as its Debian package ships them.
std::filesystem::path GhostscriptFile(const std::string& name)
{
    // The folder between ghostscript and lib differs between installations, hence the pattern. The
    // first match is taken, and with no match the path stays empty, which callers can test for.
    std::filesystem::path found;
    glob_t matches {};
    std::string pattern = "/usr/share/ghostscript/*/lib/" + name;
    if (glob(pattern.c_str(), 0, nullptr, &matches) == 0 && matches.gl_pathc > 0)
        found = matches.gl_pathv[0];
    globfree(&matches);
    return found;
}

class FolderUnderTmp {
public:
    FolderUnderTmp()
    {
        // mkdtemp writes the final name into the string it is given, so it needs a writable
        // buffer. If it fails, m_path stays empty and the destructor removes nothing.
        std::string pattern = "/tmp/psbridge-test-XXXXXX";
        if (mkdtemp(pattern.data()))
            m_path = pattern;
    }
    ~FolderUnderTmp()
    {
        // With an error code remove_all reports failure without throwing, which matters in a
        // destructor.
        std::error_code ec;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ec);
    }
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

bool IsError(xpc_object_t object)
{
    return xpc_get_type(object) == XPC_TYPE_ERROR;
}

// A failed conversion is still a proper dictionary reply with a non-empty "error" and no
// "PDFData"; an XPC error object would mean trouble with the connection instead. The ASSERTs leave
// only this helper, so the calling test runs on after a failure.
void ExpectFailedConversion(xpc_object_t reply)
{
    ASSERT_EQ(xpc_get_type(reply), XPC_TYPE_DICTIONARY);
    EXPECT_EQ(xpc_dictionary_get_value(reply, "PDFData"), nullptr);
    const char* error = xpc_dictionary_get_string(reply, "error");
    ASSERT_NE(error, nullptr);
    EXPECT_STRNE(error, "");
}

// Checks a PDF with the outside tools; returns pdftotext's text.
std::string CheckPDF(const std::string& pdf, const std::filesystem::path& file, int pages)
{
    {
        // The inner block closes the file, so the whole PDF is on disk before the tools open it.
        std::ofstream out(file, std::ios::binary);
        out << pdf;
    }
    std::string info, text, check;
    EXPECT_EQ(RunProgram({ "pdfinfo", file.string() }, &info), 0) << info;
    size_t at = info.find("Pages:");
    EXPECT_NE(at, std::string::npos) << info;
    if (at != std::string::npos) {
        // Skips the 6 characters of "Pages:"; atoi passes over the spaces before the number.
        EXPECT_EQ(std::atoi(info.c_str() + at + 6), pages) << info;
    }
    EXPECT_EQ(RunProgram({ "qpdf", "--check", file.string() }, &check), 0) << check;
    EXPECT_EQ(RunProgram({ "pdftotext", "-layout", file.string(), "-" }, &text), 0) << text;
    return text;
}

// The service is started once per test suite, not per test. The example suite derives from this
// class and so runs its own set-up and tear-down over the same two static pointers, which works
// because suites run one after the other.
class PsBridgeTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_folder = new tn::test::TempDir;
        // The socket lies inside the folder, so the folder is made first and deleted last.
        s_service = new ServiceProcess(s_folder->path() / "psbridge.sock");
    }
    static void TearDownTestSuite()
    {
        delete s_service;
        delete s_folder;
    }
    static std::string socket() { return s_service->socket().string(); }

    tn::test::TempDir m_files;

private:
    static tn::test::TempDir* s_folder;
    static ServiceProcess* s_service;
};

tn::test::TempDir* PsBridgeTest::s_folder = nullptr;
ServiceProcess* PsBridgeTest::s_service = nullptr;

struct ExampleCase {
    const char* file;
    int pages;
    const char* text; // expected in the PDF's text, or empty
};

// Googletest finds this overload and prints the file name for a failing case, where it would
// otherwise dump the struct's bytes.
void PrintTo(const ExampleCase& c, std::ostream* os)
{
    *os << c.file;
}

class PsBridgeExampleTest : public PsBridgeTest, public ::testing::WithParamInterface<ExampleCase> { };

TEST_P(PsBridgeExampleTest, ConvertsGhostscriptProgramToValidPDF)
{
    const ExampleCase& c = GetParam();
    auto source = GhostscriptFile(c.file);
    ASSERT_FALSE(source.empty()) << c.file << " not found; scripts/setup installs ghostscript";

    Client client(socket());
    auto reply = client.Convert(ReadFile(source));
    ASSERT_EQ(xpc_get_type(reply.get()), XPC_TYPE_DICTIONARY);
    EXPECT_EQ(xpc_dictionary_get_value(reply.get(), "error"), nullptr);
    std::string pdf = ReplyPDF(reply.get());
    ASSERT_EQ(pdf.substr(0, 5), "%PDF-");
    std::string text = CheckPDF(pdf, m_files / "out.pdf", c.pages);
    EXPECT_NE(text.find(c.text), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(GhostscriptExamples, PsBridgeExampleTest,
    ::testing::Values(ExampleCase { "align.ps", 1, "distance in inches" }, ExampleCase { "lines.ps", 11, "" },
        ExampleCase { "image-qa.ps", 6, "Image Type 1" }),
    [](const auto& info) {
        // Test names may not contain dots or dashes, so the name is cut at the first of them:
        // "image-qa.ps" becomes "image". Two files that share that first part would clash.
        std::string name = info.param.file;
        return name.substr(0, name.find_first_of(".-"));
    });

TEST_F(PsBridgeTest, SocketIsPrivateToTheUser)
{
    struct stat st;
    ASSERT_EQ(lstat(socket().c_str(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_uid, geteuid());
}

TEST_F(PsBridgeTest, OwnTextSurvivesTheRoundTrip)
{
    Client client(socket());
    auto reply = client.Convert(kHello);
    std::string text = CheckPDF(ReplyPDF(reply.get()), m_files / "hello.pdf", 1);
    EXPECT_NE(text.find("Hello from PsBridge"), std::string::npos) << text;
}

TEST_F(PsBridgeTest, FailedConversionsAreAnsweredAsFailed)
{
    Client client(socket());
    // The programs fail in different ways: a refused file read, nothing to convert, and broken
    // syntax. All go over one connection, which has to outlast them.
    for (const std::string& postscript : { std::string(kReadsPasswd), std::string(), std::string("garbage (((") }) {
        SCOPED_TRACE(postscript);
        ExpectFailedConversion(client.Convert(postscript).get());
    }
    // A request without "PSData" at all.
    XPCPtr request(xpc_dictionary_create(nullptr, nullptr, 0));
    xpc_dictionary_set_string(request.get(), "msg", "convert");
    ExpectFailedConversion(client.Send(request.get()).get());
    // And the connection still serves.
    EXPECT_EQ(ReplyPDF(client.Convert(kHello).get()).substr(0, 5), "%PDF-");
}

TEST_F(PsBridgeTest, ReplyNeverLeaksAFileReadUnderSafer)
{
    Client client(socket());
    auto reply = client.Convert(kReadsPasswd);
    ExpectFailedConversion(reply.get());
    EXPECT_EQ(ReplyPDF(reply.get()), "");
}

TEST_F(PsBridgeTest, OtherCommandsAndMessagesWithoutCommandAreNeverAnswered)
{
    // The handlers capture these counters by reference and may be called as late as the closing of
    // the connection, so the counters are declared outside the client's block.
    std::atomic<int> answers { 0 };
    std::atomic<int> errors { 0 };
    auto handler = [&](xpc_object_t reply) { (IsError(reply) ? errors : answers)++; };
    {
        Client client(socket());
        XPCPtr other(xpc_dictionary_create(nullptr, nullptr, 0));
        xpc_dictionary_set_string(other.get(), "msg", "print");
        XPCPtr noCommand(xpc_dictionary_create(nullptr, nullptr, 0));
        // Carries a valid program but no "msg", so data alone must not start a conversion.
        xpc_dictionary_set_data(noCommand.get(), "PSData", kHello, std::strlen(kHello));
        xpc_connection_send_message_with_reply(client.connection(), other.get(), nullptr, handler);
        xpc_connection_send_message_with_reply(client.connection(), noCommand.get(), nullptr, handler);

        // A connection's messages are served in order: once this answer is
        // in, the two before it have been passed over.
        EXPECT_EQ(ReplyPDF(client.Convert(kHello).get()).substr(0, 5), "%PDF-");
        EXPECT_EQ(answers, 0);
        EXPECT_EQ(errors, 0);
    }
    // Closing the connection tells the waiting handlers.
    EXPECT_EQ(answers, 0);
    // Read straight after the block ends, without waiting, so both handlers must have been called
    // by the time the Client is destroyed.
    EXPECT_EQ(errors, 2);
}

TEST_F(PsBridgeTest, TwoClientsConvertAtOnce)
{
    std::string program = ReadFile(GhostscriptFile("align.ps"));
    Client first(socket()), second(socket());
    // Each thread writes its own element, and both are joined before the results are read, so no
    // lock is needed. The two programs differ so that swapped replies would show.
    std::string pdfs[2];
    std::thread a([&] { pdfs[0] = ReplyPDF(first.Convert(program).get()); });
    std::thread b([&] { pdfs[1] = ReplyPDF(second.Convert(kHello).get()); });
    a.join();
    b.join();
    EXPECT_NE(CheckPDF(pdfs[0], m_files / "a.pdf", 1).find("distance in inches"), std::string::npos);
    EXPECT_NE(CheckPDF(pdfs[1], m_files / "b.pdf", 1).find("Hello from PsBridge"), std::string::npos);
}

TEST_F(PsBridgeTest, DamagedFramesCloseTheirConnectionOnly)
{
    const std::string convert = "convert";
    // Each frame has one fault. Frame takes the message number first and then entries of kind, key
    // and value, where kind 1 is a string and 2 is data. WithLength replaces the stated length;
    // for the trailing "zz" it is raised to cover them, or they would count as the start of a next
    // frame. The string with a NUL is given its size of 8, since it would otherwise end at "conv".
    const std::vector<std::pair<const char*, std::string>> cases {
        { "bad magic", "XPC2" + Frame(1, 1, { { 1, "msg", convert } }).substr(4) },
        { "length over the cap", WithLength(Frame(1, 1, { { 1, "msg", convert } }), 0x7fffffff) },
        { "length under the fixed part", WithLength(Frame(1, 1, {}), 4) + std::string(4, '\0') },
        { "entry past the end", WithLength(Frame(1, 1, { { 1, "msg", convert } }), 30) + std::string(10, 'x') },
        { "bytes after the entries", WithLength(Frame(1, 1, {}) + "zz", 26) },
        { "unknown entry kind", Frame(1, 1, { { 9, "msg", convert } }) },
        { "empty key", Frame(1, 1, { { 1, "", convert } }) },
        { "NUL in a string", Frame(1, 1, { { 1, "msg", std::string("conv\0ert", 8) } }) },
        { "duplicate key", Frame(1, 1, { { 1, "msg", convert }, { 1, "msg", convert } }) },
        { "message number 0", Frame(0, 1, { { 1, "msg", convert } }) },
    };
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        // The service closes the connection on a bad frame, so every case needs a new one.
        RawPeer peer(socket());
        ASSERT_TRUE(peer.connected());
        peer.Write(bytes);
        std::string answer;
        // The close must come without a single byte of reply.
        EXPECT_TRUE(peer.ReadUntilClosed(answer));
        EXPECT_EQ(answer, "");
    }
    // A well-formed frame on a raw socket is answered, and the service lives on.
    RawPeer peer(socket());
    ASSERT_TRUE(peer.Write(Frame(1, 1, { { 1, "msg", convert }, { 2, "PSData", kHello } })));
    Client client(socket());
    EXPECT_EQ(ReplyPDF(client.Convert(kHello).get()).substr(0, 5), "%PDF-");
}

TEST_F(PsBridgeTest, MessageOverTheFrameCapIsNotSent)
{
    Client client(socket());
    // The program alone is as large as the cap, so the command and the framing push the message
    // over it. The sender gets an error object, and the same connection must still carry the next
    // message.
    EXPECT_TRUE(IsError(client.Convert(std::string(XPC_MAX_FRAME_BYTES, '%')).get()));
    EXPECT_EQ(ReplyPDF(client.Convert(kHello).get()).substr(0, 5), "%PDF-");
}

TEST(PsBridgeServiceTest, ConnectionFromAnotherUserIsRefused)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to run a client as another user";
    passwd* nobody = getpwnam("nobody");
    ASSERT_NE(nobody, nullptr);

    // A folder under /tmp itself, whatever TMPDIR says, so that the other
    // user can reach it; with the socket opened up too, only the service's
    // own check of its peer stands in the way.
    FolderUnderTmp folder;
    ASSERT_FALSE(folder.path().empty());
    // mkdtemp makes the folder 0700. With 0711 others can pass through to a name they know but
    // cannot list the folder.
    ASSERT_EQ(chmod(folder.path().c_str(), 0711), 0);
    ServiceProcess service(folder.path() / "s.sock");
    // On Linux, connecting to a Unix socket needs write permission on it.
    ASSERT_EQ(chmod(service.socket().c_str(), 0666), 0);
    std::string frame = Frame(1, 1, { { 1, "msg", "convert" }, { 2, "PSData", kHello } });

    pid_t child = fork();
    ASSERT_GE(child, 0);
    // Groups and group id are given up before the user id, because after setuid the process no
    // longer has the right to change them. The connection is opened only after that, so the
    // service sees the other user as its peer. The child leaves through _exit on every path; a
    // normal return would run the destructors of its copies of service and folder and carry on
    // with the remaining tests.
    if (child == 0) {
        // Exit codes: 0 refused, 1 could not become nobody, 2 not reached, 3 answered.
        if (setgroups(0, nullptr) != 0 || setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0)
            _exit(1);
        RawPeer peer(service.socket().string());
        if (!peer.connected())
            _exit(2);
        peer.Write(frame);
        std::string answer;
        _exit(peer.ReadUntilClosed(answer) && answer.empty() ? 0 : 3);
    }
    int status = -1;
    waitpid(child, &status, 0);
    // The exit code means something only if the child ended by itself and not by a signal.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

    // The owner is still served.
    Client client(service.socket().string());
    EXPECT_EQ(ReplyPDF(client.Convert(kHello).get()).substr(0, 5), "%PDF-");
}

TEST(PsBridgeServiceTest, StopsOnRequestAndRemovesItsSocket)
{
    tn::test::TempDir folder;
    ServiceProcess service(folder / "s.sock");
    ASSERT_TRUE(std::filesystem::exists(service.socket()));
    {
        // An open connection does not hold the service up.
        Client client(service.socket().string());
        EXPECT_EQ(ReplyPDF(client.Convert(kHello).get()).substr(0, 5), "%PDF-");
        // Stop is called while the client is still in scope, so its connection is open at that
        // moment. It returns a wait status, which is why the exit code is taken out with the
        // macros.
        int status = service.Stop();
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    EXPECT_FALSE(std::filesystem::exists(service.socket()));
}

TEST(PsBridgeServiceTest, ClientOfAMissingServiceGetsAnError)
{
    tn::test::TempDir folder;
    // Making a Client for a path where nothing listens reports nothing here; the failure arrives
    // as the reply to the first message.
    Client client((folder / "nobody-listens.sock").string());
    auto reply = client.Convert(kHello);
    EXPECT_TRUE(IsError(reply.get()));
}

struct LimitCase {
    const char* name;
    std::vector<std::string> options;
};

void PrintTo(const LimitCase& c, std::ostream* os)
{
    *os << c.name;
}

// Does not build on PsBridgeTest, since each case needs a service started with its own options.
class PsBridgeLimitTest : public ::testing::TestWithParam<LimitCase> { };

TEST_P(PsBridgeLimitTest, EndlessLoopIsStoppedAndTheConnectionStaysUsable)
{
    tn::test::TempDir folder;
    ServiceProcess service(folder / "s.sock", GetParam().options);
    Client client(service.socket().string());
    ExpectFailedConversion(client.Convert(kEndlessLoop).get());
    // Runs under the same options as the loop, so it has to finish within the one second itself.
    // It also shows that the limit holds for each conversion: time used up by the loop must not
    // count against this one.
    auto reply = client.Convert(kHello);
    EXPECT_EQ(ReplyPDF(reply.get()).substr(0, 5), "%PDF-");
}

// In each case one limit is 1 second and the other 60, so the named limit is the one that is
// reached first.
INSTANTIATE_TEST_SUITE_P(Limits, PsBridgeLimitTest,
    ::testing::Values(LimitCase { "CpuTime", { "--cpu-seconds", "1", "--wall-seconds", "60" } },
        LimitCase { "WallTime", { "--cpu-seconds", "60", "--wall-seconds", "1" } }),
    [](const auto& info) { return std::string(info.param.name); });

}
