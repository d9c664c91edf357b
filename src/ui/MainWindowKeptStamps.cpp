// The main window's kept stamps: Edit > Add Stamp puts the Region tool's selection (in the edit layer) or
// the stamp taken with the right button into the Stamps dock, named; the stamps are kept between sessions
// in a small file in the user's data folder (EditorSettings::stampsFile, gamedata/StampFile.h's form),
// written whole at each change; a click makes one the brush.
#include "gamedata/Brush.h"
#include "render/TilePicker.h"
#include "rom/AtomicFile.h"
#include "ui/EditorSettings.h"
#include "ui/MainWindow.h"
#include "ui/PaintTool.h"
#include "ui/RegionTool.h"
#include "ui/StampsPanel.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>

namespace korvu {

void MainWindow::createStampParts() {
    stampsPanel = new StampsPanel(this);
    addDockWidget(Qt::RightDockWidgetArea, stampsPanel);
    stampsPanel->hide(); // until Edit > Add Stamp, or View > Stamps
    QAction* stampsPanelAction = stampsPanel->toggleViewAction();
    stampsPanelAction->setObjectName(QStringLiteral("stampsPanelAction"));
    viewMenu->addAction(stampsPanelAction);
    loadStamps();
}

void MainWindow::connectStampParts() {
    connect(addStampAction, &QAction::triggered, this, &MainWindow::addStamp);
    connect(stampsPanel, &StampsPanel::stampChosen, this, [this](int index) {
        if (index < 0 || size_t(index) >= keptStamps.size())
            return;
        if (tool != paintTool)
            setTool(paintTool);
        paintTool->setStamp(keptStamps[size_t(index)].stamp);
    });
    connect(stampsPanel, &StampsPanel::renameRequested, this, [this](int index, const QString& name) {
        if (index < 0 || size_t(index) >= keptStamps.size())
            return;
        keptStamps[size_t(index)].name = name.toStdString();
        saveStamps();
        showStamps();
    });
    connect(stampsPanel, &StampsPanel::removeRequested, this, [this](int index) {
        if (index < 0 || size_t(index) >= keptStamps.size())
            return;
        keptStamps.erase(keptStamps.begin() + index);
        saveStamps();
        showStamps();
    });
}

void MainWindow::loadStamps() {
    keptStamps.clear();
    stampsUnreadable.clear();
    const QString path = EditorSettings().stampsFile();
    QFile file(path);
    if (file.exists()) {
        std::string error;
        const QByteArray text = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        std::optional<std::vector<NamedStamp>> read = DecodeStamps(text.toStdString(), &error);
        if (!file.isOpen())
            error = file.errorString().toStdString();
        if (read && file.isOpen())
            keptStamps = std::move(*read);
        else // kept as it is: a stamp added now is not written over it
            stampsUnreadable = QStringLiteral("%1: %2").arg(path, QString::fromStdString(error));
    }
    showStamps();
}

bool MainWindow::saveStamps() {
    const QString path = EditorSettings().stampsFile();
    if (!stampsUnreadable.isEmpty()) {
        showStatusMessage(QStringLiteral("Stamps not kept: %1").arg(stampsUnreadable));
        return false;
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    const std::string text = EncodeStamps(keptStamps);
    std::string error;
    if (!AtomicWriteFile(path.toStdString(), std::vector<uint8_t>(text.begin(), text.end()), &error)) {
        showStatusMessage(QStringLiteral("Stamps not kept: %1").arg(QString::fromStdString(error)));
        return false;
    }
    return true;
}

void MainWindow::showStamps() {
    std::vector<StampsPanel::Line> lines;
    for (const NamedStamp& kept : keptStamps)
        lines.push_back({QString::fromStdString(kept.name), kept.stamp.columns, kept.stamp.rows,
                         shown.IsOpen() ? RenderBrushPicture(shown.Data(), shown.Room().graphics, kept.stamp)
                                        : QImage()});
    stampsPanel->showStamps(lines);
}

void MainWindow::addStamp() {
    tool->finish();
    if (!shown.IsOpen())
        return;
    std::optional<Stamp> stamp;
    if (tool == regionTool && regionTool->selection()) {
        // A region of both layers gives the edit layer's tiles: a stamp paints one layer.
        const RegionRect& region = *regionTool->selection();
        const int32_t layer = regionTool->layers() == RegionLayers::BG2   ? kLayerBG2
                              : regionTool->layers() == RegionLayers::BG1 ? kLayerBG1
                                                                          : shown.Options().editLayer;
        stamp = CaptureStamp(
            shown.Room().layout, layer, region.topLeft,
            QuadrantPos{region.topLeft.column + region.columns - 1, region.topLeft.row + region.rows - 1});
    } else if (paintTool->stamp()) {
        stamp = *paintTool->stamp();
    }
    if (!stamp) {
        showStatusMessage(QStringLiteral("Nothing to add: select a region (R) or take a stamp with the right "
                                         "button first"));
        return;
    }
    keptStamps.push_back({QStringLiteral("Stamp %1").arg(keptStamps.size() + 1).toStdString(), *stamp});
    saveStamps();
    showStamps();
    stampsPanel->show();
    stampsPanel->raise();
}

} // namespace korvu
