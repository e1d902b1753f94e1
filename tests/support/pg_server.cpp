/*
 * Runs a throwaway PostgreSQL cluster by driving its command-line programs. start() finds the
 * binaries, makes the private folder, runs initdb, appends its settings to the configuration and
 * hands over to startServer(), which restart() uses as well. Tools that act as the server's user
 * go through runServerTool(), while queries go through psql() as the caller. The folder pointer
 * dir_ marks whether there is a cluster at all, and the methods that build paths from it check it
 * first. Failures return false and leave their text in error_, which a later failure overwrites.
 */
#include "pg_server.h"

#include "ser2net_process.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QUrl>

#include <algorithm>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char kNotInstalled[] = "the PostgreSQL server is not installed in /usr/lib/postgresql "
                             "(scripts/install-deps.sh installs postgresql-15)";

// Starting and stopping wait this long at most (pg_ctl -t takes seconds).
constexpr int kPgCtlSeconds = 60;

QString randomPassword()
{
    static const char alphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789";
    QString p;
    // sizeof counts the closing NUL as well, so one is taken off: bounded(57) gives 0 to 56, and a
    // NUL can never land in the password.
    for (int i = 0; i < 24; ++i)
        p += QLatin1Char(alphabet[QRandomGenerator::system()->bounded(int(sizeof alphabet - 1))]);
    return p;
}

// A field of a password file: ':' and '\' are escaped with '\'.
QString pgpassField(QString s)
{
    // The backslashes must be doubled before the colons are escaped, or the backslash put before a
    // colon would itself be doubled. For example a:b\c first becomes a:b\\c and then a\:b\\c.
    s.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    s.replace(QLatin1Char(':'), QLatin1String("\\:"));
    return s;
}

// An existing file is emptied first, which lets start() write postgresql.conf again for each port
// without remains of the previous text.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    return f.write(bytes) == bytes.size();
}

// The end of the server's log, for error messages.
QString lastLines(const QString &text, int lines = 20)
{
    // Trimming first keeps a final newline from counting as a line. With 50 lines the result
    // starts at index 30; with 5 lines the start would be -15 and is held at 0.
    const QStringList all = text.trimmed().split(QLatin1Char('\n'));
    return all.mid(std::max(0, int(all.size()) - lines)).join(QLatin1Char('\n'));
}

} // namespace

QString PgServer::binDir()
{
    QStringList versions = QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // "15", "16", or "9.6" before 10: the major version first, numerically.
    std::sort(versions.begin(), versions.end(), [](const QString &a, const QString &b) {
        return a.section(QLatin1Char('.'), 0, 0).toInt() > b.section(QLatin1Char('.'), 0, 0).toInt();
    });
    // The list runs from the highest major version down, so the first folder with an executable
    // initdb is the newest usable one. Comparing numbers matters: as text "9.6" would come before
    // "15". A version folder that holds only client programs is passed over.
    for (const QString &v : versions) {
        const QString bin = QStringLiteral("/usr/lib/postgresql/%1/bin").arg(v);
        if (QFileInfo(bin + QStringLiteral("/initdb")).isExecutable()) return bin;
    }
    return {};
}

PgServer::~PgServer()
{
    // The server has to stop while the folder still exists, since stop() looks for the pid file in
    // it and pg_ctl is run from it.
    stop();
    // As root the cluster's files belong to postgres; root removes them all the same.
    dir_.reset();
}

QString PgServer::log() const
{
    // logFile() dereferences dir_, so this check must come first. No folder and an unreadable log
    // both give an empty string.
    if (!dir_) return {};
    QFile f(logFile());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Runs one tool to its end and succeeds only on a normal exit with code 0. On failure error_
// carries the tool's own output, so callers may pass nullptr for `out`. dir_ and bin_ must be set
// beforehand.
bool PgServer::runServerTool(const QString &tool, const QStringList &args, QString *out, int timeoutMs)
{
    QProcess p;
    QStringList all = args;
    QString program = bin_ + QLatin1Char('/') + tool;
    // The tool's path becomes an argument of runuser, as in runuser -u postgres -- /path/initdb -D
    // folder. The "--" ends runuser's own options, so that -D reaches the tool. The sbin folders
    // are searched explicitly because a caller's PATH may lack them.
    if (asPostgres_) {
        all = QStringList{QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--"), program} + args;
        program = QStandardPaths::findExecutable(QStringLiteral("runuser"), {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
        if (program.isEmpty()) program = QStandardPaths::findExecutable(QStringLiteral("runuser"));
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A locale of the caller's that is not installed must not break initdb; the
    // cluster's own locale is given on its command line.
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    // A PGDATA inherited from the caller could point at another cluster; the data folder is given
    // with -D instead.
    env.remove(QStringLiteral("PGDATA"));
    p.setProcessEnvironment(env);
    // The server's user must be able to enter the working folder.
    p.setWorkingDirectory(dir_->path());
    p.setProcessChannelMode(QProcess::MergedChannels);
    // With the null device as its input, a tool that asks a question reads end of file instead of
    // waiting for an answer.
    p.setStandardInputFile(QProcess::nullDevice());
    p.start(program, all);
    const bool finished = p.waitForStarted(5000) && p.waitForFinished(timeoutMs);
    if (!finished) {
        p.kill();
        p.waitForFinished(3000);
    }
    const QString text = QString::fromLocal8Bit(p.readAll());
    if (out) *out = text;
    if (!finished) {
        error_ = QStringLiteral("%1 did not finish: %2 %3").arg(tool, p.errorString(), text);
        return false;
    }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        error_ = QStringLiteral("%1 failed (exit code %2): %3").arg(tool).arg(p.exitCode()).arg(text.trimmed());
        return false;
    }
    return true;
}

// Refused as long as dir_ is set. A failure after the folder is made leaves it in place, so log()
// can still be read; when the folder itself cannot be made, dir_ is cleared again.
bool PgServer::start()
{
    if (dir_) {
        error_ = QStringLiteral("started already; restart() starts the cluster again");
        return false;
    }
    bin_ = binDir();
    if (bin_.isEmpty()) {
        error_ = QString::fromLatin1(kNotInstalled);
        return false;
    }
    uid_t uid = 0;
    gid_t gid = 0;
    asPostgres_ = ::geteuid() == 0;
    if (asPostgres_) {
        const passwd *pw = ::getpwnam("postgres");
        if (!pw) {
            error_ = QStringLiteral("running as root, but there is no user postgres to run the server as "
                                    "(Debian's postgresql package makes it)");
            return false;
        }
        uid = pw->pw_uid;
        gid = pw->pw_gid;
    }
    // As root the folder must be reachable by postgres: /tmp is, a private TMPDIR may
    // not be. The socket's path must stay short too.
    const QString base = asPostgres_ ? QStringLiteral("/tmp") : QDir::tempPath();
    dir_ = std::make_unique<QTemporaryDir>(base + QStringLiteral("/fls-pg-XXXXXX"));
    if (!dir_->isValid()) {
        error_ = QStringLiteral("cannot make a temporary folder in %1: %2").arg(base, dir_->errorString());
        dir_.reset();
        return false;
    }
    const QByteArray path = QFile::encodeName(dir_->path());
    // Mode 0700 shuts other users out, so as root the owner must change too, or postgres could not
    // enter the folder to run initdb.
    if (::chmod(path.constData(), 0700) != 0 || (asPostgres_ && ::chown(path.constData(), uid, gid) != 0)) {
        error_ = QStringLiteral("cannot hand %1 over to the server's user").arg(dir_->path());
        return false;
    }

    adminPassword_ = randomPassword();
    const QString pwfile = dir_->filePath(QStringLiteral("pwfile"));
    // initdb reads this file as the server's user, hence the change of owner as root.
    if (!writeFile(pwfile, adminPassword_.toUtf8() + '\n')
        || (asPostgres_ && ::chown(QFile::encodeName(pwfile).constData(), uid, gid) != 0)) {
        error_ = QStringLiteral("cannot write the password file for initdb");
        return false;
    }
    // C.UTF-8 where it is installed (Debian always has it): the server's case mapping
    // and classification then know more than ASCII; else plain C.
    const QString locale = QFileInfo::exists(QStringLiteral("/usr/lib/locale/C.utf8")) ? QStringLiteral("C.UTF-8") : QStringLiteral("C");
    const bool made = runServerTool(QStringLiteral("initdb"),
                                    {QStringLiteral("-D"), dataDir(), QStringLiteral("-U"), adminUser(),
                                     QStringLiteral("--pwfile=") + pwfile, QStringLiteral("--auth-host=scram-sha-256"),
                                     QStringLiteral("--auth-local=trust"), QStringLiteral("-E"), QStringLiteral("UTF8"),
                                     QStringLiteral("--locale=") + locale, QStringLiteral("--no-sync"),
                                     QStringLiteral("--no-instructions")},
                                    nullptr, 120000);
    // The file holds the superuser's password in clear text and is needed by initdb alone, so it
    // goes whether or not initdb succeeded.
    QFile::remove(pwfile);
    if (!made) return false;

    // initdb's configuration plus ours, written anew for each port tried: settings
    // later in the file win.
    QFile conf(dataDir() + QStringLiteral("/postgresql.conf"));
    if (!conf.open(QIODevice::ReadOnly)) {
        error_ = QStringLiteral("cannot read %1").arg(conf.fileName());
        return false;
    }
    // The text is kept in memory so that each attempt writes initdb's settings plus a single block
    // of ours, instead of piling up one block for each port tried.
    const QByteArray initdbConf = conf.readAll();
    conf.close();
    // freeLoopbackPort() does not reserve the port it reports, so another process can bind it
    // before the server does. Such a clash is retried with a new port, five attempts in all; a
    // failure whose log shows no bind error ends start() at once.
    for (int attempt = 0; attempt < 5; ++attempt) {
        port_ = freeLoopbackPort();
        if (port_ == 0) {
            error_ = QStringLiteral("no free port on 127.0.0.1");
            return false;
        }
        const QString ours = QStringLiteral("\n# Private test instance\n"
                                            "listen_addresses = '127.0.0.1'\n"
                                            "port = %1\n"
                                            "unix_socket_directories = '%2'\n"
                                            "fsync = off\n"
                                            "synchronous_commit = off\n"
                                            "full_page_writes = off\n")
                                 .arg(port_)
                                 .arg(dir_->path());
        if (!writeFile(conf.fileName(), initdbConf + ours.toUtf8())) {
            error_ = QStringLiteral("cannot write %1").arg(conf.fileName());
            return false;
        }
        if (startServer()) return true;
        // Another program took the port between the look and the start: try another.
        const QString text = log();
        if (!text.contains(QLatin1String("could not bind")) && !text.contains(QLatin1String("Address already in use")))
            return false;
    }
    return false;
}

bool PgServer::startServer()
{
    // pg_ctl gives up after 60 seconds by itself, while the process limit is (60 + 10) * 1000 =
    // 70000 ms. The margin lets pg_ctl report its own failure before it would be killed.
    if (!runServerTool(QStringLiteral("pg_ctl"),
                       {QStringLiteral("-D"), dataDir(), QStringLiteral("-l"), logFile(), QStringLiteral("-w"),
                        QStringLiteral("-t"), QString::number(kPgCtlSeconds), QStringLiteral("-s"), QStringLiteral("start")},
                       nullptr, (kPgCtlSeconds + 10) * 1000)) {
        error_ += QStringLiteral("\nserver log:\n") + lastLines(log());
        return false;
    }
    // Set before the login check: if that fails the server is still up, and restart() must stop it
    // first.
    running_ = true;
    // pg_ctl waits until the server accepts connections; the superuser's login over
    // TCP proves the password and the address too.
    QString one;
    if (!psql(QStringLiteral("select 1"), &one) || one != QLatin1String("1")) {
        error_ = QStringLiteral("the server started but does not answer on %1:%2: %3").arg(host()).arg(port_).arg(error_);
        return false;
    }
    return true;
}

bool PgServer::restart()
{
    // initdb writes PG_VERSION, so its absence means that no cluster was made. The port stays the
    // same because postgresql.conf is not touched here.
    if (!dir_ || !QFileInfo::exists(dataDir() + QStringLiteral("/PG_VERSION"))) {
        error_ = QStringLiteral("no cluster: start() makes one");
        return false;
    }
    if (running_) stop();
    return startServer();
}

void PgServer::stop()
{
    // The pid file decides, not running_: a server that was launched but that pg_ctl gave up
    // waiting for has running_ false and still needs stopping.
    if (!dir_ || !QFileInfo::exists(dataDir() + QStringLiteral("/postmaster.pid"))) {
        running_ = false;
        return;
    }
    // runServerTool() overwrites error_ when a stop fails. Putting the old text back keeps the
    // reason for an earlier failure readable after the server is stopped.
    const QString saved = error_;
    // "immediate" is tried only when "fast" fails; it skips the clean shutdown. Each gets 30
    // seconds from pg_ctl and 40 from the process limit.
    for (const char *mode : {"fast", "immediate"}) {
        if (runServerTool(QStringLiteral("pg_ctl"),
                          {QStringLiteral("-D"), dataDir(), QStringLiteral("-m"), QString::fromLatin1(mode),
                           QStringLiteral("-w"), QStringLiteral("-t"), QString::number(kPgCtlSeconds / 2),
                           QStringLiteral("-s"), QStringLiteral("stop")},
                          nullptr, (kPgCtlSeconds / 2 + 10) * 1000))
            break;
    }
    error_ = saved;
    running_ = false;
}

bool PgServer::psql(const QString &sql, QString *out, const QString &user, const QString &password, const QString &db)
{
    if (!dir_ || bin_.isEmpty()) {
        error_ = QStringLiteral("the server is not started");
        return false;
    }
    // An empty user selects the administrator together with the administrator's password; the
    // `password` argument is then ignored.
    const bool admin = user.isEmpty();
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString pass = admin ? adminPassword_ : password;
    if (!pass.isEmpty()) env.insert(QStringLiteral("PGPASSWORD"), pass);
    else env.remove(QStringLiteral("PGPASSWORD"));
    // A stopped server is an error at once, not a long wait.
    env.insert(QStringLiteral("PGCONNECT_TIMEOUT"), QStringLiteral("5"));
    p.setProcessEnvironment(env);
    // -X skips the caller's psqlrc, which could change the output, and -q with -At leaves bare
    // rows. ON_ERROR_STOP turns a failed statement into a non-zero exit code, on which the result
    // below depends.
    p.start(bin_ + QStringLiteral("/psql"),
            {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-At"), QStringLiteral("-v"),
             QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-h"), host(), QStringLiteral("-p"),
             QString::number(port_), QStringLiteral("-U"), admin ? adminUser() : user, QStringLiteral("-d"), db,
             QStringLiteral("-f"), QStringLiteral("-")});
    if (!p.waitForStarted(5000)) {
        error_ = QStringLiteral("psql did not start: ") + p.errorString();
        return false;
    }
    p.write(sql.toUtf8());
    // psql reads its script from standard input (-f -) and ends at end of file. Left open, the
    // channel would keep it waiting until the 60 second limit.
    p.closeWriteChannel();
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished(3000);
        error_ = QStringLiteral("psql did not finish");
        return false;
    }
    QString rows = QString::fromUtf8(p.readAllStandardOutput());
    // Just one newline is taken off, so a last row that is empty survives: "a\n\n" becomes "a\n".
    // `out` is filled even when a statement fails, with the rows printed up to then.
    if (rows.endsWith(QLatin1Char('\n'))) rows.chop(1);
    if (out) *out = rows;
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        error_ = QStringLiteral("psql failed (exit code %1): %2").arg(p.exitCode()).arg(QString::fromUtf8(p.readAllStandardError()).trimmed());
        return false;
    }
    return true;
}

QString PgServer::pgpassFile(const QList<std::tuple<QString, QString>> &logins)
{
    if (!dir_) return {};
    QByteArray text;
    // User and password go into a single arg() call, so a %4 within a user name is not mistaken
    // for the password's place. The * lets the entry match any database.
    for (const auto &[user, password] : logins)
        text += QStringLiteral("%1:%2:*:%3:%4\n").arg(host()).arg(port_).arg(pgpassField(user), pgpassField(password)).toUtf8();
    // The counter gives each call a file of its own, so paths handed out earlier keep their
    // contents.
    const QString path = dir_->filePath(QStringLiteral("pgpass-%1").arg(++pgpassFiles_));
    // The permissions are narrowed while the file is still empty, before any password is written
    // to it.
    QFile f(path);
    // libpq ignores a password file that others may read.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || !f.setPermissions(QFile::ReadOwner | QFile::WriteOwner)
        || f.write(text) != text.size())
        return {};
    return path;
}

QString PgServer::url(const QString &user, const QString &db) const
{
    return QStringLiteral("postgresql://%1@%2:%3/%4")
        .arg(QString::fromLatin1(QUrl::toPercentEncoding(user)), host())
        .arg(port_)
        .arg(QString::fromLatin1(QUrl::toPercentEncoding(db)));
}
