#!/usr/bin/env python3
"""A mail server on loopback for the Send Mail tests.

Usage: smtp_server.py CERT KEY ACCOUNT PASSWORD OUTDIR [plain]
Takes mail only after STARTTLS and a login as ACCOUNT; with "plain" it
offers no TLS at all, takes a login over the bare connection and mail
without one (so a client that sent its password in clear would show in
the logins). Each message lands in
OUTDIR as message-N.eml beside message-N.rcpt (the envelope's recipients).
Every login attempt is noted in OUTDIR/logins (account, TLS or not, whether
it was accepted; never the password). Writes its port to OUTDIR/port once it
listens, and ends when its standard input closes."""
import os
import socket
import ssl
import sys

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword

cert, key, account, password, outdir = sys.argv[1:6]
plain = sys.argv[6:7] == ["plain"]
# The server's own complaints (a client that refused its certificate) go to its log.
sys.stderr = open(os.path.join(outdir, "server.log"), "w")


class Handler:
    def __init__(self):
        self.count = 0

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        base = os.path.join(outdir, "message-%d" % self.count)
        with open(base + ".eml", "wb") as f:
            f.write(envelope.original_content)
        with open(base + ".rcpt", "w") as f:
            f.write("\n".join(envelope.rcpt_tos))
        return "250 OK"


def authenticate(server, session, envelope, mechanism, data):
    ok = (isinstance(data, LoginPassword) and data.login.decode() == account
          and data.password.decode() == password)
    login = data.login.decode() if isinstance(data, LoginPassword) else "?"
    with open(os.path.join(outdir, "logins"), "a") as f:
        f.write("%s %s %s\n" % (login, "tls" if session.ssl else "plain", "ok" if ok else "refused"))
    return AuthResult(success=ok, handled=False)


probe = socket.socket()
probe.bind(("127.0.0.1", 0))
port = probe.getsockname()[1]
probe.close()

if plain:
    controller = Controller(Handler(), hostname="127.0.0.1", port=port, authenticator=authenticate,
                            auth_required=False, auth_require_tls=False)
else:
    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(cert, key)
    controller = Controller(Handler(), hostname="127.0.0.1", port=port, tls_context=context,
                            require_starttls=True, authenticator=authenticate, auth_required=True,
                            auth_require_tls=True)
controller.start()
with open(os.path.join(outdir, "port.tmp"), "w") as f:
    f.write(str(port))
os.rename(os.path.join(outdir, "port.tmp"), os.path.join(outdir, "port"))
sys.stdin.read()
controller.stop()
