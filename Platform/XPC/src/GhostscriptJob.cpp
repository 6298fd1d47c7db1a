/*
 * Runs Ghostscript as a child process that turns PostScript from memory into a PDF, or into a PNG
 * of the first page when m_output is kEPSImage. Run makes a private folder with the output file in
 * it, forks a child held to resource limits, feeds it through a pipe while draining its messages,
 * reaps it, and reads the result back through the descriptor opened before the fork. One deadline
 * covers both feeding and reaping. Descriptors and folder belong to small owner classes, so early
 * returns clean them up.
 */
#include "XPC/GhostscriptJob.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

class UniqueFD {
public:
    UniqueFD() = default;
    explicit UniqueFD(int fd) : m_fd(fd) {}
    ~UniqueFD() { reset(); }
    UniqueFD(const UniqueFD&) = delete;
    UniqueFD& operator=(const UniqueFD&) = delete;
    int get() const { return m_fd; }
    // Leaves -1 behind by default, so a later reset or the destructor closes nothing twice.
    void reset(int fd = -1)
    {
        if (m_fd >= 0)
            close(m_fd);
        m_fd = fd;
    }

private:
    int m_fd = -1;
};

// A folder only this user can enter, removed with what Ghostscript left.
class PrivateFolder {
public:
    PrivateFolder()
    {
        const char* base = std::getenv("TMPDIR");
        // '%' would make Ghostscript read the output name as a pattern.
        std::string root = base && base[0] == '/' && !std::strchr(base, '%') ? base : "/tmp";
        // mkdtemp fills in the X's in place and makes the folder with mode 0700. If it fails,
        // m_path stays empty, which Run tests and the destructor takes as nothing to remove.
        std::string pattern = root + "/psbridge-XXXXXX";
        if (mkdtemp(pattern.data()))
            m_path = pattern;
    }
    ~PrivateFolder()
    {
        std::error_code ec;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ec);
    }
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

// Sets the soft and the hard limit alike, so an unprivileged child cannot raise it again.
void Limit(int resource, rlim_t value)
{
    rlimit limit { value, value };
    setrlimit(resource, &limit);
}

// Puts the cause in words for the caller. The timeout is tested first because the SIGKILL that
// follows it would otherwise read as the CPU-time limit. A failed execve shows up as status 127.
std::string Describe(int status, bool timedOut)
{
    if (timedOut)
        return "Ghostscript passed its wall-time limit";
    if (WIFSIGNALED(status)) {
        int signal = WTERMSIG(status);
        if (signal == SIGXCPU || signal == SIGKILL)
            return "Ghostscript passed its CPU-time limit";
        if (signal == SIGXFSZ)
            return "Ghostscript passed its output-size limit";
        return "Ghostscript ended on signal " + std::to_string(signal);
    }
    return "Ghostscript ended with status " + std::to_string(WEXITSTATUS(status));
}

}

bool GhostscriptJob::Run(const uint8_t* postscript, size_t length, std::vector<uint8_t>& pdf, std::string& why)
{
    if (length == 0) {
        why = "no PostScript data";
        return false;
    }
    // Declared before the descriptors, so it is destroyed after them.
    PrivateFolder folder;
    if (folder.path().empty()) {
        why = std::string("cannot make a private folder: ") + std::strerror(errno);
        return false;
    }
    const bool image = m_output == kEPSImage;
    std::string outputPath = folder.path() + (image ? "/out.png" : "/out.pdf");
    // This descriptor keeps naming the file made here, whatever happens to the path later.
    UniqueFD output(open(outputPath.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    int toChild[2], fromChild[2];
    if (output.get() < 0 || pipe2(toChild, O_CLOEXEC) != 0) {
        why = std::string("cannot prepare the output: ") + std::strerror(errno);
        return false;
    }
    // Owned before the second pipe2, whose failure would otherwise leak both ends.
    UniqueFD childIn(toChild[0]), input(toChild[1]);
    if (pipe2(fromChild, O_CLOEXEC) != 0) {
        why = std::string("cannot prepare the output: ") + std::strerror(errno);
        return false;
    }
    UniqueFD messages(fromChild[0]), childOut(fromChild[1]);

    // Everything the child needs is made before the fork: after it, in a
    // threaded process, only async-signal-safe calls are allowed.
    std::string outputArg = "-sOutputFile=" + outputPath;
    // These arrays only point into m_limits and outputArg, which must stay unchanged until the
    // fork. The lone "-" makes Ghostscript read its standard input.
    const char* pdfArgs[] = { m_limits.ghostscript.c_str(), "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE",
        "-sDEVICE=pdfwrite", outputArg.c_str(), "-", nullptr };
    const char* imageArgs[] = { m_limits.ghostscript.c_str(), "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE",
        "-sDEVICE=png16m", "-dEPSCrop", "-r72", "-dFirstPage=1", "-dLastPage=1", outputArg.c_str(), "-", nullptr };
    const char* const* argv = image ? imageArgs : pdfArgs;
    std::string tmpdir = "TMPDIR=" + folder.path();
    const char* envp[] = { tmpdir.c_str(), "PATH=/usr/bin:/bin", "LC_ALL=C", nullptr };
    rlim_t cpu = m_limits.cpuSeconds ? m_limits.cpuSeconds : 1;
    rlim_t memory = m_limits.memoryBytes;
    rlim_t fileSize = m_limits.outputBytes;

    pid_t pid = fork();
    if (pid < 0) {
        why = std::string("cannot start Ghostscript: ") + std::strerror(errno);
        return false;
    }
    if (pid == 0) {
        setpgid(0, 0);
        dup2(childIn.get(), STDIN_FILENO);
        dup2(childOut.get(), STDOUT_FILENO);
        dup2(childOut.get(), STDERR_FILENO);
        // Closes everything above the three standard descriptors, including those opened elsewhere
        // in the process without close-on-exec.
        close_range(3, ~0U, 0);
        // The signal mask and ignored signals survive execve, so both are put back to their
        // defaults here.
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        signal(SIGPIPE, SIG_DFL);
        // Soft CPU limit sends SIGXCPU, the hard one a second later SIGKILL.
        rlimit cpuLimit { cpu, cpu + 1 };
        setrlimit(RLIMIT_CPU, &cpuLimit);
        Limit(RLIMIT_AS, memory);
        Limit(RLIMIT_FSIZE, fileSize);
        Limit(RLIMIT_CORE, 0);
        execve(argv[0], const_cast<char* const*>(argv), const_cast<char* const*>(envp));
        _exit(127);
    }
    // Parent and child both set the group, so it exists whichever of them runs first.
    setpgid(pid, pid);
    // With these copies open, the parent would never see end of file on messages, nor EPIPE on
    // input once the child is gone.
    childIn.reset();
    childOut.reset();
    // A full pipe must not block the parent: the child may itself be stuck writing messages that
    // only this loop drains.
    fcntl(input.get(), F_SETFL, O_NONBLOCK);

    // Feed the input and drain the messages (they are not kept: the output
    // of an untrusted program) until the child closes its end or time runs out.
    auto deadline = Clock::now() + std::chrono::seconds(m_limits.wallSeconds ? m_limits.wallSeconds : 1);
    size_t written = 0;
    bool timedOut = false;
    char sink[4096];
    while (messages.get() >= 0) {
        // Counted in whole milliseconds: 0.9 ms left becomes 0 and ends the loop, instead of
        // polling with a zero timeout.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            timedOut = true;
            break;
        }
        pollfd waits[2] = { { messages.get(), POLLIN, 0 }, { input.get(), POLLOUT, 0 } };
        int n = poll(waits, input.get() >= 0 ? 2 : 1, int(left));
        if (n < 0 && errno != EINTR)
            break;
        if (n <= 0)
            continue;
        // A hang-up arrives here too; once the pipe is empty, read returns 0 and the loop ends.
        if (waits[0].revents) {
            ssize_t got = read(messages.get(), sink, sizeof sink);
            if (got == 0 || (got < 0 && errno != EINTR && errno != EAGAIN))
                messages.reset();
        }
        if (input.get() >= 0 && waits[1].revents) {
            ssize_t put = write(input.get(), postscript + written, length - written);
            if (put > 0)
                written += size_t(put);
            // EPIPE: the program stopped reading before the end; that is its business.
            if (written == length || (put < 0 && errno != EAGAIN && errno != EINTR))
                input.reset();
        }
    }
    input.reset();

    auto killGroup = [pid] {
        // The group kill also reaches processes Ghostscript started; the second covers a group
        // that was never formed. The child is not reaped yet, so its pid cannot have been reused.
        kill(-pid, SIGKILL);
        kill(pid, SIGKILL);
    };
    if (timedOut)
        killGroup();
    int status = 0;
    // The child may close its output and still run on, so it is checked about every 5 ms until the
    // deadline. After a kill the wait can block, since SIGKILL cannot be caught or ignored.
    for (;;) {
        pid_t done = waitpid(pid, &status, timedOut ? 0 : WNOHANG);
        if (done == pid)
            break;
        if (done < 0 && errno != EINTR) {
            why = "lost Ghostscript's process";
            return false;
        }
        if (done != 0)
            continue;
        if (Clock::now() >= deadline) {
            timedOut = true;
            killGroup();
        } else {
            usleep(5000);
        }
    }
    if (timedOut || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        why = Describe(status, timedOut);
        return false;
    }

    struct stat st;
    // At least 8 bytes, so that the signature comparison below stays inside the buffer.
    if (fstat(output.get(), &st) != 0 || st.st_size < 8 || size_t(st.st_size) > m_limits.outputBytes) {
        why = image ? "Ghostscript wrote no usable image" : "Ghostscript wrote no usable PDF";
        return false;
    }
    // From here a failure can leave pdf resized or partly filled; its content counts only when Run
    // returns true.
    pdf.resize(size_t(st.st_size));
    size_t got = 0;
    while (got < pdf.size()) {
        ssize_t n = pread(output.get(), pdf.data() + got, pdf.size() - got, off_t(got));
        if (n <= 0) {
            why = "cannot read Ghostscript's output";
            return false;
        }
        got += size_t(n);
    }
    static const uint8_t kPNG[8] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n' };
    if (image ? std::memcmp(pdf.data(), kPNG, 8) != 0 : std::memcmp(pdf.data(), "%PDF-", 5) != 0) {
        why = image ? "Ghostscript wrote no image" : "Ghostscript wrote no PDF";
        return false;
    }
    return true;
}
