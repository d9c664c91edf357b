#include "cli/Console.h"

#include <cstdio>
#include <unistd.h>

namespace korvu::cli {

namespace {

void Write(std::FILE* stream, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

} // namespace

void WriteOut(const QString& text) {
    Write(stdout, text);
}
void WriteErr(const QString& text) {
    Write(stderr, text);
}
void Complain(const QString& message) {
    WriteErr(QStringLiteral("korvu-cli: ") + message + u'\n');
}
bool ErrIsTerminal() {
    return ::isatty(STDERR_FILENO) == 1;
}

} // namespace korvu::cli
