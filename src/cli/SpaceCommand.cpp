// korvu-cli space: the map of the image's space as JSON.
#include "cli/CliExit.h"
#include "cli/CliSession.h"
#include "cli/Commands.h"
#include "cli/Console.h"
#include "cli/SpaceOptions.h"
#include "gamedata/ImageSpace.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace korvu::cli {

namespace {

// Keeps the order and any repeats of `owners`. An empty list would give an empty array, but
// TablesJson leaves the member out in that case.
QJsonArray Owners(const std::vector<int32_t>& owners) {
    QJsonArray array;
    for (const int32_t room : owners)
        array.append(room);
    return array;
}

// At least two hex digits, padded with zeros, so bank 10 becomes "$0A" and bank 77 "$4D";
// upper-casing the whole text leaves the dollar sign as it is.
QString BankName(int32_t bank) {
    return QStringLiteral("$%1").arg(bank, 2, 16, QLatin1Char('0')).toUpper();
}

// Each table with its spans, in the order of the first span of each.
QJsonArray TablesJson(const ImageSpace& space) {
    QJsonArray tables;
    QStringList order;
    // `order`, `spans` and `bytes` run in parallel: index i means the same table in all three. The
    // JSON is put together only after the loop, because a table's spans may lie scattered among
    // those of other tables.
    std::vector<QJsonArray> spans;
    std::vector<qint64> bytes;
    for (const SpaceSpan& span : space.spans) {
        const QString table = QString::fromStdString(span.table);
        qsizetype at = order.indexOf(table);
        // A table met for the first time takes the next free index, and all three lists grow by
        // one together; that keeps `at` valid for the writes below.
        if (at < 0) {
            at = order.size();
            order.append(table);
            spans.emplace_back();
            bytes.push_back(0);
        }
        QJsonObject item{{QStringLiteral("start"), span.start}, {QStringLiteral("end"), span.end}};
        // A span without a name of its own carries no "name", so a reader of the JSON can fall
        // back on the table's.
        if (span.name != span.table)
            item.insert(QStringLiteral("name"), QString::fromStdString(span.name));
        if (span.roomTable && !span.owners.empty())
            item.insert(QStringLiteral("owners"), Owners(span.owners));
        spans[size_t(at)].append(item);
        // A plain sum of lengths: bytes covered by two spans of one table count twice, so spans
        // 0-16 and 8-24 give 32, not 24.
        bytes[size_t(at)] += span.end - span.start;
    }
    for (qsizetype i = 0; i < order.size(); ++i) {
        tables.append(QJsonObject{{QStringLiteral("table"), order[i]},
                                  {QStringLiteral("bytes"), bytes[size_t(i)]},
                                  {QStringLiteral("spans"), spans[size_t(i)]}});
    }
    return tables;
}

QJsonObject SpaceJson(const ImageSpace& space, const QString& file, const SpaceDeclarations& declarations) {
    QJsonArray overlaps;
    // `first` and `second` are indexes into `space.spans`, so an overlap only makes sense with the
    // ImageSpace it came from. The warning text is the one RunSpace prints on stderr.
    for (const SpaceOverlap& overlap : space.overlaps) {
        overlaps.append(
            QJsonObject{{QStringLiteral("start"), overlap.start},
                        {QStringLiteral("end"), overlap.end},
                        {QStringLiteral("first"), QString::fromStdString(space.spans[overlap.first].name)},
                        {QStringLiteral("second"), QString::fromStdString(space.spans[overlap.second].name)},
                        {QStringLiteral("warning"), QString::fromStdString(OverlapWarning(space, overlap))}});
    }
    QJsonArray free;
    for (const FreeSpan& span : space.free) {
        free.append(QJsonObject{{QStringLiteral("start"), span.start},
                                {QStringLiteral("end"), span.end},
                                {QStringLiteral("bytes"), span.Size()},
                                {QStringLiteral("kind"), QLatin1StringView(FreeKindName(span.kind))},
                                {QStringLiteral("why"), QLatin1StringView(FreeKindReason(span.kind))}});
    }
    QJsonObject totals;
    qint64 all = 0;
    // The kinds are listed by hand: a new FreeKind must be added here, or its spans would show
    // under "free" but be absent from both a total of their own and "all".
    for (const FreeKind kind : {FreeKind::Unnamed, FreeKind::Declared, FreeKind::Expanded}) {
        totals.insert(QLatin1StringView(FreeKindName(kind)), FreeBytesOf(space, kind));
        all += FreeBytesOf(space, kind);
    }
    totals.insert(QStringLiteral("all"), all);
    QJsonArray banks;
    for (const FixedBank& bank : FixedBanks()) {
        banks.append(QJsonObject{{QStringLiteral("bank"), BankName(bank.bank)},
                                 {QStringLiteral("holds"), QLatin1StringView(bank.table)},
                                 {QStringLiteral("start"), bank.start},
                                 {QStringLiteral("end"), bank.end},
                                 {QStringLiteral("free"), FreeBytesIn(space, bank.start, bank.end)}});
    }
    QJsonObject json{{QStringLiteral("file"), file},
                     {QStringLiteral("size"), space.imageSize},
                     {QStringLiteral("tables"), TablesJson(space)},
                     {QStringLiteral("overlaps"), overlaps},
                     {QStringLiteral("free"), free},
                     {QStringLiteral("freeTotals"), totals},
                     {QStringLiteral("banks"), banks}};
    // Written only for a positive value, so a reader of the JSON must treat this member as
    // optional.
    if (declarations.expandedFrom > 0)
        json.insert(QStringLiteral("expandedFrom"), declarations.expandedFrom);
    return json;
}

} // namespace

int RunSpace(const QStringList& arguments) {
    CommandLine line(
        QStringLiteral("space ROM [--free-space START-END ...] [--pretty]"),
        QStringLiteral(
            "Prints the map of the image's space as one JSON object on stdout: each table with its spans "
            "(ROM offsets, end exclusive) and the rooms that point at each room table, the overlaps between "
            "tables (each also a warning on stderr), the free spans by kind and why they are free, and the "
            "free bytes of the banks sprite and header data must stay in. Free space is only what the "
            "editor can show nothing reads: room table bytes a Save left unnamed, regions declared free "
            "(in ROM.korvu.json beside the image, or with --free-space) and the space Expand added."));
    line.AddPositional(QStringLiteral("ROM"), QStringLiteral("The ROM image."));
    AddFreeSpaceOption(line);
    const QString pretty = QStringLiteral("pretty");
    line.AddOption(QCommandLineOption(pretty, QStringLiteral("Indent the JSON, one member or item a line.")));
    int status = kExitOk;
    if (!line.Parse(arguments, status))
        return status;
    // Declared before `view`, which is built on it, so it is also destroyed after it.
    ImageDocument document;
    DocumentView view(document);
    if (!OpenImage(view, line.Positional()))
        return kExitFailure;
    // Comes after OpenImage because the --free-space regions are checked against the size of the
    // open image. On nullopt, ReadDeclarations has already reported the reason and set `status`.
    std::optional<SpaceDeclarations> declarations = ReadDeclarations(line, view, status);
    if (!declarations)
        return status;
    const ImageSpace space = MapImageSpace(view.Data(), *declarations);
    // Overlaps are warnings only: the JSON is still written and the exit status stays kExitOk.
    for (const SpaceOverlap& overlap : space.overlaps)
        Complain(line.Positional() + QStringLiteral(": warning: ") +
                 QString::fromStdString(OverlapWarning(space, overlap)));
    const bool indented = line.IsSet(pretty);
    WriteOutBytes(QJsonDocument(SpaceJson(space, line.Positional(), *declarations))
                      .toJson(indented ? QJsonDocument::Indented : QJsonDocument::Compact));
    // Qt ends indented JSON with a line break but compact JSON without one, so only the compact
    // form needs it added.
    if (!indented)
        WriteOutBytes("\n");
    return kExitOk;
}

} // namespace korvu::cli
