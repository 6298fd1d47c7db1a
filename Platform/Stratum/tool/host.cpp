// stratum-host: hosts engine files on a database server, and back.
//   stratum-host [options] upload LOCAL.tnp12 NAME
//   stratum-host [options] login NAME
//   stratum-host [options] download NAME LOCAL.tnp12
//   stratum-host [options] list
//   stratum-host [--account NAME] password LOCAL.tnp12
// Options: --host H, --port P, --sslmode M, --root-cert FILE, --admin ROLE
// (upload, login), --account NAME. Passwords are read without echo from
// the terminal, or one a line from standard input: the administrator's
// first (upload and login), then the account's; for password, the
// account's password and then its new one. A hosted file opens only with
// an account that has a password: password gives one to an account of a
// local file before its upload.

#include "Stratum/DBFile.h"
#include "Stratum/DBHostTransfer.h"
#include "Stratum/DBSession.h"
#include "Stratum/DBUserAccountCatalog.h"

#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

using namespace Vireo;

namespace {

std::string ReadSecret(const char* prompt)
{
    std::string line;
    if (!isatty(STDIN_FILENO)) {
        std::getline(std::cin, line);
        return line;
    }
    std::fprintf(stderr, "%s", prompt);
    termios old {};
    tcgetattr(STDIN_FILENO, &old);
    termios quiet = old;
    quiet.c_lflag &= ~tcflag_t(ECHO);
    tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    std::getline(std::cin, line);
    tcsetattr(STDIN_FILENO, TCSANOW, &old);
    std::fprintf(stderr, "\n");
    return line;
}

unistring Secret(const char* prompt)
{
    std::string s = ReadSecret(prompt);
    unistring out = unistring::FromUTF8(s);
    std::fill(s.begin(), s.end(), '\0');
    return out;
}

int Usage(const char* self)
{
    std::fprintf(stderr,
        "usage: %s [--host H] [--port P] [--sslmode M] [--root-cert FILE] [--admin ROLE] [--account NAME]\n"
        "       upload LOCAL.tnp12 NAME | login NAME | download NAME LOCAL.tnp12 | list | password LOCAL.tnp12\n",
        self);
    return 2;
}

int Fail(const DBError& e)
{
    DBFileError info;
    std::string text = DBFileError::Retrieve(e, info) ? info.text.ToUTF8() : std::string();
    std::fprintf(stderr, "stratum-host: error %d%s%s\n", e.Code(), text.empty() ? "" : ": ", text.c_str());
    return 1;
}

}

int main(int argc, char** argv)
{
    DBHostAddress host;
    host.host = "localhost";
    std::string admin = "postgres", account = "Admin";
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : std::string(); };
        if (a == "--host")
            host.host = value();
        else if (a == "--port")
            host.port = uint16_t(std::atoi(value().c_str()));
        else if (a == "--sslmode")
            host.sslMode = value();
        else if (a == "--root-cert")
            host.rootCertificate = value();
        else if (a == "--admin")
            admin = value();
        else if (a == "--account")
            account = value();
        else if (a.starts_with("--"))
            return Usage(argv[0]);
        else
            args.push_back(a);
    }
    if (args.empty())
        return Usage(argv[0]);
    const std::string& command = args[0];
    if (command == "upload" && args.size() == 3) {
        DBAuthenticationInfo administrator(unistring::FromUTF8(admin), Secret("Server administrator's password: "));
        DBAuthenticationInfo login(unistring::FromUTF8(account), Secret("Account password: "));
        if (DBError e = DBHostTransfer::Upload(args[1], host, administrator, args[2], login))
            return Fail(e);
        return 0;
    }
    if (command == "login" && args.size() == 2) {
        DBAuthenticationInfo administrator(unistring::FromUTF8(admin), Secret("Server administrator's password: "));
        DBAuthenticationInfo login(unistring::FromUTF8(account), Secret("Account password: "));
        if (DBError e = DBHostTransfer::SetLogin(host, administrator, args[1], login))
            return Fail(e);
        return 0;
    }
    if (command == "download" && args.size() == 3) {
        DBAuthenticationInfo login(unistring::FromUTF8(account), Secret("Account password: "));
        if (DBError e = DBHostTransfer::Download(host, args[1], login, args[2]))
            return Fail(e);
        return 0;
    }
    if (command == "list" && args.size() == 1) {
        DBAuthenticationInfo login(unistring::FromUTF8(account), Secret("Password: "));
        DBSession session;
        std::vector<unistring> files;
        if (DBError e = session.GetRemoteFileList(host, login, files))
            return Fail(e);
        for (const auto& f : files)
            std::printf("%s\n", f.ToUTF8().c_str());
        return 0;
    }
    if (command == "password" && args.size() == 2) {
        DBAuthenticationInfo login(unistring::FromUTF8(account), Secret("Account password: "));
        unistring fresh = Secret("New password: ");
        RefCountedObjPtr<DBFile> file;
        if (DBError e = DBFile::Open(args[1], HBFile::kReadWrite, file))
            return Fail(e);
        DBUserAccountCatalog accounts(*file);
        HBAbstractKey set;
        unistring name = login.GetAccountName();
        // A password that must be changed is changed here.
        if (DBError e = accounts.LoginValid(login, set, &name); e && e.Code() != DBErr::kPasswordMustChange)
            return Fail(e);
        if (fresh.empty() || name == DBUserAccount::sGuestAccountName)
            return Fail(DBFileError::Make(208, DBFileError(208, unistring::FromUTF8(args[1]), u"no new password given")));
        if (DBError e = accounts.SetPassword(name, fresh))
            return Fail(e);
        return 0;
    }
    return Usage(argv[0]);
}
