#include "platform/gui/FileDialogs.h"
#include "platform/gui/MessageBoxes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

class TestMessageBoxes : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { platform::setApplicationTitle(QStringLiteral("Tessellon")); }
    void boxes_data();
    void boxes();
    void addressBoxLetsTheAddressBeCopied();
    void replaceBoxDefaultsToNo();
    void saveDialogAddsTheExtensionBeforeAsking_data();
    void saveDialogAddsTheExtensionBeforeAsking();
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

// Replacing loses a file: Enter and Escape both keep it.
void TestMessageBoxes::replaceBoxDefaultsToNo()
{
    const QString path = QDir::temp().filePath(QStringLiteral("report.csv"));
    auto box = platform::makeReplaceBox(path);
    QCOMPARE(box->windowTitle(), QStringLiteral("Tessellon"));
    QCOMPARE(box->icon(), QMessageBox::Warning);
    QCOMPARE(box->textFormat(), Qt::PlainText);
    QCOMPARE(box->text(),
             QDir::toNativeSeparators(path) + QStringLiteral(" already exists.\nDo you want to replace it?"));
    QCOMPARE(box->standardButtons(), QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(box->defaultButton(), box->button(QMessageBox::No));
    QCOMPARE(box->escapeButton(), box->button(QMessageBox::No));
}

void TestMessageBoxes::saveDialogAddsTheExtensionBeforeAsking_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("extension");
    QTest::newRow("CSV") << "CSV file (*.csv)"
                         << "csv";
    QTest::newRow("PNG") << "PNG image (*.png)"
                         << "png";
    QTest::newRow("PDF") << "PDF document (*.pdf)"
                         << "pdf";
}

// The desktop's save dialog, typed into and answered by keys: a bare name
// becomes the filter's file before the dialog checks it, so the dialog's own
// question names the existing file, and No leaves the dialog open.
void TestMessageBoxes::saveDialogAddsTheExtensionBeforeAsking()
{
    QFETCH(QString, filter);
    QFETCH(QString, extension);
    QTemporaryDir dir;
    const QString existing = dir.filePath(QStringLiteral("report.") + extension);
    {
        QFile file(existing);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    auto dialog = platform::makeSaveDialog(nullptr, QStringLiteral("Save"),
                                           dir.filePath(QStringLiteral("proposed.") + extension), filter);
    QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
    QCOMPARE(dialog->defaultSuffix(), extension);
    QVERIFY(!dialog->testOption(QFileDialog::DontConfirmOverwrite));
    QCOMPARE(QDir(dialog->directory()).canonicalPath(), QDir(dir.path()).canonicalPath());

    // The offscreen platform has no native dialog: this is Qt's own.
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    QVERIFY(name);
    QCOMPARE(name->text(), QStringLiteral("proposed.") + extension);
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("report"));
    QString question;
    QTimer::singleShot(0, dialog.get(), [&question] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            question = box->text();
            QTest::keyClick(box, Qt::Key_Escape);
        }
    });
    QTest::keyClick(name, Qt::Key_Return);
    QVERIFY2(question.contains(QStringLiteral("report.") + extension + QStringLiteral(" already exists")),
             qPrintable(question));
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->result(), int(QDialog::Rejected));
}

QTEST_MAIN(TestMessageBoxes)
#include "tst_messageboxes.moc"
