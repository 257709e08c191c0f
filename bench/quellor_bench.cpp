// One full drawing of the real window in each display mode, against the bare limit of the same
// sines and pixel stores into a plain buffer, and one slow drawing.
//
//     build/bench/quellor_bench
//
// prints, after the table, how many times the bare limit a drawing takes in each mode.

#include "plot/CurvePlotter.h"
#include "plot/CurveSample.h"
#include "plot/DelayPass.h"
#include "plot/SignalParameters.h"
#include "toolkit/Application.h"
#include "toolkit/Button.h"
#include "toolkit/CheckBox.h"
#include "toolkit/Display.h"
#include "toolkit/Form.h"
#include "window/Pelorn.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QPushButton>
#include <QTest>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

Pelorn* window = nullptr;

// Sizes the drawing reads, in twips (outer), and the inner areas in pixels.
constexpr float squareOuter = 6000.0f;
constexpr float stripOuterHeight = 1935.0f;
constexpr int squareInner = 396;
constexpr int stripInnerWidth = 396;
constexpr int stripInnerHeight = 125;
constexpr float twipsPerPixel = 15.0f;

SignalParameters startParameters()
{
    return {.XMultiple = 1, .XPhase = 90, .XAmplitude = 20, .YMultiple = 1, .YPhase = 0, .YAmplitude = 20};
}

// The drawing's own formula, grouped as it groups it, so the sines are the same calls on the same
// arguments.
inline double deflection(std::int16_t amplitude, std::int16_t multiple, std::int16_t phase, std::int16_t step)
{
    const double perStep = DegToRad * (double(multiple) / 20);
    return double(amplitude * 100) * std::sin(double(step) * perStep + DegToRad * double(phase));
}

// A point's pixel in a w x h area; a point outside is stored in a spare slot past the area, so
// every point costs one store, as every point costs one plot in the drawing.
inline std::size_t pixelIndex(float x, float y, int w, int h)
{
    if (!(x >= 0.0f && x < float(w) * twipsPerPixel && y >= 0.0f && y < float(h) * twipsPerPixel))
        return std::size_t(w) * h;
    return std::size_t(int(y / twipsPerPixel)) * w + std::size_t(int(x / twipsPerPixel));
}

// One step's three points into plain buffers, at the drawing's coordinates: red and blue on the
// strip, green on the square.
inline void storeStep(std::vector<std::uint32_t>& strip, std::vector<std::uint32_t>& square, std::int16_t step,
                      double x, float y)
{
    const double stripZero = stripOuterHeight / 2.0f;
    strip[pixelIndex(float(step), float(stripZero - x / 3), stripInnerWidth, stripInnerHeight)] = 0xffff0000;
    strip[pixelIndex(float(step), float(stripZero - double(y) / 3), stripInnerWidth, stripInnerHeight)] = 0xff0000ff;
    square[pixelIndex(float(x + double(squareOuter / 2.0f)), float(double(squareOuter / 2.0f) - double(y)), squareInner,
                      squareInner)] = 0xff00ff00;
}

// The bare limit: 7201 steps of two sines and three pixel stores, no toolkit.
void BM_BareLimit(benchmark::State& state)
{
    const SignalParameters p = startParameters();
    std::vector<std::uint32_t> strip(std::size_t(stripInnerWidth) * stripInnerHeight + 1, 0xff000000);
    std::vector<std::uint32_t> square(std::size_t(squareInner) * squareInner + 1, 0xff000000);
    for (auto _ : state) {
        for (std::int16_t step = 0; step <= CurvePlotter::lastTimeStep; ++step) {
            const double x = deflection(p.XAmplitude, p.XMultiple, p.XPhase, step);
            const float y = float(deflection(p.YAmplitude, p.YMultiple, p.YPhase, step));
            storeStep(strip, square, step, x, y);
        }
        benchmark::DoNotOptimize(strip.data());
        benchmark::DoNotOptimize(square.data());
        benchmark::ClobberMemory();
    }
}

// The floor: the same sines and stores, all the sines worked out before any store, so that no
// store waits for a sine and no sine for a store. No drawing that makes every sine and every store
// can take less.
void BM_Floor(benchmark::State& state)
{
    const SignalParameters p = startParameters();
    std::vector<std::uint32_t> strip(std::size_t(stripInnerWidth) * stripInnerHeight + 1, 0xff000000);
    std::vector<std::uint32_t> square(std::size_t(squareInner) * squareInner + 1, 0xff000000);
    constexpr int steps = CurvePlotter::lastTimeStep + 1;
    std::vector<double> xs(steps);
    std::vector<float> ys(steps);
    for (auto _ : state) {
        for (std::int16_t step = 0; step < steps; ++step) {
            xs[step] = deflection(p.XAmplitude, p.XMultiple, p.XPhase, step);
            ys[step] = float(deflection(p.YAmplitude, p.YMultiple, p.YPhase, step));
        }
        benchmark::ClobberMemory();
        for (std::int16_t step = 0; step < steps; ++step) {
            storeStep(strip, square, step, xs[step], ys[step]);
        }
        benchmark::DoNotOptimize(strip.data());
        benchmark::DoNotOptimize(square.data());
        benchmark::ClobberMemory();
    }
}

// One pass of the slow-drawing wait, as the drawing makes them: one after the other.
void BM_DelayPass(benchmark::State& state)
{
    for (auto _ : state)
        for (int i = 0; i < CurvePlotter::delayPasses; ++i)
            delayPass();
    state.SetItemsProcessed(state.iterations() * CurvePlotter::delayPasses);
}

void clickButton(const char* name)
{
    window->form().button(name).widget()->click();
    QCoreApplication::processEvents();
}

void setSlow(bool on)
{
    window->form().checkBox("Check1").widget()->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    QCoreApplication::processEvents();
}

// One DrawCurves on the window's own displays; between drawings the event loop repaints, as it
// does after every event in the program.
void drawCurves(benchmark::State& state)
{
    tk::Form& form = window->form();
    CurvePlotter plotter(form.display("Picture1"), form.display("Picture2"), form.checkBox("Check1"));
    const SignalParameters p = window->parameters();
    for (auto _ : state) {
        plotter.DrawCurves(p);
        state.PauseTiming();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    if (plotter.TimeStep != CurvePlotter::lastTimeStep + 1)
        state.SkipWithError("the drawing stopped short");
}

// The mode the window starts in; the other benchmarks leave the window in it too.
void keepCurves()
{
    if (!window->form().display("Picture1").persistentImage())
        clickButton("Command4");
}

void BM_DrawCurves_KeepCurves(benchmark::State& state)
{
    keepCurves();
    drawCurves(state);
}

void BM_DrawCurves_ImmediateRefresh(benchmark::State& state)
{
    clickButton("Command5");
    if (window->form().display("Picture1").persistentImage())
        state.SkipWithError("the mode button did not switch to immediate refresh");
    else
        drawCurves(state);
    clickButton("Command4");
}

// In keep curves, as a slow drawing from the start of the program.
void BM_SlowDrawing(benchmark::State& state)
{
    keepCurves();
    setSlow(true);
    drawCurves(state);
    setSlow(false);
}

// The machine's speed drifts by tens of percent over seconds when it is shared, so the drawings
// and the bare limit are measured in repetitions taken in random order (see main), and compared
// by their medians.
constexpr int repetitions = 10;
constexpr double secondsPerRepetition = 0.2;
void repeated(benchmark::internal::Benchmark* b)
{
    b->Unit(benchmark::kMicrosecond)->Repetitions(repetitions)->MinTime(secondsPerRepetition)->ReportAggregatesOnly(true);
}
BENCHMARK(BM_BareLimit)->Apply(repeated);
BENCHMARK(BM_Floor)->Apply(repeated);
BENCHMARK(BM_DrawCurves_KeepCurves)->Apply(repeated);
BENCHMARK(BM_DrawCurves_ImmediateRefresh)->Apply(repeated);
BENCHMARK(BM_DelayPass)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_SlowDrawing)->Iterations(1)->Repetitions(1)->Unit(benchmark::kSecond);

// Shows the table as usual and keeps each benchmark's real time per iteration, in seconds: the
// median of its repetitions, or the single run's.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            const double s = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            const std::string& name = run.run_name.function_name;
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                median[name] = s;
            else if (run.run_type == Run::RT_Iteration)
                single[name] = s;
        }
    }

    std::optional<double> seconds(const std::string& name) const
    {
        if (auto m = median.find(name); m != median.end())
            return m->second;
        if (auto r = single.find(name); r != single.end())
            return r->second;
        return std::nullopt;
    }

private:
    std::map<std::string, double> median;
    std::map<std::string, double> single;
};

// The bare limit must make the drawing's very points, or the comparison means nothing.
bool bareLimitMatchesDrawing()
{
    const SignalParameters p = startParameters();
    for (std::int16_t step = 0; step <= CurvePlotter::lastTimeStep; ++step) {
        const CurveSample s = sampleCurves(p, step, stripOuterHeight, squareOuter, squareOuter);
        const double x = deflection(p.XAmplitude, p.XMultiple, p.XPhase, step);
        const float y = float(deflection(p.YAmplitude, p.YMultiple, p.YPhase, step));
        if (s.XValue != x || s.YValue != y)
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Repetitions in random order, unless the command line says otherwise.
    std::vector<char*> args(argv, argv + argc);
    bool orderGiven = false;
    for (char* a : args)
        orderGiven = orderGiven || std::string(a).starts_with("--benchmark_enable_random_interleaving");
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    if (!orderGiven)
        args.insert(args.begin() + 1, interleave);
    args.push_back(nullptr);
    argc = int(args.size()) - 1;
    argv = args.data();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    QApplication app(argc, argv);
    tk::Application::configure();
    if (!bareLimitMatchesDrawing()) {
        std::fprintf(stderr, "the bare limit does not compute the drawing's deflections\n");
        return 1;
    }

    QDir::setCurrent(QStringLiteral(QUELLOR_RESOURCES_DIR));
    Pelorn pelorn;
    window = &pelorn;
    tk::Form& form = pelorn.form();
    if (!form.load()) {
        std::fprintf(stderr, "the window did not load\n");
        return 1;
    }
    form.show();
    if (!QTest::qWaitForWindowExposed(form.widget())) {
        std::fprintf(stderr, "the window was not exposed\n");
        return 1;
    }
    const SignalParameters p = pelorn.parameters();
    const SignalParameters start = startParameters();
    if (p.XMultiple != start.XMultiple || p.XPhase != start.XPhase || p.XAmplitude != start.XAmplitude ||
        p.YMultiple != start.YMultiple || p.YPhase != start.YPhase || p.YAmplitude != start.YAmplitude) {
        std::fprintf(stderr, "the window did not start with the start parameters\n");
        return 1;
    }

    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    struct Goal {
        const char* benchmark;
        const char* mode;
        double ofBareLimit;
    };
    constexpr Goal goals[] = {{"BM_DrawCurves_KeepCurves", "keep curves", 1.0},
                              {"BM_DrawCurves_ImmediateRefresh", "immediate refresh", 1.15}};
    const auto bare = reporter.seconds("BM_BareLimit");
    const auto floor = reporter.seconds("BM_Floor");
    if (bare && floor)
        std::printf("floor / bare limit = %.2f\n", *floor / *bare);
    for (const Goal& g : goals) {
        const auto drawing = reporter.seconds(g.benchmark);
        if (!drawing)
            continue;
        if (bare)
            std::printf("DrawCurves %s / bare limit = %.2f (goal: at most %.2f)\n", g.mode, *drawing / *bare,
                        g.ofBareLimit);
        if (bare && floor)
            std::printf("DrawCurves %s / floor = %.2f (goal: at most %.2f, the same goal over the floor)\n", g.mode,
                        *drawing / *floor, g.ofBareLimit * *bare / *floor);
    }
    if (const auto passes = reporter.seconds("BM_DelayPass"))
        std::printf("one pass of the slow-drawing wait: %.1f ns; %d x %d passes: %.2f s\n",
                    *passes / CurvePlotter::delayPasses * 1e9, CurvePlotter::lastTimeStep + 1,
                    CurvePlotter::delayPasses, *passes * (CurvePlotter::lastTimeStep + 1));
    if (const auto slow = reporter.seconds("BM_SlowDrawing"))
        std::printf("slow drawing: %.2f s (goal: 4 to 6 s)\n", *slow);
    return 0;
}
