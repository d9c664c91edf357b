#pragma once
// Running the built korvu-cli and the files it works on.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdint>
#include <vector>

namespace korvu::clitest {

struct CliRun {
    int status = -1;
    bool crashed = false; // killed by a signal (a sanitizer abort included)
    QString out;
    QByteArray outBytes; // stdout as written (a PNG for `-o -`)
    QString err;
};

// korvu-cli with `arguments`, stdin closed, stdout and stderr captured (not a terminal). With
// `stdoutFile`, stdout goes to that file instead (e.g. /dev/full).
CliRun RunCli(const QStringList& arguments, const QString& stdoutFile = {});
// Several korvu-cli runs started together, each as RunCli runs one; their results in the same order.
// `asOrdinaryUser`: each runs as user and group 65534 (nobody), through setpriv (see CanRunAsOrdinaryUser).
std::vector<CliRun> RunCliTogether(const std::vector<QStringList>& runs, bool asOrdinaryUser = false);
// Empty when runs as the ordinary user can be made (this process is root and has setpriv), else why not.
QString CanRunAsOrdinaryUser();
// Makes `path` (and what it holds) the ordinary user's, as `chown -R 65534:65534` does.
bool GiveToOrdinaryUser(const QString& path);

// The number of lines of a text (a final line without newline counts).
int LineCount(const QString& text);

// A temporary folder for one test, removed with it.
class Scratch {
public:
    Scratch();
    QString Path(const QString& name) const { return dir.filePath(name); }
    QString Folder() const { return dir.path(); }
    QString Write(const QString& name, const std::vector<uint8_t>& bytes) const;
    static QByteArray Read(const QString& path);
    static bool Exists(const QString& path);

private:
    QTemporaryDir dir;
};

} // namespace korvu::clitest
