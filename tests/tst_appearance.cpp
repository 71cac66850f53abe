#include "support/RecordingDialogs.h"
#include "ui/About.h"
#include "ui/Contrast.h"
#include "ui/Main.h"

#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QTest>

#include <QtMath>

#include <memory>
#include <optional>

namespace {

// A dark desktop theme: light text on dark faces.
QPalette darkPalette()
{
    QPalette palette;
    const QColor face(0x35, 0x35, 0x35);
    const QColor text(0xEE, 0xEE, 0xEE);
    palette.setColor(QPalette::Window, face);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, QColor(0x1E, 0x1E, 0x1E));
    palette.setColor(QPalette::AlternateBase, face);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, face);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::BrightText, Qt::red);
    palette.setColor(QPalette::Light, QColor(0x5A, 0x5A, 0x5A));
    palette.setColor(QPalette::Midlight, QColor(0x47, 0x47, 0x47));
    palette.setColor(QPalette::Mid, QColor(0x28, 0x28, 0x28));
    palette.setColor(QPalette::Dark, QColor(0x1A, 0x1A, 0x1A));
    palette.setColor(QPalette::Shadow, Qt::black);
    palette.setColor(QPalette::Highlight, QColor(0x2A, 0x82, 0xDA));
    palette.setColor(QPalette::HighlightedText, Qt::black);
    palette.setColor(QPalette::Link, QColor(0x2A, 0x82, 0xDA));
    return palette;
}

QList<QLabel*> captions(const QWidget* window)
{
    QList<QLabel*> labels;
    for (QLabel* label : window->findChildren<QLabel*>()) {
        if (label->window() == window && label->isVisible() && !label->text().isEmpty())
            labels << label;
    }
    return labels;
}

// The colour painted behind a widget, found without the program's own helper:
// the nearest widget that fills its background, or the window.
QColor paintedBehind(const QWidget* widget)
{
    for (; widget; widget = widget->parentWidget()) {
        if (widget->autoFillBackground() || widget->isWindow())
            return widget->palette().color(widget->backgroundRole());
    }
    return {};
}

// The pixels a line of text really covers, drawn with `font` at `ratio`
// device pixels per pixel, relative to its origin on the baseline.  A pixel
// counts when the letters cover at least a quarter of it.
QRect inkOfLine(const QFont& font, qreal ratio, const QString& text)
{
    const QFontMetricsF metrics(font);
    constexpr int Border = 8;
    const QSizeF size(metrics.horizontalAdvance(text) + 2 * Border, metrics.height() + 2 * Border);
    QImage image((size * ratio).toSize(), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QPointF(Border, Border + metrics.ascent()), text);
    }
    QRect covered;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 192)
                covered |= QRect(x, y, 1, 1);
        }
    }
    if (covered.isNull())
        return {};
    // Back to pixels of the window, each counting when any of its device pixels does.
    const QRect ink(
        QPoint(qFloor(covered.left() / ratio), qFloor(covered.top() / ratio)),
        QPoint(qCeil((covered.right() + 1) / ratio) - 1, qCeil((covered.bottom() + 1) / ratio) - 1));
    return ink.translated(-Border, -Border - qRound(metrics.ascent()));
}

// Where a caption's letters are drawn, in its own coordinates: for a single
// line the pixels its letters cover, for a wrapped caption the box of its
// lines.
QRect inkRect(const QLabel* label, int* lineCount)
{
    const QFontMetrics metrics(label->font());
    const QRect contents = label->contentsRect();
    const Qt::Alignment alignment = QStyle::visualAlignment(label->layoutDirection(), label->alignment());
    if (label->wordWrap()) {
        const QRect box = metrics.boundingRect(contents, int(alignment | Qt::TextWordWrap), label->text());
        *lineCount = qRound(double(box.height()) / metrics.lineSpacing());
        return box;
    }
    *lineCount = 1;
    const QSize advance(metrics.horizontalAdvance(label->text()), metrics.height());
    const QRect line = QStyle::alignedRect(label->layoutDirection(), alignment, advance, contents);
    return inkOfLine(label->font(), label->devicePixelRatioF(), label->text())
        .translated(line.left(), line.top() + metrics.ascent());
}

} // namespace

// How the windows look on a real desktop: every caption readable on what is
// behind it, in light and dark palettes, and whole, clear of frames and of the
// other controls, with the desktop's font.  ctest runs this suite at a display
// scale of 1 and of 2.
class TestAppearance : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void contrastRatio_data();
    void contrastRatio();
    void readableColours_data();
    void readableColours();
    void captionsAreReadable_data();
    void captionsAreReadable();
    void swatchOutlinesShow_data();
    void swatchOutlinesShow();
    void captionsAreWholeAndClear_data();
    void captionsAreWholeAndClear();

private:
    void openWindows();
    QList<QWidget*> windows() const { return {m_main.get(), m_about.get()}; }

    QPalette m_lightPalette;
    std::optional<RecordingDialogs> m_dialogs;
    std::unique_ptr<TMainFrm> m_main;
    std::unique_ptr<TAboutBox> m_about;
};

void TestAppearance::initTestCase()
{
    platform::setApplicationTitle(QStringLiteral("Tessellon"));
    m_lightPalette = QApplication::palette();
    QVERIFY(ui::relativeLuminance(m_lightPalette.color(QPalette::Window)) > 0.5);
}

void TestAppearance::init() { m_dialogs.emplace(); }

void TestAppearance::cleanup()
{
    m_about.reset();
    m_main.reset();
    QApplication::setPalette(m_lightPalette);
    QVERIFY2(m_dialogs->shown.isEmpty(), qPrintable(m_dialogs->shown.join(QLatin1Char('\n'))));
    m_dialogs.reset();
}

void TestAppearance::openWindows()
{
    m_main = std::make_unique<TMainFrm>();
    m_main->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_main.get()));
    m_about = std::make_unique<TAboutBox>(m_main.get());
    m_about->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_about.get()));
}

void TestAppearance::contrastRatio_data()
{
    QTest::addColumn<QColor>("first");
    QTest::addColumn<QColor>("second");
    QTest::addColumn<double>("ratio");
    QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
    QTest::newRow("either order") << QColor(Qt::white) << QColor(Qt::black) << 21.0;
    QTest::newRow("equal colours") << QColor(0x80, 0, 0) << QColor(0x80, 0, 0) << 1.0;
    QTest::newRow("mid grey on white") << QColor(0x77, 0x77, 0x77) << QColor(Qt::white) << 4.48;
    QTest::newRow("navy on dark grey") << QColor(0, 0, 0x80) << QColor(0x35, 0x35, 0x35) << 1.31;
}

void TestAppearance::contrastRatio()
{
    QFETCH(QColor, first);
    QFETCH(QColor, second);
    QFETCH(double, ratio);
    QCOMPARE(qRound(ui::contrastRatio(first, second) * 100), qRound(ratio * 100));
}

void TestAppearance::readableColours_data()
{
    QTest::addColumn<QColor>("preferred");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<bool>("kept");
    const QColor maroon(0x80, 0, 0);
    const QColor navy(0, 0, 0x80);
    QTest::newRow("maroon on a light face") << maroon << QColor(0xEF, 0xEF, 0xEF) << true;
    QTest::newRow("navy on a light face") << navy << QColor(0xEF, 0xEF, 0xEF) << true;
    QTest::newRow("maroon on a dark face") << maroon << QColor(0x35, 0x35, 0x35) << false;
    QTest::newRow("navy on black") << navy << QColor(Qt::black) << false;
    QTest::newRow("light grey on white") << QColor(0xCC, 0xCC, 0xCC) << QColor(Qt::white) << false;
    QTest::newRow("on mid grey") << QColor(0x80, 0x80, 0x80) << QColor(0x76, 0x76, 0x76) << false;
}

void TestAppearance::readableColours()
{
    QFETCH(QColor, preferred);
    QFETCH(QColor, background);
    QFETCH(bool, kept);
    const QColor readable = ui::readableOn(preferred, background);
    QVERIFY(ui::contrastRatio(readable, background) >= ui::MinimumTextContrast);
    QCOMPARE(readable == preferred, kept);
    if (!kept && preferred.hsvSaturation() > 0 && readable != Qt::white && readable != Qt::black)
        QVERIFY(qAbs(readable.hsvHue() - preferred.hsvHue()) <= 2); // the same hue, lightened or darkened
}

void TestAppearance::captionsAreReadable_data()
{
    QTest::addColumn<QString>("palette");
    QTest::newRow("light") << "light";
    QTest::newRow("dark") << "dark";
    QTest::newRow("dark while running") << "dark later";
    QTest::newRow("back to light while running") << "light later";
}

// Each caption's text colour against what is painted behind it, at least
// 4.5:1.  Text colours fixed by a layout come with the background they were
// chosen for.
void TestAppearance::captionsAreReadable()
{
    QFETCH(QString, palette);
    if (palette == QLatin1String("dark"))
        QApplication::setPalette(darkPalette());
    openWindows();
    if (palette == QLatin1String("dark later") || palette == QLatin1String("light later"))
        QApplication::setPalette(darkPalette());
    if (palette == QLatin1String("light later"))
        QApplication::setPalette(m_lightPalette);
    QApplication::processEvents();

    for (QWidget* window : windows()) {
        for (QLabel* label : captions(window)) {
            const QColor text = label->palette().color(label->foregroundRole());
            const QColor behind = paintedBehind(label);
            const double ratio = ui::contrastRatio(text, behind);
            QVERIFY2(ratio >= ui::MinimumTextContrast,
                     qPrintable(QStringLiteral("%1 \"%2\": %3 on %4 is %5:1")
                                    .arg(label->objectName(), label->text(), text.name(), behind.name())
                                    .arg(ratio, 0, 'f', 2)));
        }
    }
    // Where the layout's own colours read, they stay.
    if (palette.startsWith(QLatin1String("light"))) {
        QCOMPARE(m_about->findChild<QLabel*>("Comments")->palette().color(QPalette::WindowText),
                 QColor(128, 0, 0));
        QCOMPARE(m_about->findChild<QLabel*>("EmailAdd")->palette().color(QPalette::WindowText),
                 QColor(0, 0, 128));
    }
}

void TestAppearance::swatchOutlinesShow_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

// The swatches are white after Reset, on a white panel: only their outline
// shows where they are.  It must stand out from the panel (3:1, as for any
// control's edge).
void TestAppearance::swatchOutlinesShow()
{
    QFETCH(bool, dark);
    if (dark)
        QApplication::setPalette(darkPalette());
    openWindows();
    m_about->close();
    QTest::mouseClick(m_main->findChild<QPushButton*>("ResetBtn"), Qt::LeftButton);
    QWidget* swatch = m_main->findChild<QWidget*>("MinShape");
    const QColor panel = paintedBehind(swatch->parentWidget());
    QCOMPARE(panel, QColor(Qt::white));
    const QImage picture = swatch->grab().toImage();
    const QColor outline = picture.pixelColor(0, picture.height() / 2);
    const QColor fill = picture.pixelColor(picture.width() / 2, picture.height() / 2);
    QCOMPARE(fill, QColor(Qt::white));
    QVERIFY2(ui::contrastRatio(outline, panel) >= 3.0, qPrintable(outline.name()));
}

void TestAppearance::captionsAreWholeAndClear_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("main window") << "TMainFrm";
    QTest::newRow("About window") << "TAboutBox";
}

// Every caption measured with its font: its letters lie inside the label (not
// clipped), inside the frame that holds it without touching it, and clear of
// every other control and caption; only the captions made to wrap take two
// lines.
void TestAppearance::captionsAreWholeAndClear()
{
    QFETCH(QString, window);
    openWindows();
    const QWidget* shown =
        window == QLatin1String("TMainFrm") ? static_cast<QWidget*>(m_main.get()) : m_about.get();
    const QStringList twoLines = {QStringLiteral("Density 1 plus Dot Gain 1"),
                                  QStringLiteral("Density 2 plus Dot Gain 2")};

    QStringList faults;
    for (QLabel* label : captions(shown)) {
        QVERIFY2(QFontInfo(label->font()).family() == QLatin1String("DejaVu Sans"),
                 qPrintable(QStringLiteral("the desktop font DejaVu Sans is needed; %1 has %2")
                                .arg(label->objectName(), QFontInfo(label->font()).family())));
        const auto fault = [&](const QString& what, const QRect& ink) {
            faults << QStringLiteral("%1 \"%2\" %3 (letters at %4,%5 %6x%7)")
                          .arg(label->objectName(), label->text(), what)
                          .arg(ink.x())
                          .arg(ink.y())
                          .arg(ink.width())
                          .arg(ink.height());
        };
        int lines = 0;
        const QRect ink = inkRect(label, &lines);
        if (lines != (twoLines.contains(label->text()) ? 2 : 1))
            fault(QStringLiteral("takes %1 lines").arg(lines), ink);
        if (!label->rect().contains(ink))
            fault(
                QStringLiteral("is clipped by its own edges %1x%2").arg(label->width()).arg(label->height()),
                ink);

        const QWidget* parent = label->parentWidget();
        const QRect inParent = ink.translated(label->pos());
        const QRect inside = parent->contentsRect().adjusted(1, 1, -1, -1);
        if (!inside.contains(inParent))
            fault(QStringLiteral("crosses or touches the frame of ") + parent->objectName(), inParent);
        for (const QWidget* other : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (other == label || !other->isVisible())
                continue;
            QRect occupied = other->geometry();
            if (const auto* caption = qobject_cast<const QLabel*>(other)) {
                if (caption->text().isEmpty())
                    continue;
                int otherLines = 0;
                occupied = inkRect(caption, &otherLines).translated(caption->pos());
            }
            if (inParent.adjusted(-1, -1, 1, 1).intersects(occupied))
                fault(QStringLiteral("touches ") + other->objectName(), inParent);
        }
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

QTEST_MAIN(TestAppearance)
#include "tst_appearance.moc"
