#include "cli/Console.h"

#include <cstdio>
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
void Complain(const QString& message) {
    WriteErr(QStringLiteral("korvu-cli: ") + message + u'\n');
}
bool ErrIsTerminal() {
    return ::isatty(STDERR_FILENO) == 1;
}

} // namespace korvu::cli
