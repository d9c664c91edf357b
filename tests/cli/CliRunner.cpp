/*
 * Runs the built korvu-cli as a child process and hands its exit status and output back to the
 * tests, with helpers for the files it works on. Start only launches a process and Finish waits
 * for it and reads it; RunCliTogether starts every process before it finishes the first, so that
 * the runs overlap. Runs as the ordinary user go through setpriv and need root, so a test asks
 * CanRunAsOrdinaryUser before it requests them.
 */
#include "CliRunner.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <memory>
#include <unistd.h>

#include <gtest/gtest.h>

namespace korvu::clitest {

namespace {

constexpr int kRunTimeoutMs = 600000;  // a whole export under sanitizers stays well below this
constexpr uid_t kOrdinaryUser = 65534; // nobody
constexpr gid_t kOrdinaryGroup = 65534;

QString Setpriv() {
    return QStandardPaths::findExecutable(QStringLiteral("setpriv"));
}

} // namespace

namespace {

void Start(QProcess& process, const QStringList& arguments, const QString& stdoutFile = {},
           bool asOrdinaryUser = false) {
    if (asOrdinaryUser) {
        // setpriv replaces itself with korvu-cli, so the exit status and signals seen here are
        // korvu-cli's own. Clearing the groups keeps root's supplementary groups from still
        // granting access.
        process.setProgram(Setpriv());
        process.setArguments(QStringList{QStringLiteral("--reuid=%1").arg(kOrdinaryUser),
                                         QStringLiteral("--regid=%1").arg(kOrdinaryGroup),
                                         QStringLiteral("--clear-groups"), QStringLiteral(KORVU_CLI_PATH)} +
                             arguments);
    } else {
        process.setProgram(QStringLiteral(KORVU_CLI_PATH));
        process.setArguments(arguments);
    }
    process.setStandardInputFile(QProcess::nullDevice());
    // Output sent to a file is not captured, so Finish then finds nothing to read and outBytes
    // stays empty.
    if (!stdoutFile.isEmpty())
        process.setStandardOutputFile(stdoutFile);
    process.start();
}

CliRun Finish(QProcess& process) {
    CliRun run;
    if (!process.waitForStarted() || !process.waitForFinished(kRunTimeoutMs)) {
        ADD_FAILURE() << "korvu-cli did not run: " << process.errorString().toStdString();
        process.kill();
        process.waitForFinished();
        // Still has status -1, which no test takes for a result.
        return run;
    }
    // Qt gives the exit code a meaning only after a normal exit, so status says nothing when
    // crashed is set.
    run.crashed = process.exitStatus() == QProcess::CrashExit;
    run.status = process.exitCode();
    run.outBytes = process.readAllStandardOutput();
    run.out = QString::fromUtf8(run.outBytes);
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

} // namespace

CliRun RunCli(const QStringList& arguments, const QString& stdoutFile) {
    QProcess process;
    Start(process, arguments, stdoutFile);
    return Finish(process);
}

std::vector<CliRun> RunCliTogether(const std::vector<QStringList>& runs, bool asOrdinaryUser) {
    // A QProcess can be neither copied nor moved, so the vector holds pointers.
    std::vector<std::unique_ptr<QProcess>> processes;
    for (const QStringList& arguments : runs) {
        processes.push_back(std::make_unique<QProcess>());
        Start(*processes.back(), arguments, {}, asOrdinaryUser);
    }
    std::vector<CliRun> finished;
    for (const auto& process : processes)
        finished.push_back(Finish(*process));
    return finished;
}

QString CanRunAsOrdinaryUser() {
    if (::geteuid() != 0)
        return QStringLiteral("not running as root, so no run as another user can be made");
    if (Setpriv().isEmpty())
        return QStringLiteral("setpriv is not installed");
    return {};
}

bool GiveToOrdinaryUser(const QString& path) {
    // Follows a link given as the path itself, while lchown below changes links inside the folder
    // and not what they point to.
    bool given = ::chown(QFile::encodeName(path).constData(), kOrdinaryUser, kOrdinaryGroup) == 0;
    QDirIterator inside(path, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
    // The call stands before "&& given" so that one failure does not skip the remaining entries.
    while (inside.hasNext())
        given = ::lchown(QFile::encodeName(inside.next()).constData(), kOrdinaryUser, kOrdinaryGroup) == 0 &&
                given;
    return given;
}

int LineCount(const QString& text) {
    if (text.isEmpty())
        return 0;
    // "a\nb" has one newline and an unfinished line, 1 + 1 = 2; "a\nb\n" gives 2 + 0 = 2.
    return int(text.count(u'\n')) + (text.endsWith(u'\n') ? 0 : 1);
}

Scratch::Scratch() {
    EXPECT_TRUE(dir.isValid());
}

// Replaces an existing file, but does not make folders: the parent of a name such as "out/p.png"
// must be there first.
QString Scratch::Write(const QString& name, const std::vector<uint8_t>& bytes) const {
    const QString path = Path(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    return path;
}

QByteArray Scratch::Read(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

bool Scratch::Exists(const QString& path) {
    return QFileInfo::exists(path);
}

} // namespace korvu::clitest
