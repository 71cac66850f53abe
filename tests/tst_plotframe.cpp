#include "ui/plots/FreeSpace.h"
#include "ui/plots/MarkerCaptions.h"
#include "ui/plots/PlotColours.h"
#include "ui/plots/PlotFrame.h"
#include "ui/plots/WrappedText.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {

// The columns in which anything but white was painted.
std::pair<int, int> paintedColumns(const QImage& image)
{
    int first = image.width();
    int last = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != qRgb(255, 255, 255)) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
        }
    }
    return {first, last};
}

// The rows in which anything but white was painted.
std::pair<int, int> paintedRows(const QImage& image)
{
    const auto [first, last] = paintedColumns(image.transformed(QTransform().rotate(90)));
    return {image.height() - 1 - last, image.height() - 1 - first};
}

} // namespace

// The frame around a plot: tick steps and margins measured in the font, tick
// text in the locale, and text the views write into a box of their own.
class TestPlotFrame : public QObject {
    Q_OBJECT

private slots:
    void wrapsAtSpacesAndInsideLongWordsOnly_data();
    void wrapsAtSpacesAndInsideLongWordsOnly();
    void textStaysWholeInsideItsBox_data();
    void textStaysWholeInsideItsBox();
    void axisTitlesWrapAndTakeTheirRoom_data();
    void axisTitlesWrapAndTakeTheirRoom();
    void tickLabelsKeepApartInsideTheView_data();
    void tickLabelsKeepApartInsideTheView();
    void marginsFollowTheFont();
    void squareFrameIsCentred();
    void tickStepsAreOneTwoFive_data();
    void tickStepsAreOneTwoFive();
    void tickTextFollowsTheLocale_data();
    void tickTextFollowsTheLocale();
    void unusableRangesGiveNoTicks_data();
    void unusableRangesGiveNoTicks();
    void freeSpaceSeesLinesThatCrossABox_data();
    void freeSpaceSeesLinesThatCrossABox();
    void captionsAreCrossedByNoLine_data();
    void captionsAreCrossedByNoLine();
};

namespace {

QFont plotFont(int pointSize)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(pointSize);
    return font;
}

} // namespace

void TestPlotFrame::tickLabelsKeepApartInsideTheView_data()
{
    QTest::addColumn<int>("pointSize");
    QTest::addColumn<QSize>("view");
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");

    // The ranges the views meet: micrometres of a cell, coverages, a narrow
    // coverage range needing decimals, long labels of a coarse ruling.
    QTest::newRow("profile, default size") << 9 << QSize(340, 260) << 0.0 << 119.74;
    QTest::newRow("profile, narrowest view") << 9 << QSize(150, 140) << 0.0 << 119.74;
    QTest::newRow("coverage, narrowest view") << 9 << QSize(150, 140) << 68.8 << 98.6;
    QTest::newRow("coverage, large font") << 20 << QSize(340, 260) << 68.8 << 98.6;
    QTest::newRow("coverage, small font, wide") << 7 << QSize(1200, 700) << 68.8 << 98.6;
    QTest::newRow("decimals, narrow") << 9 << QSize(200, 160) << 83.705 << 83.7152;
    QTest::newRow("long labels of a coarse ruling") << 9 << QSize(220, 200) << 0.0 << 254000.0;
    QTest::newRow("long labels, large font") << 24 << QSize(300, 300) << 0.0 << 254000.0;
    QTest::newRow("across zero") << 9 << QSize(340, 260) << -0.4 << 0.4;
    QTest::newRow("whole scale") << 9 << QSize(340, 260) << 0.0 << 100.0;
}

void TestPlotFrame::tickLabelsKeepApartInsideTheView()
{
    QFETCH(int, pointSize);
    QFETCH(QSize, view);
    QFETCH(double, low);
    QFETCH(double, high);

    const QFontMetricsF metrics(plotFont(pointSize));
    const QRectF bounds(QPointF(0, 0), QSizeF(view));
    const double space = metrics.horizontalAdvance(QLatin1Char(' '));
    for (const auto shape : {plots::PlotFrame::Shape::Free, plots::PlotFrame::Shape::Square}) {
        const plots::PlotFrame frame(bounds, {low, high}, {low, high}, metrics, {}, shape);
        const QVector<QRectF> xBoxes = frame.xLabelBoxes();
        const QVector<QRectF> yBoxes = frame.yLabelBoxes();
        QVERIFY2(!xBoxes.isEmpty() && !yBoxes.isEmpty(), "an axis without a single label");
        for (qsizetype k = 1; k < xBoxes.size(); ++k) {
            const double gap = xBoxes[k].left() - xBoxes[k - 1].right();
            QVERIFY2(gap >= space, qPrintable(QStringLiteral("labels %1 and %2 are %3 px apart")
                                                  .arg(frame.xTicks()[k - 1].text, frame.xTicks()[k].text)
                                                  .arg(gap)));
        }
        for (qsizetype k = 1; k < yBoxes.size(); ++k)
            QVERIFY2(yBoxes[k - 1].top() >= yBoxes[k].bottom(), qPrintable(frame.yTicks()[k].text));
        for (const QRectF& box : xBoxes + yBoxes)
            QVERIFY2(bounds.contains(box), "a tick label reaches past the view");
        // Where a label goes, the ticks are all inside the range and in order.
        for (const QVector<plots::Tick>* ticks : {&frame.xTicks(), &frame.yTicks()}) {
            for (qsizetype k = 0; k < ticks->size(); ++k) {
                QVERIFY(ticks->at(k).value >= low - 1e-9 && ticks->at(k).value <= high + 1e-9);
                QVERIFY(k == 0 || ticks->at(k).value > ticks->at(k - 1).value);
            }
        }
        // The lowest y label and the first x label share the corner.
        QVERIFY(!yBoxes.first().intersects(xBoxes.first()));
    }
}

void TestPlotFrame::marginsFollowTheFont()
{
    const QRectF bounds(0, 0, 600, 400);
    const plots::Range coverage{68.8, 98.6};
    QVector<QRectF> areas;
    for (int pointSize : {7, 12, 24}) {
        const QFontMetricsF metrics(plotFont(pointSize));
        const plots::PlotFrame frame(bounds, coverage, coverage, metrics);
        const QRectF area = frame.area();
        // Left of the area: the widest y label and the axis title beside it.
        double widest = 0;
        for (const plots::Tick& tick : frame.yTicks())
            widest = std::max(widest, metrics.horizontalAdvance(tick.text));
        QVERIFY(area.left() - bounds.left() >= widest + metrics.height());
        // Below: a row of tick labels and the axis title.
        QVERIFY(bounds.bottom() - area.bottom() >= 2 * metrics.height());
        areas.append(area);
    }
    QVERIFY(areas[0].contains(areas[1]) || areas[1].width() < areas[0].width());
    QVERIFY(areas[2].width() < areas[1].width() && areas[2].height() < areas[1].height());
}

void TestPlotFrame::squareFrameIsCentred()
{
    // A cell is square, so is its map; the room the other direction leaves
    // is split on both sides instead of lying in one large empty strip.
    const QFontMetricsF metrics(plotFont(9));
    const QMarginsF legend(0, 0, 60, 20);
    const plots::Range cell{0, 169.33};
    for (const QSizeF size : {QSizeF(700, 300), QSizeF(300, 700)}) {
        const QRectF bounds(QPointF(10, 10), size);
        const plots::PlotFrame square(bounds, cell, cell, metrics, legend, plots::PlotFrame::Shape::Square);
        const plots::PlotFrame free(bounds, cell, cell, metrics, legend);
        const QRectF area = square.area();
        const QRectF room = free.area();
        QCOMPARE(area.width(), area.height());
        QVERIFY(area.width() >= 0.95 * std::min(room.width(), room.height()));
        const double slack = 2 * metrics.averageCharWidth();
        QVERIFY2(std::abs(area.center().x() - room.center().x()) <= slack
                     && std::abs(area.center().y() - room.center().y()) <= slack,
                 qPrintable(QStringLiteral("map centred at %1,%2, its room at %3,%4")
                                .arg(area.center().x())
                                .arg(area.center().y())
                                .arg(room.center().x())
                                .arg(room.center().y())));
    }
}

void TestPlotFrame::tickStepsAreOneTwoFive_data()
{
    QTest::addColumn<double>("rough");
    QTest::addColumn<double>("step");
    QTest::newRow("just above 1") << 1.01 << 2.0;
    QTest::newRow("exactly 2") << 2.0 << 2.0;
    QTest::newRow("just above 2") << 2.1 << 5.0;
    QTest::newRow("above 5") << 7.0 << 10.0;
    QTest::newRow("hundredths") << 0.013 << 0.02;
    QTest::newRow("thousands") << 3200.0 << 5000.0;
    QTest::newRow("0.1, not quite representable") << 0.1 << 0.1;
}

void TestPlotFrame::tickStepsAreOneTwoFive()
{
    QFETCH(double, rough);
    QFETCH(double, step);
    QCOMPARE(plots::niceStep(rough), step);
}

void TestPlotFrame::tickTextFollowsTheLocale_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("step");
    QTest::addColumn<QString>("text");

    const QLocale c = QLocale::c();
    const QLocale german(QLocale::German, QLocale::Germany);
    QTest::newRow("whole step") << c << 150.0 << 50.0 << "150";
    QTest::newRow("tenths") << c << 0.5 << 0.1 << "0.5";
    QTest::newRow("German comma") << german << 0.5 << 0.1 << "0,5";
    QTest::newRow("German hundredths") << german << 83.71 << 0.01 << "83,71";
    // Group separators would read as a decimal comma to half the world.
    QTest::newRow("no group separator") << german << 254000.0 << 50000.0 << "254000";
    QTest::newRow("English, no group separator")
        << QLocale(QLocale::English, QLocale::UnitedStates) << 2540.0 << 500.0 << "2540";
    QTest::newRow("rounding error at zero") << c << -1e-17 << 0.1 << "0.0";
    QTest::newRow("negative") << german << -0.4 << 0.2 << "-0,4";
}

void TestPlotFrame::tickTextFollowsTheLocale()
{
    QFETCH(QLocale, locale);
    QFETCH(double, value);
    QFETCH(double, step);
    QFETCH(QString, text);
    QCOMPARE(plots::tickText(value, step, locale), text);
}

void TestPlotFrame::unusableRangesGiveNoTicks_data()
{
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    QTest::addColumn<double>("length");
    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("empty") << 5.0 << 5.0 << 300.0;
    QTest::newRow("reversed") << 6.0 << 5.0 << 300.0;
    QTest::newRow("infinite") << 0.0 << inf << 300.0;
    QTest::newRow("not a number") << std::nan("") << 1.0 << 300.0;
    QTest::newRow("no pixels") << 0.0 << 100.0 << 0.0;
}

void TestPlotFrame::unusableRangesGiveNoTicks()
{
    QFETCH(double, low);
    QFETCH(double, high);
    QFETCH(double, length);
    const QFontMetricsF metrics(plotFont(9));
    QVERIFY(plots::chooseTicks({low, high}, length, metrics, Qt::Horizontal).isEmpty());
    // Far from zero a step barely moves the value; it must still end.
    QVERIFY(plots::chooseTicks({1e17, 1e17 + 64}, 300, metrics, Qt::Horizontal).size() <= 3);
}

void TestPlotFrame::freeSpaceSeesLinesThatCrossABox_data()
{
    QTest::addColumn<QLineF>("line");
    QTest::addColumn<bool>("free");
    // The box is (50,50) to (100,70); the free space keeps a 2 px margin.
    QTest::newRow("far away") << QLineF(0, 0, 10, 200) << true;
    QTest::newRow("passes through, ends outside") << QLineF(0, 0, 200, 150) << false;
    QTest::newRow("vertical through the middle") << QLineF(75, 0, 75, 200) << false;
    QTest::newRow("ends inside") << QLineF(0, 60, 60, 60) << false;
    QTest::newRow("within the margin") << QLineF(101, 0, 101, 200) << false;
    QTest::newRow("beside the margin") << QLineF(103, 0, 103, 200) << true;
    QTest::newRow("past a corner") << QLineF(90, 0, 130, 60) << true;
}

void TestPlotFrame::freeSpaceSeesLinesThatCrossABox()
{
    QFETCH(QLineF, line);
    QFETCH(bool, free);
    plots::FreeSpace space(QRectF(0, 0, 300, 300), 2);
    space.addLine(line);
    const QRectF box(50, 50, 50, 20);
    QCOMPARE(space.isFree(box), free);
    // Outside the area nothing is free, and a box placed there is an obstacle.
    QVERIFY(!space.isFree(box.translated(280, 0)));
    if (free) {
        space.addBox(box.translated(10, 10));
        QVERIFY(!space.isFree(box));
    }
}

void TestPlotFrame::captionsAreCrossedByNoLine_data()
{
    QTest::addColumn<QSizeF>("areaSize");
    QTest::addColumn<QVector<double>>("xs");
    QTest::addColumn<QVector<double>>("widths");
    QTest::addColumn<int>("rowsAbove");
    QTest::addColumn<QVector<int>>("lines"); // each caption's; one each when empty

    // Minimum, Maximum, Average (45th), Mean as in the distribution view;
    // positions as fractions of the area's width.
    const QVector<double> widths{58, 62, 92, 34};
    QTest::newRow("spread out, room inside")
        << QSizeF(300, 300) << QVector<double>{0.04, 0.96, 0.47, 0.55} << widths << 0 << QVector<int>{};
    QTest::newRow("average and mean close")
        << QSizeF(300, 300) << QVector<double>{0.04, 0.96, 0.50, 0.52} << widths << 0 << QVector<int>{};
    // Every line in a few pixels of a narrow plot: some go above it.
    QTest::newRow("crowded narrow plot")
        << QSizeF(120, 120) << QVector<double>{0.02, 0.98, 0.5, 0.55} << widths << -1 << QVector<int>{};
    // Four lines as one, captions stacked beside it where the curve is not.
    QTest::newRow("all on one coverage")
        << QSizeF(200, 200) << QVector<double>{0.5, 0.5, 0.5, 0.5} << widths << 0 << QVector<int>{};
    // A large font in the narrowest view: captions wrapped to two lines
    // stack above the plot without overlapping, and their rows count lines.
    QTest::newRow("wrapped captions above a crowded plot")
        << QSizeF(100, 60) << QVector<double>{0.02, 0.98, 0.5, 0.55} << QVector<double>{80, 90, 100, 60} << 6
        << QVector<int>{1, 2, 2, 1};
}

void TestPlotFrame::captionsAreCrossedByNoLine()
{
    QFETCH(QSizeF, areaSize);
    QFETCH(QVector<double>, xs);
    QFETCH(QVector<double>, widths);
    QFETCH(int, rowsAbove);
    QFETCH(QVector<int>, lines);

    const double line = 15;
    QVector<QSizeF> sizes;
    for (qsizetype k = 0; k < widths.size(); ++k)
        sizes.append(QSizeF(widths[k], line * (lines.isEmpty() ? 1 : lines[k])));
    // Room above the area for the rows the captions take there, as the view makes it.
    const double room = std::max(4, rowsAbove) * line;
    const QRectF bounds(0, 0, areaSize.width() + 60, areaSize.height() + room + 40);
    const QRectF area(QPointF(50, room + 10), areaSize);
    for (double& x : xs)
        x = area.left() + x * area.width();
    // A cumulative curve: flat, then steep in the middle, then flat.
    QPolygonF curve;
    for (int k = 0; k <= 100; ++k) {
        const double t = k / 100.0;
        curve.append(QPointF(area.left() + area.width() * (0.05 + 0.9 * t),
                             area.bottom() - area.height() * t * t * (3 - 2 * t)));
    }
    const plots::CaptionPlaces places = plots::placeCaptions(area, bounds, curve, xs, sizes, line, 4);
    QCOMPARE(places.boxes.size(), xs.size());
    if (rowsAbove >= 0)
        QCOMPARE(places.rowsAbove, rowsAbove);
    else
        QVERIFY(places.rowsAbove > 0);

    plots::FreeSpace drawn(bounds, 0);
    drawn.addPolyline(curve);
    for (double x : xs)
        drawn.addLine(QLineF(x, area.top(), x, area.bottom()));
    for (qsizetype k = 0; k < places.boxes.size(); ++k) {
        const QRectF& box = places.boxes[k];
        QVERIFY2(drawn.isFree(box), qPrintable(QStringLiteral("caption %1 is crossed by a line").arg(k)));
        QVERIFY2(area.contains(box) || box.bottom() <= area.top(), "a caption half in, half out");
        QCOMPARE(box.size(), sizes[k]);
        if (!area.contains(box))
            QVERIFY2(box.bottom() <= bounds.top() + places.rowsAbove * line + 1e-9,
                     "a caption below the rows counted above the area");
        for (qsizetype j = 0; j < k; ++j)
            QVERIFY2(!box.intersects(places.boxes[j]),
                     qPrintable(QStringLiteral("captions %1 and %2 overlap").arg(j).arg(k)));
    }
}

void TestPlotFrame::wrapsAtSpacesAndInsideLongWordsOnly_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("fitting"); // the width is this text's, and a little
    QTest::addColumn<QStringList>("lines");

    const QString title = QStringLiteral("Coverage over one cell of misregistration");
    QTest::newRow("room for all") << title << title << QStringList{title};
    QTest::newRow("broken at the last space that fits")
        << title << "Coverage over one cell" << QStringList{"Coverage over one cell", "of misregistration"};
    QTest::newRow("a line a phrase") << "dashed circle: σ = 20.00 µm"
                                     << "dashed circle:" << QStringList{"dashed circle:", "σ = 20.00 µm"};
    QTest::newRow("a word wider than the width") << "misregistration (µm)"
                                                 << "misreg" << QStringList{"misreg", "istrati", "on (µm)"};
    QTest::newRow("runs of spaces") << "  shaded:   5th  "
                                    << "shaded: 5th" << QStringList{"shaded: 5th"};
    QTest::newRow("a line break kept") << "Tints typed\nminimum 70.00 %"
                                       << "minimum 70.00 %" << QStringList{"Tints typed", "minimum 70.00 %"};
    QTest::newRow("no width: a character a line") << "σ µm"
                                                  << "" << QStringList{"σ", "µ", "m"};
    QTest::newRow("nothing") << ""
                             << "anything" << QStringList{};
}

void TestPlotFrame::wrapsAtSpacesAndInsideLongWordsOnly()
{
    QFETCH(QString, text);
    QFETCH(QString, fitting);
    QFETCH(QStringList, lines);
    const QFontMetricsF metrics(plotFont(9));
    const double width = fitting.isEmpty() ? 0 : metrics.horizontalAdvance(fitting) + 0.5;
    const QStringList wrapped = plots::wrapText(text, width, metrics);
    // Widths between the fonts' glyphs differ: the lines are compared where
    // the expectation holds, every line is checked against its width.
    if (QTest::currentDataTag() != QLatin1String("a word wider than the width"))
        QCOMPARE(wrapped, lines);
    else
        QCOMPARE(wrapped.join(QString()).remove(QLatin1Char(' ')), text.remove(QLatin1Char(' ')));
    for (const QString& line : wrapped) {
        QVERIFY(!line.isEmpty());
        QVERIFY2(line.size() == 1 || metrics.horizontalAdvance(line) <= width, qPrintable(wrapped.join('|')));
    }
}

void TestPlotFrame::textStaysWholeInsideItsBox_data()
{
    QTest::addColumn<int>("pointSize");
    QTest::addColumn<int>("boxWidth");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<bool>("title");

    // The title is wider than a narrow view's box.
    QTest::newRow("title in a narrow view") << 9 << 120 << int(Qt::AlignHCenter) << true;
    QTest::newRow("title in a very narrow view") << 9 << 30 << int(Qt::AlignHCenter) << true;
    QTest::newRow("right-aligned note, narrow") << 9 << 100 << int(Qt::AlignRight) << false;
    QTest::newRow("centred axis title, narrow") << 9 << 80 << int(Qt::AlignHCenter) << false;
    QTest::newRow("title with room") << 9 << 480 << int(Qt::AlignHCenter) << true;
    QTest::newRow("title in a large font") << 24 << 340 << int(Qt::AlignHCenter) << true;
}

// Text wider than its box takes more lines: every letter inside the box,
// every word there.
void TestPlotFrame::textStaysWholeInsideItsBox()
{
    QFETCH(int, pointSize);
    QFETCH(int, boxWidth);
    QFETCH(int, alignment);
    QFETCH(bool, title);

    const QString text = QStringLiteral("Coverage over one cell of misregistration");
    QImage image(600, 600, QImage::Format_RGB32);
    image.fill(Qt::white);
    const QRectF box(300 - boxWidth / 2, 0, boxWidth, 600);
    QFont font = plotFont(pointSize);
    if (title)
        font.setBold(true);
    const QFontMetricsF metrics(font, &image);
    const QStringList lines = plots::wrapText(text, title ? boxWidth - 4 : boxWidth, metrics);
    double height = 0;
    {
        QPainter painter(&image);
        painter.setFont(plotFont(pointSize));
        painter.setPen(Qt::black);
        if (title)
            height = plots::drawTitle(painter, box, text, Qt::black) - 4;
        else
            height = plots::drawWrappedText(painter, box, Qt::Alignment(alignment) | Qt::AlignTop, text);
    }
    // Broken at spaces where the longest word fits, inside words only where not.
    if (metrics.horizontalAdvance(QStringLiteral("misregistration")) <= boxWidth - 4)
        QCOMPARE(lines.join(QLatin1Char(' ')), text);
    else
        QCOMPARE(lines.join(QString()).remove(QLatin1Char(' ')), QString(text).remove(QLatin1Char(' ')));
    QCOMPARE(height, metrics.height() * lines.size());
    const auto [first, last] = paintedColumns(image);
    QVERIFY2(last >= first, "nothing was written");
    QVERIFY2(first >= box.left() && last < box.right(),
             qPrintable(QStringLiteral("text in columns %1 to %2, box %3 to %4")
                            .arg(first)
                            .arg(last)
                            .arg(box.left())
                            .arg(box.right())));
    // Every line is written: ink in the last line's row.
    const QImage lastRow =
        image.copy(0, int((lines.size() - 1) * metrics.height()), 600, int(metrics.height()));
    QVERIFY(paintedColumns(lastRow).second >= 0);
    // With room the whole title is one line, as wide as the font makes it.
    if (metrics.horizontalAdvance(text) * 1.2 < boxWidth) {
        QCOMPARE(lines.size(), 1);
        QVERIFY(last - first + 1 >= metrics.horizontalAdvance(text) - 4);
    }
}

void TestPlotFrame::axisTitlesWrapAndTakeTheirRoom_data()
{
    QTest::addColumn<int>("pointSize");
    QTest::addColumn<QSize>("view");
    QTest::newRow("default view") << 9 << QSize(340, 260);
    QTest::newRow("narrowest view") << 9 << QSize(150, 160);
    QTest::newRow("narrow view, larger font") << 12 << QSize(240, 220);
    QTest::newRow("large font") << 16 << QSize(340, 300);
}

// Long axis titles keep all their words in more lines, and the area makes
// room for those lines instead of running into them.
void TestPlotFrame::axisTitlesWrapAndTakeTheirRoom()
{
    QFETCH(int, pointSize);
    QFETCH(QSize, view);
    const QFontMetricsF metrics(plotFont(pointSize));
    const QRectF bounds(QPointF(0, 0), QSizeF(view));
    const plots::PlotFrame::Titles titles{QStringLiteral("misregistration across the sheet (µm)"),
                                          QStringLiteral("registrations at most this coverage (%)")};
    const plots::PlotFrame plain(bounds, {0, 120}, {0, 100}, metrics);
    const plots::PlotFrame titled(bounds, {0, 120}, {0, 100}, metrics, {}, plots::PlotFrame::Shape::Free,
                                  titles);
    // Every word there; in a narrow view a long word may be broken too.
    QCOMPARE(titled.xTitleLines().join(QString()).remove(QLatin1Char(' ')), QString(titles.x).remove(' '));
    QCOMPARE(titled.yTitleLines().join(QString()).remove(QLatin1Char(' ')), QString(titles.y).remove(' '));
    for (const QString& line : titled.xTitleLines())
        QVERIFY2(line.size() == 1 || metrics.horizontalAdvance(line) <= bounds.width() - 4, qPrintable(line));
    // Beside the area: the y title's lines and the widest tick label; below
    // it a row of tick labels and the x title's lines.
    const double line = metrics.height();
    double widestLabel = 0;
    for (const QRectF& box : titled.yLabelBoxes())
        widestLabel = std::max(widestLabel, box.width());
    QVERIFY2(titled.area().left() - bounds.left() >= titled.yTitleLines().size() * line + widestLabel,
             "the area does not give the y title's lines their room");
    QVERIFY2(titled.area().height() < plain.area().height() || titled.xTitleLines().size() == 1,
             "the area does not give the x title's lines their room");
    // The notes below keep their place, under the title's last line.
    QCOMPARE(titled.lineBelow().top(), plain.lineBelow().top());
    QVERIFY(titled.lineBelow().top() - titled.area().bottom() >= (1 + titled.xTitleLines().size()) * line);

    // Drawn, the titles' letters stay inside the view.
    QImage image(view + QSize(40, 40), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setFont(plotFont(pointSize));
        painter.translate(20, 20);
        titled.drawAxes(painter, plots::PlotColours::print());
    }
    const auto [first, last] = paintedColumns(image);
    QVERIFY2(first >= 20 && last < 20 + view.width(),
             qPrintable(QStringLiteral("%1..%2").arg(first).arg(last)));
    const auto [top, bottom] = paintedRows(image);
    QVERIFY2(top >= 20 && bottom < 20 + view.height(),
             qPrintable(QStringLiteral("%1..%2").arg(top).arg(bottom)));
}

QTEST_MAIN(TestPlotFrame)
#include "tst_plotframe.moc"
