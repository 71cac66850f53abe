#include "platform/gui/MessageBoxes.h"

#include <QAbstractButton>
#include <QLabel>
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
    QCOMPARE(box->buttons().size(), 1);
    QCOMPARE(box->standardButtons(), QMessageBox::Ok);

    // Both Enter and Escape press the one OK button.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        box->show();
        QVERIFY(QTest::qWaitForWindowExposed(box.get()));
        QTest::keyClick(box.get(), key);
        QTRY_VERIFY(!box->isVisible());
        QCOMPARE(box->clickedButton(), box->button(QMessageBox::Ok));
    }
}

// The box for an address nothing could open: the user selects the text with
// the mouse or the keyboard and copies the address from it.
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

    box->show();
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));
    QLabel* text = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    QVERIFY(text);
    QVERIFY(text->textInteractionFlags() & Qt::TextSelectableByMouse);
    QTest::mouseClick(text, Qt::LeftButton);
    QTest::keyClick(text, Qt::Key_A, Qt::ControlModifier);
    QVERIFY2(text->selectedText().contains(address), qPrintable(text->selectedText()));
    QTest::keyClick(box.get(), Qt::Key_Escape);
    QTRY_VERIFY(!box->isVisible());
}

QTEST_MAIN(TestMessageBoxes)
#include "tst_messageboxes.moc"
