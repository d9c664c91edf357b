#pragma once
// The "Stamps" dock: the stamps the user kept (Edit > Add Stamp), each with its picture and name, kept
// between sessions by the window. A click on one asks for it as the brush; a double click renames it;
// Remove drops the one chosen. The panel shows what the window hands it and asks for every change.
#include <QDockWidget>
#include <QImage>
#include <QString>

#include <vector>

class QListWidget;
class QPushButton;

namespace korvu {

class StampsPanel : public QDockWidget {
    Q_OBJECT

public:
    explicit StampsPanel(QWidget* parent = nullptr);

    // One line per stamp: its picture and "NAME (3 x 2)".
    struct Line {
        QString name;
        int columns = 0;
        int rows = 0;
        QImage picture;
    };
    void showStamps(const std::vector<Line>& lines);

signals:
    void stampChosen(int index);
    void renameRequested(int index, const QString& name);
    void removeRequested(int index);

private:
    QListWidget* list = nullptr;
    QPushButton* removeButton = nullptr;
    bool filling = false;
};

} // namespace korvu
