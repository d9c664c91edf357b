#pragma once
// View > Image Space: the image as a picture of its tables (render/ImageSpacePicture: one pixel per 64
// bytes, coloured by table, free space in its own colour), the table, offset and owner rooms under the
// pointer in the status line, and the free bytes by kind and in the fixed banks beside it.
#include "gamedata/ImageSpace.h"

#include <QWidget>

class QLabel;
class QScrollArea;

namespace korvu {

class DocumentView;
class ImageView;

class ImageSpaceWindow : public QWidget {
    Q_OBJECT

public:
    // Maps the document `shown` views at each refresh, with the free space it counts
    // (ImageDocument::MapSpace).
    explicit ImageSpaceWindow(const DocumentView& shown, QWidget* parent = nullptr);

    const ImageSpace& space() const { return mapped; }
    // The picture's view, at 2x (tests point at it).
    ImageView* spaceView() const { return view; }
    QString statusText() const;
    QString totalsText() const;

public slots:
    // Maps the image as it is now.
    void refresh();

private:
    void pointerAt(int x, int y);

    const DocumentView& shown;
    ImageSpace mapped;
    ImageView* view = nullptr;
    QScrollArea* scroll = nullptr;
    QLabel* statusLabel = nullptr;
    QLabel* totalsLabel = nullptr;
};

} // namespace korvu
