// Every test program runs with settings, data, cache and runtime folders of its
// own, so tests running side by side never share a preference file or a
// socket. A program a test starts inherits its parent's folders (and the
// limit on tesseract's threads below).
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace {

class PrivateHome {
public:
    PrivateHome()
    {
        // tesseract, which reads the screen in the desktop cases, runs a
        // thread on every core by default; beside other cases its threads
        // wait on each other and one read takes minutes instead of a second.
        setenv("OMP_THREAD_LIMIT", "1", 0);
        if (std::getenv("TN_TEST_PRIVATE_HOME"))
            return;
        std::string tmpl = (std::filesystem::temp_directory_path() / "tn-home-XXXXXX").string();
        if (!mkdtemp(tmpl.data()))
            return;
        m_dir = tmpl;
        m_owner = getpid();
        std::filesystem::create_directories(m_dir / "config");
        std::filesystem::create_directories(m_dir / "data");
        setenv("XDG_CONFIG_HOME", (m_dir / "config").c_str(), 1);
        setenv("XDG_DATA_HOME", (m_dir / "data").c_str(), 1);
        // Pages of interactive containers write their pictures here.
        std::filesystem::create_directories(m_dir / "cache");
        setenv("XDG_CACHE_HOME", (m_dir / "cache").c_str(), 1);
        // The program's socket for other programs' events lives here: a
        // program of one test never takes another test's files.
        const std::filesystem::path runtime = m_dir / "runtime";
        std::error_code made;
        if (std::filesystem::create_directory(runtime, made)) {
            std::filesystem::permissions(runtime, std::filesystem::perms::owner_all, made);
            setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        }
        setenv("TN_TEST_PRIVATE_HOME", m_dir.c_str(), 1);
    }

    ~PrivateHome()
    {
        if (m_dir.empty() || getpid() != m_owner)
            return;
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }

private:
    std::filesystem::path m_dir;
    pid_t m_owner = 0;
};

PrivateHome gPrivateHome;

}

// Referenced at link time so the folders are set up in every test program.
extern "C" void tn_test_private_home_anchor() {}
