// SPDX-License-Identifier: GPL-3.0-or-later
// Key latency: 10,000 key presses through the real window (offscreen), each repainting the
// indicator, against 10,000 setText and repaints of a bare QLabel in the same run. Then the cost
// of keeping the tape: the same keys, each followed by the events it queued (the tape's file is
// written from one), with the tape kept in its file against the tape not kept.
#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QTemporaryDir>

#include "SetParameters.h"
#include "Unit1.h"
#include "ratio_reporter.h"

#include <cstdio>

namespace {

// The count becomes part of the benchmark names as "/iterations:10000", which main spells out for
// its ratio, so the two must change together.
constexpr int Presses = 10000;
calvorex::TCalculator* window = nullptr;
QLabel* bareLabel = nullptr;

void SendKey(QWidget* target, int key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    // sendEvent delivers the event before it returns, so the handler's work falls inside the
    // timing and the event can live on the stack.
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}

// Key n of a sum that keeps the indicator changing: "1", "+", "2", "=", "1", ...
void SendSumKey(std::size_t n) {
    static const struct {
        int Key;
        const char* Text;
    } cycle[] = {{Qt::Key_1, "1"}, {Qt::Key_Plus, "+"}, {Qt::Key_2, "2"}, {Qt::Key_Equal, "="}};
    SendKey(window, cycle[n % 4].Key, cycle[n % 4].Text);
}

void BM_WindowKeyPress(benchmark::State& state) {
    std::size_t i = 0;
    for (auto _ : state) {
        SendSumKey(i++);
    }
    benchmark::DoNotOptimize(window->Controls().pnOut->text());
}
BENCHMARK(BM_WindowKeyPress)->Iterations(Presses);

void TapeKeys(benchmark::State& state, bool kept) {
    window->Tape().SetKeep(kept);
    QApplication::processEvents();
    std::size_t i = 0;
    for (auto _ : state) {
        SendSumKey(i++);
        QApplication::processEvents();
    }
    benchmark::DoNotOptimize(window->Controls().pnOut->text());
}
void BM_KeyTapeKept(benchmark::State& state) { TapeKeys(state, true); }
void BM_KeyTapeNotKept(benchmark::State& state) { TapeKeys(state, false); }
BENCHMARK(BM_KeyTapeNotKept)->Iterations(Presses);
BENCHMARK(BM_KeyTapeKept)->Iterations(Presses);

void BM_BareLabelSetText(benchmark::State& state) {
    int i = 0;
    for (auto _ : state) {
        // The number differs each time because QLabel returns early when the text is unchanged.
        bareLabel->setText(QString::number(++i));
        // repaint draws at once, while update would let several changes merge into one paint.
        bareLabel->repaint();
    }
}
BENCHMARK(BM_BareLabelSetText)->Iterations(Presses);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir config, data;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());  // the tape's file
    QApplication app(argc, argv);
    auto store = std::make_unique<calvorex::MemorySettingsStore>();
    calvorex::TCalculator w(std::move(store));
    w.show();
    window = &w;
    QWidget bare;
    bareLabel = new QLabel(&bare);
    bareLabel->setGeometry(0, 2, 209, 24);
    bareLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    bare.show();
    QApplication::processEvents();

    calvorex::bench::InitializeWithRepetitions(&argc, argv);
    calvorex::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const bool ok = reporter.PrintRatios({{{"BM_WindowKeyPress/iterations:10000", "BM_BareLabelSetText/iterations:10000"}, 3.0},
                                          {{"BM_KeyTapeKept/iterations:10000", "BM_KeyTapeNotKept/iterations:10000"}, 1.1}});
    // The kept run wrote its lines while it was timed: the file shows it.
    const QFileInfo tape(data.path() + "/" + QCoreApplication::applicationName() + "/tape.txt");
    std::printf("tape file after the kept runs: %lld bytes\n", static_cast<long long>(tape.size()));
    benchmark::Shutdown();
    return ok && tape.size() > 0 ? 0 : 1;
}
