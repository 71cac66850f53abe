#include "ui/ScreenPlacement.h"

#include <QTest>

class TestScreenPlacement : public QObject {
    Q_OBJECT

private slots:
    void fitInto_data();
    void fitInto();
};

void TestScreenPlacement::fitInto_data()
{
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QPoint>("placed");

    const QRect screen(0, 0, 800, 600);
    const QRect mainWindow(413, 209, 385, 495);
    QTest::newRow("fits: stays") << QRect(10, 20, 300, 200) << screen << QPoint(10, 20);
    QTest::newRow("fits exactly to the corner") << QRect(500, 400, 300, 200) << screen << QPoint(500, 400);
    QTest::newRow("fills the screen") << QRect(0, 0, 800, 600) << screen << QPoint(0, 0);
    QTest::newRow("over the bottom: up only") << mainWindow << screen << QPoint(413, 105);
    QTest::newRow("over the right: left only") << QRect(700, 100, 200, 100) << screen << QPoint(600, 100);
    QTest::newRow("over the corner: both") << QRect(700, 550, 200, 100) << screen << QPoint(600, 500);
    QTest::newRow("above and left of the area") << QRect(-50, -10, 200, 100) << screen << QPoint(0, 0);
    QTest::newRow("taller than the area: top edge shows")
        << QRect(100, 50, 200, 700) << screen << QPoint(100, 0);
    QTest::newRow("wider than the area: left edge shows")
        << QRect(100, 50, 900, 100) << screen << QPoint(0, 50);
    QTest::newRow("panel at the top and left")
        << QRect(0, 0, 300, 200) << QRect(64, 32, 736, 568) << QPoint(64, 32);
    QTest::newRow("second screen to the right")
        << QRect(1700, 900, 385, 495) << QRect(800, 0, 1024, 768) << QPoint(1439, 273);
    QTest::newRow("scale 2 on 1280 x 1024") << mainWindow << QRect(0, 0, 640, 512) << QPoint(255, 17);
}

void TestScreenPlacement::fitInto()
{
    QFETCH(QRect, frame);
    QFETCH(QRect, available);
    QFETCH(QPoint, placed);
    const QRect fitted = ui::fitInto(frame, available);
    QCOMPARE(fitted.topLeft(), placed);
    QCOMPARE(fitted.size(), frame.size());
}

QTEST_GUILESS_MAIN(TestScreenPlacement)
#include "tst_screenplacement.moc"
