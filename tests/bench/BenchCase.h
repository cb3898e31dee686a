#pragma once

// The benchmark's cases and what they share. A case registers itself by name (`VESK_BENCH_CASE`), runs on the one
// drawing surface the program opens, and prints its own figures. Figures are measured and printed, never judged
// here: whoever reads them decides.
//
// The surface is a real window when there is a display and an offscreen software picture otherwise; every case of a
// run draws on the same one, so what a case compares it compares on equal terms.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct SDL_Renderer;

namespace Vesk {
class IRenderer;
class SdlRenderer;
}  // namespace Vesk

namespace Vesk::Bench {

/// Where a run draws.
class Surface {
public:
    /// A window of 1280 x 720 points without vertical sync when a display works, else an offscreen picture of
    /// 1280 x 720 pixels. Null, with `error` set, when neither can be made.
    static std::unique_ptr<Surface> Open(std::string& error);
    virtual ~Surface() = default;

    virtual SdlRenderer& Renderer() = 0;
    SDL_Renderer* Native();
    /// "window (opengl)", "offscreen (software)": what the figures were measured on.
    std::string Description();
    /// Takes the window's waiting events, as a game's loop does every frame; nothing offscreen.
    virtual void PumpEvents() {}
};

/// Frame times in milliseconds, and their summary.
class FrameTimes {
public:
    void Add(double milliseconds) { _values.push_back(milliseconds); }
    std::size_t Count() const { return _values.size(); }
    double Median() const { return Percentile(0.5); }
    /// The value below which `fraction` of the frames lie (nearest rank).
    double Percentile(double fraction) const;
    double Mean() const;
    /// The share of the frames longer than `milliseconds`.
    double FractionAbove(double milliseconds) const;

private:
    std::vector<double> _values;
};

/// Seconds on a monotonic clock, and the CPU seconds the process has used (all its threads).
double WallSeconds();
double ProcessCpuSeconds();

struct Context {
    Surface& surface;
    std::filesystem::path content;
    /// Frames each measured loop runs; cases scale their own loops from it.
    int frames = 600;
};

/// Installs the content's keys; false, saying why, when they cannot be read.
bool InstallContentKeys(const Context& context);

/// A case's body: prints its figures; returns false when it could not run (what went wrong is printed).
using CaseBody = std::function<bool(Context& context)>;

struct Case {
    std::string name;
    std::string summary;
    CaseBody body;
};

bool RegisterCase(std::string name, std::string summary, CaseBody body);
/// Every registered case, by name.
std::vector<const Case*> Cases();

#define VESK_BENCH_CASE(id, name, summary)                                                 \
    static bool id(::Vesk::Bench::Context& context);                                       \
    static const bool id##_registered = ::Vesk::Bench::RegisterCase(name, summary, &(id)); \
    static bool id(::Vesk::Bench::Context& context)

}  // namespace Vesk::Bench
