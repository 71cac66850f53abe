#include "ui/plots/PlotFrame.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <algorithm>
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

} // namespace

// Text the views write into a box of their own: shortened to the box when the
// view is narrow, never spilling over its edges.
class TestPlotFrame : public QObject {
    Q_OBJECT

private slots:
    void textStaysInsideItsBox_data();
    void textStaysInsideItsBox();
};

void TestPlotFrame::textStaysInsideItsBox_data()
{
    QTest::addColumn<int>("boxWidth");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<bool>("title");

    // A 9 pt font: the title is wider than a narrow view's box.
    QTest::newRow("title in a narrow view") << 120 << int(Qt::AlignHCenter) << true;
    QTest::newRow("title in a very narrow view") << 30 << int(Qt::AlignHCenter) << true;
    QTest::newRow("right-aligned note, narrow") << 100 << int(Qt::AlignRight) << false;
    QTest::newRow("centred axis title, narrow") << 80 << int(Qt::AlignHCenter) << false;
    QTest::newRow("title with room") << 480 << int(Qt::AlignHCenter) << true;
}

void TestPlotFrame::textStaysInsideItsBox()
{
    QFETCH(int, boxWidth);
    QFETCH(int, alignment);
    QFETCH(bool, title);

    const QString text = QStringLiteral("Coverage over one cell of misregistration");
    QImage image(600, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    const QRectF box(300 - boxWidth / 2, 0, boxWidth, 40);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(9);
    {
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        if (title)
            plots::drawTitle(painter, box, text);
        else
            plots::drawFittedText(painter, box, Qt::Alignment(alignment) | Qt::AlignTop, text);
    }
    const auto [first, last] = paintedColumns(image);
    QVERIFY2(last >= first, "nothing was written");
    QVERIFY2(first >= box.left() && last < box.right(),
             qPrintable(QStringLiteral("text in columns %1 to %2, box %3 to %4")
                            .arg(first)
                            .arg(last)
                            .arg(box.left())
                            .arg(box.right())));
    if (QFontMetricsF(font).horizontalAdvance(text) * 1.2 < boxWidth) {
        // With room the whole title is there: as wide as the font makes it.
        QFont bold = font;
        bold.setBold(true);
        QVERIFY(last - first + 1 >= QFontMetricsF(bold).horizontalAdvance(text) - 4);
    }
}

QTEST_MAIN(TestPlotFrame)
#include "tst_plotframe.moc"
