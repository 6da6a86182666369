"""An SMTP server on loopback for the mailing tests.

Listens on a free port of 127.0.0.1, writes it into LOG.port and writes one JSON
line per event into the log file: "connect" for each connection, "auth" for
each login (login, password, accepted), "mail" for each accepted message
decoded with Python's email package. Runs until it is terminated.

    smtp_fixture.py LOG [--tls starttls|implicit --cert C --key K]
                        [--user U --password P] [--refuse-rcpt A,B:k]
                        [--stop-after N] [--delay-ms M] [--stall]
                        [--silent-after N] [--no-auth]

--silent-after N: the server answers N commands (over all connections), then
stops answering on the connection it is on; later connections are answered.
--no-auth: EHLO offers no AUTH.
"""
import argparse
import asyncio
import email
import email.policy
import hashlib
import json
import os
import ssl
import sys

from aiosmtpd.smtp import SMTP, AuthResult


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("log")
    ap.add_argument("--tls", choices=["starttls", "implicit"])
    ap.add_argument("--cert")
    ap.add_argument("--key")
    ap.add_argument("--user", action="append", default=[])
    ap.add_argument("--password")
    ap.add_argument("--refuse-rcpt", default="")
    ap.add_argument("--stop-after", type=int, default=0)
    ap.add_argument("--delay-ms", type=int, default=0)
    ap.add_argument("--stall", action="store_true")
    ap.add_argument("--silent-after", type=int, default=0)
    ap.add_argument("--no-auth", action="store_true")
    args = ap.parse_args()
    log = open(args.log, "a", encoding="utf-8")
    # "address" is refused always, "address:k" the first k times.
    refused = {}
    for item in filter(None, args.refuse_rcpt.split(",")):
        address, _, times = item.partition(":")
        refused[address] = int(times) if times else 1 << 30

    def write(record):
        log.write(json.dumps(record, ensure_ascii=False) + "\n")
        log.flush()

    context = None
    if args.tls:
        context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        context.load_cert_chain(args.cert, args.key)

    state = {"mails": 0, "server": None, "answered": 0, "silenced": False}

    class Handler:
        async def handle_EHLO(self, server, session, envelope, hostname, responses):
            session.host_name = hostname
            if args.no_auth:
                responses = [r for r in responses if not r.upper().startswith("250-AUTH")]
            return responses

        async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
            if refused.get(address, 0) > 0:
                refused[address] -= 1
                write({"event": "refused", "address": address})
                return "550 5.1.1 refused"
            envelope.rcpt_tos.append(address)
            return "250 OK"

        async def handle_DATA(self, server, session, envelope):
            if args.delay_ms:
                await asyncio.sleep(args.delay_ms / 1000)
            msg = email.message_from_bytes(envelope.content, policy=email.policy.default)
            body = msg.get_body(preferencelist=("plain",))
            attachments = []
            for part in msg.iter_attachments():
                data = part.get_payload(decode=True)
                attachments.append({"name": part.get_filename(), "size": len(data),
                                    "sha256": hashlib.sha256(data).hexdigest()})
            write({"event": "mail", "mail_from": envelope.mail_from, "rcpt_tos": envelope.rcpt_tos,
                   "from": str(msg["From"]), "to": str(msg["To"]), "subject": str(msg["Subject"]),
                   "bcc": str(msg["Bcc"]) if msg["Bcc"] is not None else None,
                   "date": str(msg["Date"]), "message_id": str(msg["Message-ID"]),
                   "body": body.get_content() if body else None,
                   "raw_body_crlf": b"\r\n" in envelope.original_content,
                   "attachments": attachments})
            state["mails"] += 1
            if args.stop_after and state["mails"] >= args.stop_after and state["server"]:
                state["server"].close()
            return "250 Message accepted"

    def authenticator(server, session, envelope, mechanism, auth_data):
        login = auth_data.login.decode("utf-8", "replace")
        password = auth_data.password.decode("utf-8", "replace")
        ok = login in args.user and password == args.password
        write({"event": "auth", "login": login, "password": password, "accepted": ok})
        return AuthResult(success=ok, handled=False)

    class Server(SMTP):
        """Counts the commands it answers; the one past --silent-after goes unanswered."""
        greeted = False
        silent = False

        async def push(self, status):
            final = not (status[3:4] == "-" if isinstance(status, str) else status[3:4] == b"-")
            if not self.greeted:
                self.greeted = final
            elif final and not self.silent and args.silent_after and not state["silenced"]:
                if state["answered"] >= args.silent_after:
                    state["silenced"] = self.silent = True
                    write({"event": "silent"})
                else:
                    state["answered"] += 1
            if not self.silent:
                await super().push(status)

    def factory():
        write({"event": "connect"})
        kwargs = {"hostname": "fixture"}
        if args.password is not None:
            kwargs["authenticator"] = authenticator
        if args.tls == "starttls":
            kwargs["tls_context"] = context
            kwargs["require_starttls"] = True
        if args.tls == "implicit":
            kwargs["auth_require_tls"] = False
        return Server(Handler(), **kwargs)

    async def stalled(reader, writer):
        write({"event": "connect"})
        await asyncio.sleep(3600)

    async def serve():
        loop = asyncio.get_running_loop()
        if args.stall:
            server = await asyncio.start_server(stalled, "127.0.0.1", 0)
        else:
            server = await loop.create_server(factory, "127.0.0.1", 0,
                                              ssl=context if args.tls == "implicit" else None)
        state["server"] = server
        with open(args.log + ".port.tmp", "w") as f:
            f.write(str(server.sockets[0].getsockname()[1]))
        os.rename(args.log + ".port.tmp", args.log + ".port")
        await asyncio.Event().wait()

    asyncio.run(serve())


if __name__ == "__main__":
    sys.exit(main())
