#pragma once
// Where korvu-cli writes: data on stdout, diagnostics on stderr, as UTF-8.
#include <QByteArray>
#include <QString>

namespace korvu::cli {

void WriteOut(const QString& text);
// Bytes that are UTF-8 already.
void WriteOutBytes(const QByteArray& bytes);
void WriteErr(const QString& text);
// Bytes as they are (a PNG) on stdout. False, with errno's reason in `reason`, when they were not all
// written.
bool WriteOutBytes(const QByteArray& bytes, QString& reason);
// "korvu-cli: <message>" on stderr, one line.
void Complain(const QString& message);
bool ErrIsTerminal();

} // namespace korvu::cli
