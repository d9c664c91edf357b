// korvu-cli find (the places of a tile as JSON, the model's answer) and edit --replace-tile (the model's
// replace, written in one save as File > Save writes it), with their usage errors.
#include "CliImages.h"
#include "CliRunner.h"

#include "session/EditRecord.h"
#include "session/TileSearch.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace korvu::clitest {
namespace {

// Copies the file's bytes into the vector type OpenSession takes. A char that is negative on this
// platform still ends up as the same byte, since conversion to uint8_t wraps modulo 256.
std::vector<uint8_t> ToBytes(const QByteArray& bytes) {
    return {bytes.begin(), bytes.end()};
}

// The tile the demo shows in the most places of BG1.
int32_t CommonTile(const DocumentView& view) {
    // Every quadrant is counted by itself, so a cell that shows one tile in two quadrants adds two
    // to that tile's count.
    std::map<int32_t, size_t> counts;
    for (int32_t room = 0; room < 143; ++room) {
        const WorkLayout layout = view.Document().LayoutOf(room); // a copy: the loop reads into it
        for (const auto& cell : layout[0])
            for (int32_t tile : cell)
                ++counts[tile];
    }
    // The map runs in ascending tile order and max_element keeps the first maximum, so on a tie
    // the lowest tile number wins and the choice is the same on each run.
    return std::max_element(counts.begin(), counts.end(),
                            [](const auto& a, const auto& b) { return a.second < b.second; })
        ->first;
}

// Searches the same image twice, in-process with FindTile and through the command line, and
// compares the two answers. No place is written down here, so the demo's rooms can change without
// new expected numbers.
TEST(CliFind, ListsThePlacesTheModelFinds) {
    Scratch scratch;
    const QString rom = scratch.Write("demo.sfc", DemoImage());
    auto view = OpenSession(DemoImage(), "demo.sfc");
    const int32_t tile = CommonTile(*view);
    struct Case {
        QStringList options;
        TileScope scope;
    };
    // Rooms where it shows in BG1: the last one alone, and a range of the first ones.
    const std::vector<TilePlace> all = FindTile(view->Document(), tile, {{}, kLayerBG1});
    // front() and back() below are undefined on an empty vector, so the test has to stop here if
    // nothing is found.
    ASSERT_FALSE(all.empty());
    const int32_t first = all.front().room;
    const int32_t last = all.back().room;
    // With first 0 and last 142 this gives "142,0-2", which the third case pairs with the scope
    // {142, 0, 1, 2}. first + 2 must not pass 142, the highest room number the option takes.
    const QString list = QStringLiteral("%1,%2-%3").arg(last).arg(first).arg(first + 2);
    const std::vector<Case> cases = {
        {{}, {}},
        {{"--layer", "2"}, {{}, kLayerBG2}},
        {{"--rooms", list, "--layer", "1"}, {{last, first, first + 1, first + 2}, 1}}};
    for (const Case& c : cases) {
        const CliRun run = RunCli(QStringList{"find", rom, "--tile", QString::number(tile)} + c.options);
        ASSERT_EQ(run.status, 0) << run.err.toStdString();
        const QJsonObject answer = QJsonDocument::fromJson(run.out.toUtf8()).object();
        const std::vector<TilePlace> expected = FindTile(view->Document(), tile, c.scope);
        EXPECT_EQ(answer["tile"].toInt(), tile);
        EXPECT_EQ(answer["placeCount"].toInteger(), qint64(expected.size()));
        const QJsonArray places = answer["places"].toArray();
        // An ASSERT because the loop indexes expected by the position in places; a longer answer
        // would read past its end.
        ASSERT_EQ(places.size(), qsizetype(expected.size())) << c.options.join(' ').toStdString();
        // A set, so a room with several places counts once, as roomCount must.
        std::set<int32_t> rooms;
        for (qsizetype i = 0; i < places.size(); ++i) {
            const QJsonObject place = places[i].toObject();
            // Entries are compared position by position, so the JSON has to keep the order
            // FindTile returns, not just the same places.
            const TilePlace& want = expected[size_t(i)];
            rooms.insert(want.room);
            EXPECT_EQ(place["room"].toInt(), want.room);
            EXPECT_EQ(place["layer"].toInt(), want.where.layer);
            // Cells are numbered row by row, 16 to a row: row 3, column 3 is cell 51.
            EXPECT_EQ(place["row"].toInt() * 16 + place["column"].toInt(), want.where.cell);
            EXPECT_EQ(place["quadrant"].toInt(), want.where.quadrant);
        }
        EXPECT_EQ(answer["roomCount"].toInteger(), qint64(rooms.size()));
    }
}

// Plans, applies and saves the replacement in-process, then has the command line do the same to an
// identical file. The two results must match byte for byte.
TEST(CliEdit, ReplaceTileWritesTheModelsReplaceInOneSave) {
    Scratch scratch;
    const QString rom = scratch.Write("demo.sfc", DemoImage());
    auto view = OpenSession(DemoImage(), "in-process.sfc");
    const int32_t from = CommonTile(*view);
    // The highest valid number, as tiles count from 0.
    const int32_t to = view->Data().Tile16Count() - 1;
    // Must name the same rooms and layer as the "5-10,40" and "--layer 1" passed to the run below;
    // change them together.
    const TileScope scope{{5, 6, 7, 8, 9, 10, 40}, kLayerBG1};
    const TileReplacement plan = PlanReplace(view->Document(), from, to, scope);
    // With a single room changed, the test would not show that edits to several rooms end up in
    // one file.
    ASSERT_GT(plan.Rooms(), 1u);
    ASSERT_TRUE(ApplyAsOneStep(view->Document(), plan.edits, "Replace").has_value());
    const QString expected = scratch.Path("expected.sfc");
    ASSERT_TRUE(view->Document().SaveCopy(expected.toStdString()).written);

    const QString out = scratch.Path("replaced.sfc");
    const CliRun run = RunCli({"edit", rom, "--replace-tile", QStringLiteral("%1:%2").arg(from).arg(to),
                               "--rooms", "5-10,40", "--layer", "1", "-o", out});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(Scratch::Read(out), Scratch::Read(expected));
    // The whole of stderr is compared, so an extra warning fails the test as well as a wrong
    // count.
    EXPECT_EQ(run.err.trimmed().toStdString(),
              QStringLiteral("--replace-tile %1:%2: %3")
                  .arg(from)
                  .arg(to)
                  .arg(QString::fromStdString(PlacesText(plan.places, plan.Rooms())))
                  .toStdString());
    // Looks only inside the scope, since the tile may remain in other rooms and in BG2.
    auto replaced = OpenSession(ToBytes(Scratch::Read(out)), "replaced.sfc");
    EXPECT_TRUE(FindTile(replaced->Document(), from, scope).empty());
}

TEST(CliFindReplace, MistakesAreUsageErrorsAndWriteNothing) {
    Scratch scratch;
    const QString rom = scratch.Write("demo.sfc", DemoImage());
    const QByteArray before = Scratch::Read(rom);
    auto view = OpenSession(DemoImage(), "demo.sfc");
    // The count itself is the first number past the table: with 12 tiles the valid ones are 0 to
    // 11, and 12 is refused.
    const QString pastTable = QString::number(view->Data().Tile16Count());
    struct Case {
        QStringList arguments;
        QString message;
    };
    // The values sit just outside what is accepted: a backwards range, room 143 where 142 is the
    // last, layer 3 of 2, and --rooms without the option it belongs to.
    const std::vector<Case> cases = {
        {{"find", rom}, "--tile"},
        {{"find", rom, "--tile", "1", "--rooms", "3-1"}, "--rooms takes room numbers"},
        {{"find", rom, "--tile", "1", "--rooms", "143"}, "--rooms takes room numbers"},
        {{"find", rom, "--tile", "1", "--layer", "3"}, "--layer takes 1 (BG1) or 2 (BG2), not '3'"},
        {{"find", rom, "--tile", pastTable}, "16x16 tiles"},
        {{"edit", rom, "--replace-tile", "1"}, "--replace-tile takes A:B"},
        {{"edit", rom, "--replace-tile", "1:" + pastTable}, "no tile " + pastTable},
        {{"edit", rom, "--room", "3", "--rooms", "4"}, "give --replace-tile"},
    };
    for (const Case& c : cases) {
        const CliRun run = RunCli(c.arguments);
        EXPECT_EQ(run.status, 2) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
    }
    // The edit cases give no -o, so a run that wrote despite its error would have changed this
    // file.
    EXPECT_EQ(Scratch::Read(rom), before);
}

} // namespace
} // namespace korvu::clitest
