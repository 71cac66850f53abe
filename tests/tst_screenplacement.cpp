/*
 * Checks ui::fitInto, which moves a frame into an available screen area while keeping its size
 * where int arithmetic allows, and ui::areaSize, which reports an area's size clamped to what an
 * int can hold. Each _data slot builds named rows that QTest feeds, one at a time, to the slot of
 * the same name, which reads them with QFETCH in column order. The ordinary rows compare the
 * top-left and size. The extreme rows compare corners, built from int limits, where width and
 * height would overflow.
 */
#include "ui/ScreenPlacement.h"

#include <QTest>

#include <limits>

class TestScreenPlacement : public QObject {
    Q_OBJECT

private slots:
    void fitInto_data();
    void fitInto();
    void fitIntoUnusualGeometry_data();
    void fitIntoUnusualGeometry();
    void areaSize_data();
    void areaSize();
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
    // The bottom edge 209 + 495 = 704 passes 600, so y becomes 600 - 495 = 105, while the right
    // edge 798 is inside and x stays 413.
    QTest::newRow("over the bottom: up only") << mainWindow << screen << QPoint(413, 105);
    QTest::newRow("over the right: left only") << QRect(700, 100, 200, 100) << screen << QPoint(600, 100);
    QTest::newRow("over the corner: both") << QRect(700, 550, 200, 100) << screen << QPoint(600, 500);
    QTest::newRow("above and left of the area") << QRect(-50, -10, 200, 100) << screen << QPoint(0, 0);
    // When a frame is taller than the area, its top is pinned to the area's top (0), so the bottom
    // overhangs rather than the top.
    QTest::newRow("taller than the area: top edge shows")
        << QRect(100, 50, 200, 700) << screen << QPoint(100, 0);
    QTest::newRow("wider than the area: left edge shows")
        << QRect(100, 50, 900, 100) << screen << QPoint(0, 50);
    QTest::newRow("panel at the top and left")
        << QRect(0, 0, 300, 200) << QRect(64, 32, 736, 568) << QPoint(64, 32);
    // The area spans x 800..1823 and y 0..767, so x = 1824 - 385 = 1439 and y = 768 - 495 = 273.
    QTest::newRow("second screen to the right")
        << QRect(1700, 900, 385, 495) << QRect(800, 0, 1024, 768) << QPoint(1439, 273);
    // A 1280 x 1024 screen at scale 2 gives a 640 x 512 area: x = 640 - 385 = 255 and y = 512 -
    // 495 = 17.
    QTest::newRow("scale 2 on 1280 x 1024") << mainWindow << QRect(0, 0, 640, 512) << QPoint(255, 17);
}

void TestScreenPlacement::fitInto()
{
    QFETCH(QRect, frame);
    QFETCH(QRect, available);
    QFETCH(QPoint, placed);
    const QRect fitted = ui::fitInto(frame, available);
    QCOMPARE(fitted.topLeft(), placed);
    // Every row here expects the frame's size unchanged, so only its position may move.
    QCOMPARE(fitted.size(), frame.size());
}

namespace {

constexpr int IntMin = std::numeric_limits<int>::min();
constexpr int IntMax = std::numeric_limits<int>::max();

// The screens a display scale of 0 or "nan" makes, and one of 1e-300, whose
// spans an int cannot hold.
const QRect ScaledToZero(QPoint(IntMin, IntMin), QPoint(-1, -1));
const QRect ScaledToTiny(QPoint(0, 0), QPoint(IntMax, IntMax));

} // namespace

// Corners rather than sizes: QRect's width and height overflow for these.
void TestScreenPlacement::fitIntoUnusualGeometry_data()
{
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QPoint>("topLeft");
    QTest::addColumn<QPoint>("bottomRight");

    const QRect mainWindow(413, 209, 385, 495);
    QTest::newRow("scale 0: the window stays at the area's corner")
        << QRect(QPoint(IntMin, IntMin), QSize(385, 495)) << ScaledToZero << QPoint(IntMin, IntMin)
        << QPoint(IntMin + 384, IntMin + 494);
    // The window lies right of and below an area ending at (-1, -1), so its bottom-right lands on
    // that corner: -1 - 384 = -385 and -1 - 494 = -495.
    QTest::newRow("scale 0: a window at the origin comes back in")
        << mainWindow << ScaledToZero << QPoint(-385, -495) << QPoint(-1, -1);
    // The right edge IntMax - 500 + 384 = IntMax - 116 is still inside the area, so nothing moves.
    QTest::newRow("scale 1e-300: a window near the far end stays put")
        << QRect(QPoint(IntMax - 500, IntMax - 600), QSize(385, 495)) << ScaledToTiny
        << QPoint(IntMax - 500, IntMax - 600) << QPoint(IntMax - 116, IntMax - 106);
    QTest::newRow("scale 1e-300: a window above and left comes in")
        << QRect(QPoint(-100, -100), QSize(385, 495)) << ScaledToTiny << QPoint(0, 0) << QPoint(384, 494);
    // The frame's span cannot be kept whole: the top-left goes to the area's corner and the
    // bottom-right stays at IntMax.
    QTest::newRow("frame over the whole int range")
        << QRect(QPoint(IntMin, IntMin), QPoint(IntMax, IntMax)) << QRect(0, 0, 800, 600) << QPoint(0, 0)
        << QPoint(IntMax, IntMax);
    QTest::newRow("frame over the whole int range on a scale 0 screen")
        << QRect(QPoint(IntMin, IntMin), QPoint(IntMax, IntMax)) << ScaledToZero << QPoint(IntMin, IntMin)
        << QPoint(IntMax, IntMax);
    // With an empty area, the window keeps its size and is placed at the area's top-left.
    QTest::newRow("empty area (scale 1e300)")
        << mainWindow << QRect(QPoint(0, 0), QPoint(-1, -1)) << QPoint(0, 0) << QPoint(384, 494);
    QTest::newRow("inverted area (scale -1)")
        << mainWindow << QRect(QPoint(0, 0), QPoint(-801, -801)) << QPoint(0, 0) << QPoint(384, 494);
    // A zero-size frame is pushed to just past the area's right and bottom edges (799 + 1 = 800,
    // 599 + 1 = 600), so its bottom-right reads one less than its top-left.
    QTest::newRow("empty frame") << QRect(QPoint(900, 700), QPoint(899, 699)) << QRect(0, 0, 800, 600)
                                 << QPoint(800, 600) << QPoint(799, 599);
}

void TestScreenPlacement::fitIntoUnusualGeometry()
{
    QFETCH(QRect, frame);
    QFETCH(QRect, available);
    QFETCH(QPoint, topLeft);
    QFETCH(QPoint, bottomRight);
    const QRect fitted = ui::fitInto(frame, available);
    QCOMPARE(fitted.topLeft(), topLeft);
    QCOMPARE(fitted.bottomRight(), bottomRight);
}

void TestScreenPlacement::areaSize_data()
{
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QSize>("size");
    QTest::newRow("a screen") << QRect(800, 0, 1024, 768) << QSize(1024, 768);
    // Spans too wide for an int report IntMax, and empty or inverted areas report 0 rather than a
    // negative size.
    QTest::newRow("scale 0") << ScaledToZero << QSize(IntMax, IntMax);
    QTest::newRow("scale 1e-300") << ScaledToTiny << QSize(IntMax, IntMax);
    QTest::newRow("empty") << QRect(QPoint(0, 0), QPoint(-1, -1)) << QSize(0, 0);
    QTest::newRow("inverted") << QRect(QPoint(0, 0), QPoint(-801, -801)) << QSize(0, 0);
}

void TestScreenPlacement::areaSize()
{
    QFETCH(QRect, area);
    QFETCH(QSize, size);
    QCOMPARE(ui::areaSize(area), size);
}

// The tests need no windows, so a core application without a GUI runs them.
QTEST_GUILESS_MAIN(TestScreenPlacement)
#include "tst_screenplacement.moc"
