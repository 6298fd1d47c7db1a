#pragma once

#include "XPC/xpc.h"

#include <filesystem>
#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

namespace psbridge::test {

struct ReleaseXPC {
    void operator()(xpc_object_t object) const { xpc_release(object); }
};
using XPCPtr = std::unique_ptr<xpc_object, ReleaseXPC>;

// The PsBridge program, started as a child on a socket of its own.
class ServiceProcess {
public:
    ServiceProcess(std::filesystem::path socket, std::vector<std::string> options = {});
    ~ServiceProcess();
    ServiceProcess(const ServiceProcess&) = delete;
    ServiceProcess& operator=(const ServiceProcess&) = delete;

    const std::filesystem::path& socket() const { return m_socket; }
    // Sends SIGTERM and returns the wait status.
    int Stop();

private:
    std::filesystem::path m_socket;
    pid_t m_pid = -1;
};

// A client connection that closes itself and waits for its end.
class Client {
public:
    explicit Client(const std::string& service);
    ~Client();
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    xpc_connection_t connection() const { return m_connection; }
    XPCPtr Send(xpc_object_t message);
    XPCPtr Convert(const std::string& postscript);

private:
    struct Ended;
    xpc_connection_t m_connection;
    std::shared_ptr<Ended> m_ended;
};

XPCPtr ConvertRequest(const std::string& postscript);
std::string ReplyPDF(xpc_object_t reply);

std::string ReadFile(const std::filesystem::path& path);

// Runs a program (no shell) and returns its exit status and output.
int RunProgram(const std::vector<std::string>& argv, std::string* output = nullptr);

}
