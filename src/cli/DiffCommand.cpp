/*
 * Compares two images and prints the differences as one JSON object, with side-by-side pictures of
 * the differing rooms on request. RunDiff checks the whole command line, opens both images,
 * computes an ImageDiff and hands it first to WriteDiffPictures and then to DiffJson. The diff is
 * computed once, so pictures and JSON report the same rooms. The JSON is printed last: when a step
 * fails, stdout stays empty and the reason is on stderr.
 */
#include "cli/CliExit.h"
#include "cli/CliSession.h"
#include "cli/Commands.h"
#include "cli/Console.h"
#include "gamedata/ImageDiff.h"
#include "render/DiffPicture.h"
#include "render/ExportRooms.h"
#include "render/RoomView.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace korvu::cli {

namespace {

QJsonArray Cells(const std::vector<CellDiff>& cells) {
    QJsonArray array;
    // Only the cell's number goes into the JSON; a layer without differences gives an empty array.
    for (const CellDiff& cell : cells)
        array.append(cell.cell);
    return array;
}

QJsonObject RoomDiffJson(const RoomDiff& room) {
    QJsonArray header;
    for (const int32_t byte : room.headerBytes)
        header.append(byte);
    // The keys are present for each listed room, whether or not that part differs, so a reader
    // need not test for them. QJsonObject sorts its keys, so the order written here is not the
    // order printed.
    return QJsonObject{{QStringLiteral("room"), room.room},
                       {QStringLiteral("bg1"), Cells(room.bg1)},
                       {QStringLiteral("bg2"), Cells(room.bg2)},
                       {QStringLiteral("header"), header},
                       {QStringLiteral("layoutNumber"), room.layoutNumber},
                       {QStringLiteral("telepathicMessage"), room.telepathicMessage},
                       {QStringLiteral("pitsHurt"), room.pitsHurt},
                       {QStringLiteral("objects1"), room.objects1},
                       {QStringLiteral("objects2"), room.objects2},
                       {QStringLiteral("objects3"), room.objects3},
                       {QStringLiteral("doors"), room.doors},
                       {QStringLiteral("sprites"), room.sprites}};
}

QJsonObject DiffJson(const ImageDiff& diff, const QString& fileA, const QString& fileB) {
    QJsonArray rooms;
    for (const RoomDiff& room : diff.rooms)
        rooms.append(RoomDiffJson(room));
    QJsonArray ranges;
    for (const ByteRange& range : diff.ranges) {
        // `end` is one past the last differing byte: start 16 and end 20 give size 4, the bytes 16
        // to 19. A range with no table name gets a JSON null instead of an empty string.
        ranges.append(QJsonObject{
            {QStringLiteral("start"), range.start},
            {QStringLiteral("end"), range.end},
            {QStringLiteral("size"), range.end - range.start},
            {QStringLiteral("table"),
             range.table.empty() ? QJsonValue() : QJsonValue(QString::fromStdString(range.table))}});
    }
    return QJsonObject{{QStringLiteral("a"), fileA},          {QStringLiteral("b"), fileB},
                       {QStringLiteral("sizeA"), diff.sizeA}, {QStringLiteral("sizeB"), diff.sizeB},
                       {QStringLiteral("same"), diff.Same()}, {QStringLiteral("rooms"), rooms},
                       {QStringLiteral("ranges"), ranges}};
}

// Both room views of each differing room, side by side, as DIR/room-NNN.png.
bool WriteDiffPictures(const ImageDiff& diff, DocumentView& a, DocumentView& b, const QString& folder) {
    // mkpath also succeeds when the folder is already there. The folder is made even if no room
    // differs, and then no GUI is started.
    if (!QDir().mkpath(folder)) {
        Complain(folder + QStringLiteral(": cannot create the folder"));
        return false;
    }
    if (!diff.rooms.empty())
        StartGui(); // the room views draw sprite names
    for (const RoomDiff& room : diff.rooms) {
        // Fresh options for each room, with only the number set, and the same ones for both views,
        // so the two halves of a picture differ by image content and not by view settings.
        RoomOptions options;
        options.room = room.room;
        PrepareRoom(a, options);
        PrepareRoom(b, options);
        const QString path = QDir(folder).filePath(QString::fromStdString(RoomPngName(room.room)));
        // Room() is the room on show, so both PrepareRoom calls have to come before this. The
        // first picture that cannot be written ends the loop, and those already written stay in
        // the folder.
        if (!WritePngFile(DiffPicture(RenderRoomView(a.Data(), a.Room(), a.Options()),
                                      RenderRoomView(b.Data(), b.Room(), b.Options()), room, a.Room().record,
                                      b.Room().record),
                          path))
            return false;
    }
    return true;
}

} // namespace

int RunDiff(const QStringList& arguments) {
    CommandLine line(
        QStringLiteral("diff A B [--room N] [-o DIR]"),
        QStringLiteral("Prints what differs between two images as one JSON object: each room whose content "
                       "differs (BG1 and BG2 cells whose shown 16x16 tiles differ, header bytes, layout "
                       "number, telepathic message, pits-hurt flag, object lists, doors, sprites) and the "
                       "byte ranges that differ outside the room tables, with the table each lies in. "
                       "Exits 0 whether or not the images differ."));
    line.AddPositional(QStringLiteral("A"), QStringLiteral("The first ROM image."));
    line.AddPositional(QStringLiteral("B"), QStringLiteral("The second ROM image."));
    line.AddOption(option::Room());
    line.AddOption(option::Output(QStringLiteral("DIR"),
                                  QStringLiteral("Also write DIR/room-NNN.png for each differing room: A's "
                                                 "room view and B's side by side, the differing quadrants "
                                                 "outlined (BG1 magenta, BG2 yellow) and the objects, doors "
                                                 "and sprites that differ outlined where they stand on each "
                                                 "side (green). Not -: a folder cannot go to standard "
                                                 "output.")));
    int status = kExitOk;
    if (!line.Parse(arguments, status))
        return status;
    RoomOptions options;
    // Both checks come before an image is opened, so a bad room number or `-o -` is refused
    // without reading a file.
    if (!ReadRoomOptions(line, false, options) ||
        !RefuseStdoutOutput(line, QStringLiteral("a folder of PNG files")))
        return kExitUsage;
    // Declared before the views that are built on them, so they are destroyed after them.
    ImageDocument documentA, documentB;
    DocumentView a(documentA), b(documentB);
    // Opened in the default Read mode, without a lock, since neither image is written back. If A
    // fails to load, B is not tried.
    if (!OpenImage(a, line.Positional(0)) || !OpenImage(b, line.Positional(1)))
        return kExitFailure;
    const std::optional<int32_t> room = GivenRoom(line, options);
    // Taken from the images as loaded, before WriteDiffPictures moves the views from room to room.
    const ImageDiff diff = DiffImages(a.Data(), b.Data(), room);
    if (line.IsSet(QStringLiteral("output")) &&
        !WriteDiffPictures(diff, a, b, line.Value(QStringLiteral("output"))))
        return kExitFailure;
    const QJsonDocument document(DiffJson(diff, line.Positional(0), line.Positional(1)));
    // Compact JSON has no line break of its own, so the newline ends the single line of output.
    // The file names in it are the ones given on the command line.
    WriteOut(QString::fromUtf8(document.toJson(QJsonDocument::Compact)) + u'\n');
    return kExitOk;
}

} // namespace korvu::cli
