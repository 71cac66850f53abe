#include "model/Coverage.h"
#include "model/DotShape.h"
#include "platform/gui/PaintThreads.h"
#include "support/TextRecorder.h"
#include "ui/Contrast.h"
#include "ui/RegistrationReport.h"
#include "ui/plots/DistributionView.h"
#include "ui/plots/FlatMap.h"
#include "ui/plots/MapView.h"
#include "ui/plots/PlotColours.h"
#include "ui/plots/ProfileView.h"
#include "ui/plots/SmoothScale.h"

#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTest>

#include <sys/resource.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

struct Plates {
    double density1, dotGain1, density2, dotGain2;
};

} // namespace

Q_DECLARE_METATYPE(Plates)

namespace {

plots::RegistrationPlotData analysed(Plates plates)
{
    const model::CoverageResult result =
        model::CalculateCoverage({{plates.density1, plates.dotGain1}, {plates.density2, plates.dotGain2}});
    return {std::make_shared<const model::RegistrationAnalysis>(
                model::analyseRegistration(result.effective[0], result.effective[1], result.average,
                                           model::DefaultRulingLpi, model::DefaultSigmaMicrometres, 128)),
            result.minimum, result.average, result.maximum};
}

// A dark desktop palette of the kind a dark theme sets: its text colour is
// a little too dim for the plot's canvas on purpose.
QPalette darkPalette()
{
    QPalette palette;
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Window, QColor(0x2a, 0x2e, 0x32));
        palette.setColor(group, QPalette::Base, QColor(0x1b, 0x1e, 0x20));
        palette.setColor(group, QPalette::Text, QColor(0x70, 0x70, 0x70));
        palette.setColor(group, QPalette::WindowText, QColor(0xe0, 0xe0, 0xe0));
    }
    return palette;
}

std::unique_ptr<plots::RegistrationView> makeView(const QString& kind)
{
    if (kind == QLatin1String("map"))
        return std::make_unique<plots::MapView>();
    if (kind == QLatin1String("distribution"))
        return std::make_unique<plots::DistributionView>();
    return std::make_unique<plots::ProfileView>();
}

std::unique_ptr<plots::RegistrationPlot> makePlot(const QString& kind)
{
    if (kind == QLatin1String("map"))
        return std::make_unique<plots::MapPlot>();
    if (kind == QLatin1String("distribution"))
        return std::make_unique<plots::DistributionPlot>();
    return std::make_unique<plots::ProfilePlot>();
}

// A plot whose body paints far past any bounds, as a careless new plot might.
class SpillingPlot : public plots::Plot {
public:
    QString title() const override { return QStringLiteral("Spilling"); }
    QString description() const override { return {}; }
    mutable QRectF body; // the bounds the body was given

protected:
    void paintBody(QPainter& painter, const QRectF& bounds, const plots::PlotColours&) const override
    {
        body = bounds;
        painter.fillRect(bounds.adjusted(-1000, -1000, 1000, 1000), Qt::green);
    }
};

// The pixels of `image` within `box` that differ from `other`'s.
int differentPixels(const QImage& image, const QImage& other, const QRect& box)
{
    int count = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            count += image.pixel(x, y) != other.pixel(x, y);
    return count;
}

} // namespace

// The registration window's three plots as a user and a screen reader meet
// them, on screen and on paper: what they say, how they follow the palette,
// how they show plates whose coverage does not depend on the registration at
// all.
class TestPlots : public QObject {
    Q_OBJECT

private slots:
    void viewsNameThemselvesAndStateTheirFigures_data();
    void viewsNameThemselvesAndStateTheirFigures();
    void darkPaletteGetsADarkReadableCanvas_data();
    void darkPaletteGetsADarkReadableCanvas();
    void paperStaysWhiteUnderADarkPalette();
    void viewShowsItsPlot_data();
    void viewShowsItsPlot();
    void plotPaintsOnlyInsideItsBounds();
    void flatMapsSayEveryOffsetGivesTheSameCoverage_data();
    void flatMapsSayEveryOffsetGivesTheSameCoverage();
    void mapFillsItsView_data();
    void mapFillsItsView();
    void captionsAreWholeInsideTheView_data();
    void captionsAreWholeInsideTheView();
    void picturesDoNotDependOnTheViews_data();
    void picturesDoNotDependOnTheViews();
    void ordinals_data();
    void ordinals();
    void scaledLikeQtsSmoothTransformation_data();
    void scaledLikeQtsSmoothTransformation();
    void mapPaintsWithoutWaitingOnThreads_data();
    void mapPaintsWithoutWaitingOnThreads();
};

void TestPlots::viewsNameThemselvesAndStateTheirFigures_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("figures");

    // The default plates, 50 % and 70 % effective: minimum 70.00, maximum
    // 97.43, the main window's Average 83.71 at the 45th percentile, mean 85.00.
    QTest::newRow("map") << "map"
                         << "Coverage over one cell of misregistration"
                         << QStringList{"70.00", "97.43", "85.00", "169.33 µm", "σ = 20.00 µm"};
    QTest::newRow("distribution") << "distribution"
                                  << "Share of registrations up to a coverage"
                                  << QStringList{"70.00", "97.43", "83.71", "45th percentile", "85.00"};
    QTest::newRow("profile") << "profile"
                             << "Coverage against misregistration"
                             << QStringList{"70.00", "97.43", "85.00", "half a cell", "diagonal"};
}

void TestPlots::viewsNameThemselvesAndStateTheirFigures()
{
    QFETCH(QString, kind);
    QFETCH(QString, name);
    QFETCH(QStringList, figures);

    const auto view = makeView(kind);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(view.get());
    QVERIFY(accessible);
    QCOMPARE(accessible->text(QAccessible::Name), name);
    QVERIFY(!accessible->text(QAccessible::Description).isEmpty());

    view->setData(analysed({40, 10, 60, 10}));
    const QString description = accessible->text(QAccessible::Description);
    for (const QString& figure : figures)
        QVERIFY2(description.contains(figure),
                 qPrintable(figure + QStringLiteral(" missing from: ") + description));
}

void TestPlots::darkPaletteGetsADarkReadableCanvas_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("map") << "map";
    QTest::newRow("distribution") << "distribution";
    QTest::newRow("profile") << "profile";
}

void TestPlots::darkPaletteGetsADarkReadableCanvas()
{
    QFETCH(QString, kind);
    const QPalette palette = darkPalette();
    const QColor canvas = palette.color(QPalette::Base);

    // Every colour that writes a caption reaches the text contrast.
    const plots::PlotColours colours = plots::PlotColours::forPalette(palette);
    QCOMPARE(colours.background, canvas);
    for (const QColor& colour : {colours.text, colours.minimum, colours.average, colours.maximum,
                                 colours.mean, colours.axisCurve, colours.diagonalCurve})
        QVERIFY2(ui::contrastRatio(colour, canvas) >= ui::MinimumTextContrast, qPrintable(colour.name()));

    // And the pixels say the same: a dark canvas, and the tick labels down
    // the left side (no map there) as light as the contrast asks.
    const auto view = makeView(kind);
    view->setPalette(palette);
    view->resize(340, 300);
    view->setData(analysed({40, 10, 60, 10}));
    const QImage image = view->grab().toImage();
    const double ratio = image.devicePixelRatio();
    QCOMPARE(image.pixelColor(QPoint(2, image.height() - 2)), canvas);
    double best = 1;
    for (int y = int(40 * ratio); y < int(200 * ratio); ++y)
        for (int x = 0; x < int(40 * ratio); ++x)
            best = std::max(best, ui::contrastRatio(image.pixelColor(x, y), canvas));
    QVERIFY2(best >= ui::MinimumTextContrast, qPrintable(QString::number(best)));
}

void TestPlots::paperStaysWhiteUnderADarkPalette()
{
    plots::DistributionView view;
    view.setPalette(darkPalette());
    view.setData(analysed({40, 10, 60, 10}));
    QImage page(400, 300, QImage::Format_RGB32);
    page.fill(Qt::red);
    {
        QPainter painter(&page);
        view.plot().paint(painter, QRectF(50, 20, 340, 260), plots::PlotColours::print());
    }
    // White within the bounds, nothing painted outside them.
    QCOMPARE(page.pixelColor(52, 22), QColor(Qt::white));
    QCOMPARE(page.pixelColor(385, 275), QColor(Qt::white));
    QCOMPARE(page.pixelColor(48, 150), QColor(Qt::red));
    QCOMPARE(page.pixelColor(395, 150), QColor(Qt::red));
    QCOMPARE(page.pixelColor(200, 290), QColor(Qt::red));
    // Black text on it: the title.
    bool black = false;
    for (int x = 50; x < 390 && !black; ++x)
        for (int y = 20; y < 36 && !black; ++y)
            black = page.pixelColor(x, y) == QColor(Qt::black);
    QVERIFY(black);
}

void TestPlots::viewShowsItsPlot_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("dark");
    QTest::newRow("map") << "map" << false;
    QTest::newRow("distribution, dark") << "distribution" << true;
    QTest::newRow("profile") << "profile" << false;
}

// On the screen a view is its plot over the whole widget, in the palette's
// colours and the widget's own font, and nothing besides.
void TestPlots::viewShowsItsPlot()
{
    QFETCH(QString, kind);
    QFETCH(bool, dark);
    const auto view = makeView(kind);
    if (dark)
        view->setPalette(darkPalette());
    view->setFont(QFont(QStringLiteral("DejaVu Serif"), 11));
    view->resize(300, 260);
    view->setData(analysed({40, 10, 60, 10}));
    const QImage shown = view->grab().toImage().convertToFormat(QImage::Format_RGB32);

    QImage painted(shown.size(), QImage::Format_RGB32);
    painted.setDevicePixelRatio(shown.devicePixelRatio());
    painted.fill(Qt::red);
    {
        QPainter painter(&painted);
        painter.setFont(view->font());
        view->plot().paint(painter, QRectF(view->rect()), plots::PlotColours::forPalette(view->palette()));
    }
    QCOMPARE(differentPixels(shown, painted, shown.rect()), 0);
}

// What a new plot needs of the base: the canvas and the title come first,
// the body gets the bounds under the title, and whatever the body paints
// stays inside the bounds.
void TestPlots::plotPaintsOnlyInsideItsBounds()
{
    const SpillingPlot plot;
    QImage page(300, 200, QImage::Format_RGB32);
    page.fill(Qt::red);
    const QRectF bounds(40, 30, 200, 120);
    {
        QPainter painter(&page);
        plot.paint(painter, bounds, plots::PlotColours::print());
    }
    QCOMPARE(plot.body.left(), bounds.left());
    QCOMPARE(plot.body.bottom(), bounds.bottom());
    QCOMPARE(plot.body.width(), bounds.width());
    QVERIFY(plot.body.top() > bounds.top() + 5);
    QCOMPARE(page.pixelColor(100, 140), QColor(Qt::green));
    for (const QPoint outside : {QPoint(38, 100), QPoint(242, 100), QPoint(100, 28), QPoint(100, 152)})
        QCOMPARE(page.pixelColor(outside), QColor(Qt::red));
}

void TestPlots::flatMapsSayEveryOffsetGivesTheSameCoverage_data()
{
    QTest::addColumn<Plates>("plates");
    QTest::addColumn<bool>("flat");
    QTest::addColumn<QString>("coverage");

    QTest::newRow("both plates without dots") << Plates{0, 0, 0, 0} << true << "0.00";
    QTest::newRow("plate 1 without dots") << Plates{0, 10, 50, 10} << true << "60.00";
    QTest::newRow("plate 2 without dots") << Plates{40, 10, 0, 20} << true << "50.00";
    // Both plates at the cap: a real range, reaching 100 %, and no further.
    QTest::newRow("both at the cap") << Plates{70, 10, 70, 10} << false << "";
    QTest::newRow("tiny dot on plate 1") << Plates{0.001, 0, 50, 0} << true << "50.00";
}

void TestPlots::flatMapsSayEveryOffsetGivesTheSameCoverage()
{
    QFETCH(Plates, plates);
    QFETCH(bool, flat);
    QFETCH(QString, coverage);

    const plots::RegistrationPlotData data = analysed(plates);
    const model::RegistrationAnalysis& analysis = *data.analysis;
    QCOMPARE(plots::isFlat(analysis), flat);
    const plots::Range range = plots::coverageRange(analysis, data.minimum, data.maximum);
    // Never a coverage axis below 0 or above 100 %; a flat map gets the whole scale.
    QVERIFY(range.low >= 0 && range.high <= 100 && range.high > range.low);
    if (!flat) {
        QCOMPARE(plots::shownMidpointRank(analysis), analysis.midpointRank);
        QVERIFY(range.high - range.low < 30);
        return;
    }
    QCOMPARE(range.low, 0.0);
    QCOMPARE(range.high, 100.0);
    // One rule for the Average's percentile, however rounding tipped the tie.
    QCOMPARE(plots::shownMidpointRank(analysis), 50);
    for (const char* kind : {"map", "distribution", "profile"}) {
        const auto view = makeView(QLatin1String(kind));
        view->setData(data);
        const QString description = view->accessibleDescription();
        QVERIFY2(description.startsWith(
                     QStringLiteral("Every offset gives the same coverage, %1 %").arg(coverage)),
                 qPrintable(description));
        QCOMPARE(description.count(coverage + QStringLiteral(" %")), 1);
    }
}

void TestPlots::mapFillsItsView_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<double>("least"); // of the view's width or height the map spans
    QTest::newRow("tall, as in a narrow window") << QSize(250, 430) << 0.7;
    QTest::newRow("wide") << QSize(600, 280) << 0.7;
    // The note on the dots and the circle takes two lines here.
    QTest::newRow("default") << QSize(340, 300) << 0.65;
}

void TestPlots::mapFillsItsView()
{
    // The map is square; its legend goes where it leaves the map the most
    // room, so neither direction keeps a large empty band.
    QFETCH(QSize, size);
    QFETCH(double, least);
    plots::MapPlot plot;
    plot.setData(analysed({40, 10, 60, 10}));
    QImage image(size, QImage::Format_RGB32);
    {
        QPainter painter(&image);
        plot.paint(painter, QRectF(QPointF(0, 0), QSizeF(size)), plots::PlotColours::print());
    }
    // The map and its colour bar are the only strongly coloured pixels.
    QRect coloured;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).hsvSaturation() > 100)
                coloured |= QRect(x, y, 1, 1);
    const bool tall = size.height() > size.width();
    const double filled =
        tall ? double(coloured.width()) / size.width() : double(coloured.height()) / size.height();
    QVERIFY2(filled >= least, qPrintable(QStringLiteral("the map spans %1 of the view").arg(filled)));
    // And the room left over is shared on both sides, not one large strip.
    const int before = tall ? coloured.top() : coloured.left();
    const int after = tall ? size.height() - 1 - coloured.bottom() : size.width() - 1 - coloured.right();
    QVERIFY2(std::abs(before - after) < (tall ? size.height() : size.width()) / 4,
             qPrintable(QStringLiteral("%1 px before, %2 px after").arg(before).arg(after)));
}

void TestPlots::captionsAreWholeInsideTheView_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("pointSize");
    QTest::addColumn<Plates>("plates");
    QTest::addColumn<QStringList>("captions");

    const Plates plates{40, 10, 60, 10};
    const QString dots = model::dotShapeCaption(model::DotShape::SimpleDot);
    const QStringList map{"Coverage over one cell of misregistration", "offset across (µm)",
                          "offset down (µm)", dots + "; dashed circle: σ = 20.00 µm"};
    const QStringList distribution{"Share of registrations up to a coverage",
                                   "coverage (%)",
                                   "registrations (%)",
                                   "Minimum",
                                   "Maximum",
                                   "Average (45th)",
                                   "Mean",
                                   "shaded: 5th to 95th percentile"};
    const QStringList profile{"Coverage against misregistration",
                              "misregistration (µm)",
                              "coverage (%)",
                              "along a screen axis",
                              "along the diagonal",
                              "mean over all offsets"};
    const std::pair<const char*, QStringList> views[]{
        {"map", map}, {"distribution", distribution}, {"profile", profile}};
    for (const auto& [kind, captions] : views) {
        // A third of a window 1080 px wide, the narrowest side by side (also
        // in a larger font), stacked in a narrow window, a saved picture's
        // in a large font.
        QTest::addRow("%s, in a window 1080 wide", kind)
            << kind << QSize(340, 300) << 9 << plates << captions;
        QTest::addRow("%s, narrow", kind) << kind << QSize(240, 220) << 9 << plates << captions;
        QTest::addRow("%s, narrow, larger font", kind) << kind << QSize(240, 220) << 12 << plates << captions;
        QTest::addRow("%s, stacked", kind) << kind << QSize(600, 300) << 9 << plates << captions;
        QTest::addRow("%s, large font", kind) << kind << QSize(480, 400) << 18 << plates << captions;
    }
    // A flat map has a second note.
    QTest::newRow("map, flat, narrow")
        << "map" << QSize(240, 220) << 9 << Plates{0, 0, 100, 0}
        << QStringList{dots + "; dashed circle: σ = 20.00 µm", "Every offset gives 78.50 %."};
}

// What a view writes, read back as text and places: every caption whole,
// in as many lines as it needs, and all of it inside the view.
void TestPlots::captionsAreWholeInsideTheView()
{
    QFETCH(QString, kind);
    QFETCH(QSize, size);
    QFETCH(int, pointSize);
    QFETCH(Plates, plates);
    QFETCH(QStringList, captions);

    const auto plot = makePlot(kind);
    plot->setSeparators(platform::PointSeparators);
    plot->setData(analysed(plates));
    TextRecorder device(size + QSize(20, 20));
    {
        QPainter painter(&device);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPointSize(pointSize);
        painter.setFont(font);
        plot->paint(painter, QRectF(QPointF(10, 10), QSizeF(size)), plots::PlotColours::print());
    }
    const QRectF bounds = QRectF(QPointF(10, 10), QSizeF(size)).adjusted(-0.5, -0.5, 0.5, 0.5);
    QString written;
    for (const TextRecorder::Run& run : device.runs()) {
        QVERIFY2(!run.text.contains(QChar(0x2026)), qPrintable(run.text + QStringLiteral(" is cut short")));
        QVERIFY2(bounds.contains(run.box),
                 qPrintable(QStringLiteral("\"%1\" at %2,%3 %4x%5 reaches out of the view")
                                .arg(run.text)
                                .arg(run.box.x())
                                .arg(run.box.y())
                                .arg(run.box.width())
                                .arg(run.box.height())));
        written += run.text;
    }
    // Lines follow each other as they are written; where they break does not matter.
    written.remove(QLatin1Char(' '));
    for (QString caption : captions)
        QVERIFY2(written.contains(caption.remove(QLatin1Char(' '))),
                 qPrintable(caption + QStringLiteral(" not in: ") + written));
}

void TestPlots::picturesDoNotDependOnTheViews_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("map") << "map";
    QTest::newRow("distribution") << "distribution";
    QTest::newRow("profile") << "profile";
}

// A picture of a view paints the view's own plot, laid out for the
// picture's size in the application font: it is the same whether or not the
// view was shown first, at whichever size and in whichever font, and it
// follows a font the user sets for the whole program.
void TestPlots::picturesDoNotDependOnTheViews()
{
    QFETCH(QString, kind);
    const plots::RegistrationPlotData data = analysed({40, 10, 60, 10});
    const auto picture = [](const plots::Plot& plot) { return ui::viewsPicture({&plot}, {"caption"}); };
    // The first text painted in a font fills Qt's glyph cache, which can
    // move a few edge pixels of what is painted with it; a picture first.
    const auto fresh = makePlot(kind);
    fresh->setData(data);
    (void)picture(*fresh);

    const auto view = makeView(kind);
    view->setFont(QFont(QStringLiteral("DejaVu Sans Mono"), 7));
    view->setData(data);
    view->resize(250, 430);
    (void)view->grab();
    const QImage shown = picture(view->plot());
    QCOMPARE(shown, picture(*fresh));

    const QFont before = QApplication::font();
    QFont theme(QStringLiteral("DejaVu Serif"));
    theme.setPointSize(13);
    QApplication::setFont(theme);
    const QImage themed = picture(view->plot());
    QApplication::setFont(before);
    // The plot's own part of the picture, above the caption.
    const QRect plotPart(0, 0, shown.width(), 400);
    QVERIFY(differentPixels(themed, shown, plotPart) > 1000);
}

void TestPlots::ordinals_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("text");
    QTest::newRow("1") << 1 << "1st";
    QTest::newRow("2") << 2 << "2nd";
    QTest::newRow("3") << 3 << "3rd";
    QTest::newRow("0") << 0 << "0th";
    QTest::newRow("11") << 11 << "11th";
    QTest::newRow("12") << 12 << "12th";
    QTest::newRow("13") << 13 << "13th";
    QTest::newRow("21") << 21 << "21st";
    QTest::newRow("45") << 45 << "45th";
    QTest::newRow("100") << 100 << "100th";
}

void TestPlots::ordinals()
{
    QFETCH(int, number);
    QFETCH(QString, text);
    QCOMPARE(plots::ordinal(number), text);
}

namespace {

// A smooth picture such as a coverage map, with a bump in the middle.
QImage smoothPicture(int size)
{
    QImage image(size, size, QImage::Format_RGB32);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double u = double(x) / size;
            const double v = double(y) / size;
            const double bump = std::exp(-((u - 0.5) * (u - 0.5) + (v - 0.5) * (v - 0.5)) * 12);
            image.setPixel(x, y, qRgb(int(255 * u), int(255 * v), int(255 * bump)));
        }
    return image;
}

} // namespace

void TestPlots::scaledLikeQtsSmoothTransformation_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<QRectF>("target");
    QTest::newRow("the map in a default view") << 512 << QRectF(52.4, 31.6, 231.3, 231.3);
    QTest::newRow("much smaller") << 512 << QRectF(10.3, 10.7, 100, 100);
    QTest::newRow("larger, at scale 2") << 256 << QRectF(20, 12, 700, 700);
    QTest::newRow("stretched across") << 128 << QRectF(0.5, 0.5, 300, 90);
}

// Against the raster engine's own smooth drawing, which the map used before:
// the same look, within two levels of 255 inside the target.
void TestPlots::scaledLikeQtsSmoothTransformation()
{
    QFETCH(int, source);
    QFETCH(QRectF, target);
    const QImage picture = smoothPicture(source);
    QImage reference(target.toAlignedRect().bottomRight().x() + 1,
                     target.toAlignedRect().bottomRight().y() + 1, QImage::Format_RGB32);
    {
        QPainter painter(&reference);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, picture);
    }
    const QRect pixels = target.toAlignedRect();
    const QImage scaled = plots::scaledSmoothly(picture, target, pixels);
    QCOMPARE(scaled.size(), pixels.size());
    int worst = 0;
    QPoint where;
    for (int y = pixels.top() + 1; y < pixels.bottom(); ++y)
        for (int x = pixels.left() + 1; x < pixels.right(); ++x) {
            const QRgb a = reference.pixel(x, y);
            const QRgb b = scaled.pixel(x - pixels.left(), y - pixels.top());
            const int difference = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                             std::abs(qBlue(a) - qBlue(b))});
            if (difference > worst) {
                worst = difference;
                where = QPoint(x, y);
            }
        }
    QVERIFY2(
        worst <= 2,
        qPrintable(QStringLiteral("%1 levels apart at %2, %3").arg(worst).arg(where.x()).arg(where.y())));
}

void TestPlots::mapPaintsWithoutWaitingOnThreads_data()
{
    QTest::addColumn<QString>("scale");
    QTest::newRow("screen") << "1";
    QTest::newRow("screen at scale 2") << "2";
}

// Painting must not wait for a helper thread that cannot be started (too
// little address space left, as under "ulimit -v"): it would wait forever.
// Qt hands the scaling of the map's image, and the spans of large antialiased
// strokes such as the sigma circle, to its thread pool.  A fresh copy of this
// program keeps its paint threads as the registration window does, then uses
// up all but a few megabytes of its address space, too little for a thread's
// stack, and paints the map.
void TestPlots::mapPaintsWithoutWaitingOnThreads()
{
    // AddressSanitizer's own allocator ends the program when the address space
    // runs out, instead of failing the allocation as the C library does.
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("AddressSanitizer ends the program when the address space is used up");
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    QSKIP("AddressSanitizer ends the program when the address space is used up");
#endif
#endif
    QFETCH(QString, scale);
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TESSELLON_TEST_PAINT_SCALE"), scale);
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(child.waitForStarted());
    if (!child.waitForFinished(30000)) {
        child.kill();
        child.waitForFinished();
        QFAIL("painting the map waited for a thread that could not be started");
    }
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
             child.readAllStandardError().constData());
}

namespace {

// The address space this process has mapped, in bytes.
rlim_t mappedBytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        qFatal("cannot read /proc/self/status");
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmSize:"))
            return rlim_t(line.mid(7).trimmed().split(' ').first().toULongLong()) * 1024;
    qFatal("no VmSize in /proc/self/status");
}

// The child's part: the map as the registration window shows it, painted
// after the window has kept its paint threads and the address space is used
// up but for a few megabytes.
int paintMapWithoutRoom(double scale)
{
    platform::keepPaintThreads();
    const QSize size(340, 300);
    plots::MapPlot plot;
    const model::CoverageResult result = model::CalculateCoverage({{40, 10}, {60, 10}});
    plot.setData({std::make_shared<const model::RegistrationAnalysis>(model::analyseRegistration(
                      result.effective[0], result.effective[1], result.average, model::DefaultRulingLpi,
                      model::DefaultSigmaMicrometres, model::DefaultRegistrationGrid)),
                  result.minimum, result.average, result.maximum});
    QImage image(size * scale, QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    const rlim_t limit = mappedBytes() + 64 * 1024 * 1024;
    const rlimit room{limit, limit};
    if (setrlimit(RLIMIT_AS, &room) != 0)
        return 2;
    std::vector<void*> held;
    while (void* block = std::malloc(1 << 20))
        held.push_back(block);
    for (int k = 0; k < 6 && !held.empty(); ++k) {
        std::free(held.back());
        held.pop_back();
    }
    {
        QPainter painter(&image);
        plot.paint(painter, QRectF(QPointF(0, 0), QSizeF(size)), plots::PlotColours::print());
    }
    for (void* block : held)
        std::free(block);
    return image.pixelColor(image.width() / 2, image.height() / 2).hsvSaturation() > 100 ? 0 : 3;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    bool isChild = false;
    const double scale = qEnvironmentVariable("TESSELLON_TEST_PAINT_SCALE").toDouble(&isChild);
    if (isChild)
        return paintMapWithoutRoom(scale);
    TestPlots test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_plots.moc"
