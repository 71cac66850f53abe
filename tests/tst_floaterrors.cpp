#include "numbers/FloatErrors.h"
#include "platform/ErrorMessages.h"

#include <QTest>

#include <cfloat>
#include <limits>

using Kind = platform::FloatingPointError::Kind;
// The data column in messages_data can carry Kind only once it is registered as a metatype.
Q_DECLARE_METATYPE(Kind)

class TestFloatErrors : public QObject {
    Q_OBJECT

private slots:
    void messages_data();
    void messages();
    void toDoubleOverflows();
    void roundHalfEven_data();
    void roundHalfEven();
    void roundOutOfRangeIsInvalid();
    void scopeReportsFlags();
    void nestedScopeKeepsOuterFlags();
};

void TestFloatErrors::messages_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("invalid") << Kind::InvalidOperation << "Invalid floating point operation";
    QTest::newRow("zero divide") << Kind::DivisionByZero << "Floating point division by zero";
    QTest::newRow("overflow") << Kind::Overflow << "Floating point overflow";
}

void TestFloatErrors::messages()
{
    QFETCH(Kind, kind);
    QFETCH(QString, message);
    QCOMPARE(platform::errorMessage(platform::FloatingPointError(kind)), message);
}

void TestFloatErrors::toDoubleOverflows()
{
    QCOMPARE(platform::toDouble(78.5L), 78.5);
    // 1e-400 is below the smallest double and becomes 0.0 without an error.
    QCOMPARE(platform::toDouble(1e-400L), 0.0); // underflow passes silently
    // ±1e400 lie beyond double's range of about 1.8e308, and infinity counts as an overflow too;
    // each must throw Overflow, and falling through to QFAIL means none was thrown.
    for (long double tooLarge : {1e400L, -1e400L, std::numeric_limits<long double>::infinity()}) {
        try {
            platform::toDouble(tooLarge);
            QFAIL("no overflow");
        } catch (const platform::FloatingPointError& error) {
            QCOMPARE(error.kind(), Kind::Overflow);
        }
    }
}

void TestFloatErrors::roundHalfEven_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<qint64>("expected");
    // Ties go to the even neighbour: 2.5 gives 2, 3.5 gives 4, 76.5 gives 76 and 229.5 gives 230,
    // while 127.51 is no tie and rounds to 128.
    QTest::newRow("2.5 to even") << 2.5 << qint64(2);
    QTest::newRow("3.5 to even") << 3.5 << qint64(4);
    QTest::newRow("-2.5 to even") << -2.5 << qint64(-2);
    QTest::newRow("76.5") << 76.5 << qint64(76);
    QTest::newRow("229.5") << 229.5 << qint64(230);
    QTest::newRow("not a tie") << 127.51 << qint64(128);
}

void TestFloatErrors::roundHalfEven()
{
    QFETCH(double, value);
    QFETCH(qint64, expected);
    QCOMPARE(platform::roundHalfEven(value), expected);
}

void TestFloatErrors::roundOutOfRangeIsInvalid()
{
    // ±9.3e18 is just past qint64's limit of about ±9.22e18, so it cannot be represented; like
    // NaN, it must throw InvalidOperation.
    for (long double outside : {9.3e18L, -9.3e18L, std::numeric_limits<long double>::quiet_NaN()}) {
        try {
            platform::roundHalfEven(outside);
            QFAIL("no error");
        } catch (const platform::FloatingPointError& error) {
            QCOMPARE(error.kind(), Kind::InvalidOperation);
        }
    }
}

void TestFloatErrors::scopeReportsFlags()
{
    // volatile keeps the compiler from folding these operations at compile time, so the flags are
    // raised at run time inside each scope.
    volatile long double zero = 0;
    volatile long double huge = LDBL_MAX;
    {
        platform::FloatErrorScope scope;
        volatile long double r = 1.0L / zero;
        Q_UNUSED(r);
        QVERIFY_THROWS_EXCEPTION(platform::FloatingPointError, scope.check());
    }
    {
        platform::FloatErrorScope scope;
        volatile long double r = huge * 2;
        Q_UNUSED(r);
        QVERIFY_THROWS_EXCEPTION(platform::FloatingPointError, scope.check());
    }
    {
        platform::FloatErrorScope scope;
        volatile long double r = 1e-4000L * 1e-4000L; // underflow is silent
        Q_UNUSED(r);
        // check must return normally here, because 1e-4000 squared only underflows.
        scope.check();
    }
}

void TestFloatErrors::nestedScopeKeepsOuterFlags()
{
    volatile long double huge = LDBL_MAX;
    platform::FloatErrorScope outer;
    // This overflow happens after outer begins and before inner begins.
    volatile long double r = huge * 2;
    Q_UNUSED(r);
    {
        platform::FloatErrorScope inner;
        inner.check(); // nothing flagged inside the inner scope
    }
    // outer still throws Overflow, so opening and checking the inner scope must not have cleared
    // the flag raised before it.
    try {
        outer.check();
        QFAIL("the overflow before the inner scope was lost");
    } catch (const platform::FloatingPointError& error) {
        QCOMPARE(error.kind(), platform::FloatingPointError::Kind::Overflow);
    }
}

QTEST_GUILESS_MAIN(TestFloatErrors)
#include "tst_floaterrors.moc"
