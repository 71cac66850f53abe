#include "numbers/Separators.h"
#include "support/RecordingDialogs.h"
#include "ui/Main.h"
#include "ui/Registration.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include <dlfcn.h>

#include <cstring>
#include <memory>

// This suite's executable is linked with --wrap=dlopen: the model's attempt to
// open FFTW fails here as on a machine without the library, while Qt's own
// plugins load as usual.
extern "C" void* __real_dlopen(const char* file, int mode);

extern "C" void* __wrap_dlopen(const char* file, int mode)
{
    if (file && std::strstr(file, "libfftw3"))
        return nullptr;
    return __real_dlopen(file, mode);
}

// The registration window on a machine without FFTW: round dots, which need no
// transform, are analysed and can be saved; a shape that needs FFTW says why it
// cannot be analysed, and with no analysis the save buttons are disabled.
class TestFftwMissing : public QObject {
    Q_OBJECT

private slots:
    void saveButtonsFollowTheAnalysis();
};

void TestFftwMissing::saveButtonsFollowTheAnalysis()
{
    RecordingDialogs dialogs;
    auto window = std::make_unique<TMainFrm>();
    window->setSeparators(platform::PointSeparators);
    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_R, Qt::ControlModifier);
    auto* registration = window->findChild<RegistrationWindow*>();
    QVERIFY(registration);
    QVERIFY(QTest::qWaitForWindowActive(registration));
    const auto saveButtonsEnabled = [registration] {
        QList<bool> enabled;
        for (const char* name : {"SaveImageBtn", "SaveCsvBtn", "SaveReportBtn"})
            enabled << registration->findChild<QPushButton*>(name)->isEnabled();
        return enabled;
    };
    // The plots' "Copy image" and "Save image…" and the window's picture copy.
    const auto pictureActionsEnabled = [registration] {
        QList<bool> enabled;
        for (const char* name : {"MapView", "DistributionView", "ProfileView"})
            for (const QAction* action : registration->findChild<QWidget*>(name)->actions())
                enabled << action->isEnabled();
        for (const QAction* action : registration->actions())
            enabled << action->isEnabled();
        enabled.removeAll(true); // Copy figures stays usable: it copies nothing without figures
        return enabled;
    };
    QCOMPARE(saveButtonsEnabled(), QList<bool>({true, true, true}));
    QCOMPARE(pictureActionsEnabled(), QList<bool>());
    QVERIFY(dialogs.take().isEmpty());

    // The next shape needs a transform.
    auto* combo = registration->findChild<QComboBox*>("ShapeCombo");
    QTest::keyClick(registration, Qt::Key_S, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget(), combo);
    QTest::keyClick(combo, Qt::Key_Down);
    const QStringList shown = dialogs.take();
    QCOMPARE(shown.size(), 1);
    QVERIFY2(
        shown.first().startsWith(QStringLiteral("error: The registration analysis needs the FFTW library")),
        qPrintable(shown.first()));
    QCOMPARE(saveButtonsEnabled(), QList<bool>({false, false, false}));
    QCOMPARE(pictureActionsEnabled().size(), 3 * 2 + 1);

    // Back on round dots there is an analysis again.
    QTest::keyClick(combo, Qt::Key_Up);
    QCOMPARE(saveButtonsEnabled(), QList<bool>({true, true, true}));
    QCOMPARE(pictureActionsEnabled(), QList<bool>());
    QVERIFY(dialogs.take().isEmpty());
    window.reset();
}

QTEST_MAIN(TestFftwMissing)
#include "tst_fftwmissing.moc"
