#include "model/Registration.h"
#include "numbers/Separators.h"
#include "support/RecordingDialogs.h"
#include "ui/Main.h"
#include "ui/Registration.h"

#include <QApplication>
#include <QFile>
#include <QTest>

#include <memory>
#include <optional>

namespace {

// Whether FFTW is in this process's memory map.
bool fftwMapped()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        qFatal("cannot read /proc/self/maps");
    return maps.readAll().contains("libfftw3");
}

} // namespace

// The program links the model but not FFTW: the main window, and the
// registration window with round dots below 78.5 %, start without it, and
// only an analysis that needs a transform loads it.  Its own process, so
// that no other suite's analysis has loaded it before.
class TestFftwLoading : public QObject {
    Q_OBJECT

private slots:
    void loadedOnlyWhenAnAnalysisNeedsIt();
};

void TestFftwLoading::loadedOnlyWhenAnAnalysisNeedsIt()
{
    RecordingDialogs dialogs;
    auto window = std::make_unique<TMainFrm>();
    window->setSeparators(platform::PointSeparators);
    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    QVERIFY(!fftwMapped());

    // Ctrl+R calculates and opens the analysis of the default plates: round
    // dots in closed form.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_R, Qt::ControlModifier);
    QVERIFY(window->findChild<RegistrationWindow*>());
    QVERIFY(!fftwMapped());

    const model::RegistrationAnalysis analysis =
        model::analyseRegistration({model::DotShape::Round, 85, 40, std::nullopt, 150, 20, 64});
    QCOMPARE(analysis.gridSize, 64);
    QVERIFY(fftwMapped());
    window.reset();
    QVERIFY2(dialogs.shown.isEmpty(), qPrintable(dialogs.shown.join(QLatin1Char('\n'))));
}

QTEST_MAIN(TestFftwLoading)
#include "tst_fftwloading.moc"
