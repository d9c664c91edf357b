#pragma once
// One subcommand's command line, parsed by Qt's QCommandLineParser: its options, its positional argument,
// its help text, and the checks that turn a malformed value into a usage error (the usage on stderr,
// exit status 2).
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace korvu::cli {

class CommandLine {
public:
    // `usage` is the line after "Usage: korvu-cli ", e.g. "render ROM --room N -o OUT.png [options]".
    CommandLine(const QString& usage, const QString& description);

    void AddOption(const QCommandLineOption& option);
    // An option with a value that may be given more than once (--paint, --paint-cell).
    void AddRepeatableOption(const QCommandLineOption& option);
    // Whether this command line has the option (asking Qt about an option it was not given warns).
    bool Has(const QString& name) const { return defined.contains(name); }
    // The positional arguments, in order; each is required.
    void AddPositional(const QString& name, const QString& description);

    // Parses the arguments after the subcommand's name. False when the line is a usage error (already
    // reported) or a help request (already answered); `status` is then the exit status. The positional
    // arguments are the command's inputs: -o naming the same file as one of them is a usage error.
    bool Parse(const QStringList& arguments, int& status);

    bool IsSet(const QString& name) const { return Has(name) && parser.isSet(name); }
    QString Value(const QString& name) const { return parser.value(name); }
    QStringList Values(const QString& name) const { return parser.values(name); }
    const QString& Positional(qsizetype index = 0) const { return positionals[index]; }
    // The names of the options given, in the order given, once per time given.
    QStringList NamesInOrder() const { return parser.optionNames(); }
    const QString& Usage() const { return usage; }

    // An integer option within [low, high], or `fallback` when the option is absent. Reports a usage
    // error and returns nullopt for a value that is not a decimal integer in range.
    std::optional<int32_t> Integer(const QString& name, int32_t low, int32_t high,
                                   std::optional<int32_t> fallback);
    // A required option is missing.
    std::optional<int32_t> RequiredInteger(const QString& name, int32_t low, int32_t high);
    // A room option (--room, --copy-from): a room number 0-142 as the editor's Room box takes it ("97",
    // "$61", "0x61"), or `fallback` when the option is absent. Reports "--room: '200' is not a room number
    // (0-142)" as a usage error and returns nullopt for any other value; RequiredRoom also when it is
    // missing.
    std::optional<int32_t> Room(const QString& name, std::optional<int32_t> fallback);
    std::optional<int32_t> RequiredRoom(const QString& name);
    bool Require(const QString& name);

    // Prints "korvu-cli: <message>" and the usage on stderr; returns kExitUsage.
    int UsageError(const QString& message) const;
    QString HelpText() const;

private:
    QCommandLineParser parser;
    QString usage;
    QString description;
    QStringList positionalNames;
    QStringList positionals;
    QStringList defined;     // every name of every option
    QStringList singleValue; // the first name of each option that takes one value, given once
};

// Parses a decimal integer (an optional minus sign, then digits; nothing else).
std::optional<int32_t> ParseInteger(const QString& text);

} // namespace korvu::cli
