// The frame kept between starts: it is shown only for the very look it was drawn for, it never
// stands in the way of the controls, and a damaged or outdated file is refused or replaced.
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

#include "first_frame.h"
#include "ui_test_main.h"
#include "window_driver.h"

using namespace calvorex;
using namespace calvorex::testing;

namespace {

std::unique_ptr<TCalculator> Unshown() {
    auto store = std::make_unique<MemorySettingsStore>();
    store->Put("RThouSepOn", 0);
    store->Put("RStayOnTop", 0);
    return std::make_unique<TCalculator>(std::move(store));
}

// A window started as the program starts, keeping its first frame in file.
std::unique_ptr<TCalculator> Started(const QString& file) {
    auto w = Unshown();
    w->SetFirstFrameFile(file);
    w->show();
    return w;
}

QWidget* CoverOf(TCalculator& w) { return w.content->findChild<QWidget*>("firstFrame", Qt::FindDirectChildrenOnly); }

QByteArray Contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

}  // namespace

class FirstFrameTest : public QObject {
    Q_OBJECT

private slots:
    void keptFrameReadsBackOnlyForItsLook();
    void damagedFilesAreRefused_data();
    void damagedFilesAreRefused();
    void fingerprintFollowsWhatIsDrawn();
    void secondStartShowsTheKeptFrameThenTheControls();
    void outdatedFrameIsReplaced();
};

void FirstFrameTest::keptFrameReadsBackOnlyForItsLook() {
    QTemporaryDir dir;
    const QString file = dir.filePath("cache/first-frame");  // the folder is made on the way
    auto w = MakeWindow();
    const QByteArray look = first_frame::Fingerprint(*w->content, 1);
    QVERIFY(!look.isEmpty());
    const QImage drawn = first_frame::Draw(*w->content, 1);
    QCOMPARE(drawn.size(), w->content->size());
    QVERIFY(first_frame::Save(file, look, drawn));
    QCOMPARE(first_frame::Load(file, look, drawn.size()), drawn);
    QVERIFY(first_frame::Load(file, look + "x", drawn.size()).isNull());
    QVERIFY(first_frame::Load(file, look, drawn.size() + QSize(1, 0)).isNull());
    QVERIFY(first_frame::Load(dir.filePath("none"), look, drawn.size()).isNull());
}

void FirstFrameTest::damagedFilesAreRefused_data() {
    QTest::addColumn<std::function<QByteArray(QByteArray)>>("damage");
    using Damage = std::function<QByteArray(QByteArray)>;
    QTest::newRow("empty") << Damage([](QByteArray) { return QByteArray(); });
    QTest::newRow("one byte short") << Damage([](QByteArray b) { return b.chopped(1); });
    QTest::newRow("one byte more") << Damage([](QByteArray b) { return b + 'x'; });
    QTest::newRow("header only") << Damage([](QByteArray b) { return b.left(20); });
    QTest::newRow("another magic") << Damage([](QByteArray b) { return b.replace(0, 4, "PNG!"); });
    QTest::newRow("another format") << Damage([](QByteArray b) {
        b[4] = 2;
        return b;
    });
    // Width and height swapped: the same number of pixels, another shape.
    QTest::newRow("swapped sides") << Damage([](QByteArray b) {
        const QByteArray width = b.mid(12, 4);
        b.replace(12, 4, b.mid(16, 4));
        b.replace(16, 4, width);
        return b;
    });
    QTest::newRow("huge fingerprint length") << Damage([](QByteArray b) { return b.replace(8, 4, "\xff\xff\xff\x7f"); });
}

void FirstFrameTest::damagedFilesAreRefused() {
    QFETCH(std::function<QByteArray(QByteArray)>, damage);
    QTemporaryDir dir;
    const QString file = dir.filePath("first-frame");
    auto w = MakeWindow();
    const QByteArray look = first_frame::Fingerprint(*w->content, 1);
    const QImage drawn = first_frame::Draw(*w->content, 1);
    QVERIFY(first_frame::Save(file, look, drawn));
    Write(file, damage(Contents(file)));
    QVERIFY(first_frame::Load(file, look, drawn.size()).isNull());
}

// Whatever changes the drawing changes the fingerprint; a list in sight keeps no frame at all.
void FirstFrameTest::fingerprintFollowsWhatIsDrawn() {
    auto w = MakeWindow();
    Driver d{*w};
    const auto look = [&] { return first_frame::Fingerprint(*w->content, 1); };
    const QByteArray start = look();
    QCOMPARE(look(), start);
    QVERIFY(first_frame::Fingerprint(*w->content, 2) != start);
    d.type("7");
    const QByteArray seven = look();
    QVERIFY(seven != start);
    w->ApplyIndColor(0x00FFFF);
    QVERIFY(look() != seven);
    const QByteArray yellow = look();
    d.control<TButtonPanel>("pnC")->SetLowered(true);
    QVERIFY(look() != yellow);
    d.control<TButtonPanel>("pnC")->SetLowered(false);
    QCOMPARE(look(), yellow);
    w->miStatist->trigger();
    QVERIFY(look().isEmpty());
}

void FirstFrameTest::secondStartShowsTheKeptFrameThenTheControls() {
    QTemporaryDir dir;
    const QString file = dir.filePath("first-frame");
    {
        auto first = Started(file);
        QVERIFY(!CoverOf(*first));  // nothing kept yet
        QTRY_VERIFY(QFile::exists(file));
    }
    const QByteArray kept = Contents(file);
    auto second = Started(file);
    QWidget* cover = CoverOf(*second);
    QVERIFY(cover);
    QCOMPARE(cover->geometry(), second->content->rect());
    // Presses pass through to the keys under it.
    auto* seven = second->findChild<TButtonPanel*>("pn7");
    QCOMPARE(second->content->childAt(seven->geometry().center() + seven->parentWidget()->pos()), seven);
    QVERIFY(QTest::qWaitForWindowExposed(second.get()));
    QTRY_VERIFY(!CoverOf(*second));
    // The controls drew what was kept: the file stays as it was.
    QTest::qWait(50);
    QCOMPARE(Contents(file), kept);
}

// A frame kept for this look that no longer matches the drawing (other fonts, other smoothing)
// is shown once and then replaced by what the controls draw.
void FirstFrameTest::outdatedFrameIsReplaced() {
    QTemporaryDir dir;
    const QString file = dir.filePath("first-frame");
    QByteArray look;
    QImage drawn;
    {
        auto w = Unshown();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        look = first_frame::Fingerprint(*w->content, w->devicePixelRatioF());
        drawn = first_frame::Draw(*w->content, w->devicePixelRatioF());
    }
    QImage stale = drawn;
    stale.fill(Qt::black);
    QVERIFY(first_frame::Save(file, look, stale));
    auto w = Started(file);
    QVERIFY(CoverOf(*w));
    QTRY_COMPARE(first_frame::Load(file, look, drawn.size()), drawn);
}

CALVOREX_UI_TEST_MAIN(FirstFrameTest)
#include "test_first_frame.moc"
