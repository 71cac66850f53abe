// The ink build window's plots painted into images: they stay inside their
// bounds at any size, the swatch shows the colour and marks one it had to
// clip, the curves are read between the measured steps.
#include "ui/plots/LayerSharePlot.h"
#include "ui/plots/SwatchPlot.h"
#include "ui/plots/ToneIncreasePlot.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <memory>

namespace {

const QColor Outside(0x12, 0x34, 0x56); // never painted by a plot
const QColor Swatch(0x65, 0x74, 0x79);

plots::InkBuildPlotData data(bool inGamut)
{
    plots::InkBuildPlotData data;
    data.valid = true;
    data.condition = QStringLiteral("FOGRA39L");
    data.tones = {60, 40, 40, 20};
    data.swatch = Swatch;
    data.inGamut = inGamut;
    data.layers = {9.22, 32.86, 38.04, 17.34, 2.56};
    for (auto& curve : data.increase)
        curve = {{0, 0}, {25, 3.5}, {50, 6}, {75, 4}, {100, 0}};
    return data;
}

std::unique_ptr<plots::Plot> makePlot(const QString& kind, const plots::InkBuildPlotData& shown)
{
    if (kind == QLatin1String("swatch")) {
        auto plot = std::make_unique<plots::SwatchPlot>();
        plot->setData(shown);
        return plot;
    }
    if (kind == QLatin1String("layers")) {
        auto plot = std::make_unique<plots::LayerSharePlot>();
        plot->setData(shown);
        return plot;
    }
    auto plot = std::make_unique<plots::ToneIncreasePlot>();
    plot->setData(shown);
    return plot;
}

// The plot painted into `bounds` of a larger image filled with Outside.
QImage painted(const plots::Plot& plot, const QRect& bounds)
{
    QImage image(bounds.size() + QSize(40, 40), QImage::Format_RGB32);
    image.fill(Outside);
    QPainter painter(&image);
    plot.paint(painter, bounds.translated(20, 20), plots::PlotColours::print());
    return image;
}

// The rightmost column of the swatch's colour in the topmost row that has it,
// and in the whole image.
std::pair<int, int> swatchRightEdges(const QImage& image)
{
    int top = -1;
    int topRight = -1;
    int right = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) != Swatch)
                continue;
            if (top < 0)
                top = y;
            if (y == top)
                topRight = std::max(topRight, x);
            right = std::max(right, x);
        }
    return {topRight, right};
}

} // namespace

class TestInkBuildPlots : public QObject {
    Q_OBJECT

private slots:
    void paintsOnlyInsideItsBounds_data();
    void paintsOnlyInsideItsBounds();
    void swatchMarksAClippedColour();
    void increaseBetweenTheMeasuredSteps_data();
    void increaseBetweenTheMeasuredSteps();
    void saysWhatItShows();
};

void TestInkBuildPlots::paintsOnlyInsideItsBounds_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QSize>("size");
    for (const char* kind : {"swatch", "layers", "curves"}) {
        QTest::newRow(qPrintable(QStringLiteral("%1, large").arg(QLatin1String(kind))))
            << kind << QSize(480, 400);
        QTest::newRow(qPrintable(QStringLiteral("%1, narrow").arg(QLatin1String(kind))))
            << kind << QSize(150, 160);
        QTest::newRow(qPrintable(QStringLiteral("%1, too small").arg(QLatin1String(kind))))
            << kind << QSize(12, 9);
    }
}

void TestInkBuildPlots::paintsOnlyInsideItsBounds()
{
    QFETCH(QString, kind);
    QFETCH(QSize, size);
    for (bool inGamut : {true, false}) {
        const std::unique_ptr<plots::Plot> plot = makePlot(kind, data(inGamut));
        const QRect bounds(QPoint(20, 20), size);
        const QImage image = painted(*plot, QRect(QPoint(), size));
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (!bounds.contains(x, y) && image.pixelColor(x, y) != Outside)
                    QFAIL(qPrintable(QStringLiteral("painted outside at %1,%2").arg(x).arg(y)));
        // Something is painted inside besides the canvas.
        bool drawn = false;
        for (int y = bounds.top(); y <= bounds.bottom() && !drawn; ++y)
            for (int x = bounds.left(); x <= bounds.right() && !drawn; ++x)
                drawn = image.pixelColor(x, y) != Qt::white;
        QVERIFY(drawn);
    }
}

// A colour inside the display's gamut fills a whole rectangle; one outside
// it has its top right corner cut off.
void TestInkBuildPlots::swatchMarksAClippedColour()
{
    const QRect bounds(0, 0, 320, 220);
    plots::SwatchPlot trusted;
    trusted.setData(data(true));
    const auto [trustedTop, trustedRight] = swatchRightEdges(painted(trusted, bounds));
    QVERIFY(trustedRight > 160);
    QVERIFY(trustedRight - trustedTop <= 1);

    plots::SwatchPlot clipped;
    clipped.setData(data(false));
    const auto [clippedTop, clippedRight] = swatchRightEdges(painted(clipped, bounds));
    QVERIFY2(clippedRight - clippedTop > 20,
             qPrintable(QStringLiteral("%1 %2").arg(clippedTop).arg(clippedRight)));
}

void TestInkBuildPlots::increaseBetweenTheMeasuredSteps_data()
{
    QTest::addColumn<double>("tone");
    QTest::addColumn<double>("increase");
    QTest::newRow("paper") << 0.0 << 0.0;
    QTest::newRow("a measured step") << 50.0 << 6.0;
    QTest::newRow("between steps") << 60.0 << 5.2;
    QTest::newRow("solid") << 100.0 << 0.0;
    QTest::newRow("below the first step") << -5.0 << 0.0;
    QTest::newRow("above the last step") << 120.0 << 0.0;
}

void TestInkBuildPlots::increaseBetweenTheMeasuredSteps()
{
    QFETCH(double, tone);
    QFETCH(double, increase);
    const QVector<QPointF> curve{{0, 0}, {25, 3.5}, {50, 6}, {75, 4}, {100, 0}};
    QCOMPARE(plots::ToneIncreasePlot::increaseAt(curve, tone), increase);
    // Steps measured twice at one tone value, and no steps at all.
    QCOMPARE(plots::ToneIncreasePlot::increaseAt({{0, 0}, {50, 5}, {50, 7}, {100, 0}}, 50), 5.0);
    QCOMPARE(plots::ToneIncreasePlot::increaseAt({}, tone), 0.0);
}

// A screen reader hears the figures the plots show, and what they wait for.
void TestInkBuildPlots::saysWhatItShows()
{
    QLocale::setDefault(QLocale::c());
    for (const char* kind : {"swatch", "layers", "curves"})
        QVERIFY(makePlot(QLatin1String(kind), {})->description().contains(QLatin1String("No ")));
    QVERIFY(makePlot(QStringLiteral("swatch"), data(false))->description().contains(QLatin1String("gamut")));
    QVERIFY(makePlot(QStringLiteral("layers"), data(true))
                ->description()
                .contains(QLatin1String("38.0 % under 2")));
    const QString curves = makePlot(QStringLiteral("curves"), data(true))->description();
    QVERIFY2(curves.contains(QLatin1String("Cyan 5.2 % at 60.0 %")), qPrintable(curves));
}

QTEST_MAIN(TestInkBuildPlots)
#include "tst_inkbuildplots.moc"
