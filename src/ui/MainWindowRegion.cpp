// The main window's part of the Region tool: its finished changes made steps of the history, its
// selection in the status bar, and the Edit menu's Cut, Copy, Paste, Delete and Select All, which choose
// the Region tool first. With the Select tool chosen, Copy and Paste copy the selected item instead.
#include "ui/ImageView.h"
#include "ui/MainWindow.h"
#include "ui/RegionTool.h"
#include "ui/SelectTool.h"

#include <QAction>
#include <QLabel>

namespace korvu {

void MainWindow::connectRegionTool() {
    connect(regionToolAction, &QAction::triggered, this, [this] { setTool(regionTool); });
    connect(regionTool, &RegionTool::editFinished, this, &MainWindow::pushEdit);
    connect(regionTool, &RegionTool::selectionChanged, this, &MainWindow::showRegionStatus);
    connect(regionTool, &RegionTool::told, this, &MainWindow::showStatusMessage);
    connect(cutRegionAction, &QAction::triggered, this, [this] { withRegionTool(&RegionTool::cut); });
    connect(copyRegionAction, &QAction::triggered, this, [this] {
        if (shown.IsOpen() && tool == selectTool)
            selectTool->copy();
        else
            withRegionTool(&RegionTool::copy);
    });
    connect(pasteRegionAction, &QAction::triggered, this, [this] {
        if (shown.IsOpen() && tool == selectTool)
            selectTool->paste();
        else
            withRegionTool(&RegionTool::paste);
    });
    connect(deleteRegionAction, &QAction::triggered, this,
            [this] { withRegionTool(&RegionTool::deleteRegion); });
    connect(selectAllAction, &QAction::triggered, this, [this] { withRegionTool(&RegionTool::selectAll); });
}

void MainWindow::withRegionTool(void (RegionTool::*command)()) {
    if (!shown.IsOpen())
        return;
    if (tool != regionTool)
        setTool(regionTool);
    (regionTool->*command)();
}

void MainWindow::showRegionStatus() {
    regionStatus->setText(tool == regionTool ? regionTool->selectionText() : QString());
    regionStatus->setVisible(!regionStatus->text().isEmpty());
}

} // namespace korvu
