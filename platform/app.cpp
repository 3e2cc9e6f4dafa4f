// The application registration, clocks, messages, the program's end and the completion queue.
#include "platform/app.hpp"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/async.hpp"
#include "platform/controlcodes.hpp"
#include "platform/internal.hpp"
#include "platform/testing.hpp"

namespace platform {
namespace {

App* registered = nullptr;

struct AsyncQueue {
    std::mutex lock;
    std::vector<std::function<void()>> items;
};

AsyncQueue& Queue() {
    static AsyncQueue* queue = new AsyncQueue;  // outlives every static that could still post
    return *queue;
}

int64_t SteadyNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

namespace detail {

Engine& E() {
    // Never destroyed: images held by static banks may still release textures at exit.
    static Engine* engine = new Engine;
    return *engine;
}

void ClearAsyncQueue() {
    std::vector<std::function<void()>> dropped;
    {
        std::lock_guard<std::mutex> guard(Queue().lock);
        dropped.swap(Queue().items);
    }
}

int64_t NowNs() {
    return SteadyNs();
}

void SleepUntilNs(int64_t when) {
    std::this_thread::sleep_until(std::chrono::steady_clock::time_point(std::chrono::nanoseconds(when)));
}

}  // namespace detail

RaisedAt::RaisedAt() : count_(backtrace(frames_, 48)) {}

std::vector<std::string> RaisedAt::Lines() const {
    std::vector<std::string> lines;
    for (int i = 0; i < count_; ++i) {
        Dl_info info{};
        if (dladdr(frames_[i], &info) == 0 || !info.dli_sname || !info.dli_sname[0]) continue;
        int status = -1;
        char* readable = abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status);
        std::string name = status == 0 && readable ? readable : info.dli_sname;
        std::free(readable);
        // The library's full name of a string says nothing the short one does not.
        static const std::string kLong =
            "std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> >";
        for (size_t at = name.find(kLong); at != std::string::npos; at = name.find(kLong, at))
            name.replace(at, kLong.size(), "std::string");
        // The making of the error itself is no news.
        const bool making = name.find("RaisedAt::") != std::string::npos ||
                            name.find("ThrowableObject::ThrowableObject") != std::string::npos ||
                            name.find("Exception::") != std::string::npos ||
                            name.find("RuntimeError::RuntimeError") != std::string::npos;
        if (lines.empty() && making) continue;
        lines.push_back("  at " + name);
    }
    return lines;
}

App::App() {
    if (registered) throw RuntimeError("App has already been created");
    registered = this;
}

App::~App() {
    if (registered == this) registered = nullptr;
}

App* App::Current() {
    return registered;
}

void ResetAppRegistration() {
    registered = nullptr;
}

void SetUpdateRate(int hz) {
    detail::E().updateRate = hz > 0 ? hz : 1;
}
int UpdateRate() {
    return detail::E().updateRate;
}

int64_t Millisecs() {
    const detail::Engine& e = detail::E();
    if (e.options.fakeClock) return e.fakeMs;
    const int64_t ms = (SteadyNs() - e.startNs) / 1000000;
    return ms < 0 ? 0 : ms;
}

double SystemMillisecs() {
    const detail::Engine& e = detail::E();
    if (e.options.fakeClock) return static_cast<double>(e.fakeMs);
    return static_cast<double>(SteadyNs() / 1000000);
}

int CurrentYear() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_year + 1900;
}

namespace {

// Bytes of one printed line; a quote of a data file can be megabytes long.
constexpr size_t kLongestLine = 400;
// Lines about one subject in a frame before the rest are only counted.
constexpr int kLinesAboutOne = 10;

// One line of `text` as a terminal may take it: each control code (of either kind of text, see
// ControlCodeAt) shows as "?", a tab stays spacing, and letters of other alphabets stay as they are.
void AppendPrintable(std::string& out, const std::string& text, size_t from, size_t to) {
    const size_t end = std::min(to, from + kLongestLine);
    size_t at = from;
    while (at < end) {
        const size_t n = std::max<size_t>(Utf8Length(text, at), 1);
        if (at + n > end) break;  // no character cut in half
        if (text[at] != '\t' && ControlCodeAt(text, at, C1::kEither) > 0) {
            out += '?';
        } else {
            out.append(text, at, n);
        }
        at += n;
    }
    if (at < to) out += "... (" + std::to_string(to - at) + " more bytes)";
}

std::string Printable(const std::string& text) {
    std::string out;
    size_t from = 0;
    for (;;) {
        const size_t lf = std::min(text.find('\n', from), text.size());
        AppendPrintable(out, text, from, lf);
        if (lf == text.size()) return out;
        out += '\n';
        from = lf + 1;
    }
}

}  // namespace

void NotifyUser(const std::string& text, bool serious) {
    detail::Engine& e = detail::E();
    if (e.up && e.options.messageBoxes && !e.options.headless && !e.displayLost) {
        const Uint32 flags = serious ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
        const detail::BoxSignals signals;
        // An end asked for just before the box would come up is taken as one asked while it is up:
        // no box waits for a click nobody will give, and the text goes to the line instead.
        const bool ending = detail::QuitPending() || signals.Came();
        if (!ending &&
            (SDL_ShowSimpleMessageBox(flags, e.title.c_str(), text.c_str(), e.window) == 0 || signals.Came()))
            return;
    }
    const std::string shown = Printable(text);
    std::fprintf(stderr, "%s\n", shown.c_str());
    std::fflush(stderr);
}

void PrintLine(const std::string& text) {
    const std::string line = Printable(text);
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void PrintLineAbout(const std::string& subject, const std::string& text) {
    auto& counts = detail::E().linesAbout;
    auto it = std::find_if(counts.begin(), counts.end(), [&](const auto& c) { return c.first == subject; });
    if (it == counts.end()) it = counts.insert(counts.end(), {subject, 0});
    if (++it->second <= kLinesAboutOne) PrintLine(text);
}

void EndLinesAbout() {
    auto& counts = detail::E().linesAbout;
    for (const auto& [subject, lines] : counts) {
        const int left = lines - kLinesAboutOne;
        if (left > 0)
            PrintLine("... and " + std::to_string(left) + " more line" + (left == 1 ? "" : "s") + " about " +
                      subject + " left out");
    }
    counts.clear();
}

void EndApp() {
    throw AppExit{0};
}

void Error(const std::string& text) {
    if (text.empty()) throw AppExit{0};
    throw RuntimeError(text);
}

void PostAsyncCompletion(std::function<void()> deliver) {
    if (!deliver) return;
    std::lock_guard<std::mutex> guard(Queue().lock);
    Queue().items.push_back(std::move(deliver));
}

void UpdateAsyncEvents() {
    // Runs every frame, nearly always with nothing to deliver: that case touches no heap.
    // Delivery happens outside the lock, since a listener may start another request.
    std::vector<std::function<void()>> ready;
    {
        std::lock_guard<std::mutex> guard(Queue().lock);
        if (Queue().items.empty()) return;
        ready.swap(Queue().items);
    }
    for (std::function<void()>& deliver : ready) deliver();
}

}  // namespace platform
