/*
 * Writes text and raw bytes to the standard streams and flushes after each write, so output shows
 * up in the order of the calls even when both streams share a terminal.
 */
#include "cli/Console.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace korvu::cli {

namespace {

void Write(std::FILE* stream, const QByteArray& bytes) {
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

} // namespace

void WriteOut(const QString& text) {
    Write(stdout, text.toUtf8());
}
void WriteOutBytes(const QByteArray& bytes) {
    Write(stdout, bytes);
}
void WriteErr(const QString& text) {
    Write(stderr, text.toUtf8());
}
bool WriteOutBytes(const QByteArray& bytes, QString& reason) {
    // Cleared so that an older error is not reported; if errno is still 0 after a failure, EIO
    // stands in.
    errno = 0;
    const size_t written = std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    // Buffered bytes may fail only when flushed, so the flush counts too.
    if (written == size_t(bytes.size()) && std::fflush(stdout) == 0)
        return true;
    reason = QString::fromLocal8Bit(std::strerror(errno != 0 ? errno : EIO));
    return false;
}
void Complain(const QString& message) {
    WriteErr(QStringLiteral("korvu-cli: ") + message + u'\n');
}
bool ErrIsTerminal() {
    return ::isatty(STDERR_FILENO) == 1;
}

} // namespace korvu::cli
