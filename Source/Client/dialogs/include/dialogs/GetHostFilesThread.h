#pragma once

#include "Plinth/Mutex.h"
#include "Plinth/unistring.h"
#include "Plinth/unistringSecure.h"
#include "Stratum/DBError.h"
#include "Stratum/HostInfo.h"

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

// Lists one host's files on a thread of its own. Questions (a certificate
// that did not verify, a login) are posted in the requests and answered
// by the open-remote dialog's timer on the main thread: the worker fills a
// request and then sets pending (release); the timer reads it after seeing
// pending (acquire), writes the answer and clears pending.
class GetHostFilesThread {
public:
    struct SrvLogonDlgRequest {
        std::atomic<bool> pending { false };
        bool accepted = false;
        bool guest = false;
        Vireo::unistring accountName;
        Vireo::unistringSecure password;
        int attempt = 0;
        int connectionType = 0;
    };
    struct SrvSSLVerifyRequest {
        std::atomic<bool> pending { false };
        // 2 while asked, 1 when the user takes the certificate.
        int answer = 2;
        bool remember = false;
        Vireo::DBError error;
    };

    GetHostFilesThread(const Vireo::HostInfo& host, bool askLogin);
    ~GetHostFilesThread();
    GetHostFilesThread(const GetHostFilesThread&) = delete;
    GetHostFilesThread& operator=(const GetHostFilesThread&) = delete;

    static const char* GetName() { return "GetHostFiles"; }
    void Start();
    void Wait();
    bool IsDone();
    // The host with its listing (file names) once done.
    const Vireo::HostInfo& GetHost() const { return m_host; }
    const std::vector<Vireo::unistring>& GetResultPaths() const { return m_paths; }
    SrvLogonDlgRequest& GetLoginRequest() { return m_login; }
    SrvSSLVerifyRequest& GetCertificateRequest() { return m_certificate; }

    // A worker no one waits for: freed now when done, else kept until a
    // later ReapReleased finds it done. ReapReleased turns down the kept
    // workers' questions (no one shows them), so they end also while the
    // dialog stays up.
    static void Release(std::unique_ptr<GetHostFilesThread> worker);
    static void ReapReleased();
    static size_t ReleasedCount();

private:
    void Main();
    void DeclineRequests();

    Vireo::HostInfo m_host;
    std::vector<Vireo::unistring> m_paths;
    Vireo::Mutex m_mutex;
    bool m_done = false;
    bool m_askLogin;
    SrvLogonDlgRequest m_login;
    SrvSSLVerifyRequest m_certificate;
    std::thread m_thread;
};

// Lists a host on the worker thread, asking through the requests while
// the open-remote dialog is up. The host's accept-certificate flag and
// fingerprint follow the user's answer.
Vireo::DBError GetHostFiles(Vireo::HostInfo& host, bool askLogin, GetHostFilesThread::SrvSSLVerifyRequest& certificate,
    GetHostFilesThread::SrvLogonDlgRequest& login, std::vector<Vireo::unistring>& paths, bool);
