// The yardstick for Tessellon's start-up time and memory: a plain Qt Widgets window
// with exactly the main window's kinds and numbers of widgets at the same places
// (menu bar with File and Help, 4 line edits, 2 push buttons, 27 labels, 6 panels,
// 7 swatches) and nothing behind them: no model, no custom control, no checks.
// Whatever Tessellon costs beyond this program is the price of its own code.

#include <QAction>
#include <QApplication>
#include <QFont>
#include <QFrame>
#include <QKeySequence>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRect>

namespace {

// Builds a frame with the Panel shape and the given shadow at an absolute geometry, with no
// layout. Passing the parent lets Qt delete the frame along with it.
QFrame* panel(QWidget* parent, const QRect& geometry, QFrame::Shadow shadow)
{
    auto* frame = new QFrame(parent);
    frame->setFrameStyle(QFrame::Panel | shadow);
    frame->setGeometry(geometry);
    return frame;
}

// Window is only painted behind the frame because setAutoFillBackground is on. Without it the
// white palette would have no effect and the parent's background would show through.
QFrame* whitePanel(QWidget* parent, const QRect& geometry, QFrame::Shape shape)
{
    auto* frame = new QFrame(parent);
    frame->setFrameShape(shape);
    frame->setGeometry(geometry);
    QPalette palette = frame->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    frame->setPalette(palette);
    frame->setAutoFillBackground(true);
    return frame;
}

// Styles are bit flags combined with |. For example, Bold | Wrap | Right is 1 + 4 + 8 = 13, and
// each bit is tested separately in label.
enum LabelStyle { Plain = 0, Bold = 1, Percent = 2, Wrap = 4, Right = 8 };

// The default QSize() is invalid, so adjustSize fits the label to its text. A given size such as
// {85, 31} instead fixes the box that wrapping and alignment work within.
QLabel* label(QWidget* parent, int x, int y, const char* text, int style = Plain, QSize size = {})
{
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    // The font is copied and changed only for Bold or Percent, so plain labels keep the 8-point
    // font inherited from the window.
    if (style & (Bold | Percent)) {
        QFont font = label->font();
        font.setBold(style & Bold);
        // Percent signs are drawn at 10 points, larger than the window's 8.
        if (style & Percent)
            font.setPointSize(10);
        label->setFont(font);
    }
    label->setWordWrap(style & Wrap);
    if (style & Right)
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->move(x, y);
    if (size.isValid())
        label->resize(size);
    else
        label->adjustSize();
    return label;
}

QLineEdit* edit(QWidget* parent, const QRect& geometry, const char* text)
{
    auto* edit = new QLineEdit(QString::fromLatin1(text), parent);
    edit->setGeometry(geometry);
    return edit;
}

void button(QWidget* parent, const QRect& geometry, const char* text)
{
    auto* button = new QPushButton(QString::fromLatin1(text), parent);
    button->setGeometry(geometry);
}

// Lays out one plate: a density label, its edit and "%", then a dot gain label, an edit preset to
// "10" and "%". The density edit is written through densityEdit, which must not be null.
void plate(QFrame* parent, const char* density, const char* densityText, const char* dotGain,
           QLineEdit** densityEdit)
{
    label(parent, 9, 14, density);
    *densityEdit = edit(parent, {96, 10, 50, 21}, densityText);
    label(parent, 150, 12, "%", Percent);
    label(parent, 39, 46, dotGain);
    edit(parent, {96, 42, 50, 21}, "10");
    label(parent, 150, 44, "%", Percent);
}

// Returns a widget with no parent; setCentralWidget in main takes ownership. It also stores the
// first plate's density edit in *firstEdit.
QWidget* clientArea(QLineEdit** firstEdit)
{
    auto* client = new QWidget;
    client->setFixedSize(385, 473);

    QFrame* inputs = panel(client, {8, 2, 369, 132}, QFrame::Raised);
    label(inputs, 80, 8, "Two plates of different densities at same LPI");
    label(inputs, 81, 110, "(Screen Density plus Dot Gain limit is 78.5%)");
    QLineEdit* secondEdit = nullptr;
    // Plate 2 is built before plate 1. Qt's default Tab order follows the order in which children
    // are created, so swapping these two calls changes the focus chain.
    plate(panel(inputs, {191, 29, 165, 73}, QFrame::Sunken), "Screen Density 2", "60", "Dot Gain 2",
          &secondEdit);
    plate(panel(inputs, {13, 29, 165, 73}, QFrame::Sunken), "Screen Density 1", "40", "Dot Gain 1",
          firstEdit);

    button(client, {103, 149, 75, 25}, "Calculate");
    button(client, {209, 149, 75, 25}, "Reset");

    QFrame* results = panel(client, {8, 188, 369, 277}, QFrame::Raised);
    label(results, 166, 8, "Result", Bold);

    QFrame* swatches = whitePanel(results, {26, 28, 317, 148}, QFrame::NoFrame);
    // Seven 55 x 34 swatches: two rows of two at x 102 and 160, then one row of three at x 72, 130
    // and 188.
    const QPoint swatchPositions[] = {{102, 13}, {160, 13}, {102, 50}, {160, 50},
                                      {72, 87},  {130, 87}, {188, 87}};
    for (const QPoint& at : swatchPositions)
        whitePanel(swatches, QRect(at, QSize(55, 34)), QFrame::Box);
    label(swatches, 53, 24, "Density 1");
    label(swatches, 220, 24, "Density 2");
    label(swatches, 12, 53, "Density 1 plus Dot Gain 1", Bold | Wrap | Right, {85, 31});
    label(swatches, 220, 53, "Density 2 plus Dot Gain 2", Bold | Wrap, {85, 31});
    label(swatches, 79, 123, "Minimum");
    label(swatches, 128, 123, "AVERAGE", Bold);
    label(swatches, 193, 123, "Maximum");

    label(results, 93, 186, "Minimum Coverage:", Right);
    // Value labels get a fixed 60 x 13 box so that right alignment has width to work in;
    // adjustSize would shrink them to the "0".
    label(results, 197, 186, "0", Right, {60, 13});
    label(results, 262, 184, "%", Percent);
    QFrame* average = panel(results, {83, 209, 201, 33}, QFrame::Sunken);
    label(average, 11, 10, "Average Coverage:", Right);
    label(average, 114, 10, "0", Right, {60, 13});
    label(average, 179, 8, "%", Percent);
    label(results, 93, 251, "Maximum Coverage:", Right);
    label(results, 197, 251, "0", Right, {60, 13});
    label(results, 262, 249, "%", Percent);
    return client;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tessellon"));

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Tessellon"));
    QFont font = window.font();
    // Child widgets inherit this 8-point font unless label sets its own.
    font.setPointSize(8);
    window.setFont(font);

    QMenu* file = window.menuBar()->addMenu(QStringLiteral("File"));
    QAction* exit = file->addAction(QStringLiteral("E&xit"));
    // Closing the only window ends exec(), since Qt quits when the last window closes by default.
    QObject::connect(exit, &QAction::triggered, &window, &QWidget::close);
    QMenu* help = window.menuBar()->addMenu(QStringLiteral("&Help"));
    // The Help and About actions are connected to nothing; they are here only so the menus match
    // in number and kind.
    help->addAction(QStringLiteral("&Help"))->setShortcut(QKeySequence(Qt::Key_F1));
    help->addAction(QStringLiteral("&About"));

    QLineEdit* firstEdit = nullptr;
    // clientArea fills firstEdit, so it is non-null by the time it is used below.
    window.setCentralWidget(clientArea(&firstEdit));
    // A fixed client area and a menu bar above it make the whole window fixed in size.
    window.layout()->setSizeConstraint(QLayout::SetFixedSize);
    window.move(413, 209);
    // Focus goes to the first plate's density edit with its text selected, so typing replaces the
    // "40".
    firstEdit->setFocus();
    firstEdit->selectAll();

    window.show();
    return QApplication::exec();
}
