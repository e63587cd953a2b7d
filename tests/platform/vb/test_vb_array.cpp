#include "platform/vb/array.h"
#include "support/test_support.h"

#include <QString>
#include <QTest>
#include <algorithm>
#include <functional>

using namespace platform::vb;

using testsupport::errorOf;

namespace {

// An element that counts the elements alive and every copy or move of one.
struct Counted {
    static inline int live = 0;
    static inline int moves = 0;
    int value = 0;

    Counted() { ++live; }
    Counted(const Counted& o)
        : value(o.value) {
        ++live;
        ++moves;
    }
    Counted(Counted&& o) noexcept
        : value(o.value) {
        ++live;
        ++moves;
    }
    Counted& operator=(const Counted&) = default;
    Counted& operator=(Counted&&) = default;
    ~Counted() { --live; }
};

} // namespace

class TestVbArray : public QObject {
    Q_OBJECT

private slots:
    void unallocated();
    void bounds_data();
    void bounds();
    void redimResets();
    void redimRefusesInvertedBounds();
    void redimPreserve_data();
    void redimPreserve();
    void redimPreserveKeepsLowerBound();
    void redimPreserveStepByStep_data();
    void redimPreserveStepByStep();
    void redimPreserveMovesRelocatableBlocks_data();
    void redimPreserveMovesRelocatableBlocks();
    void eraseAndCopy();
    void largeBlocks();
    void boolElements();
    void tooLarge();
    void array2StorageOrder();
    void array2Bounds_data();
    void array2Bounds();
    void array2RedimPreserve();
    void array3StorageOrder();
    void array3RedimPreserve();
    void array3FillFirst();
    void revisedArrayTellsEveryWrite_data();
    void revisedArrayTellsEveryWrite();
    void largeArraysStartEmptyOnReusedMemory();
};

void TestVbArray::unallocated() {
    Array<int> a;
    QVERIFY(!a.isAllocated());
    QCOMPARE(a.count(), 0);
    QVERIFY(a.begin() == a.end());
    QCOMPARE(errorOf([&] { a.lbound(); }), 9);
    QCOMPARE(errorOf([&] { a.ubound(); }), 9);
    QCOMPARE(errorOf([&] { a[0]; }), 9);

    Array2<int> b;
    QCOMPARE(errorOf([&] { b.lbound(1); }), 9);
    QCOMPARE(errorOf([&] { b(0, 0); }), 9);
}

void TestVbArray::bounds_data() {
    QTest::addColumn<int>("lower");
    QTest::addColumn<int>("upper");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("error");
    QTest::newRow("-1 To 10, -1") << -1 << 10 << -1 << 0;
    QTest::newRow("-1 To 10, 10") << -1 << 10 << 10 << 0;
    QTest::newRow("-1 To 10, -2") << -1 << 10 << -2 << 9;
    QTest::newRow("-1 To 10, 11") << -1 << 10 << 11 << 9;
    QTest::newRow("0 To 0, 0") << 0 << 0 << 0 << 0;
    QTest::newRow("0 To 0, 1") << 0 << 0 << 1 << 9;
    QTest::newRow("5 To 7, 4") << 5 << 7 << 4 << 9;
    QTest::newRow("int max index") << 0 << 3 << std::numeric_limits<int>::max() << 9;
    QTest::newRow("int min index") << 0 << 3 << std::numeric_limits<int>::min() << 9;
    QTest::newRow("int min lower") << std::numeric_limits<int>::min() << std::numeric_limits<int>::min() + 1
                                   << std::numeric_limits<int>::min() + 1 << 0;
}

void TestVbArray::bounds() {
    QFETCH(int, lower);
    QFETCH(int, upper);
    QFETCH(int, index);
    QFETCH(int, error);
    Array<int> a(lower, upper);
    QCOMPARE(a.lbound(), lower);
    QCOMPARE(a.ubound(), upper);
    QCOMPARE(a.count(), upper - lower + 1);
    QCOMPARE(errorOf([&] { a[index] = 7; }), error);
    const Array<int>& c = a;
    QCOMPARE(errorOf([&] { (void)c[index]; }), error);
    if (error == 0) {
        QCOMPARE(c[index], 7);
        QCOMPARE(a.data()[index - lower], 7);
    }
}

void TestVbArray::redimResets() {
    Array<QString> a(1, 3);
    a[1] = QStringLiteral("x");
    a[3] = QStringLiteral("z");
    a.redim(1, 3);
    for (const QString& s : a)
        QVERIFY(s.isNull());
    // The same count under other bounds: every element empty, the new bounds in force.
    a[2] = QStringLiteral("y");
    a.redim(0, 2);
    QCOMPARE(a.lbound(), 0);
    QCOMPARE(a.ubound(), 2);
    for (const QString& s : a)
        QVERIFY(s.isNull());
    Array<int> n(0, 2);
    n[0] = 7;
    n[2] = 9;
    n.redim(0, 2);
    QCOMPARE(n[0], 0);
    QCOMPARE(n[2], 0);
    Array2<int> m(0, 1, 0, 2);
    m(1, 2) = 5;
    m.redim(0, 2, 0, 1);
    QCOMPARE(m(2, 1), 0);
    QCOMPARE(m(1, 1), 0);
    a.redim(-5, -5);
    QCOMPARE(a.count(), 1);
    QCOMPARE(a.lbound(), -5);
}

void TestVbArray::redimRefusesInvertedBounds() {
    Array<int> a(0, 2);
    a[2] = 4;
    QCOMPARE(errorOf([&] { a.redim(0, -1); }), 9);
    QCOMPARE(errorOf([&] { a.redim(3, 2); }), 9);
    // The failed ReDim leaves the array as it was.
    QCOMPARE(a.ubound(), 2);
    QCOMPARE(a[2], 4);
    QCOMPARE(errorOf([] { Array<int> b(1, 0); }), 9);
}

void TestVbArray::redimPreserve_data() {
    QTest::addColumn<int>("newUpper");
    QTest::newRow("grow") << 9;
    QTest::newRow("same") << 4;
    QTest::newRow("shrink") << 1;
    QTest::newRow("to one element") << -1;
}

void TestVbArray::redimPreserve() {
    QFETCH(int, newUpper);
    Array<int> a(-1, 4);
    for (int i = -1; i <= 4; ++i)
        a[i] = 100 + i;
    a.redimPreserve(-1, newUpper);
    QCOMPARE(a.lbound(), -1);
    QCOMPARE(a.ubound(), newUpper);
    for (int i = -1; i <= newUpper; ++i)
        QCOMPARE(a[i], i <= 4 ? 100 + i : 0);
    QCOMPARE(errorOf([&] { a[newUpper + 1]; }), 9);
}

void TestVbArray::redimPreserveKeepsLowerBound() {
    Array<int> a(0, 3);
    a[0] = 1;
    QCOMPARE(errorOf([&] { a.redimPreserve(1, 3); }), 9);
    QCOMPARE(errorOf([&] { a.redimPreserve(0, -1); }), 9);
    QCOMPARE(a.count(), 4);
    QCOMPARE(a[0], 1);

    // An array that was never dimensioned is simply allocated.
    Array<int> b;
    b.redimPreserve(2, 5);
    QCOMPARE(b.lbound(), 2);
    QCOMPARE(b.count(), 4);
}

// A buffer grown a few elements at a time (the read-slip buffer, file after file) moves its elements a bounded
// number of times in all, however many steps it takes; at every step the bounds are exactly the ones asked for,
// every element is kept, the new ones are empty and no element lives beyond the upper bound. Shrinking and growing
// again gives empty elements, not the ones dropped.
void TestVbArray::redimPreserveStepByStep_data() {
    QTest::addColumn<int>("lower");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("last");
    QTest::newRow("one at a time") << 0 << 1 << 3000;
    QTest::newRow("seven at a time from -1") << -1 << 7 << 3000;
    QTest::newRow("large blocks, 500 at a time") << 0 << 500 << 40000;
}

void TestVbArray::redimPreserveStepByStep() {
    QFETCH(int, lower);
    QFETCH(int, step);
    QFETCH(int, last);
    Counted::moves = 0;
    {
        Array<Counted> a;
        for (int upper = lower; upper <= last; upper += step) {
            a.redimPreserve(lower, upper);
            QCOMPARE(a.lbound(), lower);
            QCOMPARE(a.ubound(), upper);
            QCOMPARE(Counted::live, upper - lower + 1);
            QCOMPARE(errorOf([&] { a[upper + 1]; }), 9);
            for (int i = std::max(lower, upper - step + 1); i <= upper; ++i) {
                QCOMPARE(a[i].value, 0);
                a[i].value = i;
            }
        }
        const int count = a.count();
        for (int i = lower; i < lower + count; ++i)
            QCOMPARE(a[i].value, i);
        // Each element moved a few times on average, not once per step.
        QVERIFY2(Counted::moves <= 3 * count, qPrintable(QString::number(Counted::moves)));

        const int half = lower + count / 2;
        a.redimPreserve(lower, half);
        QCOMPARE(Counted::live, half - lower + 1);
        a.redimPreserve(lower, lower + count - 1);
        QCOMPARE(Counted::live, count);
        QCOMPARE(a[half].value, half);
        for (int i = half + 1; i < lower + count; ++i)
            QCOMPARE(a[i].value, 0);
        Array<Counted> copy = a;
        QCOMPARE(copy.count(), count);
        QCOMPARE(Counted::live, 2 * count);
    }
    QCOMPARE(Counted::live, 0);
}

// Elements that move as bytes (texts) move with their block: from the heap into a mapping of its own, from one
// mapping into a larger one and into huge pages, every element kept and every new one empty.
void TestVbArray::redimPreserveMovesRelocatableBlocks_data() {
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("last");
    QTest::newRow("heap to a mapping") << 997 << 30000;
    QTest::newRow("mapping to huge pages") << 40009 << 700000;
    QTest::newRow("one huge step") << 600000 << 600001;
}

void TestVbArray::redimPreserveMovesRelocatableBlocks() {
    QFETCH(int, step);
    QFETCH(int, last);
    Array<QString> a;
    for (int upper = 0;; upper = std::min(upper + step, last)) {
        const int from = a.isAllocated() ? a.ubound() + 1 : 0;
        a.redimPreserve(0, upper);
        QCOMPARE(a.ubound(), upper);
        for (int i = from; i <= upper; ++i) {
            if (!a[i].isNull())
                QFAIL(qPrintable(QStringLiteral("new element %1 holds %2").arg(i).arg(a[i])));
            a[i] = QString::number(i);
        }
        if (upper == last)
            break;
    }
    for (int i = 0; i <= last; ++i) {
        if (a[i] != QString::number(i))
            QFAIL(qPrintable(QStringLiteral("element %1 holds %2").arg(i).arg(a[i])));
    }
    Array<QString> copy = a;
    a.erase();
    QCOMPARE(copy[last], QString::number(last));
}

// Blocks of many megabytes (a large read-slip buffer) take other memory than small ones: growing into one,
// shrinking out of it and copying it keep every element, and fresh elements are T{} on both sides.
void TestVbArray::largeBlocks() {
    constexpr int kLarge = 3'000'000; // 24 MB of qint64
    Array<qint64> a(0, 9);
    for (int i = 0; i <= 9; ++i)
        a[i] = i + 1;
    a.redimPreserve(0, kLarge - 1);
    for (int i = 0; i < kLarge; ++i) {
        if (a[i] != (i <= 9 ? i + 1 : 0))
            QFAIL(qPrintable(QStringLiteral("element %1 holds %2").arg(i).arg(a[i])));
    }
    a[kLarge - 1] = 77;
    Array<qint64> copy = a;
    QCOMPARE(copy[kLarge - 1], 77);
    QCOMPARE(copy[9], 10);
    a.redimPreserve(0, 4);
    QCOMPARE(a.count(), 5);
    QCOMPARE(a[4], 5);
    copy.redim(0, kLarge);
    QCOMPARE(copy[kLarge - 1], 0);

    Array<QString> texts(0, 1'000'000); // text elements of a large block are built and released one by one
    texts[1'000'000] = QStringLiteral("last");
    texts.redimPreserve(0, 2);
    texts.redimPreserve(0, 1'000'000);
    QCOMPARE(texts[1'000'000], QString());
    QCOMPARE(texts[2], QString());
}

void TestVbArray::eraseAndCopy() {
    Array<int> a(1, 2);
    a[1] = 5;
    Array<int> copy = a;
    copy[1] = 6;
    QCOMPARE(a[1], 5); // arrays copy their elements, as array assignment does
    a.erase();
    QVERIFY(!a.isAllocated());
    QCOMPARE(errorOf([&] { a[1]; }), 9);
    QCOMPARE(copy[1], 6);
    Array<int> moved = std::move(copy);
    QCOMPARE(moved[1], 6);
    a = moved;
    QCOMPARE(a.lbound(), 1);
    QCOMPARE(a[1], 6);
}

void TestVbArray::boolElements() {
    Array<bool> a(0, 2);
    bool& ref = a[1];
    ref = true;
    QCOMPARE(a.data()[1], true);
    QCOMPARE(a[0], false);
}

void TestVbArray::tooLarge() {
    Array<char> a;
    QCOMPARE(errorOf([&] { a.redim(std::numeric_limits<int>::min(), std::numeric_limits<int>::max()); }), 7);
    Array2<char> b;
    QCOMPARE(errorOf([&] { b.redim(0, 1000000, 0, 1000000); }), 7);
    QVERIFY(!b.isAllocated());
    // The limit is on bytes, not elements: 300 million 8-byte elements would be 2.4 GB.
    Array<qint64> c(0, 2);
    QCOMPARE(errorOf([&] { c.redim(0, 300000000); }), 7);
    QCOMPARE(errorOf([&] { c.redimPreserve(0, 300000000); }), 7);
    QCOMPARE(c.ubound(), 2);
    Array3<qint64> d;
    QCOMPARE(errorOf([&] { d.redim(0, 999, 0, 999, 0, 299); }), 7);
    QVERIFY(!d.isAllocated());
}

void TestVbArray::array2StorageOrder() {
    Array2<int> a(-1, 1, 2, 3); // 3 x 2
    QCOMPARE(a.count(), 6);
    for (int j = 2; j <= 3; ++j)
        for (int i = -1; i <= 1; ++i)
            a(i, j) = i * 10 + j;
    const QList<int> storage(a.begin(), a.end());
    QCOMPARE(storage, (QList<int>{-8, 2, 12, -7, 3, 13}));
}

void TestVbArray::array2Bounds_data() {
    QTest::addColumn<int>("i");
    QTest::addColumn<int>("j");
    QTest::addColumn<int>("error");
    QTest::newRow("corner low") << 0 << -2 << 0;
    QTest::newRow("corner high") << 4 << 2 << 0;
    QTest::newRow("first below") << -1 << 0 << 9;
    QTest::newRow("first above") << 5 << 0 << 9;
    QTest::newRow("second below") << 0 << -3 << 9;
    QTest::newRow("second above") << 0 << 3 << 9;
}

void TestVbArray::array2Bounds() {
    QFETCH(int, i);
    QFETCH(int, j);
    QFETCH(int, error);
    Array2<int> a(0, 4, -2, 2);
    QCOMPARE(a.lbound(1), 0);
    QCOMPARE(a.ubound(1), 4);
    QCOMPARE(a.lbound(2), -2);
    QCOMPARE(a.ubound(2), 2);
    QCOMPARE(errorOf([&] { a.lbound(0); }), 9);
    QCOMPARE(errorOf([&] { a.ubound(3); }), 9);
    QCOMPARE(errorOf([&] { a(i, j) = 1; }), error);
}

void TestVbArray::array2RedimPreserve() {
    Array2<int> a(0, 1, 0, 1);
    a(0, 0) = 1;
    a(1, 0) = 2;
    a(0, 1) = 3;
    a(1, 1) = 4;
    a.redimPreserve(0, 1, 0, 2);
    QCOMPARE(a(0, 0), 1);
    QCOMPARE(a(1, 0), 2);
    QCOMPARE(a(0, 1), 3);
    QCOMPARE(a(1, 1), 4);
    QCOMPARE(a(1, 2), 0);
    a.redimPreserve(0, 1, 0, 0);
    QCOMPARE(a.count(), 2);
    QCOMPARE(a(1, 0), 2);
    // Only the upper bound of the last dimension may change.
    QCOMPARE(errorOf([&] { a.redimPreserve(0, 2, 0, 0); }), 9);
    QCOMPARE(errorOf([&] { a.redimPreserve(1, 1, 0, 0); }), 9);
    QCOMPARE(errorOf([&] { a.redimPreserve(0, 1, 1, 1); }), 9);
    a.redim(0, 2, 0, 0);
    QCOMPARE(a.count(), 3);
    QCOMPARE(a(1, 0), 0);
}

void TestVbArray::array3StorageOrder() {
    Array3<int> a(0, 1, 0, 2, 1, 2); // 2 x 3 x 2
    QCOMPARE(a.count(), 12);
    int n = 0;
    for (int k = 1; k <= 2; ++k)
        for (int j = 0; j <= 2; ++j)
            for (int i = 0; i <= 1; ++i)
                a(i, j, k) = n++;
    for (int s = 0; s < 12; ++s)
        QCOMPARE(a.data()[s], s);
    QCOMPARE(a.lbound(3), 1);
    QCOMPARE(a.ubound(3), 2);
    QCOMPARE(errorOf([&] { a(0, 0, 0); }), 9);
    QCOMPARE(errorOf([&] { a(2, 0, 1); }), 9);
    QCOMPARE(errorOf([&] { a(0, 3, 1); }), 9);
}

void TestVbArray::array3RedimPreserve() {
    Array3<int> a(0, 1, 0, 1, 0, 0);
    a(1, 1, 0) = 9;
    a.redimPreserve(0, 1, 0, 1, 0, 3);
    QCOMPARE(a(1, 1, 0), 9);
    QCOMPARE(a(1, 1, 3), 0);
    QCOMPARE(errorOf([&] { a.redimPreserve(0, 1, 0, 2, 0, 3); }), 9);
    a.erase();
    QVERIFY(!a.isAllocated());
    QCOMPARE(a.count(), 0);
}

// Filling the elements of one first index sets exactly those, under any lower bounds; a first index out of
// range raises 9 and changes nothing.
void TestVbArray::array3FillFirst() {
    Array3<int> a(-1, 2, 1, 3, 5, 6);
    for (int i = -1; i <= 2; ++i)
        for (int j = 1; j <= 3; ++j)
            for (int k = 5; k <= 6; ++k)
                a(i, j, k) = 100 * (i + 2) + 10 * j + k;
    a.fillFirst(0, -7);
    for (int i = -1; i <= 2; ++i)
        for (int j = 1; j <= 3; ++j)
            for (int k = 5; k <= 6; ++k)
                QCOMPARE(a(i, j, k), i == 0 ? -7 : 100 * (i + 2) + 10 * j + k);
    a.fillFirst(2, 0);
    QCOMPARE(a(2, 3, 6), 0);
    QCOMPARE(a(1, 3, 6), 336);
    QCOMPARE(errorOf([&] { a.fillFirst(3, 1); }), 9);
    QCOMPARE(errorOf([&] { a.fillFirst(-2, 1); }), 9);
    QCOMPARE(a(-1, 1, 5), 115);
    Array3<int> none;
    QCOMPARE(errorOf([&] { none.fillFirst(0, 1); }), 9);
}

// Every way to write a revised array gives it a revision it never had and no other array has had; reading it,
// or naming an element that is then not assigned, keeps its revision. Each write also does what it does to an
// Array3.
void TestVbArray::revisedArrayTellsEveryWrite_data() {
    QTest::addColumn<QString>("write");
    QTest::addColumn<bool>("revised");
    QTest::addColumn<int>("element"); // (1, 2, 1) afterwards; -1: the array is not allocated
    QTest::newRow("element assigned") << "element" << true << 7;
    QTest::newRow("element assigned from another") << "element from element" << true << 5;
    QTest::newRow("element assigned its own value") << "same value" << true << 5;
    QTest::newRow("ReDim") << "redim" << true << 0;
    QTest::newRow("ReDim Preserve") << "redim preserve" << true << 5;
    QTest::newRow("Erase") << "erase" << true << -1;
    QTest::newRow("copy assigned") << "copy assigned" << true << 8;
    QTest::newRow("copy moved in") << "copy moved" << true << 8;
    QTest::newRow("element read") << "read" << false << 5;
    QTest::newRow("element named, out of range") << "out of range" << false << 5;
    QTest::newRow("copied from") << "copied from" << false << 5;
}

void TestVbArray::revisedArrayTellsEveryWrite() {
    QFETCH(QString, write);
    QFETCH(bool, revised);
    QFETCH(int, element);
    RevisedArray3<int> a;
    a.redim(0, 1, 0, 2, 0, 1);
    a(1, 2, 1) = 5;
    a(0, 0, 0) = 4;
    RevisedArray3<int> other = a;
    other(1, 2, 1) = 8;
    const quint64 before = a.revision();
    QVERIFY(before != other.revision());
    if (write == QStringLiteral("element"))
        a(1, 2, 1) = 7;
    else if (write == QStringLiteral("element from element"))
        a(0, 0, 0) = a(1, 2, 1);
    else if (write == QStringLiteral("same value"))
        a(1, 2, 1) = 5;
    else if (write == QStringLiteral("redim"))
        a.redim(0, 1, 0, 2, 0, 1);
    else if (write == QStringLiteral("redim preserve"))
        a.redimPreserve(0, 1, 0, 2, 0, 3);
    else if (write == QStringLiteral("erase"))
        a.erase();
    else if (write == QStringLiteral("copy assigned"))
        a = other;
    else if (write == QStringLiteral("copy moved"))
        a = std::move(other);
    else if (write == QStringLiteral("read"))
        QCOMPARE(int(a(1, 2, 1)) + std::as_const(a)(0, 0, 0), 9);
    else if (write == QStringLiteral("out of range"))
        QCOMPARE(errorOf([&] { a(2, 0, 0); }), 9);
    else if (write == QStringLiteral("copied from"))
        RevisedArray3<int> copy(a);
    QCOMPARE(a.revision() != before, revised);
    QVERIFY(a.revision() != other.revision());
    if (element < 0)
        QVERIFY(!a.isAllocated());
    else
        QCOMPARE(std::as_const(a)(1, 2, 1), element);
    if (write == QStringLiteral("element from element"))
        QCOMPARE(std::as_const(a)(0, 0, 0), 5);
}

// Arrays of many megabytes may be given the memory of one dropped before: every element still starts empty,
// whether the new array is as large, a little smaller or larger, and for texts as for numbers.
void TestVbArray::largeArraysStartEmptyOnReusedMemory() {
    const int n = 3 << 20; // 24 MB of qint64
    for (const int size : {n, n - 1000, n / 2 + 1, n + 1000, n}) {
        Array<qint64> dropped(0, n - 1);
        std::fill(dropped.begin(), dropped.end(), qint64(7));
        dropped.erase();
        Array<qint64> fresh(1, size);
        QVERIFY(std::all_of(fresh.begin(), fresh.end(), [](qint64 v) { return v == 0; }));
    }
    Array<QString> texts(0, n / 3);
    std::fill(texts.begin(), texts.end(), QStringLiteral("kept?"));
    texts.erase();
    Array<QString> again(0, n / 3);
    QVERIFY(std::all_of(again.begin(), again.end(), [](const QString& t) { return t.isNull(); }));
    // Growing keeps the elements and starts the new ones empty, also on a reused block.
    Array<qint64> grown(0, n / 2);
    grown[0] = 5;
    grown[n / 2] = 6;
    Array<qint64> spare(0, n);
    std::fill(spare.begin(), spare.end(), qint64(-1));
    spare.erase();
    grown.redimPreserve(0, n);
    QCOMPARE(grown[0], qint64(5));
    QCOMPARE(grown[n / 2], qint64(6));
    QCOMPARE(grown[n / 2 + 1], qint64(0));
    QCOMPARE(grown[n], qint64(0));
}

QTEST_GUILESS_MAIN(TestVbArray)
#include "test_vb_array.moc"
