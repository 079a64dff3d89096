// A PostgreSQL server of the test's own: initdb and pg_ctl in a temporary folder, reachable
// only through a Unix socket in that folder, stopped and removed with the object. The server
// refuses to run as root, so under root it runs as the postgres (or nobody) user.
#pragma once

#include <pwd.h>
#include <sys/socket.h>
#include <netinet/in.h>
#include <unistd.h>

#include <QDir>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <string>

#include "shop/profile_library.h"

namespace kandrel::test {

class ThrowawayPostgres {
  public:
    // The six X's become a unique name chosen by QTemporaryDir. Start runs here, and any failure
    // leaves Ok() false with Why() explaining it.
    ThrowawayPostgres() : dir_(QStringLiteral("/tmp/kandrel-pg-XXXXXX")) { Start(); }
    ~ThrowawayPostgres() {
        // Stops the server only if it started, waiting for it to end. dir_ is destroyed after this
        // body, and that removes the data and socket folder.
        if (started_) Run(bin_ + "/pg_ctl", {"-D", Data(), "-m", "immediate", "-w", "stop"});
    }
    ThrowawayPostgres(const ThrowawayPostgres&) = delete;
    ThrowawayPostgres& operator=(const ThrowawayPostgres&) = delete;

    bool Ok() const { return started_; }
    // Why the server is not there, for GTEST_SKIP.
    const std::string& Why() const { return why_; }

    // A new empty database on the server; false (and Why()) when it cannot be made.
    bool CreateDatabase(const std::string& name) {
        // Not run through Run: createdb connects over the folder's socket as kUser, which initdb
        // set up with trust authentication, so no password or user switch is needed.
        QProcess p;
        p.start(QString::fromStdString(bin_ + "/createdb"),
                {"-h", dir_.path(), "-p", QString::number(port_), "-U", kUser,
                 QString::fromStdString(name)});
        // A timeout of 30 seconds or a nonzero exit stores createdb's error output in why_.
        if (!p.waitForFinished(30000) || p.exitCode() != 0) {
            why_ = "createdb: " + p.readAllStandardError().toStdString();
            return false;
        }
        return true;
    }

    LibraryLocation Location(const std::string& database) const {
        // A host given as a folder path makes the PostgreSQL client connect through the Unix
        // socket in that folder, not over TCP.
        LibraryLocation where;
        where.host = dir_.path().toStdString();
        where.port = port_;
        where.database = database;
        where.user = kUser;
        return where;
    }

  private:
    static constexpr const char* kUser = "kandrel";

    QString Data() const { return dir_.filePath(QStringLiteral("data")); }

    // The newest server installed, "" when there is none.
    static std::string FindBin() {
        // The names are sorted by name and walked from last to first. The first one with both
        // initdb and pg_ctl is taken.
        const QStringList versions = QDir(QStringLiteral("/usr/lib/postgresql"))
                                         .entryList(QDir::Dirs | QDir::NoDotAndDotDot,
                                                    QDir::Name);
        for (auto v = versions.rbegin(); v != versions.rend(); ++v) {
            const QString bin = QStringLiteral("/usr/lib/postgresql/%1/bin").arg(*v);
            if (QFile::exists(bin + "/initdb") && QFile::exists(bin + "/pg_ctl"))
                return bin.toStdString();
        }
        return {};
    }

    static int FreePort() {
        // Binding to port 0 on loopback, as the zeroed address leaves it, lets the kernel choose a
        // free port, which getsockname then reads back.
        const int s = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof a;
        // Used when the socket cannot be made, bound or read back.
        int port = 54329;
        if (s >= 0 && bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
            getsockname(s, reinterpret_cast<sockaddr*>(&a), &size) == 0)
            port = ntohs(a.sin_port);
        // The socket is closed before the server binds the port itself.
        if (s >= 0) close(s);
        return port;
    }

    // Runs a server program, as the unprivileged user when this process is root.
    bool Run(const std::string& program, const QStringList& args) {
        QProcess p;
        QStringList full = args;
        QString command = QString::fromStdString(program);
        if (!runAs_.empty()) {
            // Under root this becomes `runuser -u <user> -- program args...`.
            full = QStringList{"-u", QString::fromStdString(runAs_), "--", command} + args;
            command = QStringLiteral("runuser");
        }
        p.start(command, full);
        // Success needs the program to finish within 60 seconds, exit normally and return 0.
        // Otherwise why_ holds its error output followed by its standard output.
        if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit ||
            p.exitCode() != 0) {
            why_ = program + " 失败：" + p.readAllStandardError().toStdString() +
                   p.readAllStandardOutput().toStdString();
            return false;
        }
        return true;
    }

    void Start() {
        // Each step returns on failure with why_ set and started_ still false, so later steps run
        // only once every earlier one succeeded.
        bin_ = FindBin();
        if (bin_.empty()) {
            why_ = "PostgreSQL server programs (initdb, pg_ctl) are not installed";
            return;
        }
        if (!dir_.isValid()) {
            why_ = "no temporary folder";
            return;
        }
        if (geteuid() == 0) {
            // postgres is tried before nobody. The folder is handed to that user so initdb,
            // running as it, can create the data folder inside.
            for (const char* name : {"postgres", "nobody"}) {
                if (passwd* pw = getpwnam(name)) {
                    runAs_ = name;
                    if (chown(dir_.path().toLocal8Bit().constData(), pw->pw_uid, pw->pw_gid) != 0) {
                        why_ = "cannot hand the temporary folder to " + runAs_;
                        return;
                    }
                    break;
                }
            }
            if (runAs_.empty()) {
                why_ = "running as root and no unprivileged user to run the server";
                return;
            }
        }
        port_ = FreePort();
        // Makes kandrel the superuser with trust authentication, UTF8 encoding and the C locale,
        // and skips syncing to disk.
        if (!Run(bin_ + "/initdb", {"-D", Data(), "-U", kUser, "-A", "trust", "-E", "UTF8",
                                    "--locale=C", "--no-sync"}))
            return;
        // -k puts the socket in the temporary folder, an empty listen_addresses opens no TCP port,
        // and fsync is turned off.
        const QString options = QStringLiteral("-k %1 -p %2 -c listen_addresses='' -c fsync=off")
                                    .arg(dir_.path())
                                    .arg(port_);
        // The server log is written into the temporary folder. -w waits until the server accepts
        // connections.
        if (!Run(bin_ + "/pg_ctl", {"-D", Data(), "-o", options, "-l",
                                    dir_.filePath(QStringLiteral("server.log")), "-w", "start"}))
            return;
        started_ = true;
    }

    QTemporaryDir dir_;
    std::string bin_, runAs_, why_;
    // Stays 0 until Start reaches FreePort.
    int port_ = 0;
    // Set only after pg_ctl start succeeds; it decides both Ok() and whether the destructor stops
    // the server.
    bool started_ = false;
};

}  // namespace kandrel::test
