#include "ServiceProcess.h"

#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <future>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sstream>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace psbridge::test {

namespace {

bool CanConnect(const std::filesystem::path& path)
{
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    bool ok = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return ok;
}

std::vector<char*> Argv(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    return argv;
}

}

ServiceProcess::ServiceProcess(std::filesystem::path socket, std::vector<std::string> options)
    : m_socket(std::move(socket))
{
    std::vector<std::string> args { PSBRIDGE_PROGRAM, "--socket", m_socket.string() };
    args.insert(args.end(), options.begin(), options.end());
    auto argv = Argv(args);
    if (posix_spawn(&m_pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        ADD_FAILURE() << "cannot start " << PSBRIDGE_PROGRAM;
        m_pid = -1;
        return;
    }
    // Readiness, not timing: the program is up once its socket answers.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!CanConnect(m_socket) && std::chrono::steady_clock::now() < deadline) {
        if (waitpid(m_pid, nullptr, WNOHANG) == m_pid) {
            ADD_FAILURE() << "PsBridge ended at start";
            m_pid = -1;
            return;
        }
        usleep(10000);
    }
}

ServiceProcess::~ServiceProcess()
{
    if (m_pid > 0) {
        EXPECT_EQ(Stop(), 0);
    }
}

int ServiceProcess::Stop()
{
    if (m_pid <= 0)
        return -1;
    kill(m_pid, SIGTERM);
    int status = -1;
    waitpid(m_pid, &status, 0);
    m_pid = -1;
    return status;
}

struct Client::Ended {
    std::promise<void> done;
};

Client::Client(const std::string& service)
    : m_connection(xpc_connection_create_mach_service(service.c_str(), nullptr, 0))
    , m_ended(std::make_shared<Ended>())
{
    auto ended = m_ended;
    xpc_connection_set_event_handler(m_connection, [ended](xpc_object_t event) {
        if (xpc_get_type(event) == XPC_TYPE_ERROR)
            ended->done.set_value();
    });
    xpc_connection_resume(m_connection);
}

Client::~Client()
{
    xpc_connection_cancel(m_connection);
    m_ended->done.get_future().wait();
    xpc_release(m_connection);
}

XPCPtr Client::Send(xpc_object_t message)
{
    return XPCPtr(xpc_connection_send_message_with_reply_sync(m_connection, message));
}

XPCPtr Client::Convert(const std::string& postscript)
{
    return Send(ConvertRequest(postscript).get());
}

XPCPtr ConvertRequest(const std::string& postscript)
{
    XPCPtr request(xpc_dictionary_create(nullptr, nullptr, 0));
    xpc_dictionary_set_string(request.get(), "msg", "convert");
    xpc_dictionary_set_data(request.get(), "PSData", postscript.data(), postscript.size());
    return request;
}

std::string ReplyPDF(xpc_object_t reply)
{
    size_t length = 0;
    const void* bytes = xpc_dictionary_get_data(reply, "PDFData", &length);
    return bytes ? std::string(static_cast<const char*>(bytes), length) : std::string();
}

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

int RunProgram(const std::vector<std::string>& args, std::string* output)
{
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
    auto argv = Argv(args);
    pid_t pid;
    int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, size_t(n));
    close(out[0]);
    if (spawned != 0)
        return -1;
    int status = -1;
    waitpid(pid, &status, 0);
    if (output)
        *output = text;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}
