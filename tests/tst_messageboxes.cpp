#include "platform/MessageBoxes.h"

#include <QAbstractButton>
#include <QTest>

class TestMessageBoxes : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { platform::setApplicationTitle(QStringLiteral("Tessellon")); }
    void boxes_data();
    void boxes();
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

QTEST_MAIN(TestMessageBoxes)
#include "tst_messageboxes.moc"
