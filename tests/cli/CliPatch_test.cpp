// korvu-cli patch create / apply: round trips through files in both formats, the copier header kept,
// identical images, and every refusal leaving the files as they were.
#include "CliImages.h"
#include "CliRunner.h"

#include "rom/Patch.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace korvu::clitest {
namespace {

// Gives image bytes the type that Scratch::Read returns, for comparing. The size is passed because
// images contain zero bytes, at which a length taken from the C string would stop.
QByteArray Bytes(const std::vector<uint8_t>& bytes) {
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

// The known content and an edit of it: original and modified without header, the original and the
// expected result with one.
struct Images {
    // The order matters: both originals are written before content is changed, and both modified
    // images after it. Each pair comes from the same content, so its two images differ only by the
    // copier header.
    Images() {
        RomContent content = KnownContent();
        original = Write(content);
        originalWithHeader = Write(content, true);
        content.rooms[kKnownRoom].bg1Layout.fill(5);
        content.rooms[kKnownRoom].header[1] = 9;
        // An edit in a second room, so the patch has to carry more than the changes to one room.
        content.rooms[100].telepathicMessage = 77;
        modified = Write(content);
        modifiedWithHeader = Write(content, true);
    }
    std::vector<uint8_t> original, originalWithHeader, modified, modifiedWithHeader;
};

// Builds the four images on the first call and shares them between the tests, which can only read
// them through the const reference.
const Images& TestImages() {
    static const Images images;
    return images;
}

TEST(CliPatch, CreatedPatchesApplyBehindTheRomsHeaderToOutputOrInPlace) {
    const Images& images = TestImages();
    struct Case {
        QString name;
        QStringList format; // extra arguments of create
        QByteArray magic;
    };
    // Without --format the extension of the output file picks the format. With it the option
    // decides, even against the extension, and its case does not matter: p.BPS with IPS gives a
    // file that starts with "PATCH".
    const Case cases[] = {
        {"p.ips", {}, "PATCH"},
        {"p.bps", {}, "BPS1"},
        {"p.patch", {"--format", "bps"}, "BPS1"},
        {"p.BPS", {"--format", "IPS"}, "PATCH"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        // A new folder for each case, so no file left by an earlier one can make a check pass.
        Scratch scratch;
        const QString original = scratch.Write("original.sfc", images.original);
        const QString modified = scratch.Write("modified.sfc", images.modified);
        const QString patch = scratch.Path(c.name);
        CliRun run = RunCli(QStringList{"patch", "create", original, modified, "-o", patch} + c.format);
        ASSERT_EQ(run.status, 0) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
        EXPECT_TRUE(Scratch::Read(patch).startsWith(c.magic));

        // The patch was made from images without a header and is applied to one that has it. The
        // offsets in the patch must therefore count from behind the header, which must itself come
        // through unchanged.
        const QString rom = scratch.Write("rom.smc", images.originalWithHeader);
        const QString out = scratch.Path("out.smc");
        run = RunCli({"patch", "apply", rom, patch, "-o", out});
        ASSERT_EQ(run.status, 0) << run.err.toStdString();
        EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
        EXPECT_EQ(Scratch::Read(out), Bytes(images.modifiedWithHeader));
        EXPECT_EQ(Scratch::Read(rom), Bytes(images.originalWithHeader)) << "with -o ROM is left untouched";

        // This has to come after the run with -o, since it overwrites rom, and that run needs rom
        // as it was.
        run = RunCli({"patch", "apply", rom, patch});
        ASSERT_EQ(run.status, 0) << run.err.toStdString();
        EXPECT_EQ(Scratch::Read(rom), Bytes(images.modifiedWithHeader));
    }
}

// Applied in place, the patch is written as edit writes back into ROM: under ROM's lock (gone after the
// run), and with --backup the file as it was kept beside it; --backup with -o is a usage error.
TEST(CliPatch, InPlaceApplyKeepsBackupsAsEditDoes) {
    const Images& images = TestImages();
    Scratch scratch;
    const QString rom = scratch.Write("rom.sfc", images.original);
    // The patch comes straight from CreateBps, so this test does not depend on `patch create`.
    const QString patch = scratch.Write("p.bps", CreateBps(images.original, images.modified));
    CliRun run = RunCli({"patch", "apply", rom, patch, "--backup"});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(Scratch::Read(rom), Bytes(images.modified));
    // After the first backup both files hold the image as it was before the patch.
    EXPECT_EQ(Scratch::Read(rom + ".bak"), Bytes(images.original));
    EXPECT_EQ(Scratch::Read(rom + ".prev.bak"), Bytes(images.original));
    EXPECT_FALSE(Scratch::Exists(rom + ".korvu-lock"));

    // rom now holds the modified image, for which this patch was not made, so a run that got as
    // far as applying it would end with 1. Status 2 shows that the options are refused first.
    run = RunCli({"patch", "apply", rom, patch, "--backup", "-o", scratch.Path("out.sfc")});
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.err.contains("--backup")) << run.err.toStdString();
    EXPECT_FALSE(Scratch::Exists(scratch.Path("out.sfc")));
}

TEST(CliPatch, IdenticalImagesGiveAnEmptyPatchAndANote) {
    Scratch scratch;
    const QString original = scratch.Write("original.sfc", TestImages().original);
    // The two files differ in length by the copier header, yet must count as the same image,
    // because patches are made from what lies behind it.
    const QString withHeader = scratch.Write("header.smc", TestImages().originalWithHeader);
    const QString patch = scratch.Path("same.ips");
    const CliRun run = RunCli({"patch", "create", original, withHeader, "-o", patch});
    EXPECT_EQ(run.status, 0);
    // The whole of stderr is compared: the note is the only output there, and it goes with status
    // 0 because an empty patch is still a valid result.
    EXPECT_EQ(run.err, "korvu-cli: " + original + " and " + withHeader + " hold the same image: " + patch +
                           " changes nothing\n");
    // An IPS patch without records is just its 5-byte start mark followed by the 3-byte end mark.
    EXPECT_EQ(Scratch::Read(patch), QByteArray("PATCHEOF"));
}

TEST(CliPatch, RefusalsExit1AndWriteNothing) {
    const Images& images = TestImages();
    Scratch scratch;
    const QString rom = scratch.Write("rom.sfc", images.original);
    // A BPS patch made for the modified image, so not for ROM.
    const std::vector<uint8_t> otherBps = CreateBps(images.modified, images.original);
    std::vector<uint8_t> damagedBps = CreateBps(images.original, images.modified);
    // Flips a single bit in the middle. A BPS file ends with a CRC-32 of its own contents, so even
    // this small a change is noticed.
    damagedBps[damagedBps.size() / 2] ^= 0x40;
    // When a patch belongs to another image, the message must name both checksums, that of the
    // given ROM and that of the image the patch expects.
    const QString crcOfRom = QString::fromStdString(Crc32Text(Crc32(images.original)));
    const QString crcOfOther = QString::fromStdString(Crc32Text(Crc32(images.modified)));
    // No records, only the three bytes that may follow "EOF" and give the length to cut the result
    // to, high byte first: 0x0003E8 = 1000 bytes.
    const std::vector<uint8_t> tooShortResult = {'P', 'A', 'T', 'C', 'H', 'E', 'O', 'F', 0, 0x03, 0xE8};
    struct Case {
        const char* why;
        QString patchName;
        std::vector<uint8_t> patch;
        QStringList expected; // parts of the message
    };
    // The handmade IPS records are a 3-byte offset, a 2-byte size and the data. The cut one
    // promises 9 bytes at 0x000100 and has 1; it begins at patch offset 5, right behind "PATCH".
    // The one without an end mark is complete, so only the missing "EOF" is wrong. The empty
    // result comes from a cut length of 0.
    const Case cases[] = {
        {"made for another image",
         "other.bps",
         otherBps,
         {"other.bps was made for another image", crcOfRom, crcOfOther}},
        {"damaged", "damaged.bps", damagedBps, {"damaged.bps is damaged"}},
        {"no header", "bad.ips", {'P', 'A', 'T', 'C', 'X'}, {"bad.ips: not a patch"}},
        {"record cut short",
         "cut.ips",
         {'P', 'A', 'T', 'C', 'H', 0, 0, 1, 0, 9, 1},
         {"cut.ips: the record at patch offset 5", "runs past the end of the patch"}},
        {"no EOF",
         "open.ips",
         {'P', 'A', 'T', 'C', 'H', 0, 0, 1, 0, 1, 1},
         {"open.ips: the patch ends without \"EOF\""}},
        {"result too short",
         "short.ips",
         tooShortResult,
         {"short.ips would make " + rom + " too short for a ROM image (1000 bytes; at least"}},
        {"result empty",
         "empty.ips",
         {'P', 'A', 'T', 'C', 'H', 'E', 'O', 'F', 0, 0, 0},
         {"empty.ips truncates the image of " + rom + " to 0 bytes: nothing of it would be left"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const QString patch = scratch.Write(c.patchName, c.patch);
        // Both ways of writing run on the same rom and out. That works because a refusal changes
        // neither, which the checks at the end of each pass confirm.
        for (const bool inPlace : {true, false}) {
            const QString out = scratch.Path("out.sfc");
            const CliRun run = RunCli(inPlace ? QStringList{"patch", "apply", rom, patch}
                                              : QStringList{"patch", "apply", rom, patch, "-o", out});
            EXPECT_EQ(run.status, 1);
            EXPECT_TRUE(run.err.startsWith("korvu-cli: ")) << run.err.toStdString();
            // The reason must fit on one line, with no second message after it.
            EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
            for (const QString& part : c.expected)
                EXPECT_TRUE(run.err.contains(part))
                    << run.err.toStdString() << " lacks " << part.toStdString();
            EXPECT_FALSE(Scratch::Exists(out));
            EXPECT_EQ(Scratch::Read(rom), Bytes(images.original));
        }
    }
    // None of these input files was written, so the reads fail. The message must name the file
    // that is missing, and `create` must not leave a patch behind.
    const CliRun missing = RunCli({"patch", "apply", rom, scratch.Path("none.ips")});
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(missing.err.contains("none.ips: cannot read the file")) << missing.err.toStdString();
    const CliRun notAnImage =
        RunCli({"patch", "create", scratch.Path("none.sfc"), rom, "-o", scratch.Path("p.ips")});
    EXPECT_EQ(notAnImage.status, 1);
    EXPECT_TRUE(notAnImage.err.contains("none.sfc: cannot read the file")) << notAnImage.err.toStdString();
    EXPECT_FALSE(Scratch::Exists(scratch.Path("p.ips")));
}

// Written back into ROM, a patched image that would load with warnings needs --force, as `edit` needs it
// for such an image: otherwise exit 1 naming the count and the first warning, ROM untouched. To another
// file it is written, the warnings shown. (It used to replace ROM, which edit then refused.)
TEST(CliPatch, AnInPlaceResultThatLoadsWithWarningsNeedsForce) {
    // 64 KiB of 0xFF from offset 0x0100, as two run-length records.
    std::vector<uint8_t> wreck = {'P', 'A', 'T', 'C', 'H'};
    // The run length of a record has 16 bits and reaches at most 65535, one short of 64 KiB, so
    // two runs of 0x8000 bytes are used: 0x000100 to 0x0080FF and 0x008100 to 0x0100FF.
    for (const uint32_t at : {0x000100u, 0x008100u}) {
        // A size of 0 marks a run-length record: 3 bytes of offset, the zero size, a 2-byte count
        // (0x8000) and the byte to repeat.
        const std::vector<uint8_t> record = {
            uint8_t(at >> 16), uint8_t(at >> 8), uint8_t(at), 0, 0, 0x80, 0, 0xFF};
        wreck.insert(wreck.end(), record.begin(), record.end());
    }
    wreck.insert(wreck.end(), {'E', 'O', 'F'});
    struct Case {
        const char* why;
        QStringList options;
        int status;
        bool romWritten;
    };
    // "OUT" stands in for the output path, which is not known yet because each case makes its own
    // scratch folder. The loop below puts the real path in its place.
    const Case cases[] = {
        {"in place", {}, 1, false},
        {"in place with --force", {"--force"}, 0, true},
        {"to another file", {"-o", "OUT"}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The forced case overwrites its ROM, so each case needs a fresh one.
        Scratch scratch;
        const QString rom = scratch.Write("r.sfc", DemoImage());
        const QString patch = scratch.Write("wreck.ips", wreck);
        const QString out = scratch.Path("out.sfc");
        QStringList arguments = {"patch", "apply", rom, patch};
        for (const QString& option : c.options)
            arguments << (option == "OUT" ? out : option);
        const CliRun run = RunCli(arguments);
        EXPECT_EQ(run.status, c.status) << run.err.toStdString();
        const QString refusal = "korvu-cli: " + rom + " patched with " + patch + " would load with ";
        if (c.status == 1) {
            EXPECT_TRUE(run.err.startsWith(refusal)) << run.err.toStdString();
            EXPECT_EQ(LineCount(run.err), 1) << run.err.toStdString();
            // The number of warnings is left open, but the wording around it is fixed. The dot
            // does not match a line break, so the first warning has to stay on the same line as
            // the rest.
            EXPECT_TRUE(
                run.err.contains(QRegularExpression(" would load with [0-9]+ warnings \\(the first: .+\\)\\. "
                                                    "Not written into it without --force \\(-o writes the "
                                                    "result to another file\\)\\.\n$")))
                << run.err.toStdString();
        } else {
            // Both cases that end with 0 must show the warnings themselves in place of the
            // refusal.
            EXPECT_FALSE(run.err.contains(refusal)) << run.err.toStdString();
            EXPECT_TRUE(run.err.contains(": warning: ")) << "the warnings are shown";
        }
        // Compares in both directions: ROM must differ from the demo image exactly when the case
        // says it is written.
        EXPECT_EQ(Scratch::Read(rom) != Bytes(DemoImage()), c.romWritten);
        EXPECT_EQ(Scratch::Exists(out), c.options.contains("-o"));
        // An in-place edit of the result needs --force too: what patch apply wrote, edit takes on the same
        // terms.
        if (c.romWritten) {
            EXPECT_EQ(RunCli({"edit", rom, "--room", "97", "--set", "palette=4"}).status, 1);
        }
    }
}

TEST(CliPatch, HelpNamesBothActionsAndTheHeaderRule) {
    const CliRun run = RunCli({"patch", "--help"});
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.out.contains("korvu-cli patch create ORIGINAL MODIFIED -o PATCH [--format ips|bps]"));
    EXPECT_TRUE(run.out.contains("korvu-cli patch apply ROM PATCH [-o OUT | --backup] [--force]"));
    EXPECT_TRUE(run.out.contains("without the 512-byte copier header"));
    // Every option of either action, so that the manual page and the completion made from it know them.
    for (const char* option : {"--output", "--format", "--backup", "--force"})
        EXPECT_TRUE(run.out.contains(option)) << option;
    for (const char* action : {"create", "apply"}) {
        // Neither ORIGINAL nor ROM is given, so --help must be answered before the required
        // arguments are missed.
        const CliRun help = RunCli({"patch", action, "--help"});
        EXPECT_EQ(help.status, 0);
        EXPECT_TRUE(help.out.startsWith(QStringLiteral("Usage: korvu-cli patch %1 ").arg(action)));
        EXPECT_TRUE(help.out.contains("Options:"));
    }
}

} // namespace
} // namespace korvu::clitest
