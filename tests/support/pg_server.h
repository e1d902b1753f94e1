// Debian's PostgreSQL server as a private instance for the tests of the shared service
// history: a cluster of its own made by initdb in a private folder, listening on
// 127.0.0.1 at a free port with its socket in that folder, started and stopped by
// pg_ctl. The system's clusters and their configuration are never touched.
//
// The server refuses to run as root: run as root (CI), initdb, pg_ctl and the server run
// as the system user postgres (made by Debian's package) through runuser, and the
// private folder is handed over to it. psql and the programs under test run as the
// caller.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <tuple>

class PgServer {
public:
    PgServer() = default;
    // Stops the server; the folder goes with its files, whoever owns them.
    ~PgServer();
    PgServer(const PgServer &) = delete;
    PgServer &operator=(const PgServer &) = delete;

    // The newest /usr/lib/postgresql/VERSION/bin that holds initdb; empty when no
    // server is installed.
    static QString binDir();

    // A new cluster whose superuser adminUser() logs in with adminPassword() over TCP
    // (SCRAM) and without one over the socket, started and accepting connections. False
    // (error() says why) when the server is missing, initdb fails or it does not start.
    bool start();
    // pg_ctl stop -m fast: open connections are ended. Nothing when it is not running.
    void stop();
    // The same cluster started again, on the same port.
    bool restart();
    bool running() const { return running_; }

    QString host() const { return QStringLiteral("127.0.0.1"); }
    quint16 port() const { return port_; }
    QString adminUser() const { return QStringLiteral("fls_admin"); }
    QString adminPassword() const { return adminPassword_; }
    QString error() const { return error_; }
    // The server's log so far, for failure messages.
    QString log() const;

    // Runs `sql` through psql over TCP as `user` (adminUser() when empty) with
    // `password` (adminPassword() when user is empty) in database `db`, stopping at the
    // first error. `out` takes the rows, unaligned, one a line, fields split by '|'.
    // False (error() holds psql's messages) when a statement fails.
    bool psql(const QString &sql, QString *out = nullptr, const QString &user = QString(),
              const QString &password = QString(), const QString &db = QStringLiteral("postgres"));

    // A new password file in libpq's format (host:port:*:user:password, mode 0600) in
    // the private folder that holds the given (user, password) pairs for this server;
    // its path, for PGPASSFILE. Empty when it cannot be written.
    QString pgpassFile(const QList<std::tuple<QString, QString>> &logins);

    // postgresql://USER@127.0.0.1:PORT/DB
    QString url(const QString &user, const QString &db) const;

private:
    // Runs a program of binDir() as the server's user; its merged output in `out`.
    bool runServerTool(const QString &tool, const QStringList &args, QString *out, int timeoutMs);
    bool startServer();
    QString dataDir() const { return dir_->filePath(QStringLiteral("data")); }
    QString logFile() const { return dir_->filePath(QStringLiteral("server.log")); }

    std::unique_ptr<QTemporaryDir> dir_;
    QString bin_;
    quint16 port_ = 0;
    QString adminPassword_;
    QString error_;
    bool asPostgres_ = false;
    bool running_ = false;
    int pgpassFiles_ = 0;
};
