#pragma once
// korvu-cli's subcommands. Each takes the arguments after its name and returns the exit status.
#include <QString>
#include <QStringList>

#include <functional>
#include <span>

namespace korvu::cli {

int RunInfo(const QStringList& arguments);
int RunRender(const QStringList& arguments);
int RunPicker(const QStringList& arguments);
int RunEdit(const QStringList& arguments);
int RunFind(const QStringList& arguments);
int RunImport(const QStringList& arguments);
int RunExport(const QStringList& arguments);
int RunDiff(const QStringList& arguments);
int RunMap(const QStringList& arguments);
int RunMakeDemo(const QStringList& arguments);
int RunPatch(const QStringList& arguments);
int RunSpace(const QStringList& arguments);
int RunExpand(const QStringList& arguments);

struct Command {
    const char* name;
    const char* synopsis; // what follows the name in the tool's usage
    const char* summary;
    int (*run)(const QStringList& arguments);
};

std::span<const Command> AllCommands();

// The whole tool: `arguments` are those after the program name.
int RunCli(const QStringList& arguments);

// main() hands over how to make the QGuiApplication; StartGui makes it once, before the first picture
// that draws text (sprite names, in the application font). Without it those names would be left out.
void SetGuiStarter(std::function<void()> starter);
void StartGui();

} // namespace korvu::cli
