#include "ui/FormControls.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace korvu {

namespace {

template <typename Control> Control* Place(Control* control, const char* name, QRect geometry) {
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(geometry);
    return control;
}

} // namespace

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, QRect geometry,
                        bool enabled) {
    auto* button = Place(new QPushButton(caption, parent), name, geometry);
    button->setEnabled(enabled);
    button->setAutoDefault(false);
    return button;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& caption, QPoint position,
                  int pixelHeight) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QString::fromLatin1(name));
    if (pixelHeight > 0) {
        QFont font = label->font();
        font.setPixelSize(pixelHeight);
        label->setFont(font);
    }
    label->adjustSize();
    label->move(position);
    return label;
}

QLineEdit* MakeEdit(QWidget* parent, const char* name, const QString& text, QRect geometry) {
    auto* edit = Place(new QLineEdit(text, parent), name, geometry);
    edit->setEnabled(false);
    edit->setCursorPosition(0);
    return edit;
}

QCheckBox* MakeCheckBox(QWidget* parent, const char* name, const QString& caption, QRect geometry,
                        bool ticked) {
    auto* box = Place(new QCheckBox(caption, parent), name, geometry);
    box->setChecked(ticked);
    box->setEnabled(false);
    return box;
}

QRadioButton* MakeRadioButton(QWidget* parent, const char* name, const QString& caption, QRect geometry,
                              bool selected) {
    auto* button = Place(new QRadioButton(caption, parent), name, geometry);
    button->setChecked(selected);
    button->setEnabled(false);
    return button;
}

QFrame* MakePanel(QWidget* parent, const char* name, QRect geometry) {
    auto* panel = Place(new QFrame(parent), name, geometry);
    panel->setFrameStyle(QFrame::Box | QFrame::Plain);
    panel->setLineWidth(1);
    return panel;
}

} // namespace korvu
