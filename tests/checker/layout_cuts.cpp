// Judging the cast's pictures of a recorded frame: a portrait or bust cut straight at its bottom
// must end where the scene does, behind or on what is drawn over the scene after it (a frame, the
// dialogue's bar), or on the popup it belongs to; a cut in sight in mid-scene leaves the figure
// hanging in the air.
#include <algorithm>

#include "tests/checker/layout.hpp"

namespace layout {

namespace {

// A channel that moved by more than this was drawn on; by more than kCovered, drawn over.
constexpr int kDrawn = 8;
constexpr int kCovered = 40;
// Fewer pixels of a cut than this in sight (at the frame's scale) are too few to see it by.
constexpr float kSomeCut = 16;

// The cut stands on the ground of a popup drawn before it, as a hero on a card of the creation
// popup does: it is the popup's figure, not the scene's.
bool OnPopup(const Frame& frame, const DrawnCut& cut) {
    const float mx = (cut.box.x0 + cut.box.x1) * 0.5f, y = static_cast<float>(cut.y) + 0.5f;
    for (const DrawnHolder& ground : frame.holders)
        if (ground.order < cut.order && PopupGround(ground.name) && ground.box.Holds(mx, y)) return true;
    return false;
}

}  // namespace

std::vector<std::string> JudgeCuts(const Frame& frame, const std::string& where) {
    std::vector<std::string> findings;
    if (frame.pixels.size() < static_cast<size_t>(frame.width) * frame.height * 4) return findings;
    for (const DrawnCut& cut : frame.cuts) {
        if (OnPopup(frame, cut)) continue;
        // The pixels the picture laid along its edge that the frame as shown still has, over the
        // scene it was drawn on.
        int drawn = 0, shown = 0, from = cut.w, to = 0;
        for (int i = 0; i < cut.w; ++i) {
            const size_t edge = static_cast<size_t>(i) * 4, below = edge + static_cast<size_t>(cut.w) * 4;
            if (!Changed(&cut.under[edge], &cut.after[edge], kDrawn)) continue;
            ++drawn;
            const size_t at = (static_cast<size_t>(cut.y) * frame.width + cut.x + i) * 4;
            if (Changed(&frame.pixels[at], &cut.after[edge], kCovered) ||
                Changed(&frame.pixels[at + static_cast<size_t>(frame.width) * 4], &cut.after[below],
                        kCovered))
                continue;
            ++shown;
            from = std::min(from, i);
            to = i + 1;
        }
        if (shown * 2 < drawn || static_cast<float>(shown) < kSomeCut * frame.scale) continue;
        const Box edge{static_cast<float>(cut.x + from), static_cast<float>(cut.y),
                       static_cast<float>(cut.x + to), static_cast<float>(cut.y + 1)};
        findings.push_back(where + ": " + cut.name + " " + cut.box.Describe() +
                           " is cut off straight along " + edge.Describe() + ", in sight inside the scene");
    }
    return findings;
}

}  // namespace layout
