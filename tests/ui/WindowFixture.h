#pragma once
// What the window tests share: a small image from the image writer with rooms that can be told apart,
// written to a temporary folder, and a main window whose message boxes and file dialog are answered by a
// RecordingPrompter. The window's settings (recent files, preferences) live in a folder of the test's
// own and start empty for every window, so tests never touch the user's settings nor each other's.
#include "gamedata/NameTables.h"
#include "gamedata/RomWriter.h"
#include "render/RoomView.h"
#include "render/TilePicker.h"
#include "ui/EditorSettings.h"
#include "ui/ImageView.h"
#include "ui/MainWindow.h"
#include "ui/RecordingPrompter.h"
#include "ui/RoomNumberDialog.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace korvu::test {

// Header bytes of the room the window shows first.
inline constexpr int kTag1Of97 = 30; // "Crash"
inline constexpr int kTag2Of97 = 64; // past the name table: "unknown - 64"
inline constexpr int kTag1Of98 = 31; // "Crash" too

// Rooms told apart: room r's BG1 cells name definition r + 1 and its BG2 cells definition 200 + r;
// definition d holds 16x16 tiles 4d .. 4d + 3. Every sheet, 16x16 tile and palette has visible pixels,
// and each entrance blockset shows other sheets, so the pictures change with what the window does.
inline RomContent DistinctRooms() {
    RomContent content = RomContent::Empty();
    for (size_t s = 0; s < content.sheets.size(); ++s)
        for (size_t t = 0; t < 64; ++t)
            for (size_t p = 0; p < 64; ++p)
                content.sheets[s][t][p] = uint8_t((s + t + p) % 7 + 1);
    for (auto& palette : content.dungeonPalettes)
        for (size_t row = 0; row < palette.size(); ++row)
            for (size_t c = 0; c < palette[row].size(); ++c)
                palette[row][c] = uint16_t((row * 0x0421 + c * 0x0C63 + 0x1084) & 0x7FFF);
    for (size_t b = 0; b < content.entranceBlocksets.size(); ++b)
        for (size_t slot = 0; slot < 8; ++slot)
            content.entranceBlocksets[b][slot] = uint8_t((b + slot) % 44);
    content.tiles16.resize(1311);
    for (size_t i = 0; i < content.tiles16.size(); ++i)
        for (size_t q = 0; q < 4; ++q) // tile (i + q) % 64 of sheet slot i % 8, palette i % 8
            content.tiles16[i][q] = uint16_t(((i + q) % 64) | ((i % 8) << 6) | ((i % 8) << 10));
    for (size_t d = 0; d < 400; ++d)
        for (size_t q = 0; q < 4; ++q)
            content.tiles32[d][q] = uint16_t((4 * d + q) % 1311);
    for (size_t r = 0; r < content.rooms.size(); ++r) {
        RoomContent& room = content.rooms[r];
        room.bg1Layout.fill(uint16_t(r + 1));
        room.bg2Layout.fill(uint16_t(200 + r));
        room.header[1] = uint8_t(r % 7);        // palette
        room.header[2] = uint8_t(r % 5);        // blockset
        room.header[5] = uint8_t(r % 30);       // tag 1
        room.header[6] = uint8_t((r + 1) % 30); // tag 2
        for (size_t i = 9; i <= 12; ++i)
            room.header[i] = uint8_t(r + i);
        room.objectByte0 = uint8_t((r % 8) << 2); // layout number r % 8
        room.telepathicMessage = uint16_t(r * 3);
    }
    content.rooms[97].header[5] = kTag1Of97;
    content.rooms[97].header[6] = kTag2Of97;
    content.rooms[98].header[5] = kTag1Of98;
    content.pitsHurtRooms = {97};
    return content;
}

inline std::vector<uint8_t> ImageBytes(const RomContent& content) {
    std::string error;
    std::vector<uint8_t> bytes = WriteRomImage(content, false, &error);
    if (bytes.empty())
        qFatal("the image writer refused the test content: %s", error.c_str());
    return bytes;
}

inline bool WriteFile(const QString& path, const std::vector<uint8_t>& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(reinterpret_cast<const char*>(bytes.data()),
                                                         qint64(bytes.size())) == qint64(bytes.size());
}

inline std::vector<uint8_t> ReadFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray all = file.readAll();
    return {all.begin(), all.end()};
}

// A document opened on `bytes` as the window would open them, and a view onto it, for expected results.
// The pointer keeps the document with the view.
inline std::shared_ptr<DocumentView> ModelOf(const std::vector<uint8_t>& bytes, const QString& path) {
    struct Opened {
        ImageDocument document;
        DocumentView view{document};
    };
    auto opened = std::make_shared<Opened>();
    const LoadResult result = opened->view.OpenImage(std::make_unique<TsnesROM>(bytes, path.toStdString()));
    if (!result.ok)
        qFatal("model could not open the test image: %s", result.error.c_str());
    return std::shared_ptr<DocumentView>(opened, &opened->view);
}

// What the window's views should show for a view of the document, drawn as the window draws them.
inline QImage RoomViewOf(const DocumentView& s) {
    return RenderRoomView(s.Data(), s.Room(), s.Options());
}
inline QImage RoomViewWithoutGridOf(const DocumentView& s) {
    return RenderRoomViewWithoutGrid(s.Data(), s.Room(), s.Options());
}
inline QImage PickerOf(const DocumentView& s) {
    return RenderTilePicker(s.Data(), s.Room().graphics, s.Picker(), s.Options().grid);
}
inline QImage PickerWithoutGridOf(const DocumentView& s) {
    return RenderTilePickerWithoutGrid(s.Data(), s.Room().graphics, s.Picker());
}

// The image bytes Save writes for `bytes` with room `room` edited to `layout`: the layout packed into the
// definitions and the room's stored layout.
inline std::vector<uint8_t> PackedBytes(const std::vector<uint8_t>& bytes, const QString& path, int32_t room,
                                        const WorkLayout& layout) {
    GameData data;
    if (!data.LoadImage(std::make_unique<TsnesROM>(bytes, path.toStdString())).ok)
        qFatal("could not load the test image");
    data.PackWorkLayout(room, layout);
    return data.Rom()->data;
}
inline std::vector<uint8_t> PackedBytes(const DocumentView& s) {
    return PackedBytes(s.Image()->data, QString::fromStdString(s.Image()->FileName()), s.RoomNumber(),
                       s.Room().layout);
}

// `layout` with `edits` stored into it, in order (references outside the layout are skipped).
inline WorkLayout LayoutWith(WorkLayout layout, const std::vector<QuadrantEdit>& edits) {
    for (const QuadrantEdit& edit : edits)
        if (IsValid(edit.where))
            layout[size_t(edit.where.layer - 1)][size_t(edit.where.cell)][size_t(edit.where.quadrant)] =
                edit.tile;
    return layout;
}

// Runs `act` on the room-number dialog once it is shown modally (by the next exec()).
inline void WhenRoomDialogShows(std::function<void(RoomNumberDialog&)> act) {
    QTimer::singleShot(0, qApp, [act = std::move(act)] {
        auto* dialog = qobject_cast<RoomNumberDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr)
            qFatal("the room-number dialog is not on show");
        act(*dialog);
        if (dialog->isVisible())
            dialog->done(-1); // fail the test rather than hang in the modal loop
    });
}

// Types `text` into the room-number dialog and presses OK.
inline void AnswerRoomDialog(const QString& text) {
    WhenRoomDialogShows([text](RoomNumberDialog& dialog) {
        QTest::keyClicks(dialog.numberBox, text);
        QTest::mouseClick(dialog.okButton, Qt::LeftButton);
    });
}

// The fixture's image, written once per test program: the writer compresses every sheet.
inline const std::vector<uint8_t>& DistinctRoomsImage() {
    static const std::vector<uint8_t> bytes = ImageBytes(DistinctRooms());
    return bytes;
}

// Points QSettings at a temporary folder under test names (once per test program) and empties them.
inline void FreshSettings() {
    static QTemporaryDir settingsDir;
    static const bool redirected = [] {
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName(QStringLiteral("KORVU-tests"));
        QCoreApplication::setApplicationName(QStringLiteral("KORVU-window-tests"));
        for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
            QSettings::setPath(format, QSettings::UserScope, settingsDir.path());
        return true;
    }();
    Q_UNUSED(redirected);
    QSettings settings;
    settings.clear();
    settings.sync();
}

// The control (widget, action or menu) of `window` with the object name `name`; a test that asks for
// one the window lacks stops there.
template <typename T> T* Control(const QObject& window, const char* name) {
    T* found = window.findChild<T*>(QString::fromLatin1(name));
    if (found == nullptr)
        qFatal("the window has no %s named %s", T::staticMetaObject.className(), name);
    return found;
}

struct WindowFixture {
    WindowFixture() : contentBytes(DistinctRoomsImage()) {
        FreshSettings();
        // The Stamps dock's file in the test's own folder, never the user's.
        EditorSettings().setStampsFile(dir.filePath(QStringLiteral("stamps.txt")));
        path = dir.filePath(QStringLiteral("rom.sfc"));
        WriteFile(path, contentBytes);
        auto recording = std::make_unique<RecordingPrompter>();
        prompter = recording.get();
        window = std::make_unique<MainWindow>(std::move(recording));
    }

    bool open() { return window->OpenFile(path); }
    // Opens the fixture's image and shows the window; false when either fails. With `active` it also waits
    // for the window to take the keyboard (for tests that send shortcuts).
    bool openAndShow(bool active = false) {
        if (!open())
            return false;
        window->show();
        return active ? QTest::qWaitForWindowActive(window.get())
                      : QTest::qWaitForWindowExposed(window.get());
    }
    DocumentView& shown() { return window->Shown(); }
    // The window's controls by object name, as users' settings and style sheets know them.
    template <typename T> T* control(const char* name) const { return Control<T>(*window, name); }
    QAction* action(const char* name) const { return control<QAction>(name); }
    ImageView* roomView() const { return control<ImageView>("roomView"); }
    ImageView* tilePicker() const { return control<ImageView>("tilePicker"); }
    int room() { return shown().RoomNumber(); }

    QTemporaryDir dir;
    QString path;
    std::vector<uint8_t> contentBytes;
    RecordingPrompter* prompter = nullptr;
    std::unique_ptr<MainWindow> window;
};

} // namespace korvu::test
