#include "platform/gui/MessageBoxes.h"

#include <QAbstractButton>
#include <QTest>

class TestMessageBoxes : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { platform::setApplicationTitle(QStringLiteral("Tessellon")); }
    void boxes_data();
    void boxes();
    void addressBoxLetsTheAddressBeCopied();
};

void TestMessageBoxes::boxes_data()
{
    QTest::addColumn<bool>("isError");
    QTest::addColumn<int>("icon");
    QTest::newRow("error box has the stop icon") << true << int(QMessageBox::Critical);
    QTest::newRow("plain box has no icon") << false << int(QMessageBox::NoIcon);
}

void TestMessageBoxes::boxes()
{
    QFETCH(bool, isError);
    QFETCH(int, icon);
    const QString text = QStringLiteral("'<b>x</b>' is not a valid floating point value.");
    auto box = isError ? platform::makeErrorBox(text) : platform::makeMessageBox(text);
    QCOMPARE(box->windowTitle(), QStringLiteral("Tessellon"));
    QCOMPARE(int(box->icon()), icon);
    QCOMPARE(box->text(), text);
    QCOMPARE(box->textFormat(), Qt::PlainText); // a pasted text is shown, never interpreted
    // One OK button, which Qt's box then presses on Enter and on Escape alike.
    QCOMPARE(box->buttons().size(), 1);
    QCOMPARE(box->standardButtons(), QMessageBox::Ok);
}

// The box for an address nothing could open: its text, with the address on a
// line of its own, can be selected with the mouse or the keyboard, so the user
// can copy the address from it.
void TestMessageBoxes::addressBoxLetsTheAddressBeCopied()
{
    const QString address = QStringLiteral("mailto:support@tessellon.example?Subject= Tessellon&Body=");
    auto box = platform::makeAddressNotOpenedBox(address);
    QCOMPARE(box->windowTitle(), QStringLiteral("Tessellon"));
    QCOMPARE(box->icon(), QMessageBox::Warning);
    QCOMPARE(box->textFormat(), Qt::PlainText);
    QVERIFY(box->text().startsWith(QStringLiteral("This address could not be opened:")));
    QVERIFY(box->text().endsWith(QLatin1Char('\n') + address));
    QCOMPARE(box->standardButtons(), QMessageBox::Ok);
    QCOMPARE(box->textInteractionFlags(), Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

QTEST_MAIN(TestMessageBoxes)
#include "tst_messageboxes.moc"
