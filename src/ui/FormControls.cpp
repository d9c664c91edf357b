/*
 * Makes the panels' controls with their names and starting states, and adds two behaviours to Qt's
 * own: a list box searched by typing, and a scroll area whose wished size follows its view. The
 * Make functions pass the new control through Named, so that it can later be found by its object
 * name, and leave it to its Qt parent to delete. Widths are measured from the control's font and
 * style, which is why they are worked out after the control exists.
 */
#include "ui/FormControls.h"

#include "ui/ImageView.h"
#include "ui/NumberFormat.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>

namespace korvu {

void MakeSearchable(QComboBox* box) {
    box->setEditable(true);
    // Without this, Enter would add the typed text to the list as a new entry.
    box->setInsertPolicy(QComboBox::NoInsert);
    // The completer works on the box's own model, so entries renamed later are found under their
    // new text.
    auto* completer = new QCompleter(box->model(), box);
    completer->setFilterMode(Qt::MatchContains);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    completer->setMaxVisibleItems(box->maxVisibleItems());
    box->setCompleter(completer);
    QObject::connect(completer, qOverload<const QString&>(&QCompleter::activated), box,
                     [box](const QString& text) {
                         const int index = box->findText(text);
                         if (index < 0)
                             return;
                         // setCurrentIndex does not emit activated, so the signal is sent by hand
                         // for listeners that wait for a user's choice. If two entries have the
                         // same text, findText gives the first.
                         box->setCurrentIndex(index);
                         emit box->activated(index);
                     });
    // Typing alone leaves the current index as it was, so that index still tells which text to put
    // back. With no entry chosen (-1) the typed text stays.
    QObject::connect(box->lineEdit(), &QLineEdit::editingFinished, box, [box] {
        if (box->currentIndex() >= 0 && box->currentText() != box->itemText(box->currentIndex()))
            box->setEditText(box->itemText(box->currentIndex()));
    });
}

QString NumberedName(int number, const QString& name) {
    // The last two texts go in with one arg call, so a "%1" inside a name is not taken for a place
    // to fill.
    return QStringLiteral("%1 (%2): %3").arg(number).arg(HexNumberText(number), name);
}

namespace {

template <typename Control> Control* Named(Control* control, const char* name) {
    control->setObjectName(QString::fromLatin1(name));
    return control;
}

} // namespace

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, bool enabled) {
    auto* button = Named(new QPushButton(caption, parent), name);
    button->setEnabled(enabled);
    // In a dialog, an auto-default button would be pressed by Enter meant for another control.
    button->setAutoDefault(false);
    // Styles give text buttons a wide minimum; these hold a letter or an arrow.
    const int height = button->sizeHint().height();
    const QFontMetrics metrics = button->fontMetrics();
    // The height is the least width, which keeps short captions square. With a height of 24 and an
    // average character of 7, a caption 8 wide needs 22 and gets 24; one 60 wide gets 74.
    button->setFixedSize(
        std::max(height, metrics.horizontalAdvance(caption) + 2 * metrics.averageCharWidth()), height);
    return button;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& caption) {
    return Named(new QLabel(caption, parent), name);
}

QLineEdit* MakeNumberEdit(QWidget* parent, const char* name, const QString& text, int digits) {
    auto* edit = Named(new QLineEdit(text, parent), name);
    // The digits, the box's own margins on both sides and the frame, and a little air.
    const QFontMetrics metrics = edit->fontMetrics();
    const int frame = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit);
    constexpr int kInnerMargin = 2; // QLineEdit's own margin beside the text
    // For three digits 7 wide, an average character of 6 and a frame of 1, this gives 21 + 6 + 2 *
    // (1 + 2) = 33.
    edit->setFixedWidth(metrics.horizontalAdvance(QString(digits, QLatin1Char('0'))) +
                        metrics.averageCharWidth() + 2 * (frame + kInnerMargin));
    edit->setEnabled(false);
    edit->setCursorPosition(0);
    return edit;
}

QCheckBox* MakeCheckBox(QWidget* parent, const char* name, const QString& caption, bool ticked) {
    auto* box = Named(new QCheckBox(caption, parent), name);
    box->setChecked(ticked);
    box->setEnabled(false);
    return box;
}

QRadioButton* MakeRadioButton(QWidget* parent, const char* name, const QString& caption, bool selected) {
    auto* button = Named(new QRadioButton(caption, parent), name);
    button->setChecked(selected);
    button->setEnabled(false);
    return button;
}

QFrame* MakePanel(QWidget* parent, const char* name) {
    auto* panel = Named(new QFrame(parent), name);
    panel->setFrameStyle(QFrame::Box | QFrame::Plain);
    panel->setLineWidth(1);
    return panel;
}

ViewScroll::ViewScroll(QWidget* parent, const char* name, ImageView* view, QSize natural,
                       bool widthFollowsZoom)
    : QScrollArea(parent), natural(natural), widthFollowsZoom(widthFollowsZoom) {
    setObjectName(QString::fromLatin1(name));
    setFrameShape(QFrame::NoFrame);
    // The area around the view is painted in the Dark role, which is made black in this widget's
    // palette only.
    setBackgroundRole(QPalette::Dark);
    QPalette black = palette();
    black.setColor(QPalette::Dark, Qt::black);
    setPalette(black);
    // The scroll area takes ownership of the view. It is left non-resizable, so the view keeps the
    // size its zoom gives it and scroll bars appear when it does not fit.
    setWidget(view);
}

QSize ViewScroll::sizeHint() const {
    QSize hint = natural;
    const QSize view = widget()->size();
    // Only the width grows; the height stays natural and the rest is scrolled. A 512x512 view
    // zoomed to 1024x1024 with a bar 16 wide asks for 1040x512. The bar's width is added only when
    // the view is taller than its natural height, since otherwise no vertical bar is needed.
    if (widthFollowsZoom && view.width() > hint.width())
        hint.setWidth(view.width() +
                      (view.height() > natural.height() ? verticalScrollBar()->sizeHint().width() : 0));
    return hint;
}

} // namespace korvu
