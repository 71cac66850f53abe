// The window and tessellon-calc agree: random pairs of plates typed into the
// main window with real key and mouse events, and the same texts given to the
// command-line program's row calculation, give the same figures, the same
// grey levels, and the window's cuts are what the row's note reports.  The
// pairs come from a fixed seed, so a red run repeats; TESSELLON_CLI_WINDOW_SEED
// tries others.
#include "cli/RowCalculation.h"
#include "controls/NumEdit.h"
#include "numbers/NumberText.h"
#include "support/RecordingDialogs.h"
#include "ui/Main.h"

#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTest>

#include <optional>

namespace {

constexpr quint32 DefaultSeed = 20261216;

quint32 seedFromEnvironment()
{
    bool ok = false;
    const quint32 seed = qEnvironmentVariable("TESSELLON_CLI_WINDOW_SEED").toUInt(&ok);
    return ok ? seed : DefaultSeed;
}

// A percentage as a user might type it: 0 to 3 decimals, now and then a
// value beyond what the window's checks let stand.
QString randomText(QRandomGenerator& random, double largest)
{
    const int decimals = random.bounded(4);
    const double value = random.bounded(largest);
    return platform::floatToText(QString::number(value, 'f', decimals).toDouble(), platform::PointSeparators);
}

} // namespace

class TestCliAgreesWithWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { platform::setApplicationTitle(QStringLiteral("Tessellon")); }
    void randomPairs();

private:
    TNumEdit* field(const char* name) const { return m_window->findChild<TNumEdit*>(name); }
    QString label(const char* name) const { return m_window->findChild<QLabel*>(name)->text(); }
    int greyLevel(const char* swatch) const
    {
        return m_window->findChild<QWidget*>(swatch)->palette().color(QPalette::Window).red();
    }
    void typeInto(const char* name, const QString& text)
    {
        TNumEdit* edit = field(name);
        QTest::mouseClick(edit, Qt::LeftButton);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, text);
    }

    std::unique_ptr<TMainFrm> m_window;
};

void TestCliAgreesWithWindow::randomPairs()
{
    RecordingDialogs dialogs;
    const platform::Separators separators = platform::PointSeparators;
    m_window = std::make_unique<TMainFrm>();
    m_window->setSeparators(separators);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));

    const quint32 seed = seedFromEnvironment();
    qInfo("TESSELLON_CLI_WINDOW_SEED=%u", seed);
    QRandomGenerator random(seed);
    const char* swatches[] = {
        "Density1Shape", "Density2Shape", "DensityDotGain1Shape", "DensityDotGain2Shape", "MinShape",
        "AvgShape",      "MaxShape"};
    using F = model::Figure;
    // The grey level tessellon-calc gives for each of them.
    const F greys[] = {F::GreyDensity1, F::GreyDensity2, F::GreyEffective1, F::GreyEffective2,
                       F::GreyMinimum,  F::GreyAverage,  F::GreyMaximum};
    // A figure as tessellon-calc writes it with the window's separators.
    const auto printed = [&separators](const cli::RowOutcome& outcome, F figure) {
        const model::FigureValue* value = outcome.figures.find(figure);
        return value ? model::figureText(*value, separators) : QString();
    };
    for (int pair = 0; pair < 300; ++pair) {
        // One pair in four goes beyond the checks' limits.
        const bool beyond = random.bounded(4) == 0;
        const QString density1 = randomText(random, beyond ? 100 : 43.5);
        const QString dotGain1 = randomText(random, beyond ? 50 : 35);
        const QString density2 = randomText(random, beyond ? 100 : 43.5);
        const QString dotGain2 = randomText(random, beyond ? 50 : 35);
        const QString context = QStringLiteral("seed %1, pair %2: %3 %4 %5 %6")
                                    .arg(seed)
                                    .arg(pair)
                                    .arg(density1, dotGain1, density2, dotGain2);

        // Densities low first, so that typing a dot gain cuts nothing but
        // the dot gain itself; then the densities, each checked on leaving.
        typeInto("Density1Edit", QStringLiteral("1"));
        typeInto("Density2Edit", QStringLiteral("1"));
        typeInto("DotGain1Edit", dotGain1);
        typeInto("DotGain2Edit", dotGain2);
        typeInto("Density1Edit", density1);
        typeInto("Density2Edit", density2);
        QTest::mouseClick(m_window->findChild<QPushButton*>("CalculateBtn"), Qt::LeftButton);
        QVERIFY2(dialogs.take().isEmpty(), qPrintable(context));

        const QString shown[] = {field("Density1Edit")->text(), field("DotGain1Edit")->text(),
                                 field("Density2Edit")->text(), field("DotGain2Edit")->text()};
        // The window computed on what its checks left in the fields.
        const cli::RowOutcome onShown = cli::calculateRow(shown[0], shown[1], shown[2], shown[3], separators);
        QVERIFY2(!onShown.failed(), qPrintable(context + ": " + onShown.error));
        QCOMPARE(QStringList({label("MinCoverLbl"), label("AvgCoverLbl"), label("MaxCoverLbl")}),
                 QStringList({printed(onShown, F::Minimum), printed(onShown, F::Average),
                              printed(onShown, F::Maximum)}));
        for (int swatch = 0; swatch < model::Swatches::Count; ++swatch)
            QVERIFY2(greyLevel(swatches[swatch]) == onShown.figures.number(greys[swatch]).value_or(-1),
                     qPrintable(context + ", swatch " + swatches[swatch]));
        QVERIFY2(onShown.note.isEmpty(),
                 qPrintable(context + ": shown " + QStringList(std::begin(shown), std::end(shown)).join(' ')
                            + ": " + onShown.note));

        // And on what was typed, the note names exactly what the window cut.
        const cli::RowOutcome onTyped = cli::calculateRow(density1, dotGain1, density2, dotGain2, separators);
        QStringList cuts;
        const QString typed[] = {density1, dotGain1, density2, dotGain2};
        for (int plate = 0; plate < 2; ++plate) {
            if (shown[2 * plate + 1] != typed[2 * plate + 1])
                cuts << QStringLiteral("window cuts dot gain %1 to %2")
                            .arg(plate + 1)
                            .arg(shown[2 * plate + 1]);
            if (shown[2 * plate] != typed[2 * plate])
                cuts << QStringLiteral("window cuts density %1 to %2").arg(plate + 1).arg(shown[2 * plate]);
        }
        QVERIFY2(onTyped.note == cuts.join(QStringLiteral("; ")),
                 qPrintable(context + ": note '" + onTyped.note + "', window '" + cuts.join("; ") + "'"));
        if (cuts.isEmpty()) {
            QCOMPARE(printed(onTyped, F::Minimum), printed(onShown, F::Minimum));
            QCOMPARE(printed(onTyped, F::Maximum), printed(onShown, F::Maximum));
        }
    }
    m_window.reset();
}

QTEST_MAIN(TestCliAgreesWithWindow)
#include "tst_cli_window.moc"
