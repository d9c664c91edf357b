#pragma once
// Small factories for the window's panels: each control gets its object name, caption or text and its
// starting state in one call; Qt layouts give it its place and size. Sizes that depend on text come from
// the control's font, so nothing is cut at any font size.
#include <QScrollArea>
#include <QSize>
#include <QString>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace korvu {

class ImageView;

// A push button as narrow as its caption allows (a single letter or an arrow stays a small square).
QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, bool enabled);
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& caption);
// An edit box wide enough for `digits` digits. Edit boxes start disabled; the panels' ones show numbers.
QLineEdit* MakeNumberEdit(QWidget* parent, const char* name, const QString& text, int digits);
// Check boxes and radio buttons start disabled.
QCheckBox* MakeCheckBox(QWidget* parent, const char* name, const QString& caption, bool ticked);
QRadioButton* MakeRadioButton(QWidget* parent, const char* name, const QString& caption, bool selected);
// A list box the user can also search: typing any part of an entry's text ("rash" for "30 ($1E): Crash")
// offers the entries holding it; choosing one chooses it in the box, and emits activated as a choice from
// the list does. Text that names no entry is put back to the entry chosen when the typing ends.
void MakeSearchable(QComboBox* box);
// A number with its hexadecimal form beside it and a name, as the long lists show it: "30 ($1E): Crash".
QString NumberedName(int number, const QString& name);
// A panel with a flat one-pixel frame.
QFrame* MakePanel(QWidget* parent, const char* name);

// A frameless scroll area with the views' black background around one of the views. It asks for the
// view's `natural` (1x) size, so that at 1x no scroll bar shows, and never gets less; with
// `widthFollowsZoom` it asks for the view's whole width at any zoom (and room for a vertical scroll bar).
// Call updateGeometry() after the view's zoom changed.
class ViewScroll : public QScrollArea {
    Q_OBJECT

public:
    ViewScroll(QWidget* parent, const char* name, ImageView* view, QSize natural, bool widthFollowsZoom);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return natural; }

private:
    QSize natural;
    bool widthFollowsZoom;
};

} // namespace korvu
