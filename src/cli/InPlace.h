#pragma once
// korvu-cli writing back into the ROM it was given (`edit` without -o, and so `patch apply`): the file is
// locked before it is read and stays locked until the new image is in place, so two runs on one file take
// turns and the second works on the first one's result (rom/FileLock.h); --backup keeps NAME.bak and
// NAME.prev.bak as the editor does (rom/InPlaceWrite.h); an image that loaded with warnings, or a file
// its owner may not write (mode 0444), is written into only with --force. Writing to another file (-o) needs
// none of this.
#include "cli/CommandLine.h"
#include "view/DocumentView.h"

#include <QString>

#include <optional>

namespace korvu::cli {

namespace option {
QCommandLineOption Backup();
QCommandLineOption Force();
} // namespace option

struct InPlaceOptions {
    bool backup = false;
    bool force = false;
};

// Reads --backup and --force. --backup with `toOtherFile` (-o) is a usage error (reported; false).
bool ReadInPlaceOptions(CommandLine& line, bool toOtherFile, InPlaceOptions& options);

// Opens ROM to write back into it: under its lock, the load's warnings on stderr as OpenImage prints
// them, and an image that loaded with warnings, or a file without its owner's write bit, refused without
// --force. False after printing why.
bool OpenInPlace(DocumentView& view, const QString& path, const InPlaceOptions& options);

// Where a command that writes an image writes it: into -o OUT, or back into ROM (with --backup, --force).
struct WriteTarget {
    QString otherFile; // -o OUT; empty: ROM itself
    InPlaceOptions inPlace;
};
// Reads -o, --backup and --force (-o - refused: an image is not written to stdout); a usage error is
// reported and gives nothing.
std::optional<WriteTarget> ReadWriteTarget(CommandLine& line);
// Opens `rom` as `target` needs it: plainly for -o, else under its lock as OpenInPlace does. False after
// printing why.
bool OpenForWriting(DocumentView& view, const QString& rom, const WriteTarget& target);

// Saves `document` as File > Save does: into `otherFile` (-o) when it is not empty, else back into its own
// file. Prints "Out of space for 32x32 tiles!" for each cell that found no free definition, and why a write
// failed, the image's or that of the record of the space it left free beside it. The exit status: 0, 1
// (nothing written, or the record not), or 3 (written, some cell out of space).
int SaveAsCommanded(ImageDocument& document, const QString& otherFile, const SaveOptions& saving);

// The refusal of an image that loaded with `count` warnings (one line).
QString LoadedWithWarnings(const QString& path, size_t count);
// The refusal of a file without its owner's write bit (`mode`, the permission bits) (one line).
QString ReadOnlyFile(const QString& path, unsigned mode);

} // namespace korvu::cli
