// SPDX-License-Identifier: GPL-3.0-or-later
// The statistics list through the real window (offscreen): each statistic over 1,000,000 lines
// against strtold of the same lines once; an Enter at 1,000,000 lines against an Enter at 10, and
// Edit's Undo of one there against the Enter;
// typing 4,000 entries against 1,000; an edit in the middle of the long list (no target). Then
// the memory of the engine's list (its text, line records and values, buffers' slack included)
// against the text, and the control's document apart. Prints each ratio with its target; exits
// 1 when one is missed.
#ifdef __linux__
#include <malloc.h>
#endif

#include <QApplication>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "SetParameters.h"
#include "Unit1.h"
#include "stat_lines.h"
#include "ratio_reporter.h"

using namespace calvorex;

namespace {

constexpr std::size_t kLines = 1000000;

const std::vector<std::string>& Lines() {
    static const std::vector<std::string> lines = bench::StatLines(kLines);
    return lines;
}

// The list's text as Enter leaves it: each line followed by a break.
std::string TextOf(std::size_t n) {
    std::string text;
    for (std::size_t i = 0; i < n; ++i) text += Lines()[i] + '\n';
    return text;
}

std::unique_ptr<TCalculator> MakeWindow() {
    auto store = std::make_unique<MemorySettingsStore>();
    store->Put("RThouSepOn", 0);
    auto w = std::make_unique<TCalculator>(std::move(store));
    w->Calc().Format.Sep = '.';
    w->show();
    w->Controls().miStatist->trigger();
    QApplication::processEvents();
    return w;
}

// The list filled as a user would: one paste into the control.
void Fill(TCalculator& w, std::size_t n) {
    QPlainTextEdit* list = w.Controls().pnStatist->mmStat;
    list->moveCursor(QTextCursor::End);
    list->insertPlainText(QString::fromStdString(TextOf(n)));
    list->document()->clearUndoRedoStacks();
    QApplication::processEvents();
    if (w.Calc().StatLines.Count() != n) std::fprintf(stderr, "the list holds %zu lines, not %zu\n", w.Calc().StatLines.Count(), n);
}

TCalculator* small = nullptr;  // 10 lines
TCalculator* large = nullptr;  // 1,000,000 lines
TCalculator* typing = nullptr;

TButtonPanel* KeyOf(TCalculator& w, Key k) {
    return w.Controls().pnStatist->Keys[static_cast<std::size_t>(static_cast<int>(k) - static_cast<int>(Key::StatEnter))];
}

void Strtold(benchmark::State& st) { bench::StrtoldOf(st, Lines()); }

// A statistics key clicked in the window, and the window's events handled.
void StatKey(benchmark::State& st, Key k) {
    TButtonPanel* key = KeyOf(*large, k);
    large->Calc().Reg.CurValue = std::nanl("");
    key->OnFire();
    if (std::isnan(large->Calc().Reg.CurValue)) {
        st.SkipWithError("the key faulted on the list");
        return;
    }
    for (auto _ : st) {
        key->OnFire();
        QApplication::processEvents();
    }
}

// Enter appends the indicator's value; the line is taken away again (untimed, as an edit of the
// control) so the list keeps its length.
void Enter(benchmark::State& st, TCalculator* w) {
    TButtonPanel* key = KeyOf(*w, Key::StatEnter);
    QTextDocument* doc = w->Controls().pnStatist->mmStat->document();
    const std::size_t n = w->Calc().StatLines.Count();
    for (auto _ : st) {
        key->OnFire();
        QApplication::processEvents();
        st.PauseTiming();
        QTextCursor last(doc->lastBlock().previous());
        last.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
        last.removeSelectedText();
        st.ResumeTiming();
    }
    if (w->Calc().StatLines.Count() != n) st.SkipWithError("the list did not keep its length");
}

// Edit's Undo of an Enter, the list shown again in the control: the Enter made untimed, so the
// list keeps its length.
void UndoEnter(benchmark::State& st, TCalculator* w) {
    TButtonPanel* key = KeyOf(*w, Key::StatEnter);
    const std::size_t n = w->Calc().StatLines.Count();
    for (auto _ : st) {
        st.PauseTiming();
        key->OnFire();
        QApplication::processEvents();
        st.ResumeTiming();
        w->Controls().miUndo->trigger();
        QApplication::processEvents();
    }
    if (w->Calc().StatLines.Count() != n || static_cast<std::size_t>(w->Controls().pnStatist->mmStat->document()->blockCount()) != n + 1)
        st.SkipWithError("the undo did not give the list its length back");
}

// An edit typed in the middle of the long list, undone untimed: a digit, or a break that
// splits the line in two.
void EditInTheMiddle(benchmark::State& st, const char* typed) {
    QPlainTextEdit* list = large->Controls().pnStatist->mmStat;
    const QTextBlock middle = list->document()->findBlockByNumber(static_cast<int>(kLines / 2));
    for (auto _ : st) {
        QTextCursor at(middle);
        at.movePosition(QTextCursor::Right);
        at.insertText(typed);
        QApplication::processEvents();
        st.PauseTiming();
        at.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor);
        at.removeSelectedText();
        st.ResumeTiming();
    }
    if (large->Calc().StatLines.Count() != kLines) st.SkipWithError("the list did not keep its length");
}

// Entries typed one after another into an empty list: number, Enter.
void Typing(benchmark::State& st) {
    const int entries = static_cast<int>(st.range(0));
    TButtonPanel* enter = KeyOf(*typing, Key::StatEnter);
    for (auto _ : st) {
        for (int i = 0; i < entries; ++i) {
            typing->Calc().Reg.CurValue = i;
            enter->OnFire();
            QApplication::processEvents();
        }
        st.PauseTiming();
        QTextCursor all(typing->Controls().pnStatist->mmStat->document());
        all.select(QTextCursor::Document);
        all.removeSelectedText();
        st.ResumeTiming();
    }
}

#ifdef __linux__
// The heap in use, blocks the allocator maps on their own included.
std::size_t HeapInUse() {
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}
#endif

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    qputenv("XDG_DATA_HOME", config.path().toLocal8Bit());
    QApplication app(argc, argv);
    auto smallWindow = MakeWindow(), largeWindow = MakeWindow(), typingWindow = MakeWindow();
    small = smallWindow.get();
    large = largeWindow.get();
    typing = typingWindow.get();
    Fill(*small, 10);
    Fill(*large, kLines);

    benchmark::RegisterBenchmark("Strtold", Strtold)->Unit(benchmark::kMillisecond);
    const std::pair<const char*, Key> keys[] = {{"N", Key::StatCount},           {"Sum", Key::StatSum},
                                                {"Sum2", Key::StatSum2},         {"Mean", Key::StatMean},
                                                {"SigmaN", Key::StatSigmaN},     {"SigmaN1", Key::StatSigmaN1}};
    for (const auto& [name, k] : keys) benchmark::RegisterBenchmark(name, StatKey, k)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("EnterAt10", Enter, small)->Unit(benchmark::kMicrosecond)->Iterations(2000);
    benchmark::RegisterBenchmark("EnterAt1000000", Enter, large)->Unit(benchmark::kMicrosecond)->Iterations(2000);
    benchmark::RegisterBenchmark("UndoAt1000000", UndoEnter, large)->Unit(benchmark::kMicrosecond)->Iterations(2000);
    benchmark::RegisterBenchmark("DigitInTheMiddle", EditInTheMiddle, "5")->Unit(benchmark::kMicrosecond)->Iterations(200);
    benchmark::RegisterBenchmark("BreakInTheMiddle", EditInTheMiddle, "\n")->Unit(benchmark::kMicrosecond)->Iterations(200);
    benchmark::RegisterBenchmark("Typing", Typing)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond)->Iterations(1);
    bench::InitializeWithRepetitions(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::vector<std::pair<std::pair<std::string, std::string>, double>> rows;
    for (const auto& [name, k] : keys) rows.push_back({{name, "Strtold"}, 3.0});
    rows.push_back({{"EnterAt1000000/iterations:2000", "EnterAt10/iterations:2000"}, 2.0});
    rows.push_back({{"UndoAt1000000/iterations:2000", "EnterAt1000000/iterations:2000"}, 2.0});
    // Linear is 4; the list rebuilt on each Enter made it 14.
    rows.push_back({{"Typing/4000/iterations:1", "Typing/1000/iterations:1"}, 6.0});
    bool ok = reporter.PrintRatios(rows);

    // Memory, against the text's UTF-8 bytes (a break a byte).
    const std::string text = TextOf(kLines);
    const double engine = static_cast<double>(large->Calc().StatLines.MemoryBytes()) / static_cast<double>(text.size());
    ok = ok && engine <= 3.0;
    std::printf("%-58s %8.3f %8.2f %s\n", "engine's list (text, records, values) / text", engine, 3.0,
                engine <= 3.0 ? "ok" : "MISSED");
#ifdef __linux__
    const std::size_t before = HeapInUse();
    {
        QPlainTextEdit control;
        control.setPlainText(QString::fromStdString(text));
        const double document = static_cast<double>(HeapInUse() - before) / static_cast<double>(text.size());
        std::printf("%-58s %8.3f %8s (UTF-16 text, blocks and layout; no target)\n", "the control's document / text",
                    document, "-");
    }
#endif
    return ok ? 0 : 1;
}
