#pragma once
// Small factories for the controls of a fixed-position form: each control gets its object name, caption
// or text, position and size (pixels of a 96 dpi screen) and its starting enabled state in one call.
#include <QRect>
#include <QSize>
#include <QString>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace korvu {

// The form's client area at 1x, menu bar and status bar not counted: the window's smallest size.
inline constexpr QSize kFormSize{908, 667};

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, QRect geometry,
                        bool enabled);
// A label sized to its text. `pixelHeight` 0 keeps the form's font.
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& caption, QPoint position,
                  int pixelHeight = 0);
// Edit boxes start disabled; the panel's ones are display-only.
QLineEdit* MakeEdit(QWidget* parent, const char* name, const QString& text, QRect geometry);
// Check boxes and radio buttons start disabled.
QCheckBox* MakeCheckBox(QWidget* parent, const char* name, const QString& caption, QRect geometry,
                        bool ticked);
QRadioButton* MakeRadioButton(QWidget* parent, const char* name, const QString& caption, QRect geometry,
                              bool selected);
// A panel with a flat one-pixel frame.
QFrame* MakePanel(QWidget* parent, const char* name, QRect geometry);

} // namespace korvu
