// Times a full update of the registration analysis for the default plates:
// the analysis alone (map, percentiles, Gaussian figures, profiles), then the
// same with the window's figures, views and a synchronous repaint; and the
// analysis alone and the window's full update with repaint for every dot
// shape at the window's grid; the full update with two inks chosen; last the
// picture of the three views and the PDF report, as saving them makes them.
#include "model/Coverage.h"
#include "model/Registration.h"
#include "ui/Registration.h"
#include "ui/RegistrationReport.h"
#include "ui/plots/PlotView.h"

#include <QApplication>
#include <QComboBox>
#include <QStandardPaths>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Timing {
    double median = 0;
    double fastest = 0;
};

Timing timeRuns(int repeats, const std::function<void(int)>& run)
{
    std::vector<double> times;
    for (int k = 0; k < repeats; ++k) {
        const Clock::time_point start = Clock::now();
        run(k);
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times.front()};
}

// Counts the paint events the plot views receive, so that the figures show
// the repaint really drew the plots and not an empty or hidden window.
class PlotPaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && qobject_cast<plots::PlotView*>(watched))
            ++paints;
        return false;
    }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Choosing a shape in the window remembers it: not in the user's settings.
    QStandardPaths::setTestModeEnabled(true);
    const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 40;
    // Two calculations in turn, so that every update really changes the window.
    const model::CoverageResult calculations[2] = {model::CalculateCoverage({{40, 10}, {60, 10}}),
                                                   model::CalculateCoverage({{50, 10}, {60, 10}})};

    int grid = 0;
    const Timing analysis = timeRuns(repeats, [&](int k) {
        const model::CoverageResult& c = calculations[k % 2];
        grid = model::analyseRegistration(c.effective[0], c.effective[1], c.average, 150, 20).gridSize;
    });

    RegistrationWindow window;
    window.followCalculation(calculations[1]);
    window.resize(1080, 720); // its stored size, whatever the offscreen screen's
    window.show();
    // Painting starts once the platform has exposed the window.
    for (int k = 0; k < 100 && !(window.windowHandle() && window.windowHandle()->isExposed()); ++k)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    window.repaint();
    PlotPaintCounter counter;
    app.installEventFilter(&counter);
    const Timing update = timeRuns(repeats, [&](int k) {
        window.followCalculation(calculations[k % 2]);
        window.repaint();
    });
    const int plotPaintsPerUpdate = counter.paints / repeats;

    const Timing repaint = timeRuns(repeats, [&](int) { window.repaint(); });

    std::printf("grid %d x %d, %d runs each (%s platform)\n", grid, grid, repeats,
                qPrintable(QGuiApplication::platformName()));
    std::printf("analysis alone:           median %6.2f ms, fastest %6.2f ms\n", analysis.median,
                analysis.fastest);
    std::printf("full update with repaint: median %6.2f ms, fastest %6.2f ms (window %dx%d)\n", update.median,
                update.fastest, window.width(), window.height());
    std::printf("repaint alone:            median %6.2f ms, fastest %6.2f ms\n", repaint.median,
                repaint.fastest);
    std::printf("plot views painted per update: %d\n", plotPaintsPerUpdate);

    // Every shape, two tint pairs in turn (one above 78.5 %), so that each run
    // rasterises anew; the first run of a shape loads FFTW and plans its
    // transforms, and counts like any other.
    const double tints[2][2] = {{50, 70}, {85, 40}};
    for (const model::DotShape shape : model::dotShapes()) {
        int shapeGrid = 0;
        const Timing timing = timeRuns(repeats, [&](int k) {
            shapeGrid = model::analyseRegistration({shape, tints[k % 2][0], tints[k % 2][1], std::nullopt,
                                                    150, 20, model::DefaultRegistrationGrid})
                            .gridSize;
        });
        std::printf("analysis, %-10s %d x %d: median %6.2f ms, fastest %6.2f ms\n",
                    qPrintable(model::dotShapeName(shape)), shapeGrid, shapeGrid, timing.median,
                    timing.fastest);
    }

    // The window's full update for every shape, chosen as the user chooses
    // it; the two calculations in turn, each analysed and repainted.
    auto* shapeChoice = window.findChild<QComboBox*>(QStringLiteral("ShapeCombo"));
    for (const model::DotShape shape : model::dotShapes()) {
        shapeChoice->setCurrentIndex(shapeChoice->findData(int(shape)));
        window.repaint();
        const Timing timing = timeRuns(repeats, [&](int k) {
            window.followCalculation(calculations[k % 2]);
            window.repaint();
        });
        std::printf("full update with repaint, %-10s median %6.2f ms, fastest %6.2f ms\n",
                    qPrintable(model::dotShapeName(shape)), timing.median, timing.fastest);
    }

    // Two inks chosen: the same update with the pair's colour (its figures on
    // tessellon-calc's map, ΔE00 at every offset of the window's), the map in
    // coverage and in colour differences, for the closed form (simple-dot)
    // and the raster path (round).  Choosing the inks reads and fits the
    // condition once, before the timing.
    auto* conditionChoice = window.findChild<QComboBox*>(QStringLiteral("ConditionCombo"));
    auto* ink1 = window.findChild<QComboBox*>(QStringLiteral("Ink1Combo"));
    auto* ink2 = window.findChild<QComboBox*>(QStringLiteral("Ink2Combo"));
    auto* mapKind = window.findChild<QComboBox*>(QStringLiteral("MapKindCombo"));
    ink1->setCurrentIndex(1);
    ink2->setCurrentIndex(2);
    if (!mapKind->isEnabled())
        std::printf("two inks: no colour (no print condition installed, or Little CMS missing)\n");
    for (const model::DotShape shape : {model::DotShape::SimpleDot, model::DotShape::Round}) {
        if (!mapKind->isEnabled())
            break;
        shapeChoice->setCurrentIndex(shapeChoice->findData(int(shape)));
        for (int kind = 0; kind < 2; ++kind) {
            mapKind->setCurrentIndex(kind);
            window.repaint();
            const Timing timing = timeRuns(repeats, [&](int k) {
                window.followCalculation(calculations[k % 2]);
                window.repaint();
            });
            std::printf(
                "full update with repaint, cyan and magenta in %s, %-10s map of %-8s median %6.2f ms, "
                "fastest %6.2f ms\n",
                qPrintable(conditionChoice->currentText()), qPrintable(model::dotShapeName(shape)),
                kind ? "ΔE00" : "coverage", timing.median, timing.fastest);
        }
    }
    mapKind->setCurrentIndex(0);
    ink1->setCurrentIndex(0);
    ink2->setCurrentIndex(0);

    // The views' picture paints the window's own plots, laid out afresh for
    // the picture's size; the report paints plots of its own on the page.
    QList<const plots::Plot*> shown;
    for (const char* name : {"MapView", "DistributionView", "ProfileView"})
        shown.append(&window.findChild<plots::PlotView*>(QLatin1String(name))->plot());
    const Timing picture =
        timeRuns(repeats, [&](int) { (void)ui::viewsPicture(shown, {QStringLiteral("caption")}); });
    std::printf("views picture (PNG image): median %6.2f ms, fastest %6.2f ms\n", picture.median,
                picture.fastest);
    ui::RegistrationRecord record;
    record.coverage = calculations[0];
    record.analysis = std::make_shared<const model::RegistrationAnalysis>(
        model::analyseRegistration(calculations[0].effective.at(0), calculations[0].effective.at(1),
                                   calculations[0].average, 150, 20, model::DefaultRegistrationGrid));
    const Timing report = timeRuns(repeats, [&](int) {
        (void)ui::registrationReportPdf({record, {}, QStringLiteral("1.0"), QDate(2026, 1, 1)});
    });
    std::printf("report (PDF):              median %6.2f ms, fastest %6.2f ms\n", report.median,
                report.fastest);
    return 0;
}
