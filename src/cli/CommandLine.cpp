/*
 * Parses and checks the arguments of one subcommand. A command first registers its options and
 * positionals, then calls Parse, and only after that reads values; the Add methods also fill the
 * name lists that Parse uses for its own checks. Parse stops at the first problem, and the typed
 * getters check ranges and room numbers later, when the command asks. Malformed input ends in
 * UsageError, which prints the message with the usage and gives the exit status.
 */
#include "cli/CommandLine.h"

#include "cli/CliExit.h"
#include "cli/Console.h"
#include "rom/AtomicFile.h"
#include "rom/NumberText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <limits>
#include <sys/stat.h>

namespace korvu::cli {

namespace {

const QString kHelpOption = QStringLiteral("help");
const QString kOutputOption = QStringLiteral("output");
const QString kStandardOutput = QStringLiteral("-");

// Whether writing `output` would replace `input`: the same file (device and inode, also through links
// and hard links), or, where either is missing, the same path once links are followed.
bool SameFile(const QString& output, const QString& input) {
    const QByteArray out = QFile::encodeName(output);
    const QByteArray in = QFile::encodeName(input);
    struct stat outInfo {};
    struct stat inInfo {};
    // An inode number is unique only within one device, so both fields must match. An output that
    // does not exist yet fails stat and goes on to the path comparison below.
    if (::stat(out.constData(), &outInfo) == 0 && ::stat(in.constData(), &inInfo) == 0)
        return outInfo.st_dev == inInfo.st_dev && outInfo.st_ino == inInfo.st_ino;
    const auto target = [](const QByteArray& path) {
        return QDir::cleanPath(
            QFileInfo(QFile::decodeName(WriteTargetOf(path.toStdString()).c_str())).absoluteFilePath());
    };
    return target(out) == target(in);
}

} // namespace

std::optional<int32_t> ParseInteger(const QString& text) {
    // Ten digits hold every int32_t and cannot overflow qlonglong, so the range test below sees
    // the true value: 2147483648 passes the pattern and is refused there. `+5` and `0x10` fail the
    // pattern.
    static const QRegularExpression kDecimal(QStringLiteral("^-?[0-9]{1,10}$"));
    if (!kDecimal.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok, 10);
    if (!ok || value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return int32_t(value);
}

CommandLine::CommandLine(const QString& usage, const QString& description)
    : usage(usage), description(description) {
    // Lets a short option carry its value in the same word, as in `-oOUT.png`.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
    AddOption(QCommandLineOption({QStringLiteral("h"), kHelpOption}, QStringLiteral("Show this help.")));
}

void CommandLine::AddOption(const QCommandLineOption& option) {
    parser.addOption(option);
    defined += option.names();
    // An option without a value name is a flag, and repeating a flag is harmless. Only the first
    // name is kept, because Qt's values() collects what was given under any of the option's names.
    if (!option.valueName().isEmpty())
        singleValue += option.names().front();
}

// Differs from AddOption in leaving the option out of singleValue, so Parse does not count its
// values.
void CommandLine::AddRepeatableOption(const QCommandLineOption& option) {
    parser.addOption(option);
    defined += option.names();
}

void CommandLine::AddPositional(const QString& name, const QString& text) {
    // The order of these calls fixes the index that Positional takes and the name Parse reports as
    // missing.
    positionalNames << name;
    parser.addPositionalArgument(name, text);
}

bool CommandLine::Parse(const QStringList& arguments, int& status) {
    // QCommandLineParser takes the program name first.
    if (!parser.parse(QStringList{QStringLiteral("korvu-cli")} + arguments)) {
        status = UsageError(parser.errorText());
        return false;
    }
    // Answered before the positionals are counted, so `diff --help` works without any image. An
    // unknown option beside it is still an error, as parsing failed first.
    if (parser.isSet(kHelpOption)) {
        WriteOut(HelpText());
        status = kExitOk;
        return false;
    }
    // Every option but the repeatable ones may be given once.
    for (const QString& name : singleValue) {
        if (parser.values(name).size() > 1) {
            status = UsageError(QStringLiteral("option --%1 given more than once").arg(name));
            return false;
        }
    }
    const QStringList given = parser.positionalArguments();
    if (given.size() < positionalNames.size()) {
        // The number given is also the index of the first missing name: `diff x.rom` has one of
        // two, so the message is "missing B".
        status = UsageError(QStringLiteral("missing %1").arg(positionalNames[given.size()]));
        return false;
    }
    if (given.size() > positionalNames.size()) {
        status = UsageError(QStringLiteral("unexpected argument '%1'").arg(given[positionalNames.size()]));
        return false;
    }
    positionals = given;
    // An output that is one of the inputs would be replaced before or while the input is read: refused
    // before anything is read or written. (Standard output is no file of the command's.)
    if (Has(kOutputOption) && parser.isSet(kOutputOption) && parser.value(kOutputOption) != kStandardOutput) {
        const QString output = parser.value(kOutputOption);
        for (qsizetype i = 0; i < positionals.size(); ++i) {
            // In `diff x.rom y.rom -o y.rom` the match comes at index 1, and the message names
            // y.rom as B.
            if (SameFile(output, positionals[i])) {
                status = UsageError(QStringLiteral("-o %1 is the same file as %2 (%3): the output would "
                                                   "destroy it; write to another file")
                                        .arg(output, positionalNames[i], positionals[i]));
                return false;
            }
        }
    }
    return true;
}

std::optional<int32_t> CommandLine::Integer(const QString& name, int32_t low, int32_t high,
                                            std::optional<int32_t> fallback) {
    // An absent option returns the fallback unprinted and unchecked against the range. If the
    // fallback is nullopt, the result alone does not tell an absent option from a malformed one;
    // only the malformed one has been reported.
    if (!IsSet(name))
        return fallback;
    const QString text = parser.value(name);
    const std::optional<int32_t> value = ParseInteger(text);
    if (!value || *value < low || *value > high) {
        // The typed text is filled in last, so a `%1` in it is not taken for a place to fill.
        UsageError(QStringLiteral("--%1 takes a number from %2 to %3, not '%4'")
                       .arg(name)
                       .arg(low)
                       .arg(high)
                       .arg(text));
        return std::nullopt;
    }
    return value;
}

bool CommandLine::Require(const QString& name) {
    if (IsSet(name))
        return true;
    UsageError(QStringLiteral("missing option --%1").arg(name));
    return false;
}

std::optional<int32_t> CommandLine::RequiredInteger(const QString& name, int32_t low, int32_t high) {
    if (!Require(name))
        return std::nullopt;
    // The option is known to be set here, so nullopt can only mean a bad value that has been
    // reported.
    return Integer(name, low, high, std::nullopt);
}

std::optional<int32_t> CommandLine::Room(const QString& name, std::optional<int32_t> fallback) {
    if (!IsSet(name))
        return fallback;
    const std::string text = parser.value(name).toStdString();
    const std::optional<int32_t> room = ParseRoomNumberText(text);
    // Both texts go in with one arg() call, since the second quotes what the user typed and could
    // hold a `%`.
    if (!room)
        UsageError(QStringLiteral("--%1: %2").arg(name, QString::fromStdString(NotARoomNumberText(text))));
    return room;
}

std::optional<int32_t> CommandLine::RequiredRoom(const QString& name) {
    if (!Require(name))
        return std::nullopt;
    return Room(name, std::nullopt);
}

int CommandLine::UsageError(const QString& message) const {
    Complain(message);
    // The first word of `usage` is taken as the subcommand for the hint: "diff A B [--room N]"
    // gives 'korvu-cli diff --help'. A usage text must therefore begin with the command's name.
    WriteErr(QStringLiteral("Usage: korvu-cli ") + usage + QStringLiteral("\nTry 'korvu-cli ") +
             usage.section(u' ', 0, 0) + QStringLiteral(" --help' for more.\n"));
    return kExitUsage;
}

QString CommandLine::HelpText() const {
    // Qt's help text starts with a usage line naming the executable; ours names the subcommand.
    QString options = parser.helpText();
    const qsizetype at = options.indexOf(QStringLiteral("Options:"));
    // If the heading is not found, for instance in a translated Qt, the whole of Qt's text is
    // kept.
    if (at >= 0)
        options = options.mid(at);
    return QStringLiteral("Usage: korvu-cli ") + usage + u'\n' + description + QStringLiteral("\n\n") +
           options;
}

} // namespace korvu::cli
